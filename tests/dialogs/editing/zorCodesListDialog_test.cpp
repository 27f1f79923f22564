// The codes list dialog over a real document: the categories remembered
// for the process, the chosen code with its parameters, and what is refused.
#include "dialogs/zorCodesListDialog.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "base/zorResStrings.h"
#include "documents/zorCodeList.h"
#include "framework/zqwxXVTWin.h"
#include "tests/documents/docwin/docwin_fixture.h"

namespace {

class LogCatcher : public wxLog {
 public:
  LogCatcher() : old_(wxLog::SetActiveTarget(this)) {}
  ~LogCatcher() override { wxLog::SetActiveTarget(old_); }
  std::vector<std::string> texts;

 protected:
  void DoLogRecord(wxLogLevel, const wxString &msg, const wxLogRecordInfo &) override {
    texts.push_back(msg.utf8_string());
  }

 private:
  wxLog *old_;
};

wxWindow *Ctl(wxWindow *dialog, int control) { return xvt_win_get_ctl(dialog, control); }

void Toggle(wxWindow *dialog, int control) {
  auto *box = dynamic_cast<wxCheckBox *>(Ctl(dialog, control));
  ASSERT_NE(box, nullptr) << control;
  box->SetValue(!box->GetValue());
  wxCommandEvent ev(wxEVT_CHECKBOX, box->GetId());
  ev.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(ev);
}
void Press(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  ASSERT_NE(w, nullptr) << control;
  wxCommandEvent ev(wxEVT_BUTTON, w->GetId());
  ev.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(ev);
}
void Pick(wxWindow *dialog, int row) {
  auto *list = dynamic_cast<wxListBox *>(Ctl(dialog, 18));
  ASSERT_NE(list, nullptr);
  list->SetSelection(row);
  wxCommandEvent ev(wxEVT_LISTBOX, list->GetId());
  ev.SetEventObject(list);
  ev.SetInt(row);
  list->GetEventHandler()->ProcessEvent(ev);
}
bool Checked(wxWindow *dialog, int control) { return xvt_ctl_is_checked(Ctl(dialog, control)) != 0; }
std::string Message(int id, int n = -1) {
  wxString text;
  zorResText(id, &text);
  return (n < 0 ? text : wxString::Format(text, n)).utf8_string();
}

class CodesList : public docwintest::DocWin {
 protected:
  void SetUp() override {
    DocWin::SetUp();
    aCategoriesAll = 1;
    aCategoriesFlags = 7;
    doc_ = New("x");
    info_.doc = doc_;
  }
  void TearDown() override {
    for (wxWindow *w : wxTopLevelWindows)
      if (auto *d = dynamic_cast<wxDialog *>(w)) d->Destroy();
    wxTheApp->ProcessIdle();
    DocWin::TearDown();
  }
  wxWindow *Open() {
    wxWindow *w = xvt_dlg_create_res(W_MODELESS, DLG_CODES_LIST, ~0ul, DLG_CODES_LIST_eh,
                                     reinterpret_cast<long>(&info_), nullptr);
    EXPECT_NE(w, nullptr);
    return w;
  }
  static int Rows(wxWindow *w) { return static_cast<int>(dynamic_cast<wxListBox *>(Ctl(w, 18))->GetCount()); }
  zorWindSpecs *doc_ = nullptr;
  zorCodeListInfo info_{};
  LogCatcher log_;
};

TEST_F(CodesList, TheFirstRunShowsAllWithPageLineAndTabAndTheBoxesAreRemembered) {
  wxWindow *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Checked(w, 8));
  for (int c = 9; c <= 16; ++c) EXPECT_EQ(Checked(w, c), c <= 11) << c;
  int all = Rows(w);
  Toggle(w, 8);
  int three = 0;
  for (const zorCodeRow &row : allCodes) three += (row.categories & 7) != 0;
  EXPECT_EQ(Rows(w), three);
  EXPECT_LT(three, all);
  Toggle(w, 12);
  Pick(w, 0);
  Press(w, 5100);
  EXPECT_EQ(aCategoriesAll, 0);
  EXPECT_EQ(aCategoriesFlags, 15);
  wxWindow *again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(Checked(again, 8));
  EXPECT_TRUE(Checked(again, 12));
}

TEST_F(CodesList, NoCodeChosenEndsWithoutInsertingEvenWithParameters) {
  wxWindow *w = Open();
  ASSERT_NE(w, nullptr);
  dynamic_cast<wxListBox *>(Ctl(w, 18))->SetSelection(wxNOT_FOUND);
  dynamic_cast<wxTextCtrl *>(Ctl(w, 22))->ChangeValue("12");
  wxWindowID id = w->GetId();
  Press(w, 5100);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(wxWindow::FindWindowById(id), nullptr);
  EXPECT_EQ(info_.confirmed, 0);
}

TEST_F(CodesList, TheChosenCodeTakesItsParameters) {
  wxWindow *w = Open();
  ASSERT_NE(w, nullptr);
  Pick(w, 0);
  std::string code = info_.text;
  ASSERT_FALSE(code.empty());
  dynamic_cast<wxTextCtrl *>(Ctl(w, 22))->ChangeValue("12");
  Press(w, 5100);
  EXPECT_EQ(info_.confirmed, 1);
  EXPECT_EQ(std::string(info_.text), code + "12");
}

TEST_F(CodesList, ABlankOrTooMuchInTheParametersIsRefused) {
  struct {
    std::string parameters;
    std::string message;
  } cases[] = {{"1 2", Message(2635)}, {std::string(50, '9'), Message(2415, 50)}};
  for (auto &c : cases) {
    wxWindow *w = Open();
    ASSERT_NE(w, nullptr);
    Pick(w, 0);
    dynamic_cast<wxTextCtrl *>(Ctl(w, 22))->ChangeValue(c.parameters);
    log_.texts.clear();
    Press(w, 5100);
    EXPECT_EQ(info_.confirmed, 0);
    ASSERT_EQ(log_.texts.size(), 1u) << c.parameters;
    EXPECT_EQ(log_.texts[0], c.message);
    w->Destroy();
  }
}

}  // namespace
