// The Word importer's settings dialog over the real resource: the typeform
// rows as the slots open them, and what OK writes back.
#include "dialogs/zorWordImporterDlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <cstring>
#include <string>

#include "base/zorSettings.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTWin.h"
#include "tests/devices/devices_fixture.h"

namespace {

enum { DLG_WORD_IMPORTER = 1036 };

wxWindow *Ctl(wxWindow *d, int control) { return xvt_win_get_ctl(d, control); }

wxChoice *ChoiceAt(wxWindow *d, int control) { return dynamic_cast<wxChoice *>(Ctl(d, control)); }

void Choose(wxWindow *d, int control, int index) {
  wxChoice *choice = ChoiceAt(d, control);
  ASSERT_NE(choice, nullptr) << control;
  choice->SetSelection(index);
  wxCommandEvent ev(wxEVT_CHOICE, choice->GetId());
  ev.SetEventObject(choice);
  ev.SetInt(index);
  choice->GetEventHandler()->ProcessEvent(ev);
}

void Press(wxWindow *d, int control) {
  wxWindow *w = Ctl(d, control);
  ASSERT_NE(w, nullptr);
  wxCommandEvent ev(wxEVT_BUTTON, w->GetId());
  ev.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(ev);
}

class WordImporter : public ::testing::Test {
 protected:
  WordImporter() { devtest::UseCatalogue(); }
  ~WordImporter() override { globalSettings.word = saved_; }
  wxWindow *Open(zorWordSettings *record) {
    return xvt_dlg_create_res(W_MODELESS, DLG_WORD_IMPORTER, ~0ul, DLG_WORD_IMPORTER_eh,
                              reinterpret_cast<long>(record), nullptr);
  }
  devtest::Stores stores_;
  zorWordSettings saved_ = globalSettings.word;
};

TEST_F(WordImporter, TheRowsOpenOnTheirSlotsAndOkStoresTheChoices) {
  zorWordSettings record{};
  std::strcpy(record.typeforms.rule[0], "fontContains:Sym");
  std::strcpy(record.typeforms.rule[1], "Outline");   // no choice's base, by case
  std::strcpy(record.typeforms.rule[2], "dropShadow");
  record.PrintPages = 2;
  wxWindow *d = Open(&record);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(ChoiceAt(d, 20), nullptr);
  EXPECT_EQ(ChoiceAt(d, 20)->GetStringSelection(), "Font Contains");
  EXPECT_EQ(dynamic_cast<wxTextCtrl *>(Ctl(d, 21))->GetValue(), "Sym");
  EXPECT_TRUE(Ctl(d, 21)->IsEnabled());
  EXPECT_EQ(ChoiceAt(d, 23)->GetStringSelection(), "(Unused)");
  EXPECT_FALSE(Ctl(d, 24)->IsEnabled());
  EXPECT_EQ(ChoiceAt(d, 26)->GetStringSelection(), "Drop Shadow");
  EXPECT_EQ(ChoiceAt(d, 10)->GetCount(), 4u) << "the lines of the print-page message";
  EXPECT_EQ(ChoiceAt(d, 10)->GetSelection(), 2);
  Choose(d, 23, 1);   // "Font Is", its value left empty
  EXPECT_TRUE(Ctl(d, 24)->IsEnabled());
  Choose(d, 10, 3);
  Press(d, 5100);
  EXPECT_STREQ(globalSettings.word.typeforms.rule[0], "fontContains:Sym");
  EXPECT_STREQ(globalSettings.word.typeforms.rule[1], "font:");
  EXPECT_STREQ(globalSettings.word.typeforms.rule[2], "dropShadow");
  EXPECT_STREQ(globalSettings.word.typeforms.rule[3], "");
  EXPECT_EQ(globalSettings.word.PrintPages, 3);
}

TEST_F(WordImporter, TheSixSlotsReadBackAsWritten) {
  zorTypeformMappings written{};
  const char *rules[6] = {"font:Arial", "outline", "", "highlight:yellow", "textColor:red", "fontContains:Sym"};
  for (int k = 0; k < 6; k++) std::strcpy(written.rule[k], rules[k]);
  zorImporterWriteTypeformMappings("Word", &written);
  zorTypeformMappings read{};
  std::strcpy(read.rule[2], "left over");
  zorImporterReadTypeformMappings("Word", &read);
  for (int k = 0; k < 6; k++) EXPECT_STREQ(read.rule[k], rules[k]) << k;
}

}  // namespace
