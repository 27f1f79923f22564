// The shipped resources of the document, template, page and import
// dialogs, read with libxml2 without a display: every control registered
// for dialogs 1017, 1018, 1028, 1031, 1042, 1043, 1048 and 1052 is in the
// file of its dialog under its name, and the controls the handlers work
// are of the kind they take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "base/zorres.h"
#include "tests/support/zqtest_xrc.h"

namespace {

std::string Narrow(const wchar_t *w) {
  std::string s;
  for (; w && *w; ++w) s += static_cast<char>(*w);
  return s;
}

struct Dialog {
  int number;
  const char *file, *name;
  std::map<int, std::string> kinds;
};

TEST(NewDocResources, EveryRegisteredControlUnderItsNameAndKind) {
  const std::string list = "wxListBox", radio = "wxRadioButton", check = "wxCheckBox", edit = "wxTextCtrl",
                    button = "wxButton", choice = "wxChoice", text = "wxStaticText";
  const Dialog dialogs[] = {
      {1017, "dlg_new.xrc", "DLG_NEW",
       {{7, radio}, {8, radio}, {10, list}, {11, button}, {12, button}, {13, button}, {14, button}, {15, check}}},
      {1018, "dlg_select_region.xrc", "DLG_SELECT_REGION", {{7, list}}},
      {1028, "dlg_create_template.xrc", "DLG_CREATE_TEMPLATE",
       {{8, edit}, {10, list}, {11, check}, {12, check}, {13, check}, {14, check}, {15, check}, {17, choice},
        {18, button}, {19, radio}, {20, radio}, {21, text}, {22, text}}},
      {1031, "dlg_page_numbering.xrc", "DLG_PAGE_NUMBERING", {{7, radio}, {11, radio}, {25, radio}, {29, radio}, {31, edit}}},
      {1042, "dlg_set_page.xrc", "DLG_SET_PAGE", {{7, edit}, {9, radio}, {10, radio}}},
      {1043, "dlg_file_import.xrc", "DLG_FILE_IMPORT",
       {{7, list}, {8, button}, {9, button}, {10, button}, {11, button}, {12, check}, {14, choice}, {16, choice}}},
      {1048, "dlg_template_delete.xrc", "DLG_TEMPLATE_DELETE", {{7, list}}},
      {1052, "dlg_tollip.xrc", "DLG_TOLLIP", {{7, list}}},
  };
  for (const Dialog &d : dialogs) {
    std::string path = std::string(std::getenv("ZINDLE_SOURCE_DIR")) + "data/" + d.file;
    std::map<std::string, std::string> objects;
    ASSERT_TRUE(zqtest::ReadXrcObjects(path, &objects)) << d.file;
    EXPECT_EQ(objects[d.name], "wxDialog") << d.file;
    int controls = 0;
    for (size_t i = 0; i < zorResDialogTableSize; ++i) {
      const zorResDialogEntry &e = zorResDialogTable[i];
      if (e.dialog != d.number || e.control < 0) continue;
      ++controls;
      std::string name = Narrow(e.name);
      ASSERT_TRUE(objects.count(name)) << d.file << ": " << e.control << " " << name;
      auto kind = d.kinds.find(e.control);
      if (kind != d.kinds.end()) {
        EXPECT_EQ(objects[name], kind->second) << name;
      }
    }
    EXPECT_GE(controls, 4) << d.name;
  }
}

}  // namespace
