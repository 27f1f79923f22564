// The edit control of dialog fields that hold coded text: a chording text
// control whose Command-[ and Command-comma put in code boxes.
#pragma once

#include "framework/zqwxChordingTextCtrl.h"

// Dialog resources ask for it by the class name "zorCodesTextCtrl".
class zorCodesTextCtrl : public zqwxChordingTextCtrl {
 public:
  zorCodesTextCtrl() {}
  zorCodesTextCtrl(wxWindow *parent, wxWindowID id, const wxString &value = wxEmptyString,
                   const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                   long style = 0, const wxValidator &validator = wxDefaultValidator,
                   const wxString &name = wxTextCtrlNameStr)
      : zqwxChordingTextCtrl(parent, id, value, pos, size, style, validator, name) {}
  ~zorCodesTextCtrl() override {}

  // Command-[ a code box "code", Command-comma one "es~style" (not with
  // Option, the design's Control or Meta); every other key goes on.
  void OnKeyDown(wxKeyEvent &event);
  // Pasted or typed text loses foreign formatting; delimiters keep theirs.
  void OnTextUpdated(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
  wxDECLARE_DYNAMIC_CLASS(zorCodesTextCtrl);
};
