#include "framework/zqwxApp.h"

#include "framework/zqwxMacBundle.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/html/helpctrl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_opened;   // URLs the opener was given
bool g_openerAnswer = true;

bool RecordingOpener(const wxString &url) {
  g_opened.push_back(url.utf8_string());
  return g_openerAnswer;
}

const char kInfo[] =
    "<plist version=\"1.0\"><dict>"
    "<key>CFBundleHelpBookName</key><string>zindle Help</string>"
    "<key>CFBundleHelpBookFolder</key><string>help</string>"
    "</dict></plist>";

// A resources folder with a help book, the opener recording, for one test.
class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = zqtest::ResourcesDir();
    setenv("ZINDLE_RESOURCES", res_.path().c_str(), 1);
    std::filesystem::create_directories(res_.file("help/a"));
    zqtest::WriteFile(res_.file("Info.plist"), kInfo);
    for (const char *page : {"help/index.html", "help/a/b.htm", "help/a.htm", "help/\xc3\xa9.htm"})
      zqtest::WriteFile(res_.file(page), "<html></html>");
    g_opened.clear();
    g_openerAnswer = true;
    previous_ = zqwxApp::SetHelpOpener(RecordingOpener);
  }
  void TearDown() override {
    zqwxApp::SetHelpOpener(previous_);
    setenv("ZINDLE_RESOURCES", old_.c_str(), 1);
  }
  std::string Url(const std::string &relative) { return "file://" + res_.file(relative); }

  zqtest::TempDir res_;
  std::string old_;
  zqwxApp::HelpOpener previous_ = nullptr;
};

TEST_F(Help, ContentsOpensTheStartPage) {
  EXPECT_TRUE(zqwxApp::HelpDisplayContents());
  EXPECT_EQ(g_opened, std::vector<std::string>{Url("help/index.html")});
  EXPECT_FALSE(zqwxApp::HelpDisplayTOC());
  g_openerAnswer = false;
  EXPECT_FALSE(zqwxApp::HelpDisplayContents());
}

TEST_F(Help, PagePathFormsOpenTheSameUrl) {
  for (const char *page : {"/a/b.htm", "a/b.htm", "a\\b.htm"}) {
    g_opened.clear();
    EXPECT_TRUE(zqwxApp::HelpDisplaySection(wxString(page))) << page;
    EXPECT_EQ(g_opened, std::vector<std::string>{Url("help/a/b.htm")}) << page;
  }
  g_opened.clear();
  EXPECT_TRUE(zqwxApp::HelpDisplaySection(wxString("//a.htm")));
  EXPECT_EQ(g_opened, std::vector<std::string>{Url("help//a.htm")});
}

TEST_F(Help, MissingOrNonAsciiPagesOpenNothing) {
  EXPECT_FALSE(zqwxApp::HelpDisplaySection(wxString("no/such.htm")));
  EXPECT_FALSE(zqwxApp::HelpDisplaySection(wxString::FromUTF8("\xc3\xa9.htm")));
  EXPECT_FALSE(zqwxApp::HelpDisplaySection(wxString("")));   // the folder, not a page
  EXPECT_TRUE(g_opened.empty());
}

TEST_F(Help, WithoutBookNameNothingOpens) {
  zqtest::WriteFile(res_.file("Info.plist"),
                    "<plist><dict><key>CFBundleHelpBookFolder</key><string>help</string></dict></plist>");
  EXPECT_FALSE(zqwxApp::HelpDisplayContents());
  EXPECT_FALSE(zqwxApp::HelpDisplaySection(wxString("a/b.htm")));
  std::filesystem::remove(res_.file("Info.plist"));
  EXPECT_FALSE(zqwxApp::HelpDisplayContents());
  EXPECT_TRUE(g_opened.empty());
}

// The only test of this program that registers: the first answer stays,
// though the folder is gone by the second call.
TEST_F(Help, RegisteringChecksTheFolderOnce) {
  bool first = zqwxApp::RegisterHelp();
  EXPECT_TRUE(first);
  std::filesystem::remove_all(res_.file("help"));
  EXPECT_EQ(zqwxApp::RegisterHelp(), first);
}

TEST_F(Help, ControllerCallsFailWithoutHelpFile) {
  std::string file = zqwxApp::GetHelpFileName().utf8_string();
  EXPECT_EQ(file, res_.file(zqwxApp::GetExeName(true).utf8_string() + ".help"));
  ASSERT_FALSE(std::filesystem::exists(file));
  EXPECT_NE(zqwxApp::GetHelpController(false), nullptr);
  EXPECT_EQ(zqwxApp::GetHelpController(true), nullptr);
  EXPECT_FALSE(zqwxApp::HelpDisplayContextPopup(1));
  EXPECT_FALSE(zqwxApp::HelpDisplaySection(1));
  EXPECT_FALSE(zqwxApp::HelpDisplayTextPopup("text", wxPoint(1, 1)));
  EXPECT_FALSE(zqwxApp::HelpKeywordSearch("braille"));
  EXPECT_FALSE(zqwxApp::HelpQuit());
  EXPECT_TRUE(wxFileSystem::HasHandlerForPath("archive.zip#zip:filename"));
}

// The shipped resources: the information dictionary names the book, and
// its start page is there.
TEST(ShippedHelp, InfoPlistNamesTheBookAndItsStartPage) {
  zqwxMacBundle bundle(2);
  wxString name, folder;
  EXPECT_TRUE(bundle.GetValueForInfoDictionaryKey("CFBundleHelpBookName", name));
  EXPECT_EQ(name, "zindle Help");
  ASSERT_TRUE(bundle.GetValueForInfoDictionaryKey("CFBundleHelpBookFolder", folder));
  EXPECT_EQ(folder, "help");
  EXPECT_TRUE(wxFileName::FileExists(bundle.GetResourceFullPath(folder, "index.html")));
  wxString icon;
  EXPECT_TRUE(bundle.GetValueForInfoDictionaryKey("CFBundleIconFile", icon));
  EXPECT_TRUE(wxFileName::FileExists(bundle.GetResourceFullPath(icon)));
}

}  // namespace
