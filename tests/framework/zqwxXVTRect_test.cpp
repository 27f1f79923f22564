/*
 * Checks the integer rectangle helpers at their borders, and the memory block calls along with
 * them. Intersection is driven from a table, once in each operand order, with a target whose old
 * contents reveal whether it was written. The other rectangle tests follow values between the
 * 16-bit arguments and results and the wider fields of the record. The memory test takes one block
 * through zeroing, growing and freeing.
 */
#include "framework/zqwxXVTWin.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct IntersectCase {
  const char *name;
  RCT a, b;
  bool overlaps;
  RCT want;   // the target afterwards; it starts as {-9, -9, -9, -9}
};
void PrintTo(const IntersectCase &c, std::ostream *os) { *os << c.name; }


// The result takes the larger left and top and the smaller right and bottom, and counts as an
// overlap while neither side turns negative. Edges that touch at 10 give a rectangle of zero width
// and true; a left of 11 against a right of 10 gives false.
const IntersectCase kIntersects[] = {
    {"Overlapping", {0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
    {"SharedEdgeZeroWidth", {0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}},
    {"SharedCornerZeroBoth", {0, 0, 10, 10}, {10, 10, 20, 20}, true, {10, 10, 10, 10}},
    {"Inside", {0, 0, 100, 100}, {20, 30, 40, 50}, true, {20, 30, 40, 50}},
    {"DisjointLeavesTarget", {0, 0, 10, 10}, {11, 0, 20, 10}, false, {-9, -9, -9, -9}},
    {"DisjointBelow", {0, 0, 10, 10}, {0, 12, 10, 20}, false, {-9, -9, -9, -9}},
};

class RectIntersect : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(RectIntersect, SetsTargetOnlyWhenTheyOverlap) {
  const IntersectCase &c = GetParam();
  RCT target = {-9, -9, -9, -9};
  EXPECT_EQ(c.overlaps, xvt_rect_intersect(&target, &c.a, &c.b));
  EXPECT_EQ(c.want.left, target.left);
  EXPECT_EQ(c.want.top, target.top);
  EXPECT_EQ(c.want.right, target.right);
  EXPECT_EQ(c.want.bottom, target.bottom);
  // The same with the two swapped.
  target = {-9, -9, -9, -9};
  EXPECT_EQ(c.overlaps, xvt_rect_intersect(&target, &c.b, &c.a));
  EXPECT_EQ(c.want.right, target.right);
}

INSTANTIATE_TEST_SUITE_P(Table, RectIntersect, ::testing::ValuesIn(kIntersects),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(Rect, SettersSignExtendSixteenBitValues) {
  RCT r;
  // 0xFFFE as a signed 16-bit value is -2, and it must arrive in the wider field as -2, not as
  // 65534.
  xvt_rect_set(&r, -5, static_cast<int16_t>(0xFFFE), 300, 32767);
  EXPECT_EQ(-5, r.left);
  EXPECT_EQ(-2, r.top);
  EXPECT_EQ(300, r.right);
  EXPECT_EQ(32767, r.bottom);
  xvt_rect_offset(&r, -10, 3);
  EXPECT_EQ(-15, r.left);
  EXPECT_EQ(290, r.right);
  EXPECT_EQ(1, r.top);
  EXPECT_EQ(32770, r.bottom);   // the record itself is wider than 16 bits
}

TEST(Rect, WidthAndHeightAreCutToSixteenBits) {
  RCT r = {0, 0, 40000, 300};
  EXPECT_LT(xvt_rect_get_width(&r), 0);
  // 40000 does not fit in 16 signed bits and wraps to -25536.
  EXPECT_EQ(static_cast<int16_t>(40000 - 65536), xvt_rect_get_width(&r));
  EXPECT_EQ(300, xvt_rect_get_height(&r));
  RCT wide = {INT32_MIN, 0, INT32_MAX, 0};   // no overflow on the way
  // The true difference is 2^32 - 1; its low 16 bits are all ones, which reads as -1.
  EXPECT_EQ(-1, xvt_rect_get_width(&wide));
  RCT flipped = {10, 20, 0, 0};
  EXPECT_EQ(-10, xvt_rect_get_width(&flipped));
  EXPECT_EQ(-20, xvt_rect_get_height(&flipped));
}

TEST(Memory, BlocksOfTheCLibrary) {
  auto *p = static_cast<unsigned char *>(xvt_mem_zalloc(64));
  ASSERT_NE(nullptr, p);
  for (int i = 0; i < 64; i++) EXPECT_EQ(0, p[i]);
  p[63] = 7;
  p = static_cast<unsigned char *>(xvt_mem_realloc(p, 128));
  ASSERT_NE(nullptr, p);
  // The last byte of the old block survives, so growing copied the block up to its end.
  EXPECT_EQ(7, p[63]);
  xvt_mem_free(p);
  void *q = xvt_mem_alloc(16);
  EXPECT_NE(nullptr, q);
  xvt_mem_free(q);
  xvt_mem_free(nullptr);
}

}  // namespace
