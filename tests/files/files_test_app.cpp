// The test application of the document-file tests: the framework's start-up
// (settings stores, catalogue folders) runs before the tests; main creates
// nothing.
#include "framework/zqwxXVTApp.h"

#include <wx/cmdline.h>

class FilesTestApp : public zqwxXVTApp {
 public:
  int main(int, const wchar_t **) override { return 0; }
  bool OnCmdLineError(wxCmdLineParser &) override { return true; }
};
wxIMPLEMENT_APP_NO_MAIN(FilesTestApp);
