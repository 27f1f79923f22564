// main() of the gui test binaries: wx on the shared Xvfb display, and a wx
// assertion fails the running test instead of opening a dialog.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <fstream>
#include <string>

static void FailOnAssert(const wxString &file, int line, const wxString &func, const wxString &cond,
                         const wxString &msg) {
  ADD_FAILURE_AT(file.utf8_str().data(), line)
      << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
      << msg.utf8_str().data();
}

// The GUI needs an application object of the GUI kind before wx starts;
// without one wx makes a console stand-in and never initialises GTK.
class zqTestApp : public wxApp {
 public:
  bool OnInit() override { return true; }  // gtest has taken its arguments
};

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  if (const char *file = std::getenv("ZINDLE_XVFB_DISPLAY_FILE")) {
    std::ifstream in(file);
    std::string display;
    if (in >> display) setenv("DISPLAY", display.c_str(), 1);
  }
  wxSetAssertHandler(FailOnAssert);
  wxApp::SetInstance(new zqTestApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "wx could not start (is the xvfb fixture running?)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  int rc = RUN_ALL_TESTS();
  wxEntryCleanup();
  return rc;
}
