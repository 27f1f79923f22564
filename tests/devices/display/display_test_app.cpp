// The test application of the braille-device tests: the program's own
// application class, so that display keys reach its thread-event handler;
// main makes the hidden task window with the program's menu bar, which
// document frames copy. The program's start-up stages do not run.
#include "app/zorApp.h"
#include "base/zorres.h"
#include "framework/zqwxXVT.h"

#include <wx/cmdline.h>

static long TaskHandler(wxWindow *, s_event *) { return 0; }

class DisplayTestApp : public zorXVTApp {
 public:
  bool OnInit() override { return zqwxXVTApp::OnInit(); }
  int OnExit() override { return zqwxXVTApp::OnExit(); }
  int main(int argc, const wchar_t **argv) override {
    zorRegisterResources();
    static char title[] = "zqtest";
    static XVT_CONFIG config = {1000, 0, "zqtest", "zqtest", title, 0, 0};
    xvt_app_create(argc, argv, 0, TaskHandler, &config);
    return 0;
  }
  bool OnCmdLineError(wxCmdLineParser &) override { return true; }
};
wxIMPLEMENT_APP_NO_MAIN(DisplayTestApp);
