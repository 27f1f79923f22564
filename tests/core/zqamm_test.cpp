// Sorted string tables, allocation wrappers, 2-D arrays, bit vectors and the
// non-re-entrancy flag.
#include "core/zqamm.h"

#include "core/zqcrt.h"
#include "core/zqerr.h"
#include "core/zqmem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Inserts each string at the position ammfnd gives, data = its index.
void InsertSorted(ammh *t, const std::vector<std::string> &words) {
  for (size_t i = 0; i < words.size(); ++i) {
    uint32_t data = static_cast<uint32_t>(i);
    if (!ammfnd(t, words[i].c_str(), nullptr)) {
      ASSERT_EQ(1, amminc(t, words[i].c_str(), &data));
    }
  }
}

std::vector<std::string> Walk(ammh *t, std::vector<uint32_t> *data = nullptr) {
  std::vector<std::string> out;
  const char *s;
  uint32_t d;
  ammsce(t, 0);
  for (int ok = ammcur(t, &s, &d); ok; ok = ammnxt(t, &s, &d)) {
    out.push_back(s);
    if (data) data->push_back(d);
  }
  return out;
}

TEST(Amm, FindGivesTheInsertionPoint) {
  ammh *t = ammini(4, 4, 8, sizeof(uint32_t));
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(0, ammfnd(t, "x", nullptr));
  EXPECT_EQ(0u, ammcue(t));
  uint32_t d = 7;
  ASSERT_EQ(1, amminc(t, "b", &d));
  EXPECT_EQ(0, ammfnd(t, "a", nullptr));
  EXPECT_EQ(0u, ammcue(t));
  EXPECT_EQ(0, ammfnd(t, "c", nullptr));
  EXPECT_EQ(1u, ammcue(t));
  uint32_t got = 0;
  EXPECT_EQ(1, ammfnd(t, "b", &got));
  EXPECT_EQ(7u, got);
  ammfin(t);
}

TEST(Amm, KeepsOrderAndDataAcrossGrowth) {
  ammh *t = ammini(50, 50, 4, sizeof(uint32_t));
  std::vector<std::string> words = {"b", "a", "c"};
  InsertSorted(t, words);
  std::vector<uint32_t> data;
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Walk(t, &data));
  EXPECT_EQ((std::vector<uint32_t>{1, 0, 2}), data);

  // Many more, in random order: arrays and string buffer grow, order holds.
  std::vector<std::string> more;
  for (int i = 0; i < 500; ++i) more.push_back("word" + std::to_string(i * 7919 % 1000));
  std::shuffle(more.begin(), more.end(), std::mt19937(5));
  InsertSorted(t, more);
  std::vector<std::string> want = more;
  want.insert(want.end(), words.begin(), words.end());
  std::sort(want.begin(), want.end());
  want.erase(std::unique(want.begin(), want.end()), want.end());
  data.clear();
  std::vector<std::string> walked = Walk(t, &data);
  EXPECT_EQ(want, walked);
  EXPECT_EQ(want.size(), ammnen(t));
  EXPECT_GT(t->capacity, 50u);
  for (size_t i = 0; i < walked.size(); ++i) {
    if (walked[i].size() == 1) continue;
    EXPECT_EQ(walked[i], more[data[i]]) << i;  // each string kept its own data
  }
  ammfin(t);
}

TEST(Amm, The51stEntryAfterOneGrowth) {
  ammh *t = ammini(50, 50, 6, 0);
  for (int i = 0; i < 51; ++i) {
    char s[8];
    snprintf(s, sizeof s, "k%03d", 50 - i);
    ammfnd(t, s, nullptr);
    ASSERT_EQ(1, ammins(t, s, nullptr));
  }
  EXPECT_EQ(100u, t->capacity);
  std::vector<std::string> w = Walk(t);
  ASSERT_EQ(51u, w.size());
  EXPECT_TRUE(std::is_sorted(w.begin(), w.end()));
  ammfin(t);
}

TEST(Amm, PositionMovesAndDeletion) {
  ammh *t = ammini(2, 2, 2, sizeof(int));
  InsertSorted(t, {"delta", "alpha", "charlie", "bravo"});
  const char *s = nullptr;
  EXPECT_EQ(0, ammsce(t, -1));
  EXPECT_EQ(4u, ammcue(t));
  EXPECT_EQ(0, ammnxt(t, &s, nullptr));  // at the end it stays
  EXPECT_EQ(4u, ammcue(t));
  EXPECT_EQ(1, ammprv(t, &s, nullptr));
  EXPECT_STREQ("delta", s);
  EXPECT_EQ(1, ammsce(t, 0));
  EXPECT_EQ(0, ammprv(t, &s, nullptr));
  EXPECT_EQ(0, ammsce(t, 9));
  EXPECT_EQ(4u, ammcue(t));
  EXPECT_EQ(1, ammsce(t, 1));
  EXPECT_EQ(1, ammace(t, 2));
  EXPECT_EQ(0, ammace(t, 5));
  EXPECT_EQ(4u, ammcue(t));
  EXPECT_EQ(0, ammscv(t, nullptr));
  EXPECT_EQ(0u, ammdel(t));

  ASSERT_EQ(1, ammfnd(t, "bravo", nullptr));
  int value = 42;
  EXPECT_EQ(1, ammscv(t, &value));
  ASSERT_EQ(1, ammfnd(t, "alpha", nullptr));
  EXPECT_EQ(6u, ammdel(t));  // "alpha" and its terminator
  EXPECT_EQ((std::vector<std::string>{"bravo", "charlie", "delta"}), Walk(t));
  int got = 0;
  EXPECT_EQ(1, ammfnd(t, "bravo", &got));
  EXPECT_EQ(42, got);
  EXPECT_EQ(1, ammfnd(t, "delta", nullptr));  // offsets moved with the strings
  EXPECT_EQ(1, ammcur(t, &s, nullptr));
  EXPECT_STREQ("delta", s);
  ammfin(t);
}

TEST(Amm, NoMemoryLeavesTheTableUnchanged) {
  for (long failAt = 1; failAt <= 3; ++failAt) {
    ammh *t = ammini(2, 2, 1, sizeof(int));
    InsertSorted(t, {"aa", "cc"});
    const std::string bb(20, 'b');  // needs a bigger string buffer and bigger arrays
    ammfnd(t, bb.c_str(), nullptr);
    zqc_alloc_fail_at(failAt);  // the string buffer, then each of the two arrays
    int d = 3;
    EXPECT_EQ(0, amminc(t, bb.c_str(), &d)) << failAt;
    zqc_alloc_fail_at(0);
    EXPECT_EQ((std::vector<std::string>{"aa", "cc"}), Walk(t)) << failAt;
    ammfnd(t, bb.c_str(), nullptr);
    EXPECT_EQ(1, amminc(t, bb.c_str(), &d));  // and it works once memory is back
    EXPECT_EQ((std::vector<std::string>{"aa", bb, "cc"}), Walk(t));
    ammfin(t);
  }
}

TEST(Mem, TwoDimensionalArrays) {
  EXPECT_EQ(120u, ar2siz(8, 3, 4, 0));
  EXPECT_EQ(96u, ar2siz(8, 3, 4, 1));
  alignas(8) unsigned char block[120];
  ar2ini(nullptr, block, 8, 3, 4);
  void **rows = reinterpret_cast<void **>(block);
  EXPECT_EQ(block + 24, rows[0]);
  EXPECT_EQ(block + 56, rows[1]);
  EXPECT_EQ(block + 88, rows[2]);
  void *apart[3];
  ar2ini(apart, block, 8, 3, 4);
  EXPECT_EQ(block, apart[0]);
  EXPECT_EQ(block + 64, apart[2]);
}

TEST(Mem, BitVectors) {
  uint64_t v = 0;
  bsetv(&v, 63);
  bsetv(&v, 0);
  EXPECT_EQ(1, btestv(v, 63));
  EXPECT_EQ(0, btestv(v, 62));
  bclrv(&v, 63);
  EXPECT_EQ(1u, v);
}

TEST(Mem, RoundingAndWorkingMemory) {
  EXPECT_EQ(32u, dalrdd(47));
  EXPECT_EQ(48u, dalrdu(33));
  EXPECT_EQ(48u, dalrdu(48));
  size_t size = dalini(1000, 100000, 4096);
  EXPECT_GE(size, 1000u);
  EXPECT_LE(size, 100000u);
  void *p = dallot(64);
  ASSERT_NE(nullptr, p);
  dalfree(p, 64);
}

void IgnoreFatal(const char *, int, int) {}

TEST(Mem, FailedAllocationsReport) {
  zqc_alloc_fail_at(1);
  EXPECT_EQ(nullptr, zqc_alloc(10));
  void *p = zqc_alloc(10);  // only the one call failed
  ASSERT_NE(nullptr, p);
  free(p);
  // allot ends the process, or with the fatal hook returns null.
  zqc_alloc_fail_at(1);
  EXPECT_EXIT(allot(10), testing::ExitedWithCode(4), "allot");
  zqc_alloc_fail_at(0);
  zqlog_set_fatal(IgnoreFatal);
  testing::internal::CaptureStderr();
  zqc_alloc_fail_at(1);
  EXPECT_EQ(nullptr, allot(10));
  zqc_alloc_fail_at(1);
  EXPECT_EQ(nullptr, dallot(10));
  testing::internal::GetCapturedStderr();
  zqlog_set_fatal(nullptr);
}

TEST(Zqcrt, SectionGuardsReentry) {
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  zqcrt__s_section sec;
  zqcrt_section_create(&sec, &rep);
  EXPECT_EQ(-2, zqcrt_section_deactivate(&sec));
  EXPECT_STREQ("zqcrt", rep.program);
  EXPECT_EQ(-2, rep.code);
  EXPECT_EQ(0, zqcrt_section_activate(&sec));
  EXPECT_EQ(-1, zqcrt_section_activate(&sec));
  EXPECT_EQ(1, sec.held);
  EXPECT_EQ(-2, rep.code);  // the first misuse stays recorded
  EXPECT_EQ(0, zqcrt_section_deactivate(&sec));
  EXPECT_EQ(0, sec.held);
}

}  // namespace
