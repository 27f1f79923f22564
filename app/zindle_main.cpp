// The process entry of the program zindle.
#include "app/zorApp.h"
#include "dialogs/zorJoinDialogs.h"
#include "app/zorCommandLine.h"
#include "framework/zqwxUnseenTheme.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(zorXVTApp);

int main(int argc, char **argv) {
  // The dialogs sit above the shell: the program joins them here.
  zorJoinDialogs();
  // A run that puts files through an action shows no window, so no screen
  // reader is told of its windows: GTK's bridge to the accessibility bus,
  // which can start a bus daemon first, stays out of it.
  std::vector<wxString> args;
  for (int i = 0; i < argc; i++) {
    wxString arg = wxString::FromUTF8(argv[i]);
    args.push_back(arg.empty() ? wxString(argv[i], wxConvISO8859_1) : arg);
  }
  std::vector<const wchar_t *> wide;
  for (const wxString &a : args) wide.push_back(a.wc_str());
  // Nor does it draw: the toolkit reads no theme for its hidden windows.
  if (zorCommandLineRunsUnattended(wide.data(), argc)) {
    setenv("NO_AT_BRIDGE", "1", 0);
    zqwxUseUnseenTheme();
  }
  return zorExitCode(wxEntry(argc, argv));
}
