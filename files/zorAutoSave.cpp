// Autosave file names and their removal.
#include "files/zorAutoSave.h"

#include "app/zorSettings.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/string.h>

#include <cstdlib>
#include <cwchar>

namespace {
enum { kPathMost = 255 };

void Copy(const wxString &text, wchar_t *out, int size) {
  if (!out || size <= 0) return;
  wcsncpy(out, text.wc_str(), static_cast<size_t>(size) - 1);
  out[size - 1] = L'\0';
}
}  // namespace

void expand_path(const wchar_t *path, wchar_t *out, int size) {
  wxString folder = path ? path : L"";
  const char *home = std::getenv("HOME");
  if (folder.StartsWith("~") && home && *home) folder = wxString(home, wxConvFile) + folder.Mid(1);
  Copy(folder, out, size);
}

bool get_autosave_filename(int number, wchar_t *out, int size) {
  wchar_t folder[kPathMost + 1];
  expand_path(globalSettings.autoSave.path, folder, kPathMost + 1);
  wxString path = folder;
  if (!path.empty() && !path.EndsWith("/")) path += "/";
  path += wxString::Format("zor%05d.asv", number);
  if (path.length() > kPathMost || static_cast<int>(path.length()) >= size) {
    if (out && size > 0) out[0] = L'\0';
    return false;
  }
  Copy(path, out, size);
  return true;
}

void zorAutoSaveRemoveFile(int number) {
  if (number < 0) return;
  wchar_t path[kPathMost + 1];
  if (!get_autosave_filename(number, path, kPathMost + 1)) return;
  wxLogNull quiet;
  wxString name(path);
  if (wxFileExists(name)) wxRemoveFile(name);
}
