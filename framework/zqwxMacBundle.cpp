// The resources folder in place of the application bundle.
#include "framework/zqwxMacBundle.h"

#include "core/zqpid.h"
#include "framework/zqwxMacNSDictionaryConfig.h"
#include "platform/zqpaths.h"

#include <wx/stdpaths.h>

#include <cerrno>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

unsigned s_tempBundles = 0;   // kind-1 bundles made so far; main thread only

// Removes one entry of a tree walked depth first. Symbolic links are removed
// as links: the walk never follows them (FTW_PHYS), so a link placed inside
// a bundle folder cannot take files outside it with the folder.
int RemoveEntry(const char *path, const struct stat *, int type, struct FTW *) {
  if (type == FTW_DP) return rmdir(path) == 0 || errno == ENOENT ? 0 : -1;
  return unlink(path) == 0 || errno == ENOENT ? 0 : -1;
}

wxString ResourcesDir() {
  wxString exe = wxStandardPaths::Get().GetExecutablePath();
  return zqpf_resources_dir(wxFileName(exe).GetPath());
}

}  // namespace

wxString zqwxUserTempDir() {
  pidh namer;
  if (pidini(&namer, "ZQW") != PID_OK || !pidfolder(&namer)) return wxString();
  return wxString(namer.folder, *wxConvFileName);
}

zqwxMacBundle::zqwxMacBundle(int kind) : m_kind(kind) {
  if (kind == 0 || kind == 2) {
    m_path = wxFileName::DirName(ResourcesDir());
  } else if (kind == 1) {
    unsigned n = s_tempBundles++;
    wxString base = zqwxUserTempDir();
    if (base.empty()) return;
    wxString dir = base + wxString::Format("TempBundle.%lu.%u", static_cast<unsigned long>(getpid()), n);
    // A folder left by an earlier process of the same id is not taken over.
    if (mkdir(dir.fn_str(), 0700) == 0) m_path = wxFileName::DirName(dir);
  }
}

zqwxMacBundle::~zqwxMacBundle() {
  if (m_kind != 1 || !m_path.IsOk()) return;
  wxString dir = m_path.GetPath();
  nftw(dir.fn_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
}

wxString zqwxMacBundle::GetResourceFullPath(const wxString &name) const {
  if (!m_path.IsOk()) return wxString();
  return m_path.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + name;
}

wxString zqwxMacBundle::GetResourceFullPath(const wxString &subfolder, const wxString &name) const {
  if (!m_path.IsOk()) return wxString();
  return m_path.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + subfolder + "/" + name;
}

bool zqwxMacBundle::GetValueForInfoDictionaryKey(const wxString &key, wxString &value) const {
  if (!m_path.IsOk()) return false;
  zqwxPlistDictionary info;
  if (!zqwxPlistReadFile(GetResourceFullPath("Info.plist"), &info)) return false;
  auto it = info.find(zqwxMacNSDictionaryConfig::CreateKey(key));
  if (it == info.end() || it->second.kind != zqwxPlistValue::kText) return false;
  value = it->second.text;
  return true;
}

bool zqwxMacBundle::AddFile(wxString, wxString *) const { return false; }

wxString zqwxMacBundle::GetDownloadsDirectory() {
  return wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Downloads);
}
