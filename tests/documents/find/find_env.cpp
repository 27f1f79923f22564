// The find tests' settings stores and user folders in a scratch folder of
// their own, set before the application makes its first store.
#include <cstdlib>
#include <string>

#include "tests/support/zqtest.h"

namespace {

struct ScratchFolders {
  zqtest::TempDir dir;
  ScratchFolders() {
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
  }
};
ScratchFolders gFolders;

}  // namespace
