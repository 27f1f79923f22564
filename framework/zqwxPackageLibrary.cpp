// Dynamic libraries of the installation.
#include "framework/zqwxPackageLibrary.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// Room the type name gets from the program.
enum { kTypeRoom = 100 };

extern "C" {
typedef int32_t (*TypeFn)(char *buffer, int32_t size);
typedef int32_t (*VersionFn)(uint32_t *version);
}

// Owned by root or this user and writable by no one else.
bool OwnedAndClosed(const struct stat &st) {
  return (st.st_uid == 0 || st.st_uid == geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

zqwxPackageLibrary::zqwxPackageLibrary(const wxString &folder) : m_folder(folder) {
  if (!m_folder.empty() && !m_folder.EndsWith("/")) m_folder += "/";
}

zqwxPackageLibrary::~zqwxPackageLibrary() {
  if (IsLoaded()) Unload();
}

wxString zqwxPackageLibrary::FolderPath(const wxString &exeDir, const wxString &folder) {
  wxFileName dir = wxFileName::DirName(exeDir);
  if (dir.GetDirCount() > 0) dir.RemoveLastDir();
  dir.AppendDir("lib");
  dir.AppendDir("zindle");
  wxString name = folder;
  if (name.EndsWith("/")) name.RemoveLast();
  if (!name.empty()) dir.AppendDir(name);
  return dir.GetPathWithSep();
}

bool zqwxPackageLibrary::IsSafeToLoad(const wxString &path) {
  struct stat file, folder;
  wxCharBuffer name = path.fn_str();
  wxCharBuffer dir = wxFileName(path).GetPath().fn_str();
  return name.data() && dir.data() && stat(name.data(), &file) == 0 && S_ISREG(file.st_mode) &&
         OwnedAndClosed(file) && stat(dir.data(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
         OwnedAndClosed(folder);
}

bool zqwxPackageLibrary::Load(const wxString &name) {
  if (IsLoaded()) Unload();
  if (name.empty() || name.find_first_of("/\\") != wxString::npos || name == "." || name == "..") return false;
  // The kernel's own record of the running program: no search, no guess.
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  exe[n] = 0;
  wxString exeDir = wxFileName(wxString::FromUTF8(exe)).GetPath();
  wxString path = FolderPath(exeDir, m_folder) + "lib" + name + ".so";
  if (!wxFileName(path).IsAbsolute() || !IsSafeToLoad(path)) return false;
  wxLogNull quiet;  // a library that does not load is an answer, not an error to show
  return wxDynamicLibrary::Load(path, wxDL_NOW | wxDL_VERBATIM);
}

void *zqwxPackageLibrary::Symbol(const char *name) const {
  if (!IsLoaded()) return nullptr;
  wxLogNull quiet;
  return HasSymbol(name) ? GetSymbol(name) : nullptr;
}

bool zqwxPackageExtension::CheckType(const char *expected) {
  TypeFn type = reinterpret_cast<TypeFn>(Symbol("GetExtensionInterfaceType"));
  if (!type || !expected) return false;
  char buffer[kTypeRoom + 1] = {0};
  if (type(buffer, kTypeRoom) != 0) return false;
  buffer[kTypeRoom] = 0;  // a name that filled the room is still ended here
  return std::strcmp(buffer, expected) == 0;
}

bool zqwxPackageExtension::CheckVersion(uint32_t lowest, uint32_t highest) {
  VersionFn version = reinterpret_cast<VersionFn>(Symbol("GetExtensionInterfaceVersion"));
  uint32_t value = 0;
  if (!version || version(&value) != 0) return false;
  return lowest <= value && value <= highest;
}
