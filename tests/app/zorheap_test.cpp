// The working heap: its size from "tleheap", first fit with splitting, and
// merging on release.
#include "base/zorheap.h"

#include "core/zqmem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SizeCase {
  int thousands;
  size_t bytes;
};
const SizeCase kSizes[] = {
    {0, 16000}, {16, 16000}, {17, 17000}, {36, 36000}, {49, 49000}, {50, 50000}, {99, 50000}, {-5, 50000},
};

TEST(HeapSize, ClampedOnTheUnsignedValue) {
  for (const SizeCase &c : kSizes) EXPECT_EQ(zq_heap_size_for(c.thousands), c.bytes) << c.thousands;
}

// The size of the block that starts at byte offset, and whether it is free.
uint64_t Header(const uint64_t *heap, size_t offset) { return heap[offset / 8]; }

class Heap : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_ = dhalloc(16000);
    ASSERT_NE(heap_, nullptr);
    dhini(heap_, 16000);
  }
  void TearDown() override { dhfree(heap_); }
  uint64_t *heap_ = nullptr;
};

TEST_F(Heap, FreshHeapIsOneFreeBlock) {
  EXPECT_EQ(heap_[0], 16000u);
  EXPECT_EQ(Header(heap_, 8), 15991u);   // 15,992 bytes, free
}

TEST_F(Heap, OneByteTakesSixteenAndFreeingRestores) {
  void *p = zq_heap_malloc(heap_, 1);
  ASSERT_EQ(p, heap_ + 2);
  EXPECT_EQ(Header(heap_, 8), 16u);
  EXPECT_EQ(Header(heap_, 24), 15975u);   // one free block of 15,976 bytes
  zq_heap_free(heap_, p);
  EXPECT_EQ(Header(heap_, 8), 15991u);
}

TEST_F(Heap, FirstFitReusesAHoleAndMergesBothSides) {
  void *a = zq_heap_malloc(heap_, 100);   // 112-byte block at 8
  void *b = zq_heap_malloc(heap_, 40);    // 48 at 120
  void *c = zq_heap_malloc(heap_, 8);     // 16 at 168
  ASSERT_TRUE(a && b && c);
  zq_heap_free(heap_, a);
  EXPECT_EQ(Header(heap_, 8), 111u);
  void *d = zq_heap_malloc(heap_, 24);    // fits in the hole at 8, splitting it
  EXPECT_EQ(d, a);
  EXPECT_EQ(Header(heap_, 8), 32u);
  EXPECT_EQ(Header(heap_, 40), 79u);
  zq_heap_free(heap_, b);                 // merges with the free rest before it
  EXPECT_EQ(Header(heap_, 40), 80u + 48u - 1);
  zq_heap_free(heap_, d);                 // merges with the block after it
  EXPECT_EQ(Header(heap_, 8), 32u + 128u - 1);
  zq_heap_free(heap_, c);                 // merges both sides into everything
  EXPECT_EQ(Header(heap_, 8), 15991u);
}

TEST_F(Heap, TooLargeOrUnknownBlocks) {
  EXPECT_EQ(zq_heap_malloc(heap_, 15985), nullptr);   // needs 15,992 + 8
  void *all = zq_heap_malloc(heap_, 15984);           // exactly the free block
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(Header(heap_, 8), 15992u);
  EXPECT_EQ(zq_heap_malloc(heap_, 1), nullptr);
  // Releasing null, an address inside a block, or a block twice changes nothing.
  zq_heap_free(heap_, nullptr);
  zq_heap_free(heap_, static_cast<char *>(all) + 8);
  EXPECT_EQ(Header(heap_, 8), 15992u);
  zq_heap_free(heap_, all);
  zq_heap_free(heap_, all);
  EXPECT_EQ(Header(heap_, 8), 15991u);
}

TEST(HeapAllocation, FailsThroughTheCoreHook) {
  zqc_alloc_fail_at(1);
  EXPECT_EQ(dhalloc(16000), nullptr);
  zqc_alloc_fail_at(0);
}

}  // namespace
