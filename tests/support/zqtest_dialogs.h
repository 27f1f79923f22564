// Helpers of the dialog tests: a modal-dialog hook that answers every dialog
// shown modally (and counts them), and the children of a window by kind.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/window.h>

#include <functional>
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

// The direct children of w that are of kind T, in window order.
template <class T>
std::vector<T *> ChildrenOf(wxWindow *w) {
  std::vector<T *> out;
  for (wxWindow *child : w->GetChildren())
    if (auto *t = dynamic_cast<T *>(child)) out.push_back(t);
  return out;
}

}  // namespace zqtest
