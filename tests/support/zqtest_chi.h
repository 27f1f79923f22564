// A test fixture for tests that read over the shipped character table: the
// table is loaded afresh once for the suite and dropped after it.
#pragma once

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

namespace zqtest {

class ShippedCharTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chifin();
    ASSERT_EQ(0, zqcsp(ResourcesDir().c_str()));
    ASSERT_EQ(0, chiini(nullptr));
  }
  static void TearDownTestSuite() { chifin(); }
};

}  // namespace zqtest
