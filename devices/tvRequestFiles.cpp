// The folder and exchange files of one request to the TactileView editor.
// Names in a shared temporary folder could be taken over by anyone, so the
// master folder is this user's private one unless the user names another,
// folders are made with mkdir (an existing one is never reused) and files
// with O_EXCL and O_NOFOLLOW.
#include "devices/tvRequest.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/zorFolders.h"
#include "base/zorSettings.h"
#include "editor/pgiobj.h"
#include "framework/zqwxMacBundle.h"

namespace {

// TactileViewAPIPath holds at most this many characters with its terminator.
const unsigned long kTemplateChars = 255;
// Numbered request folders run from "-0002" to "-9998".
const int kFirstNumber = 2, kLastNumber = 9998;

wxString WithSlash(const wxString &folder) {
  return folder.empty() || folder.EndsWith("/") ? folder : folder + "/";
}

// A new folder "zorXXXXXX" inside this user's private temporary folder;
// empty when none can be made.
wxString FreshPrivateFolder() {
  wxString base = zqwxUserTempDir();
  if (base.empty()) return wxString();
  wxCharBuffer pattern = (base + "zorXXXXXX").fn_str();
  if (!pattern.data() || !mkdtemp(pattern.data())) return wxString();
  return WithSlash(wxString(pattern.data(), *wxConvFileName));
}

}  // namespace

bool tvRequestFiles::DiagnosticModeEnabled() { return globalSettings.TactileViewAPIPath[0] != L'\0'; }

bool tvRequestFiles::MkDir(const wxString &path) {
  if (wxDirExists(path)) return true;
  wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL);
  return wxDirExists(path);
}

wxString tvRequestFiles::GetMasterPath() {
  wchar_t setting[kTemplateChars];
  std::wcsncpy(setting, globalSettings.TactileViewAPIPath, kTemplateChars - 1);
  setting[kTemplateChars - 1] = L'\0';
  wchar_t expanded[kTemplateChars] = L"";
  zorPathFromTemplate(expanded, kTemplateChars, setting);
  wxString path(expanded);
  if (path.empty() || !MkDir(path)) return zqwxUserTempDir();
  return WithSlash(path);
}

wxString tvRequestFiles::FolderName(const wxString &objId) {
  wxString out;
  for (wxUniChar c : objId) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_' || c == '#';
    out += keep ? c : wxUniChar('_');
  }
  return out;
}

wxString tvRequestFiles::ObjId(pgiEmbeddedObjectCollection *collection, const wxString &path) {
  wxString name = wxFileName(path).GetName();
  name.Replace("\"", "");
  return collection ? collection->UniqueName(name) : pgiEmbeddedObjectCollection::EmbeddableName(name);
}

wxString tvRequestFiles::ObjId(const pgiEmbeddedObject *object) { return object ? object->name : wxString(); }

void tvRequestFiles::GetUniquePath() {
  m_Folder.clear();
  m_FolderIsOwn = false;
  wxString master = GetMasterPath();
  if (!master.empty()) {
    wxString base = master + FolderName(m_ObjId) + "-" + FolderName(m_Action);
    for (int n = kFirstNumber - 1; n <= kLastNumber; ++n) {
      wxString candidate = n < kFirstNumber ? base : base + wxString::Format("-%04d", n);
      if (mkdir(candidate.fn_str(), 0755) == 0) {
        m_Folder = WithSlash(candidate);
        m_FolderIsOwn = true;
        return;
      }
      // Only a name in use moves on; any other failure repeats for every number.
      if (errno != EEXIST) break;
    }
  }
  m_Folder = FreshPrivateFolder();
  m_FolderIsOwn = !m_Folder.empty();
}

wxString tvRequestFiles::TempFileName(const wxString &name) {
  if (!m_Folder.empty()) {
    wxString path = m_Folder + name;
    int fd = open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      return path;
    }
  }
  wxString base = zqwxUserTempDir();
  if (base.empty()) return wxString();
  wxCharBuffer pattern = (base + "zorXXXXXX").fn_str();
  if (!pattern.data()) return wxString();
  int fd = mkstemp(pattern.data());
  if (fd < 0) return wxString();
  close(fd);
  return wxString(pattern.data(), *wxConvFileName);
}

tvRequestFiles::tvRequestFiles(const wxString &objId, const wxString &nativePath, const wxString &action)
    : m_ObjId(objId), m_Action(action), m_FolderIsOwn(false), m_NativeIsTemporary(nativePath.empty()) {
  GetUniquePath();
  m_NativeFile = m_NativeIsTemporary ? TempFileName("input.bpx") : nativePath;
  m_ImageFile = TempFileName("image.png");
  m_LabelsFile = TempFileName("labels.txt");
  m_PrintFile = TempFileName("print.prn");
}

tvRequestFiles::~tvRequestFiles() {
  if (DiagnosticModeEnabled()) return;
  for (const wxString *file : {&m_ImageFile, &m_LabelsFile, &m_PrintFile})
    if (!file->empty()) unlink(file->fn_str());
  if (m_NativeIsTemporary && !m_NativeFile.empty()) unlink(m_NativeFile.fn_str());
  // rmdir leaves a folder that still holds anything.
  if (m_FolderIsOwn) rmdir(m_Folder.fn_str());
}

bool tvRequestFiles::WriteFolderFile(const wxString &name, const std::string &bytes) const {
  if (m_Folder.empty()) return false;
  wxCharBuffer pattern = (m_Folder + "." + name + ".XXXXXX").fn_str();
  if (!pattern.data()) return false;
  int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0644) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) ok = false;
  wxCharBuffer target = (m_Folder + name).fn_str();
  if (ok && target.data() && rename(pattern.data(), target.data()) == 0) return true;
  unlink(pattern.data());
  return false;
}
