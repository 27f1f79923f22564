// Helpers of the tests of autosave, interface languages and the command
// line: they run inside the real zorXVTApp, started in a scratch HOME before
// the tests; documents are made as File > New makes them.
#pragma once

#include "docdata/zorWindSpecs.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace startuptest {

// The scratch HOME of the whole binary, with the XDG folders inside it.
const std::string &Home();

// What message boxes and the wx log showed.
std::vector<std::string> &Shown();

class Docs : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new untitled document from the default template.
  zorWindSpecs *New(zor__e_wdt kind = ZOR_WDT_PRINT);
  static void SetText(zorWindSpecs *d, const std::string &text);
  static std::string TextOf(zorWindSpecs *d);
  static int Count();
  // Autosave files go to a folder of the test's own.
  zqtest::TempDir dir;
  std::string folder;   // dir without its trailing '/'
  wchar_t savedPath[256];
  unsigned char savedEnabled;
  int savedTime;
};

}  // namespace startuptest
