// Running the scripts kept in the resources folder. This system has no
// script service: every run is refused with the program's "not installed"
// error, so that a caller's step fails and says why.
#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

class zqwxAppleScript {
 public:
  // Each logs the refusal and answers false. The trailing int (a time
  // limit; callers pass -1) has no effect.
  static bool Execute(const wxString &source, int timeout);
  static bool Execute(const wxString &source, const wxStringToStringHashMap &params, int timeout);
  static bool ExecuteBundledScript(const wxString &name, const wxStringToStringHashMap &params,
                                   int timeout);
  static bool ExecuteBundledScript(const wxString &name, int timeout);

 private:
  static bool Refuse(const wxString &what);
};
