// Recorded message boxes and cancelled embosser setups (see box_recorder.h): a modal-dialog hook, in
// place from before wx starts, so that the boxes of start-up are caught too.
#include "tests/app/box_recorder.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace zqtest {
std::vector<Box> &Boxes() {
  static std::vector<Box> boxes;
  return boxes;
}
std::vector<std::string> &SetupTitles() {
  static std::vector<std::string> titles;
  return titles;
}
std::vector<std::string> ErrorTexts() {
  std::vector<std::string> texts;
  for (const Box &b : Boxes())
    if (b.caption == "Error") texts.push_back(b.text);
  return texts;
}
}  // namespace zqtest

namespace {

class Recorder : public wxModalDialogHook {
 protected:
  int Enter(wxDialog *dialog) override {
    if (dialog->GetName() == "DLG_BRSETUP") {
      zqtest::SetupTitles().push_back(dialog->GetTitle().utf8_string());
      return wxID_CANCEL;
    }
    auto *box = dynamic_cast<wxMessageDialogBase *>(dialog);
    if (!box) return wxID_NONE;   // other dialogs run as they are
    zqtest::Boxes().push_back({box->GetTitle().utf8_string(), box->GetMessage().utf8_string()});
    return wxID_OK;
  }
  void Exit(wxDialog *) override {}
};

struct Registration {
  Registration() { recorder.Register(); }
  Recorder recorder;
} gRegistration;

}  // namespace
