// The Global menu's settings dialogs and the About box over the real
// resources and settings store: controls are driven by the toolkit's own
// events, and the settings read afterwards.
#include "dialogs/zorGlobalMenuDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/richmsgdlg.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "app/zorApp.h"
#include "app/zorDlgUtil.h"
#include "app/zorSettings.h"
#include "core/zqslistr.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTWin.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/zqtest.h"

namespace {

enum { DLG_ABOUT = 1016, DLG_SHORTCUT_PREFS = 1022, DLG_RESET_WARNINGS = 1023, DLG_DISPLAY = 1033,
       DLG_AUTOSAVE_OPTIONS = 1060 };

class LogCatcher : public wxLog {
 public:
  LogCatcher() : old_(wxLog::SetActiveTarget(this)) {}
  ~LogCatcher() override { wxLog::SetActiveTarget(old_); }
  std::vector<std::string> texts;

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString &msg) override { texts.push_back(msg.utf8_string()); }

 private:
  wxLog *old_;
};

wxWindow *Ctl(wxWindow *d, int control) { return xvt_win_get_ctl(d, control); }

void Click(wxWindow *d, int control) {
  wxWindow *w = Ctl(d, control);
  ASSERT_NE(w, nullptr) << control;
  if (auto *radio = dynamic_cast<wxRadioButton *>(w)) {
    radio->SetValue(true);
    wxCommandEvent ev(wxEVT_RADIOBUTTON, radio->GetId());
    ev.SetEventObject(radio);
    radio->GetEventHandler()->ProcessEvent(ev);
  } else if (auto *box = dynamic_cast<wxCheckBox *>(w)) {
    box->SetValue(!box->GetValue());
    wxCommandEvent ev(wxEVT_CHECKBOX, box->GetId());
    ev.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(ev);
  } else {
    wxCommandEvent ev(wxEVT_BUTTON, w->GetId());
    ev.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(ev);
  }
}

// Typed: the text with its change notice.
void Type(wxWindow *d, int control, const wxString &text) {
  auto *entry = dynamic_cast<wxTextCtrl *>(Ctl(d, control));
  ASSERT_NE(entry, nullptr) << control;
  entry->SetValue(text);
}

wxString Text(wxWindow *d, int control) {
  auto *entry = dynamic_cast<wxTextCtrl *>(Ctl(d, control));
  return entry ? entry->GetValue() : wxString();
}

bool Enabled(wxWindow *d, int control) { return Ctl(d, control) && Ctl(d, control)->IsEnabled(); }
bool Checked(wxWindow *d, int control) { return Ctl(d, control) && xvt_ctl_is_checked(Ctl(d, control)); }
// Closed: a dialog that is destroyed goes once the loop is idle.
bool Gone(wxWindowID id) {
  wxTheApp->ProcessIdle();
  wxWindow *w = wxWindow::FindWindowById(id);
  return !w || w->IsBeingDeleted();
}

class GlobalDialogs : public ::testing::Test {
 protected:
  GlobalDialogs() { devtest::UseCatalogue(); }
  wxWindow *Open(int dialog, EVENT_HANDLER handler, void *record) {
    return xvt_dlg_create_res(W_MODELESS, dialog, ~0ul, handler, reinterpret_cast<long>(record), nullptr);
  }
  ~GlobalDialogs() override {
    globalSettings.autoSave = autoSave_;
    globalSettings.display = display_;
  }
  devtest::Stores stores_;
  zorAutoSaveSettings autoSave_ = globalSettings.autoSave;
  zorDisplaySettings display_ = globalSettings.display;
};

TEST(AutoSaveInterval, ShownAndTypedAsMinutesAndSeconds) {
  EXPECT_EQ(zorAutoSaveIntervalText(300), "5");
  EXPECT_EQ(zorAutoSaveIntervalText(90), "1:30");
  const struct {
    const char *text;
    bool ok;
    int seconds;
  } cases[] = {{"2:5", true, 125}, {"0", true, 0}, {" 10 ", true, 600}, {"1:", false, 0},
               {"x", false, 0},    {"-1", false, 0}, {"", false, 0},    {"1:2:3", false, 0}};
  for (const auto &c : cases) {
    int seconds = -1;
    EXPECT_EQ(zorAutoSaveParseInterval(c.text, &seconds), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(seconds, c.seconds) << c.text;
    }
  }
}

TEST_F(GlobalDialogs, AutoSaveOptionsKeepOkForAnIntervalAboveZeroOnly) {
  zorAutoSaveSettings record = {1, L"/old", 300};
  wxWindow *d = Open(DLG_AUTOSAVE_OPTIONS, DLG_AUTOSAVE_OPTIONS_eh, &record);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d, 14), "5");
  Type(d, 14, "0");
  EXPECT_FALSE(Enabled(d, 5100));
  Type(d, 14, "2:5");
  EXPECT_TRUE(Enabled(d, 5100));
  EXPECT_EQ(record.Time, 125);
  Type(d, 14, "soon");
  EXPECT_FALSE(Enabled(d, 5100));
  Click(d, 10);   // off: the fields go, and OK comes back whatever the interval says
  EXPECT_FALSE(Enabled(d, 12));
  EXPECT_FALSE(Enabled(d, 14));
  EXPECT_TRUE(Enabled(d, 5100));
  Type(d, 12, "/new/folder");
  wxWindowID id = d->GetId();
  Click(d, 5100);
  EXPECT_TRUE(Gone(id));
  EXPECT_EQ(globalSettings.autoSave.Enabled, 0);
  EXPECT_EQ(globalSettings.autoSave.Time, 125);
  EXPECT_STREQ(globalSettings.autoSave.path, L"/new/folder");
}

TEST_F(GlobalDialogs, CancelCopiesNothing) {
  globalSettings.autoSave.Time = 300;
  zorAutoSaveSettings record = globalSettings.autoSave;
  wxWindow *d = Open(DLG_AUTOSAVE_OPTIONS, DLG_AUTOSAVE_OPTIONS_eh, &record);
  ASSERT_NE(d, nullptr);
  Type(d, 14, "9");
  Click(d, 5101);
  EXPECT_EQ(globalSettings.autoSave.Time, 300);
}

TEST_F(GlobalDialogs, DefaultViewsShowANeverSetFormAsSimulatedBrailleAndStoreTheChoice) {
  zorDisplaySettings record{};
  record.BrailleShowTranslationLine = 1;
  wxWindow *d = Open(DLG_DISPLAY, DLG_DISPLAY_eh, &record);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Checked(d, 9));
  EXPECT_TRUE(Checked(d, 16));
  EXPECT_TRUE(Checked(d, 19));
  Click(d, 7);
  Click(d, 15);
  Click(d, 20);
  Click(d, 5100);
  EXPECT_EQ(globalSettings.display.dftrans, 1201);
  EXPECT_EQ(globalSettings.display.dfbraille, 1202);
  EXPECT_EQ(globalSettings.display.SixKeyBraille, 1);
}

TEST_F(GlobalDialogs, ShortcutsAreCheckedInOrderAndWrittenTogether) {
  LogCatcher log;
  wxWindow *d = Open(DLG_SHORTCUT_PREFS, DLG_SHORTCUT_PREFS_eh, nullptr);
  ASSERT_NE(d, nullptr);
  wxWindowID id = d->GetId();
  wxString grade0;
  grade0 << wxUniChar(0x1C) << "cz" << wxUniChar(0x1F);
  wchar_t raw[100] = L"";
  zorCodesEditGetTitleW(d, 7, raw, 100);
  EXPECT_EQ(wxString(raw), grade0) << "the default code";
  const struct {
    wxString text;
    const char *message;
  } refused[] = {{"", "cannot be empty"}, {wxString('x', 100), "at most 99"}};
  for (const auto &r : refused) {
    log.texts.clear();
    zorCodesEditSetTitleW(d, 9, r.text.wc_str());
    Click(d, 5100);
    ASSERT_EQ(log.texts.size(), 1u) << r.message;
    EXPECT_NE(log.texts[0].find(r.message), std::string::npos) << log.texts[0];
    EXPECT_FALSE(Gone(id));
  }
  zorCodesEditSetTitleW(d, 9, L"FR");
  Click(d, 5100);
  EXPECT_TRUE(Gone(id));
  wchar_t stored[100] = L"";
  gAppSettings.ReadOneW(L"Shortcuts", L"FlushRightCode", stored, ZQCNF_USER, L"u", L"", sizeof stored);
  EXPECT_STREQ(stored, L"FR");
  gAppSettings.ReadOneW(L"Shortcuts", L"Grade0Code", stored, ZQCNF_USER, L"u", L"", sizeof stored);
  EXPECT_EQ(wxString(stored), grade0) << "written with the others";
}

TEST_F(GlobalDialogs, ResetWarningsForgetsTheAnswersInBothStores) {
  int answer = 5100;
  gAppSettings.WriteOneW(L"Mutable", L"GlobalEmbosserWarning", &answer, ZQCNF_USER, L"n", sizeof answer);
  wxConfigBase *user = zqwxApp::UserSettings();
  if (user) user->Write("/RoruveVU/Answer", 1L);
  wxWindow *d = Open(DLG_RESET_WARNINGS, reset_warnings_eh, nullptr);
  ASSERT_NE(d, nullptr);
  Click(d, 5100);
  int read = -1;
  gAppSettings.ReadIntA("Mutable", "GlobalEmbosserWarning", &read, ZQCNF_USER, 0);
  EXPECT_EQ(read, 0);
  if (user) {
    EXPECT_FALSE(user->HasGroup("/RoruveVU"));
  }
}

TEST_F(GlobalDialogs, TranslatingAgainIsAskedUntilTheAnswerIsKept) {
  int asked = 0;
  {
    zqtest::DialogCatcher no([&](wxDialog *) { ++asked; return static_cast<int>(wxID_NO); });
    EXPECT_FALSE(zorAskMultipleTranslate());
  }
  {
    zqtest::DialogCatcher yes([&](wxDialog *box) {
      ++asked;
      if (auto *rich = dynamic_cast<wxRichMessageDialog *>(box)) rich->ShowCheckBox(rich->GetCheckBoxText(), true);
      return static_cast<int>(wxID_YES);
    });
    EXPECT_TRUE(zorAskMultipleTranslate());
    EXPECT_TRUE(zorAskMultipleTranslate()) << "not asked again";
  }
  EXPECT_EQ(asked, 2);
}

TEST_F(GlobalDialogs, TheRecoveryDialogDiscardsOnlyAfterTwoYesAnswers) {
  enum { DLG_AUTOSAVE_WIZARD = 1061 };
  s_zq_slistr_sl_def documents{};
  zq_xvtr_slist_init(&documents, 0);
  zq_xvtr_slist_add_at_elt(&documents, nullptr, "Letter.zqp", 0);
  zorAutoSaveWizard record{&documents, 0};
  wxWindow *d = Open(DLG_AUTOSAVE_WIZARD, DLG_AUTOSAVE_WIZARD_eh, &record);
  ASSERT_NE(d, nullptr);
  wxWindowID id = d->GetId();
  std::vector<int> answers;   // button positions: 0 No, 1 Yes
  zqtest::DialogCatcher catcher([&](wxDialog *box) {
    auto buttons = devtest::ButtonsOf(box);
    size_t pick = answers.empty() ? 0 : static_cast<size_t>(answers.front());
    if (!answers.empty()) answers.erase(answers.begin());
    return buttons.size() > pick ? buttons[pick]->GetId() : static_cast<int>(wxID_OK);
  });
  answers = {1, 0};
  Click(d, 5);
  EXPECT_FALSE(Gone(id));
  EXPECT_EQ(record.result, 0);
  answers = {1, 1};
  Click(d, 5);
  EXPECT_TRUE(Gone(id));
  EXPECT_EQ(record.result, ZOR_AUTOSAVE_FINISH);
  zq_xvtr_slist_destroy(&documents);
}

TEST(About, TheVersionAndNoticeFollowThePackage) {
  EXPECT_EQ(zorAboutNotice("Copyright {PackageDate} us", "20261218120000"), "Copyright 2026 us");
  EXPECT_EQ(zorAboutNotice("No year here", "20261218120000"), "No year here");
  zorAboutInfo info = zorGetAboutInfo();
  EXPECT_EQ(info.name, "Quorvane Braille Translator");
  // The test program's "version.xml": service release "0", a stamp that is not 14 digits.
  EXPECT_EQ(info.version, zqwxApp::GetPackageDate());
}

TEST_F(GlobalDialogs, TheAboutDialogHidesTheServiceReleaseWithoutOne) {
  wxWindow *d = Open(DLG_ABOUT, DLG_ABOUT_eh, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(Ctl(d, 9)->IsShown());
  EXPECT_EQ(Ctl(d, 19)->GetLabel().Find("{PackageYear}"), wxNOT_FOUND);
  Click(d, 5100);
}

}  // namespace
