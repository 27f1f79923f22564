// Linked into every fuzz target: the target runs as the program does, with
// an application object (so the toolkit reads none of its default file
// locations for want of one, and code that asks for the application finds
// it), and a failed wx assertion, in whatever form the toolkit raises it,
// ends the run with its place, as any other finding does.
#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

void AbortOnAssert(const wxString &file, int line, const wxString &func, const wxString &cond,
                   const wxString &message) {
  fprintf(stderr, "%s(%d): assert \"%s\" failed in %s(): %s\n", (const char *)file.utf8_str(), line,
          (const char *)cond.utf8_str(), (const char *)func.utf8_str(), (const char *)message.utf8_str());
  abort();
}

// The program's kind of application object, without a display: the readers
// under test draw nothing.
class FuzzApp : public wxApp {
 public:
  bool Initialize(int &argc, wxChar **argv) override { return wxAppConsole::Initialize(argc, argv); }
  void CleanUp() override { wxAppConsole::CleanUp(); }
  bool OnInit() override { return true; }
};

struct Start {
  Start() {
    wxSetAssertHandler(AbortOnAssert);
    wxApp::SetInstance(new FuzzApp);
    // Never cleaned up: the toolkit's clean-up at exit would flush messages
    // to a log window of a display that was never opened.
    if (!wxInitialize()) abort();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (wxTheApp) wxTheApp->SetAppName("zindle");
  }
} start;

}  // namespace
