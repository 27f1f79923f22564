// Scripts of the system's script service: the text is prepared (the code
// outside its run handler, then the handler's last line as a call with its
// parameters filled in), but no script can run on this system.
#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

class zqwxAppleScript {
 public:
  // The run operations: each logs one error (scripts of this kind cannot
  // run here) and answers false, so that callers report the failure in
  // their own words. The trailing int has no effect.
  static bool Execute(const wxString &source, int unused);
  static bool Execute(const wxString &source, const wxStringToStringHashMap &params, int unused);
  static bool ExecuteBundledScript(const wxString &name, const wxStringToStringHashMap &params,
                                   int unused);
  static bool ExecuteBundledScript(const wxString &name, int unused);

  // The UTF-8 text of the resources folder's file name; "" when it cannot be
  // read or the name is not a bare file name (no "/", "\" or "..").
  static wxString ReadBundledScript(const wxString &name);
  static wxString PrepareWithParams(const wxString &script, const wxStringToStringHashMap &params);
  static wxString ReplaceParamNamesWithValues(const wxString &line,
                                              const wxStringToStringHashMap &params);
  // value as a string literal of the script language.
  static wxString ParamValueForScript(const wxString &value);

 private:
  static bool Refuse(const wxString &what);
};
