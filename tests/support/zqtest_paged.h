// A test fixture for paged files: their temporary files go to a scratch
// folder of the test's own, named by a namer that the paged files are given.
#pragma once

#include "core/zqedc.h"
#include "core/zqpid.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zqtest {

class PagedTempFiles : public ::testing::Test {
 protected:
  TempDir dir;
  pidh namer{};
  std::string old_tmp;
  void SetUp() override {
    if (const char *o = std::getenv("TMPDIR")) old_tmp = o;
    setenv("TMPDIR", dir.path().c_str(), 1);
    ASSERT_EQ(pidini(&namer, "zor"), PID_OK);
    edcpid(&namer);
  }
  void TearDown() override {
    edcpid(nullptr);
    if (old_tmp.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", old_tmp.c_str(), 1);
  }
};

}  // namespace zqtest
