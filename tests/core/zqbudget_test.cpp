// The import's memory budget: what charges it, where it is spent, what an
// import inside another shares, and nothing charged outside an import.
#include "core/zqbudget.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Limit {
  explicit Limit(long long bytes) { zqbudget_set_limit(bytes); }
  ~Limit() { zqbudget_set_limit(0); }
};

TEST(ImportBudget, ChargesUntilSpentAndNamesThePart) {
  Limit limit(1000);
  EXPECT_TRUE(zqbudget_charge(1 << 30, "outside"));  // no import runs
  EXPECT_FALSE(zqbudget_spent());
  {
    zqbudget_scope budget;
    EXPECT_STREQ("", zqbudget_spent_part());
    EXPECT_TRUE(zqbudget_charge(600, "a.xml"));
    EXPECT_TRUE(zqbudget_charge(400, nullptr));       // to the limit, still the last part named
    EXPECT_FALSE(zqbudget_charge(1, nullptr));
    EXPECT_TRUE(zqbudget_spent());
    EXPECT_STREQ("a.xml", zqbudget_spent_part());
    EXPECT_FALSE(zqbudget_charge(1, "b.xml"));        // spent stays spent, in the part it ran out in
    EXPECT_STREQ("a.xml", zqbudget_spent_part());
  }
  EXPECT_FALSE(zqbudget_spent());
  zqbudget_scope next;                                 // the next import starts afresh
  EXPECT_STREQ("", zqbudget_spent_part());
  EXPECT_TRUE(zqbudget_charge(1000, "c.xml"));
}

TEST(ImportBudget, AnImportInsideAnotherSharesItsBudget) {
  Limit limit(1000);
  zqbudget_scope outer;
  EXPECT_TRUE(zqbudget_charge(700, "outer.xml"));
  {
    zqbudget_scope inner;
    EXPECT_FALSE(zqbudget_charge(400, "inner.xml"));
  }
  EXPECT_TRUE(zqbudget_spent());
  EXPECT_STREQ("inner.xml", zqbudget_spent_part());
}

TEST(ImportBudget, HeapGrowthFromAnyThreadCountsAndAnExhaustedImportEnds) {
  Limit limit(1000);
  {
    zqbudget_scope budget;
    EXPECT_TRUE(zqbudget_charge(10, "tree.xml"));
    std::thread([] { zqbudget_heap(2000); }).join();  // what the library holds, made elsewhere
    EXPECT_TRUE(zqbudget_spent());
    EXPECT_STREQ("tree.xml", zqbudget_spent_part());
  }
  // What was held before an import began is not its own.
  {
    zqbudget_scope budget;
    zqbudget_heap(500);
    EXPECT_FALSE(zqbudget_spent());
    zqbudget_exhaust("step");
    EXPECT_TRUE(zqbudget_spent());
    EXPECT_STREQ("step", zqbudget_spent_part());
  }
  zqbudget_heap(-2500);
}

}  // namespace
