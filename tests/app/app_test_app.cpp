// The test application of the application-layer tests: the framework's
// start-up runs before the tests, with the "version.xml" the build puts
// beside the binary; main creates nothing.
#include "framework/zqwxXVTApp.h"

#include <wx/cmdline.h>

class AppTestApp : public zqwxXVTApp {
 public:
  int main(int, const wchar_t **) override { return 0; }
  bool OnCmdLineError(wxCmdLineParser &) override { return true; }
};
wxIMPLEMENT_APP_NO_MAIN(AppTestApp);
