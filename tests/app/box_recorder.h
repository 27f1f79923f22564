// The program's message boxes, answered with OK and recorded instead of
// waiting for a person, for the tests of start-up and menus.
#pragma once

#include <string>
#include <vector>

namespace zqtest {
struct Box {
  std::string caption, text;
};
std::vector<Box> &Boxes();
// The texts of the boxes captioned "Error" (errors and fatal errors).
std::vector<std::string> ErrorTexts();
// The titles of the embosser setup dialogs offered, each cancelled.
std::vector<std::string> &SetupTitles();
}  // namespace zqtest
