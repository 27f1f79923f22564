// Error reports, the message writer and its catalogue, logging hooks.
#include "core/zqerr.h"

#include <gtest/gtest.h>

TEST(ZqErr, FirstFailureStays) {
  zqerr__s_report r;
  zqerr_report_create(&r);
  EXPECT_EQ(-3, zqerr_report_get_errno(&r));
  EXPECT_EQ(0, zqerr_report_activate(&r, "zqios", -10));
  EXPECT_EQ(-2, zqerr_report_activate(&r, "bte", 7));
  EXPECT_STREQ("zqios", r.program);
  EXPECT_EQ(-10, zqerr_report_get_errno(&r));
  EXPECT_EQ(-1, zqerr_report_activate(nullptr, "x", 1));
  EXPECT_EQ(-1, zqerr_report_get_errno(nullptr));
}
