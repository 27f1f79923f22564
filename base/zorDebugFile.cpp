// Debug folder, dump prefixes and text dump files.
#include "base/zorDebugFile.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <cstdarg>
#include <cwchar>
#include <vector>

char gDebugPath[256];

void zorSetDebugPath(const char *path) { snprintf(gDebugPath, sizeof gDebugPath, "%s", path ? path : ""); }

namespace {

// The full path of name inside the debug folder; false while debugging is off.
bool DebugPath(const char *name, std::string *out) {
  if (!gDebugPath[0] || !name) return false;
  wxString full = wxFileName(wxString(gDebugPath, wxConvLibc), wxString(name, wxConvLibc)).GetFullPath();
  wxCharBuffer bytes = full.mb_str(wxConvLibc);
  if (!bytes.data()) return false;
  *out = bytes.data();
  return true;
}

}  // namespace

const char *zorIOSDebugPathAndPrefix(zorIOSDebuggingInfo *info, const char *name) {
  std::string path;
  if (!info || !DebugPath(name, &path)) return nullptr;
  snprintf(info->path, sizeof info->path, "%s", path.c_str());
  return info->path;
}

FILE *zorOpenDebugFile(const char *name) {
  std::string path;
  if (!DebugPath(name, &path)) return nullptr;
  return fopen(path.c_str(), "w");
}

void zorCloseDebugFile(FILE *file) {
  if (file) fclose(file);
}

void zorDebugFile::printf(const wchar_t *format, ...) {
  if (!m_file) return;
  std::vector<wchar_t> text(8192, L'\0');
  va_list args;
  va_start(args, format);
  int n = vswprintf(text.data(), text.size(), format ? format : L"", args);
  va_end(args);
  if (n < 0) text.back() = L'\0';
  wxCharBuffer bytes = wxString(text.data()).mb_str(wxConvLibc);
  if (bytes.data()) fputs(bytes.data(), m_file);
}
