// The test application of the document-opening tests: the framework's
// start-up runs before the tests; main creates nothing.
#include "framework/zqwxXVTApp.h"

#include <wx/cmdline.h>

class OpenTestApp : public zqwxXVTApp {
 public:
  int main(int, const wchar_t **) override { return 0; }
  bool OnCmdLineError(wxCmdLineParser &) override { return true; }
};
wxIMPLEMENT_APP_NO_MAIN(OpenTestApp);
