#include "framework/zqwxApp.h"

#include "framework/zqwxParamUI.h"
#include "framework/zqwxUserPrefs.h"
#include "tests/framework/zqwx_store_home.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_dialogs.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using zqtest::DialogCatcher;

using zqtest::ChildrenOf;

// Presses the button with id once the dialog's modal loop runs.
int PressLater(wxDialog *dialog, int id) {
  dialog->CallAfter([dialog, id] {
    wxWindow *button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent press(wxEVT_BUTTON, id);
    press.SetEventObject(button);
    button->ProcessWindowEvent(press);
  });
  return wxID_NONE;   // show it for real
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    zqwxtest::UseTestStoreHome();
    zqwxApp::UserSettings()->DeleteGroup("PersistentMessageBox");
  }
  void TearDown() override { zqwxApp::UserSettings()->DeleteGroup("PersistentMessageBox"); }
};

TEST_F(Settings, StoresAreMadeOnceAndKeptByTheApplication) {
  wxConfigBase *user = zqwxApp::UserSettings();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(zqwxApp::UserSettings(), user);
  EXPECT_EQ(user->GetAppName(), "QuorSettings");
  wxConfigBase *install = zqwxApp::InstallationSettings();
  ASSERT_NE(install, nullptr);
  EXPECT_EQ(zqwxApp::InstallationSettings(), install);
  EXPECT_NE(install, user);
  // Both forms of the vendor store fill one place: the first asked makes it.
  wxConfigBase *vendor = zqwxApp::QuorvaneSettings();
  ASSERT_NE(vendor, nullptr);
  EXPECT_EQ(zqwxApp::QuorvaneSettings("/etc/other.conf", "/tmp/other.conf", true), vendor);
  EXPECT_EQ(vendor->GetVendorName(), "Quorvane Systems, Inc.");
}

TEST_F(Settings, UserSettingsFileIsInTheSettingsFolderAndKeepsDollars) {
  zqtest::TempDir home;
  setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  {
    zqwxAppUserSettingsConfig store;
    store.Write("Paths/Last", "$HOME/x");
    ASSERT_TRUE(store.Flush());
  }
  std::string file = home.file("zindle/QuorSettings.conf");
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_NE(zqtest::ReadFile(file).find("$HOME/x"), std::string::npos);
  zqwxAppUserSettingsConfig again;
  EXPECT_EQ(again.Read("Paths/Last", ""), "$HOME/x");
  zqwxtest::UseTestStoreHome();
}

TEST_F(Settings, PersistentMessageBoxRemembersTheButtonOnceTicked) {
  std::vector<std::string> texts;
  DialogCatcher catcher([&](wxDialog *d) {
    for (auto *t : ChildrenOf<wxStaticText>(d)) texts.push_back(t->GetLabel().utf8_string());
    auto checks = ChildrenOf<wxCheckBox>(d);
    EXPECT_EQ(checks.size(), 1u);
    EXPECT_EQ(d->GetTitle(), "Caption");
    EXPECT_NE(d->FindWindow(wxID_YES), nullptr);
    EXPECT_NE(d->FindWindow(wxID_NO), nullptr);
    if (!checks.empty()) checks[0]->SetValue(catcher.shown == 2);   // ticked on the second showing
    return PressLater(d, wxID_NO);
  });
  auto ask = [] { return zqwxApp::PersistentMessageBox("k1", "Go on?", "Remember", "Caption", wxYES_NO, nullptr, -1, -1); };
  EXPECT_EQ(ask(), wxID_NO);   // shown, not ticked
  EXPECT_EQ(catcher.shown, 1);
  EXPECT_EQ(texts, std::vector<std::string>{"Go on?"});
  EXPECT_EQ(ask(), wxID_NO);   // shown again, ticked
  EXPECT_EQ(catcher.shown, 2);
  EXPECT_EQ(ask(), wxID_NO);   // answered from the store
  EXPECT_EQ(catcher.shown, 2);
  EXPECT_EQ(zqwxApp::UserSettings()->ReadLong("PersistentMessageBox/k1", 0), wxID_NO);
}

TEST_F(Settings, UserPrefsFileIsKeptAndReadBack) {
  zqtest::TempDir home, res;
  setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  std::string old = zqtest::ResourcesDir();
  setenv("ZINDLE_RESOURCES", res.path().c_str(), 1);
  wxString group = "ignored", count = "Count", name = "Name", text = "Zindle";
  {
    zqwxUserPrefs prefs("test");
    EXPECT_EQ(prefs.GetUserPrefsPath("test").utf8_string(), home.file("zindle/org.zindle.test.prefs.plist"));
    EXPECT_TRUE(prefs.WriteUserPrefLong(group, count, 3));
    EXPECT_TRUE(prefs.WriteUserPrefString(group, name, text));
    EXPECT_TRUE(prefs.Flush());
  }
  zqwxUserPrefs back("test");
  long n = 0;
  wxString s;
  EXPECT_TRUE(back.ReadUserPrefLong(group, count, &n));
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(back.ReadUserPrefString(group, name, &s));
  EXPECT_EQ(s, "Zindle");
  EXPECT_FALSE(back.ReadUserPrefString(group, count, &s));
  zqwxUserPrefs unnamed("");
  EXPECT_FALSE(unnamed.Flush());
  setenv("ZINDLE_RESOURCES", old.c_str(), 1);
  zqwxtest::UseTestStoreHome();
}

TEST(ClipboardContext, InnerContextLeavesTheOuterOpening) {
  wxClipboard *clipboard = wxTheClipboard;
  ASSERT_FALSE(clipboard->IsOpened());
  {
    zqwxClipboardAccessContext outer(clipboard);
    ASSERT_TRUE(outer.IsOk());
    {
      zqwxClipboardAccessContext inner(clipboard);
      EXPECT_TRUE(inner.IsOk());
      EXPECT_FALSE(zqwxClipboardAccessContext::DoOpen(clipboard));
    }
    EXPECT_TRUE(clipboard->IsOpened());
  }
  EXPECT_FALSE(clipboard->IsOpened());
  zqwxClipboardAccessContext none(nullptr);
  EXPECT_FALSE(none.IsOk());
}

}  // namespace
