// The script runner's text preparation; running is refused on this system.
#include "framework/zqwxAppleScript.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "framework/zqwxMacBundle.h"

bool zqwxAppleScript::Refuse(const wxString &what) {
  wxLogError(_("The script \"%s\" cannot run: no script service is installed."), what);
  return false;
}

bool zqwxAppleScript::Execute(const wxString &, int) { return Refuse(_("(text)")); }

bool zqwxAppleScript::Execute(const wxString &source, const wxStringToStringHashMap &params, int) {
  PrepareWithParams(source, params);
  return Refuse(_("(text)"));
}

bool zqwxAppleScript::ExecuteBundledScript(const wxString &name,
                                           const wxStringToStringHashMap &params, int) {
  PrepareWithParams(ReadBundledScript(name), params);
  return Refuse(name);
}

bool zqwxAppleScript::ExecuteBundledScript(const wxString &name, int) { return Refuse(name); }

wxString zqwxAppleScript::ReadBundledScript(const wxString &name) {
  // A recipe names the script: only a file of the resources folder itself.
  if (name.empty() || name == "." || name.Contains("/") || name.Contains("\\") ||
      name.Contains(".."))
    return "";
  zqwxMacBundle bundle(0);
  wxLogNull quiet;  // a missing script reads as an empty text; callers report it
  const wxString path = bundle.GetResourceFullPath(name);
  if (!wxFileName::FileExists(path)) return "";  // a folder or a device is no script
  wxFFile file(path, "rb");
  wxString text;
  if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) return "";
  return text;
}

wxString zqwxAppleScript::PrepareWithParams(const wxString &script,
                                            const wxStringToStringHashMap &params) {
  wxString text = script;
  text.Replace("\r\n", "\n");
  text.Replace("\r", "\n");
  // A backslash before a line break joins the two lines (the break stays).
  const wxArrayString lines = wxSplit(text, '\n', '\\');
  wxString out, call;
  bool in_run = false;
  for (wxString line : lines) {
    line.Trim(true).Trim(false);
    if (line.StartsWith("#") || line.empty()) continue;
    if (line.StartsWith("on run ")) {
      in_run = true;
      continue;
    }
    if (!in_run) {
      out += line + "\n";
    } else if (line == "end run") {
      in_run = false;
    } else {
      call = line;
    }
  }
  if (!call.empty()) out += ReplaceParamNamesWithValues(call, params);
  return out;
}

wxString zqwxAppleScript::ReplaceParamNamesWithValues(const wxString &line,
                                                      const wxStringToStringHashMap &params) {
  const int open = line.Find('('), close = line.Find(')', true);
  const wxString head = (open == wxNOT_FOUND ? line : line.Left(open)) + "(";
  const wxString tail = ")" + (close == wxNOT_FOUND ? line : line.Mid(close + 1));
  wxString args;
  if (open != wxNOT_FOUND && close != wxNOT_FOUND && close > open) args = line.Mid(open + 1, close - open - 1);
  args.Replace(" ", "");
  wxArrayString parts = wxSplit(args, ',', '\\');
  for (wxString &a : parts) {
    auto it = params.find(a);
    if (it != params.end()) a = ParamValueForScript(it->second);
  }
  return head + wxJoin(parts, ',', '\0') + tail;
}

wxString zqwxAppleScript::ParamValueForScript(const wxString &value) {
  wxString v = value;
  v.Replace("\\", "\\\\");
  v.Replace("\"", "\\\"");
  return "\"" + v + "\"";
}
