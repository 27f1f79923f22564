// The shipped dialog resources, read with libxml2
// without a display: every control registered for a dialog is in the file
// of its dialog under its name and of the kind its handler takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

// Every control registered for the dialog is in its file under its name, of
// the kind given where kinds name one.
void CheckDialog(int number, const char *file, const char *name, std::map<int, std::string> kinds) {
  kinds.insert({{5100, "wxButton"}, {5101, "wxButton"}});
  std::string path = std::string(std::getenv("ZINDLE_SOURCE_DIR")) + "data/" + file;
  std::map<std::string, std::string> objects;
  ASSERT_TRUE(zqtest::ReadXrcObjects(path, &objects)) << file;
  EXPECT_EQ(objects[name], "wxDialog") << file;
  int controls = 0;
  for (size_t i = 0; i < zorResDialogTableSize; ++i) {
    const zorResDialogEntry &e = zorResDialogTable[i];
    if (e.dialog != number || e.control < 0) continue;
    ++controls;
    std::string control = Narrow(e.name);
    ASSERT_TRUE(objects.count(control)) << file << ": " << e.control << " " << control;
    auto kind = kinds.find(e.control);
    if (kind != kinds.end()) {
      EXPECT_EQ(objects[control], kind->second) << control;
    }
  }
  EXPECT_GT(controls, 0) << name;
}

TEST(EmbosserSetupResource, EveryRegisteredControlUnderItsNameAndKind) {
  CheckDialog(1032, "dlg_brsetup.xrc", "DLG_BRSETUP",
              {{7, "wxListBox"}, {8, "wxButton"}, {9, "wxButton"}, {10, "wxButton"}, {13, "wxChoice"},
               {15, "wxTextCtrl"}, {17, "wxTextCtrl"}, {19, "wxTextCtrl"}, {21, "wxTextCtrl"},
               {22, "wxCheckBox"}, {23, "wxCheckBox"}, {24, "wxCheckBox"}});
}

TEST(GlobalDialogResources, EveryRegisteredControlUnderItsNameAndKind) {
  CheckDialog(1016, "dlg_about.xrc", "DLG_ABOUT", {});
  CheckDialog(1022, "dlg_shortcut_prefs.xrc", "DLG_SHORTCUT_PREFS",
              {{7, "wxTextCtrl"}, {9, "wxTextCtrl"}, {11, "wxTextCtrl"}, {13, "wxTextCtrl"}, {15, "wxTextCtrl"},
               {17, "wxTextCtrl"}});
  CheckDialog(1023, "dlg_reset_warnings.xrc", "DLG_RESET_WARNINGS", {});
  CheckDialog(1033, "dlg_display.xrc", "DLG_DISPLAY",
              {{7, "wxRadioButton"}, {9, "wxRadioButton"}, {14, "wxRadioButton"}, {16, "wxRadioButton"},
               {10, "wxCheckBox"}, {20, "wxCheckBox"}});
  CheckDialog(1060, "dlg_autosave_options.xrc", "DLG_AUTOSAVE_OPTIONS",
              {{10, "wxCheckBox"}, {12, "wxTextCtrl"}, {14, "wxTextCtrl"}});
  CheckDialog(1061, "dlg_autosave_wizard.xrc", "DLG_AUTOSAVE_WIZARD",
              {{8, "wxListBox"}, {4, "wxButton"}, {5, "wxButton"}, {6, "wxButton"}});
  CheckDialog(1049, "dlg_fonts.xrc", "DLG_FONTS",
              {{7, "wxListBox"}, {9, "wxTextCtrl"}, {12, "wxCheckBox"}, {14, "wxTextCtrl"}, {16, "wxTextCtrl"}});
  CheckDialog(1051, "dlg_global_intl.xrc", "DLG_GLOBAL_INTL",
              {{7, "wxListBox"}, {10, "wxListBox"}, {15, "wxRadioButton"}, {16, "wxRadioButton"}});
}

TEST(ImporterDialogResources, EveryRegisteredControlUnderItsNameAndKind) {
  CheckDialog(1035, "dlg_wp_importer.xrc", "DLG_WP_IMPORTER",
              {{6, "wxCheckBox"}, {11, "wxRadioButton"}, {16, "wxTextCtrl"}, {19, "wxRadioButton"}});
  CheckDialog(1037, "dlg_import_options.xrc", "DLG_IMPORT_OPTIONS",
              {{7, "wxChoice"}, {8, "wxCheckBox"}, {23, "wxChoice"}, {26, "wxRadioButton"}, {30, "wxRadioButton"}});
  CheckDialog(1045, "dlg_zazove_settings.xrc", "DLG_ZAZOVE_SETTINGS",
              {{6, "wxCheckBox"}, {8, "wxRadioButton"}, {30, "wxRadioButton"}, {40, "wxRadioButton"},
               {42, "wxTextCtrl"}, {44, "wxTextCtrl"}});
  CheckDialog(1036, "dlg_word_importer.xrc", "DLG_WORD_IMPORTER",
              {{10, "wxChoice"}, {20, "wxChoice"}, {21, "wxTextCtrl"}, {35, "wxChoice"}, {36, "wxTextCtrl"}});
}

TEST(JobDialogResources, EveryRegisteredControlUnderItsNameAndKind) {
  // The kinds the handlers read and set.
  const std::map<int, std::string> kinds = {{7, "wxTextCtrl"},    {9, "wxRadioButton"}, {10, "wxRadioButton"},
                                            {11, "wxRadioButton"}, {12, "wxRadioButton"}};
  CheckDialog(1038, "dlg_emboss_transend_se.xrc", "DLG_EMBOSS_TRANSEND_SE", kinds);
  CheckDialog(1039, "dlg_emboss.xrc", "DLG_EMBOSS", kinds);
  CheckDialog(1040, "dlg_print.xrc", "DLG_PRINT", kinds);
}

}  // namespace
