// Helpers of the dialog tests: a modal-dialog hook that answers every dialog
// shown modally (and counts them), one that answers the message boxes and
// keeps their texts, the children of a window by kind, the texts logged
// while a test runs, and a click as the toolkit delivers it.
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zqtest {

// While it lives, every modal dialog is handed to answer instead of being
// shown; what answer returns is the dialog's result (wxID_NONE shows it).
class DialogCatcher : public wxModalDialogHook {
 public:
  explicit DialogCatcher(std::function<int(wxDialog *)> answer) : m_answer(std::move(answer)) {
    Register();
  }
  ~DialogCatcher() override { Unregister(); }
  int shown = 0;

 protected:
  int Enter(wxDialog *dialog) override {
    shown++;
    return m_answer(dialog);
  }
  void Exit(wxDialog *) override {}

 private:
  std::function<int(wxDialog *)> m_answer;
};

// While it lives, every message box the program shows is answered as a user
// would (OK, or Yes for a question) and its text kept; other dialogs go on
// to the hooks registered before it, or are shown.
class BoxCatcher : public wxModalDialogHook {
 public:
  BoxCatcher() { Register(); }
  ~BoxCatcher() override { Unregister(); }
  std::vector<std::string> texts;
  // Every text, one a line.
  std::string All() const {
    std::string all;
    for (const std::string &t : texts) all += t + "\n";
    return all;
  }

 protected:
  int Enter(wxDialog *dialog) override {
    auto *box = dynamic_cast<wxMessageDialogBase *>(dialog);
    if (!box) return wxID_NONE;
    texts.push_back(box->GetMessage().utf8_string());
    return box->GetMessageDialogStyle() & wxYES_NO ? wxID_YES : wxID_OK;
  }
  void Exit(wxDialog *) override {}
};

// The direct children of w that are of kind T, in window order.
template <class T>
std::vector<T *> ChildrenOf(wxWindow *w) {
  std::vector<T *> out;
  for (wxWindow *child : w->GetChildren())
    if (auto *t = dynamic_cast<T *>(child)) out.push_back(t);
  return out;
}

// The texts logged (the program's messages) while it lives.
class LogCatcher : public wxLog {
 public:
  LogCatcher() : m_old(wxLog::SetActiveTarget(this)) {}
  ~LogCatcher() override { wxLog::SetActiveTarget(m_old); }
  std::vector<std::string> texts;     // as a log shows them, time and level first
  std::vector<std::string> messages;  // the program's messages alone, without the debugging ones

 protected:
  void DoLogRecord(wxLogLevel level, const wxString &msg, const wxLogRecordInfo &info) override {
    if (level <= wxLOG_Message) messages.push_back(msg.utf8_string());
    wxLog::DoLogRecord(level, msg, info);
  }
  void DoLogTextAtLevel(wxLogLevel, const wxString &msg) override { texts.push_back(msg.utf8_string()); }

 private:
  wxLog *m_old;
};

// A click on the control as the toolkit delivers it: its own event. A radio
// button is chosen, a check box turned over first (the handler then decides
// its state).
inline void ClickControl(wxWindow *w) {
  if (!w) return;
  if (auto *radio = dynamic_cast<wxRadioButton *>(w)) {
    radio->SetValue(true);
    wxCommandEvent ev(wxEVT_RADIOBUTTON, radio->GetId());
    ev.SetEventObject(radio);
    ev.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(ev);
  } else if (auto *box = dynamic_cast<wxCheckBox *>(w)) {
    box->SetValue(!box->GetValue());
    wxCommandEvent ev(wxEVT_CHECKBOX, box->GetId());
    ev.SetEventObject(box);
    ev.SetInt(box->GetValue() ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(ev);
  } else {
    wxCommandEvent ev(wxEVT_BUTTON, w->GetId());
    ev.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(ev);
  }
}

}  // namespace zqtest
