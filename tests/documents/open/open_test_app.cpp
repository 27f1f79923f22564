// The test application of the document tests (opening, windows, editing):
// the framework's start-up runs before the tests, and main makes the hidden
// task window with the program's menu bar, which document frames copy.
#include "base/zorres.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTApp.h"

#include <wx/cmdline.h>

static long TaskHandler(wxWindow *, s_event *) { return 0; }

class OpenTestApp : public zqwxXVTApp {
 public:
  int main(int argc, const wchar_t **argv) override {
    zorRegisterResources();
    static char title[] = "zqtest";
    static XVT_CONFIG config = {1000, 0, "zqtest", "zqtest", title, 0, 0};
    xvt_app_create(argc, argv, 0, TaskHandler, &config);
    return 0;
  }
  bool OnCmdLineError(wxCmdLineParser &) override { return true; }
};
wxIMPLEMENT_APP_NO_MAIN(OpenTestApp);
