// The program zindle with its message boxes answered and printed, for the
// tests that run it as a process of its own. It prints each box, then after
// start-up what a test checks, and ends at once instead of running the main
// loop; the embosser setup is printed and cancelled; "ZQ_PROBE_EXIT=1" ends it through File > Exit first.
#include "app/zorApp.h"
#include "base/zorAppUtil.h"
#include "app/zorTask.h"
#include "base/zorheap.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class BoxPrinter : public wxModalDialogHook {
 protected:
  int Enter(wxDialog *dialog) override {
    if (auto *box = dynamic_cast<wxMessageDialogBase *>(dialog)) {
      wxString text = box->GetMessage();
      text.Replace("\n", "\\n");
      printf("box %s | %s\n", box->GetTitle().utf8_str().data(), text.utf8_str().data());
      fflush(stdout);
      return wxID_OK;
    }
    // The embosser setup offered at a first run: printed and cancelled.
    if (dialog->GetName() == "DLG_BRSETUP") {
      printf("setup %s\n", dialog->GetTitle().utf8_str().data());
      fflush(stdout);
      return wxID_CANCEL;
    }
    return wxID_NONE;   // other dialogs run as they are
  }
  void Exit(wxDialog *) override {}
};

int Shown() {
  int shown = 0;
  // A closed dialog waits for idle time to go: it no longer counts.
  for (wxWindow *w : wxTopLevelWindows) shown += w->IsShown() && !wxTheApp->IsScheduledForDestruction(w) ? 1 : 0;
  return shown;
}

}  // namespace

class ProbeApp : public zorXVTApp {
 public:
  bool OnInit() override {
    static BoxPrinter boxes;
    boxes.Register();
    bool ok = zorXVTApp::OnInit();
    printf("oninit %d stage=%d entry=%d shown=%d\n", ok ? 1 : 0, stage, zorShutdownEntryRun, Shown());
    printf("instance other=%d\n", zorOtherZORRunning(1));
    fflush(stdout);
    return ok;
  }
  int OnRun() override {
    if (getenv("ZQ_PROBE_EXIT")) {
      s_event ev;
      memset(&ev, 0, sizeof ev);
      ev.type = XVT_EV_COMMAND;
      ev.v.cmd.tag = 1113;
      task_eh(m_taskWin, &ev);
      printf("exit run=%d entry=%d\n", m_run, zorShutdownEntryRun);
      fflush(stdout);
    }
    return 0;
  }
};

wxIMPLEMENT_APP_NO_MAIN(ProbeApp);

int main(int argc, char **argv) { return zorExitCode(wxEntry(argc, argv)); }
