// The program's application object and the process globals its start-up
// fills: the arguments, the package identity and the temporary-file namer.
#pragma once

#include "base/zorVersion.h"
#include "core/zqpid.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTApp.h"

#include <wx/string.h>

class wxCmdLineParser;
class wxNotifyEvent;
class wxThreadEvent;
class wxSocketEvent;
class wxWindow;
struct FILE_SPEC;

class zorXVTApp : public zqwxXVTApp {
 public:
  bool OnInit() override;
  int OnExit() override;
  bool OnCmdLineError(wxCmdLineParser &parser) override;
  void OnUnhandledException() override;
  bool OnExceptionInMainLoop() override;
  void OnResourcesLoading() override;
  void OnDialogLoaded(int dialog, zqwxDialog *window) override;
  int main(int argc, const wchar_t **argv) override;

  // Installs fresh translations for a language: the requested one, else the
  // system default, else wx's language 59, for each catalogue still missing.
  void SetLanguage(const wxString &name);

  void OnShiftRelease(wxNotifyEvent &event);
  void OnBackTransEvent(wxThreadEvent &event);
  void OnBRLApiEvent(wxThreadEvent &event);
  void OnServerEvent(wxSocketEvent &event);
  void OnSocketEvent(wxSocketEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
  wxDECLARE_DYNAMIC_CLASS(zorXVTApp);
};

extern int zor_argc;
extern const wchar_t **zor_argv;
extern int pid_result;          // of pidini; start-up stage 5 reports a failure
extern const char pg_name[];    // "zor": the core's program name
extern XVT_CONFIG xvt_config;   // the task window's configuration

// The package text value in the C library's multibyte encoding into out,
// cut to 199 bytes; a value that does not convert gives the empty text.
void zorCopyPackageText(char *out, const wxString &value);
// The leading decimal digits of text as a number; 0 without any.
int zorLeadingNumber(const wxString &text);

// A path handed over by the system, split as the open request needs it: the
// folder before the last "/" (empty without one), the name after it (the
// whole path without one), the type after the name's last "." (the whole
// name without one).
void zorSplitOpenPath(const wxString &path, wxString *folder, wxString *name, wxString *type);
// The sample's file name of a link: after the first ":", then after the
// last "/"; empty for a link without ":".
wxString zorSampleNameFromURL(const wxString &url);
// The full path of the sample a link names, in the help book's samples.
wxString zorSamplePathFromURL(const wxString &url);

// The layout fixes for a dialog built from its resource: the OK button's
// sizer border raised to 10 when it is 9 or less, and the text fields of
// Find (1020, control 7), Replace (1021, control 7) and the autosave options
// (1060, control 12) at least 500 pixels wide. A null dialog does nothing.
void zorAdjustLoadedDialog(int dialog, wxWindow *window);

// The program's exit status when start-up ends it (a command-line run): 1
// after a file of the run could not be opened or its action failed.
extern int gZorExitStatus;
// Set once start-up has put the command line's files through their action.
extern bool gZorFilesProcessed;
// The process entry's result for the wx entry's: -1 (start-up ended the
// program) becomes gZorExitStatus.
// Set when the application object's start-up begins: wx ended before it
// (no display to open) is a failed run.
extern bool gZorInitReached;
inline int zorExitCode(int wxEntryResult) {
  if (wxEntryResult != -1) return wxEntryResult;
  return gZorInitReached ? gZorExitStatus : 1;
}
