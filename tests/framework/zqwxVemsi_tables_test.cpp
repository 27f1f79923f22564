// Where the converters find the character tables; needs the application
// object for the standard folders.
#include "framework/zqwxVemsi.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "tests/support/zqtest.h"

namespace {

TEST(VemsiTables, TheDataFolderComesBeforeTheSearchPath) {
  wxString table = wxFileName(wxStandardPaths::Get().GetDataDir(), "chitab.txt").GetFullPath();
  ASSERT_TRUE(wxFileName::FileExists(table)) << table;
  // A damaged table is the only one on the search path: loading from there
  // fails, so a load that succeeds came from the data folder.
  zqtest::TempDir tmp;
  ASSERT_TRUE(zqtest::WriteFile(tmp.file("chitab.txt"), "not a character table\n"));
  ASSERT_EQ(0, zqcsp(tmp.path().c_str()));
  chifin();
  ASSERT_NE(0, chiini(nullptr));
  chifin();
  { zqwxVemsi v(0, false, nullptr); }
  EXPECT_TRUE(chiini_succeeded());
  EXPECT_EQ(0xE9, chdiu(chudi(0xE9)));

  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  chifin();
}

}  // namespace
