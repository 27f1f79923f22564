// The codes text control.
#include "documents/zorCodesTextCtrl.h"

#include "framework/zqwxXVT.h"

wxIMPLEMENT_DYNAMIC_CLASS(zorCodesTextCtrl, zqwxChordingTextCtrl);

wxBEGIN_EVENT_TABLE(zorCodesTextCtrl, zqwxChordingTextCtrl)
  EVT_KEY_DOWN(zorCodesTextCtrl::OnKeyDown)
  EVT_TEXT(wxID_ANY, zorCodesTextCtrl::OnTextUpdated)
wxEND_EVENT_TABLE()

void zorCodesTextCtrl::OnKeyDown(wxKeyEvent &event) {
  if (zqwxXVTCommandDown(event) && !zqwxXVTOptionDown(event) && !zqwxXVTControlDown(event) &&
      !event.MetaDown()) {
    switch (event.GetKeyCode()) {
      case '[':
        InsertAsCode("code");
        return;
      case ',':
        InsertAsCode("es~style");
        return;
      default:
        break;
    }
  }
  // The chording control's own handler comes next.
  event.Skip();
}

void zorCodesTextCtrl::OnTextUpdated(wxCommandEvent &event) {
  FixAttributes();
  event.Skip();
}
