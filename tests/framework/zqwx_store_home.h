// The settings folder of the framework's stores in a GUI test program: a
// private folder for the whole run, so that the stores the application
// object writes at exit never reach the real one.
#pragma once

#include "tests/support/zqtest.h"

#include <cstdlib>

namespace zqwxtest {

// Points XDG_CONFIG_HOME at the run's folder (made on the first call and
// removed after the application object has written its stores).
inline void UseTestStoreHome() {
  static zqtest::TempDir home;
  setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
}

}  // namespace zqwxtest
