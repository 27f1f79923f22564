// The script runner of a system without a script service.
#include "framework/zqwxAppleScript.h"

#include <wx/intl.h>
#include <wx/log.h>

bool zqwxAppleScript::Refuse(const wxString &what) {
  wxLogError(_("The script \"%s\" cannot run: no script service is installed."), what);
  return false;
}

bool zqwxAppleScript::Execute(const wxString &, int) { return Refuse(_("(text)")); }

bool zqwxAppleScript::Execute(const wxString &, const wxStringToStringHashMap &, int) {
  return Refuse(_("(text)"));
}

bool zqwxAppleScript::ExecuteBundledScript(const wxString &name, const wxStringToStringHashMap &,
                                           int) {
  return Refuse(name);
}

bool zqwxAppleScript::ExecuteBundledScript(const wxString &name, int) { return Refuse(name); }
