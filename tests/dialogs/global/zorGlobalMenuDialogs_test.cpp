// The Global menu's settings dialogs and the About box over the real
// resources and settings store: controls are driven by the toolkit's own
// events, and the settings read afterwards.
#include "dialogs/zorGlobalMenuDialogs.h"
#include "dialogs/zorImporterDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/config.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/richmsgdlg.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "app/zorApp.h"
#include "base/zorDlgUtil.h"
#include "base/zorSettings.h"
#include "core/zqslistr.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTWin.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/zqtest_dialogs.h"
#include "tests/support/zqtest.h"

namespace {

enum { DLG_WP_IMPORTER = 1035, DLG_IMPORT_OPTIONS = 1037, DLG_ZAZOVE_SETTINGS = 1045, DLG_FONTS = 1049,
       DLG_GLOBAL_INTL = 1051 };
enum { DLG_ABOUT = 1016, DLG_SHORTCUT_PREFS = 1022, DLG_RESET_WARNINGS = 1023, DLG_DISPLAY = 1033,
       DLG_AUTOSAVE_OPTIONS = 1060 };

using zqtest::LogCatcher;

wxWindow *Ctl(wxWindow *d, int control) { return xvt_win_get_ctl(d, control); }

void Click(wxWindow *d, int control) {
  wxWindow *w = Ctl(d, control);
  ASSERT_NE(w, nullptr) << control;
  zqtest::ClickControl(w);
}

// Typed: the text with its change notice.
void Type(wxWindow *d, int control, const wxString &text) {
  auto *entry = dynamic_cast<wxTextCtrl *>(Ctl(d, control));
  ASSERT_NE(entry, nullptr) << control;
  entry->SetValue(text);
}

wxString Text(wxWindow *d, int control) {
  auto *entry = dynamic_cast<wxTextCtrl *>(Ctl(d, control));
  if (entry) return entry->GetValue();
  return Ctl(d, control) ? Ctl(d, control)->GetLabel() : wxString();
}

void Choose(wxWindow *d, int control, int index) {
  auto *choice = dynamic_cast<wxChoice *>(Ctl(d, control));
  ASSERT_NE(choice, nullptr) << control;
  choice->SetSelection(index);
  wxCommandEvent ev(wxEVT_CHOICE, choice->GetId());
  ev.SetEventObject(choice);
  ev.SetInt(index);
  choice->GetEventHandler()->ProcessEvent(ev);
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
    globalSettings.wordPerfect = wordPerfect_;
    globalSettings.importOptions = importOptions_;
    globalSettings.formattedBraille = formatted_;
    globalSettings.fonts = fonts_;
    globalSettings.view.AccessUseBraillePatterns = patterns_;
  }
  devtest::Stores stores_;
  zorWordPerfectSettings wordPerfect_ = globalSettings.wordPerfect;
  zorImportOptionsSettings importOptions_ = globalSettings.importOptions;
  zorFormattedBrailleSettings formatted_ = globalSettings.formattedBraille;
  zorFontSettings fonts_ = globalSettings.fonts;
  unsigned char patterns_ = globalSettings.view.AccessUseBraillePatterns;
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

TEST_F(GlobalDialogs, TheWordPerfectIndentTakesTheUnitTypedWithIt) {
  const struct {
    const char *typed;
    int before, units, indent;
  } cases[] = {{"2cm", 0, 1, 200}, {"1.5\"", 1, 0, 150}, {"1i2c", 1, 0, 100}, {"x", 1, 1, 0}};
  for (const auto &c : cases) {
    zorWordPerfectSettings record{};
    record.Units = c.before;
    record.Indent = 25;
    wxWindow *d = Open(DLG_WP_IMPORTER, DLG_WP_IMPORTER_eh, &record);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, 16), "0.25");
    Type(d, 16, c.typed);
    EXPECT_EQ(record.Units, c.units) << c.typed;
    EXPECT_TRUE(Checked(d, c.units ? 19 : 18)) << c.typed;
    Click(d, 5100);
    EXPECT_EQ(globalSettings.wordPerfect.Indent, c.indent) << c.typed;
  }
}

TEST_F(GlobalDialogs, HyperlinkSamplesFollowTheAction) {
  zorImportOptionsSettings record{};
  record.Action = 2;
  record.RemoveDuplicates = 1;
  wxWindow *d = Open(DLG_IMPORT_OPTIONS, DLG_IMPORT_OPTIONS_eh, &record);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Enabled(d, 8));
  EXPECT_NE(Text(d, 13).Find(" ("), wxNOT_FOUND) << Text(d, 13);
  Choose(d, 7, 0);
  EXPECT_EQ(record.Action, 0);
  EXPECT_FALSE(Enabled(d, 8));
  EXPECT_EQ(Text(d, 13), Text(d, 18));
  EXPECT_TRUE(Text(d, 13).StartsWith("https://")) << Text(d, 13);
  Click(d, 30);
  Click(d, 5100);
  EXPECT_EQ(globalSettings.importOptions.Action, 0);
  EXPECT_EQ(globalSettings.importOptions.HanScriptLanguage, 4);
}

TEST_F(GlobalDialogs, ZhuyinSurvivesTheSettingsStore) {
  globalSettings.importOptions.HanScriptLanguage = 4;
  write_configuration_settings();
  globalSettings.importOptions.HanScriptLanguage = 0;
  read_configuration_settings();
  EXPECT_EQ(globalSettings.importOptions.HanScriptLanguage, 4);
}

TEST_F(GlobalDialogs, FormattedBraillePositionsKeepPartnersApartUnlessTheFormattingIsKept) {
  zorFormattedBrailleSettings record{};
  record.MaxLen = 30;
  record.MaxWidth = 40;
  wxWindow *d = Open(DLG_ZAZOVE_SETTINGS, DLG_ZAZOVE_SETTINGS_eh, &record);
  ASSERT_NE(d, nullptr);
  Click(d, 10);   // upper right for the group at 8
  EXPECT_EQ(record.OddMainPages, 2);
  EXPECT_FALSE(Enabled(d, 22));
  Click(d, 8);
  EXPECT_TRUE(Enabled(d, 22));
  Type(d, 42, "12");
  Type(d, 44, "xy");
  Click(d, 6);
  for (int c : {8, 22, 32, 42, 44}) EXPECT_FALSE(Enabled(d, c)) << c;
  Click(d, 5100);
  EXPECT_EQ(globalSettings.formattedBraille.MaxLen, 12);
  EXPECT_EQ(globalSettings.formattedBraille.MaxWidth, 0) << "no digits";
  EXPECT_EQ(globalSettings.formattedBraille.PreserveFormatting, 1);
}

TEST_F(GlobalDialogs, FontSizesAreValidatedAlsoWhileOutputFollowsTheScreen) {
  LogCatcher log;
  zorFontSettings record = {L"Courier", 12, 18, 1, 12, 18};
  wxWindow *d = Open(DLG_FONTS, DLG_FONTS_eh, &record);
  ASSERT_NE(d, nullptr);
  wxWindowID id = d->GetId();
  EXPECT_FALSE(Enabled(d, 14)) << "output follows the screen";
  const struct {
    int control;
    const char *typed, *message;
  } refused[] = {{9, "4", "at least 5"}, {9, "181", "at most 180"}, {14, "200", "at most 180"}};
  for (const auto &r : refused) {
    log.texts.clear();
    Type(d, r.control, r.typed);
    Click(d, 5100);
    ASSERT_EQ(log.texts.size(), 1u) << r.typed;
    EXPECT_NE(log.texts[0].find(r.message), std::string::npos) << log.texts[0];
    EXPECT_FALSE(Gone(id));
    Type(d, r.control, "12");
  }
  Click(d, 12);
  EXPECT_TRUE(Enabled(d, 14));
  Type(d, 14, "20");
  Click(d, 5100);
  EXPECT_TRUE(Gone(id));
  EXPECT_EQ(globalSettings.fonts.PrintPrintSize, 20);
  EXPECT_EQ(globalSettings.fonts.AutosizeOutput, 0);
}

TEST_F(GlobalDialogs, TheScreenReaderFormChangesAtOnceEvenWhenCancelled) {
  globalSettings.view.AccessUseBraillePatterns = 0;
  wxWindow *d = Open(DLG_GLOBAL_INTL, DLG_INTERNATIONALIZATION_eh, nullptr);
  ASSERT_NE(d, nullptr);
  auto *languages = dynamic_cast<wxListBox *>(Ctl(d, 7));
  ASSERT_NE(languages, nullptr);
  EXPECT_GT(languages->GetCount(), 0u);
  EXPECT_GE(languages->GetSelection(), 0) << "the current language";
  EXPECT_TRUE(Checked(d, 15));
  Click(d, 16);
  Click(d, 5101);
  EXPECT_EQ(globalSettings.view.AccessUseBraillePatterns, 1);
}

}  // namespace
