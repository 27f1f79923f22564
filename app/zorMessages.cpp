// Message boxes of the application layer, built on wx dialogs and the log.
#include "app/zorMessages.h"

#include "app/zorResStrings.h"
#include "core/zqerr.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>

namespace {

wxString Formatted(int message, va_list args) {
  wchar_t text[ZOR_MSG_SIZE];
  zorMakeErrorStringW(text, message, args);
  return wxString(text);
}

// The question box: the message as literal text (never formatted again, so a
// "%s" that came in with the arguments stays as it is) and up to three
// buttons, which end it with 1, 2 or 3.
int AskBox(const wxString &message, const wxString *labels[3]) {
  wxWindow *parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  wxDialog box(parent, wxID_ANY, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
  auto *column = new wxBoxSizer(wxVERTICAL);
  auto *text = new wxStaticText(&box, wxID_ANY, message);
  text->Wrap(600);
  column->Add(text, 0, wxALL, 12);
  auto *row = new wxBoxSizer(wxHORIZONTAL);
  wxButton *first = nullptr;
  for (int i = 0; i < 3; i++) {
    if (!labels[i]) continue;
    auto *button = new wxButton(&box, wxID_HIGHEST + 1 + i, *labels[i]);
    button->Bind(wxEVT_BUTTON, [&box, i](wxCommandEvent &) { box.EndModal(i + 1); });
    row->Add(button, 0, wxALL, 6);
    if (!first) first = button;
  }
  column->Add(row, 0, wxALIGN_RIGHT | wxALL, 6);
  box.SetSizerAndFit(column);
  if (first) first->SetDefault();
  box.CentreOnScreen();
  int answer = box.ShowModal();
  return answer >= 1 && answer <= 3 ? answer : 0;
}

}  // namespace

void zorDisplayError(int message, ...) {
  va_list args;
  va_start(args, message);
  wxString text = Formatted(message, args);
  va_end(args);
  wxLogError("%s", text);
}

void zorDisplayNote(int message, ...) {
  va_list args;
  va_start(args, message);
  wxString text = Formatted(message, args);
  va_end(args);
  wxLogMessage("%s", text);
}

int zorAskQuestion(int button1, int button2, int button3, int message, ...) {
  const int numbers[3] = {button1, button2, button3};
  wxString texts[3];
  const wxString *labels[3] = {};
  for (int i = 0; i < 3; i++) {
    if (numbers[i] == 0) continue;
    if (!zorResText(numbers[i], &texts[i])) texts[i] = wxString::Format("Button %d", numbers[i]);
    texts[i].Truncate(ZOR_MSG_MAX);
    labels[i] = &texts[i];
  }
  va_list args;
  va_start(args, message);
  wxString text = Formatted(message, args);
  va_end(args);
  int answer = AskBox(text, labels);
  if (answer >= 1 && answer <= 3) return numbers[answer - 1];
  return answer;
}

void zorProcessZQERR_REPORT(const zqerr__s_report *report, const char *sourceFile, int line) {
  char text[300];
  snprintf(text, sizeof text, "Error %d reported by %s from %s line %d step %d", report ? report->code : 0,
           report && report->program ? report->program : "", sourceFile ? sourceFile : "", line,
           report ? report->step : 0);
  wxMessageBox(wxString(text, wxConvLibc), _("Error"), wxOK | wxICON_ERROR,
               wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}
