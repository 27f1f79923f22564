// The shipped resources of the editing dialogs, read with libxml2 without a
// display: every control registered for dialogs 1019, 1020, 1021, 1024,
// 1029, 1030, 1050 and the style dialogs is in the file of its dialog under
// its name and of the kind its handler takes.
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
  std::map<int, std::string> kinds;  // the controls the handler works, by kind
};

TEST(EditingDialogResources, EveryRegisteredControlUnderItsNameAndKind) {
  const std::string codes = "zqwxCodesTextCtrl", radio = "wxRadioButton", check = "wxCheckBox",
                    edit = "wxTextCtrl", button = "wxButton";
  const Dialog dialogs[] = {
      {1019, "dlg_goto.xrc", "DLG_GOTO", {{7, edit}, {8, check}, {10, edit}, {12, edit}}},
      {1020, "dlg_find.xrc", "DLG_FIND",
       {{7, codes}, {8, check}, {9, check}, {10, check}, {12, radio}, {13, radio}, {14, radio}}},
      {1021, "dlg_replace.xrc", "DLG_REPLACE",
       {{7, codes}, {9, codes}, {10, check}, {11, check}, {12, check}, {14, radio}, {15, radio}, {16, radio}}},
      {1024, "dlg_replace_confirm.xrc", "DLG_REPLACE_CONFIRM", {{5, button}, {6, button}, {7, button}, {5124, button}}},
      {1029, "dlg_header.xrc", "DLG_HEADER", {{7, codes}, {9, radio}, {10, radio}, {11, radio}, {12, radio}}},
      {1030, "dlg_footer.xrc", "DLG_FOOTER", {{7, codes}, {9, radio}, {10, radio}, {11, radio}, {12, radio}}},
      {1050, "dlg_spell_options.xrc", "DLG_SPELL_OPTIONS",
       {{11, radio}, {12, radio}, {13, radio}, {14, radio}, {16, codes}, {18, "wxListBox"}}},
      {1025, "dlg_add_style.xrc", "DLG_ADD_STYLE",
       {{7, edit}, {8, check}, {10, "wxListBox"}, {12, "wxChoice"}, {14, codes}, {16, codes}}},
      {1044, "dlg_mod_codes.xrc", "DLG_MOD_CODES", {{6, "wxStaticText"}, {9, codes}, {11, codes}}},
      {1026, "dlg_modify_style.xrc", "DLG_MODIFY_STYLE",
       {{6, button}, {8, "wxListBox"}, {10, "wxChoice"}, {12, codes}, {14, codes}}},
      {1027, "dlg_rename_style.xrc", "DLG_RENAME_STYLE", {{7, edit}, {8, check}}},
      {1046, "dlg_select_style.xrc", "DLG_SELECT_STYLE", {{7, "wxListBox"}, {9, "wxChoice"}}},
      {1047, "dlg_delete_style.xrc", "DLG_DELETE_STYLE", {{7, "wxListBox"}, {9, "wxChoice"}}},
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
    EXPECT_GE(controls, 5) << d.name;
  }
}

}  // namespace
