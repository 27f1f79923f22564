// The window layer's message boxes, recorded in place of being shown, for
// the tests of the program's start-up and menus. The fatal box ends start-up
// as the window layer's does: the task window gets its destroy event and
// the application's run flag is cleared.
#pragma once

#include <string>
#include <vector>

namespace zqtest {
struct Box {
  std::string caption, text;
};
std::vector<Box> &Boxes();
// The texts of the fatal boxes only.
std::vector<std::string> FatalTexts();
}  // namespace zqtest
