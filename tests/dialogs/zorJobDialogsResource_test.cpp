// The shipped job dialog resources, read with libxml2 without a display:
// every control registered for dialogs 1038, 1039 and 1040 is in the file of
// its dialog under its name and of the kind its handler takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "app/zorres.h"
#include "tests/support/zqtest_xrc.h"

namespace {

std::string Narrow(const wchar_t *w) {
  std::string s;
  for (; w && *w; ++w) s += static_cast<char>(*w);
  return s;
}

TEST(JobDialogResources, EveryRegisteredControlUnderItsNameAndKind) {
  struct Dialog {
    int number;
    const char *file, *name;
  } dialogs[] = {{1038, "dlg_emboss_transend_se.xrc", "DLG_EMBOSS_TRANSEND_SE"},
                 {1039, "dlg_emboss.xrc", "DLG_EMBOSS"},
                 {1040, "dlg_print.xrc", "DLG_PRINT"}};
  // The kinds the handlers read and set.
  const std::map<int, std::string> kinds = {{7, "wxTextCtrl"},    {9, "wxRadioButton"}, {10, "wxRadioButton"},
                                            {11, "wxRadioButton"}, {12, "wxRadioButton"}};
  for (const Dialog &d : dialogs) {
    std::string path = std::string(std::getenv("ZINDLE_SOURCE_DIR")) + "data/" + d.file;
    std::map<std::string, std::string> objects;
    ASSERT_TRUE(zqtest::ReadXrcObjects(path, &objects)) << d.file;
    EXPECT_EQ(objects[d.name], "wxDialog") << d.file;
    EXPECT_EQ(objects["wxID_OK"], "wxButton") << d.file;
    EXPECT_EQ(objects["wxID_CANCEL"], "wxButton") << d.file;
    int controls = 0;
    for (size_t i = 0; i < zorResDialogTableSize; ++i) {
      const zorResDialogEntry &e = zorResDialogTable[i];
      if (e.dialog != d.number || e.control < 0) continue;
      ++controls;
      std::string name = Narrow(e.name);
      ASSERT_TRUE(objects.count(name)) << d.file << ": " << e.control << " " << name;
      auto kind = kinds.find(e.control);
      if (kind != kinds.end()) {
        EXPECT_EQ(objects[name], kind->second) << name;
      }
    }
    EXPECT_GT(controls, 10) << d.name;
  }
}

}  // namespace
