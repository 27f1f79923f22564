// The process entry of the program zindle.
#include "app/zorApp.h"
#include "dialogs/zorJoinDialogs.h"
#include "app/zorCommandLine.h"
#include "framework/zqwxUnseenTheme.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(zorXVTApp);

int main(int argc, char **argv) {
  // The dialogs sit above the shell: the program joins them here.
  zorJoinDialogs();
  std::vector<wxString> given;
  for (int i = 0; i < argc; i++) {
    wxString arg = wxString::FromUTF8(argv[i]);
    given.push_back(arg.empty() ? wxString(argv[i], wxConvISO8859_1) : arg);
  }
  std::vector<const wchar_t *> wide;
  for (const wxString &a : given) wide.push_back(a.wc_str());
  // "--copies 2" as the help writes it is read as "--copies=2" from here on.
  std::vector<wxString> args = zorCommandLineJoined(wide.data(), argc);
  wide.clear();
  for (const wxString &a : args) wide.push_back(a.wc_str());
  int count = static_cast<int>(args.size());
  // Help, the version and a command line that cannot run are answered
  // without starting the toolkit.
  int answered = zorCommandLineAnswer(wide.data(), count, stdout, stderr);
  if (answered >= 0) return answered;
  // A run that puts files through an action shows no window, so no screen
  // reader is told of its windows: GTK's bridge to the accessibility bus,
  // which can start a bus daemon first, stays out of it. Nor does it draw:
  // the toolkit reads no theme for its hidden windows.
  if (zorCommandLineRunsUnattended(wide.data(), count)) {
    setenv("NO_AT_BRIDGE", "1", 0);
    zqwxUseUnseenTheme();
  }
  // The toolkit gets the arguments' own bytes (a file name need not be
  // UTF-8), a joined switch its two arguments' bytes with the separator.
  std::vector<std::string> bytes;
  for (int i = 0, j = 0; i < count && j < argc; i++, j++) {
    bytes.emplace_back(argv[j]);
    if (args[i] != given[j] && j + 1 < argc) {
      bytes.back() += static_cast<char>(args[i][given[j].length()].GetValue());
      bytes.back() += argv[++j];
    }
  }
  std::vector<char *> joined;
  for (std::string &b : bytes) joined.push_back(&b[0]);
  joined.push_back(nullptr);
  return zorExitCode(wxEntry(count, joined.data()));
}
