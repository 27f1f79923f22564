// The shipped view preferences resource, read with libxml2: every control
// registered for dialog 1034 is in it under its name, of the kind its
// handler takes, and the handler's numbers are the registered ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "documents/zorDocHandlers.h"
#include "tests/support/zqtest_xrc.h"

namespace {

std::string Source(const std::string &rel) { return std::string(std::getenv("ZINDLE_SOURCE_DIR")) + rel; }

TEST(ViewPrefsResource, EveryRegisteredControlUnderItsNameAndKind) {
  std::map<std::string, std::string> objects;
  ASSERT_TRUE(zqtest::ReadXrcObjects(Source("data/dlg_view_prefs.xrc"), &objects));
  EXPECT_EQ(objects["DLG_VIEW_PREFS"], "wxDialog");

  std::map<int, std::string> registered;
  std::ifstream in(Source("app/zorres.lst"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    char kind = 0;
    int dialog = 0, control = 0;
    std::string name;
    if (s >> kind >> dialog >> control >> name && kind == 'C' && dialog == DLG_VIEW_PREFS) registered[control] = name;
  }
  ASSERT_EQ(registered.size(), 13u);
  for (const auto &r : registered) EXPECT_TRUE(objects.count(r.second)) << r.first << " " << r.second;

  const std::map<int, std::string> kinds = {
      {DLG_VIEW_PREFS_BELL_POS, "wxTextCtrl"},
      {DLG_DISPLAY_SPELL, "wxCheckBox"},
      {DLG_VIEW_PREFS_SHOW_LINE_NUMBERS, "wxCheckBox"},
      {DLG_VIEW_PREFS_CARET_LOC_ON_CREATE, "wxCheckBox"},
      {DLG_VIEW_PREFS_CARET_LOC_ON_VIEW_SWITCH, "wxCheckBox"},
      {DLG_VIEW_PREFS_CARET_LOC_ON_SHIFT, "wxCheckBox"},
      {DLG_VIEW_PREFS_SIX_KEYS, "wxTextCtrl"},
      {5100, "wxButton"},
      {5101, "wxButton"},
  };
  for (const auto &k : kinds) {
    ASSERT_TRUE(registered.count(k.first)) << k.first;
    EXPECT_EQ(objects[registered[k.first]], k.second) << registered[k.first];
  }
}

TEST(ViewPrefsResource, TheMessageOfRefusedKeysIsInTheCatalogue) {
  std::ifstream in(Source("data/en/docwin.po"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("msgid \"ERRSTR_SIX_KEY_SET_BAD\"\nmsgstr \"These keys"), std::string::npos);
}

}  // namespace
