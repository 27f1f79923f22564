// Folders, paths and file utilities.
#include "base/zorFolders.h"

#include "base/zorVersion.h"
#include "core/zqebw.h"
#include "core/zqpid.h"
#include "core/zqslistr.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxXVTFile.h"
#include "framework/zqwxXVTMessages.h"
#include "platform/zqpaths.h"
#include "platform/zqreplace.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/strconv.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

void CopyOut(const wxString &text, wchar_t *out, size_t chars) {
  if (!out || chars == 0) return;
  size_t n = std::min(text.length(), chars - 1);
  for (size_t i = 0; i < n; i++) out[i] = static_cast<wchar_t>(text[i].GetValue());
  out[n] = L'\0';
}

// The base folders of the user and common trees: the folders in which the
// program's own folder ("zindle") lies.
wxFileName UserBase() { return wxFileName::DirName(wxFileName(zqpf_user_data_dir()).GetPath() + "/.."); }
wxFileName CommonBase() { return wxFileName::DirName(wxFileName(zqpf_system_config_dir()).GetPath() + "/.."); }

bool FromBase(wxFileName folder, bool vendor, const wchar_t *subfolder, bool addSubfolder, DIRECTORY *out,
              int create) {
  folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  if (vendor) zorAppendVendorAndProduct(folder);
  if (subfolder && *subfolder && addSubfolder) folder.AppendDir(subfolder);
  return zorGetDir(folder, out, create);
}

std::atomic<int> gPathCounter{0};

}  // namespace

void zorAppendVendorAndProduct(wxFileName &folder) { folder.AppendDir("zindle"); }

bool zorGetDir(const wxFileName &folder, DIRECTORY *out, int create) {
  wxString path = folder.GetPath(wxPATH_GET_VOLUME);
  if (create && !wxDirExists(path)) wxFileName::Mkdir(path, 0777, wxPATH_MKDIR_FULL);
  if (out) CopyOut(path, out->path, XVT_DIR_CHARS);
  return wxDirExists(path);
}

bool zorGetUserDir(DIRECTORY *out, const wchar_t *subfolder, int create) {
  return FromBase(UserBase(), true, subfolder, true, out, create);
}

bool zorGetCommonDir(DIRECTORY *out, const wchar_t *subfolder, int create) {
  return FromBase(CommonBase(), true, subfolder, true, out, create);
}

bool zorGetDefaultDirOf(DIRECTORY *out, const wchar_t *subfolder, int create, bool importer) {
  wxFileName base = wxFileName::DirName(wxStandardPaths::Get().GetResourcesDir());
  // The importer helper keeps its files in the resources folder itself.
  return FromBase(base, false, subfolder, !importer, out, create);
}

bool zorGetDefaultDir(DIRECTORY *out, const wchar_t *subfolder, int create) {
  return zorGetDefaultDirOf(out, subfolder, create, zorIsImporter());
}

void zorAddDirectoryFilesToList(s_zq_slistr_sl_def *list, const DIRECTORY *directory, const wchar_t *extension,
                                zorDirFileFilter filter) {
  if (!list || !directory) return;
  wxString folder(directory->path);
  wxString ext = extension ? wxString(extension) : wxString();
  wxString pattern = ("*" + ext).Left(255);
  wxDir dir;
  {
    wxLogNull quiet;   // a missing folder adds nothing
    if (!wxDirExists(folder) || !dir.Open(folder)) return;
  }
  std::vector<wxString> names;
  wxString name;
  for (bool more = dir.GetFirst(&name, pattern, wxDIR_FILES); more; more = dir.GetNext(&name)) names.push_back(name);
  std::sort(names.begin(), names.end(), [](const wxString &a, const wxString &b) { return a.compare(b) < 0; });
  for (const wxString &file : names) {
    long data = filter ? filter(directory, file.wc_str(), extension) : 0;
    wxString entry = file;
    if (!ext.empty() && entry.EndsWith(ext)) entry.Truncate(entry.length() - ext.length());
    zq_xvtr_swlist_add_sorted(list, entry.wc_str(), data, 1, 0);
  }
}

wchar_t *zorPathFromTemplate(wchar_t *out, unsigned long size, const wchar_t *pathTemplate) {
  if (!out || size == 0) return out;
  if (!pathTemplate) {
    out[0] = L'\0';
    return out;
  }
  wxString path(pathTemplate);
  size_t replaced = path.Replace("${PID}", wxString::Format("%lu", static_cast<unsigned long>(getpid())));
  if (path.Contains("${COUNT}")) replaced += path.Replace("${COUNT}", wxString::Format("%d", ++gPathCounter));
  if (replaced && !wxDirExists(path)) wxFileName::Mkdir(path, 0777, wxPATH_MKDIR_FULL);
  CopyOut(path, out, size);
  return out;
}

zorTempFileCollection::~zorTempFileCollection() {
  for (const wxString &file : m_files) unlink(file.fn_str());
}

const wxString &zorTempFileCollection::Add(const wxString &suffix) {
  static const wxString none;
  pidh namer{};
  if (pidini(&namer, "zor") != PID_OK || !pidfolder(&namer)) return none;
  wxString folder(namer.folder, wxConvFile);
  if (suffix.empty()) {
    wxString name = wxFileName::CreateTempFileName(folder + "zor");
    if (name.empty()) return none;
    m_files.push_back(name);
    return m_files.back();
  }
  for (int n = 0; n < 100000000; n++) {
    wxString name = folder + wxString::Format("zor%08d", n) + suffix;
    // Exclusive creation: a name that exists, as a file or a planted link,
    // is passed over and never opened.
    int fd = open(name.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      m_files.push_back(name);
      return m_files.back();
    }
    if (errno != EEXIST) return none;
  }
  return none;
}

std::string zorPanicCopyMessage(const char *reason, const char *path, long caret, const long marks[4]) {
  char text[513];
  snprintf(text, sizeof text, "%s\r\nDocument saved to %s\r\nCursor = %ld\r\nMarks = %ld, %ld, %ld, %ld\n",
           reason ? reason : "", path ? path : "", caret, marks[0], marks[1], marks[2], marks[3]);
  return text;
}

bool zorSavePanicCopyWith(const pidh *namer, zorDocWriter write, void *data, long caret, const long marks[4],
                          const char *reason, char *pathOut, size_t pathSize) {
  if (!namer) return false;
  int number = -1;
  FILE *file = pidctf(namer, &number);   // the first free number, made exclusively
  if (!file) return false;
  char path[256] = {};
  if (!pidgfn(namer, path, sizeof path, number)) path[0] = '\0';
  bool written;
  {
    wxFFile wrapped(file);
    written = write && write(wrapped, data);
    wrapped.Close();
  }
  if (pathOut && pathSize) snprintf(pathOut, pathSize, "%s", path);
  if (reason) {
    std::string message = zorPanicCopyMessage(reason, path, caret, marks);
    xvt_dm_post_error("%s", message.c_str());   // as text: the reason may hold a "%"
  }
  return written;
}

bool zorConvertToFileSpec(FILE_SPEC *out, const wxFileName &name) {
  if (!out) return false;
  if (name.GetDirCount() == 0 && name.GetName().empty() && name.GetExt().empty() && !name.IsAbsolute())
    return false;
  wxString full = name.GetFullPath();
  FILE_SPEC fs{};
  wxFileName parts(full);
  wxString folder = parts.GetPath(wxPATH_GET_VOLUME);
  CopyOut(folder.empty() ? wxString(".") : folder, fs.dir.path, XVT_DIR_CHARS);
  CopyOut(parts.GetExt(), fs.ext, XVT_EXT_CHARS);
  CopyOut(parts.GetFullName(), fs.name, XVT_NAME_CHARS);
  *out = fs;
  return true;
}

bool zorConvertToFileName(wxFileName &out, const FILE_SPEC *fs) {
  if (!fs) return false;
  wxString folder(fs->dir.path), name(fs->name);
  wxString full = name.empty() ? folder : (folder.empty() ? name : folder + "/" + name);
  out.Assign(full.Left(1024));
  if (name.empty()) out = wxFileName::DirName(full.Left(1024));
  return !(out.GetDirCount() == 0 && out.GetName().empty() && out.GetExt().empty() && !out.IsAbsolute());
}

char *zorConvertPathToChar(char *out, const wchar_t *path, unsigned long size) {
  if (!out || size == 0) return out;
  out[0] = '\0';
  if (!path) return out;
  // A character no encoding has (a lone surrogate, a value past Unicode)
  // would come out as some other bytes: nothing instead of a near miss.
  for (const wchar_t *p = path; *p; p++) {
    unsigned long c = static_cast<unsigned long>(*p);
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return out;
  }
  wxCharBuffer bytes = wxString(path).mb_str(*wxConvFileName);
  if (!bytes.data()) return out;
  snprintf(out, size, "%s", bytes.data());
  return out;
}

char *zorConvertToUTF8(char *out, const wchar_t *text, unsigned long size) {
  if (!out || size == 0) return out;
  out[0] = '\0';
  if (!text) return out;
  wxCharBuffer utf8 = wxString(text).utf8_str();
  if (!utf8.data() || utf8.length() + 1 > size) return out;
  memcpy(out, utf8.data(), utf8.length() + 1);
  return out;
}

wchar_t *zorConvertFromUTF8(wchar_t *out, const char *text, unsigned long size) {
  if (!out || size == 0) return out;
  out[0] = L'\0';
  if (!text) return out;
  wxString wide = wxString::FromUTF8(text);
  if (wide.empty() && *text) return out;   // not UTF-8
  if (wide.length() + 1 > size) return out;
  CopyOut(wide, out, size);
  return out;
}

bool zorFileExistsA(const char *path) {
  if (!path || !*path) return false;
  FILE *f = fopen(path, "rb");
  if (!f) return false;
  struct stat st;
  bool plain = fstat(fileno(f), &st) == 0 && !S_ISDIR(st.st_mode);
  fclose(f);
  return plain;
}

bool zorFileExistsW(const wchar_t *path) {
  if (!path) return false;
  wxCharBuffer bytes = wxString(path).fn_str();
  return bytes.data() && zorFileExistsA(bytes.data());
}

bool zorFileExists(const FILE_SPEC *fs) {
  wxFileName name;
  if (!zorConvertToFileName(name, fs)) return false;
  wxString full = name.GetFullPath();
  return full.length() <= 1024 && zorFileExistsW(full.wc_str());
}

bool zorCopyFile(FILE *destination, FILE *source) {
  if (!destination || !source) return false;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, source)) > 0)
    if (fwrite(buf, 1, n, destination) != n) return false;
  return !ferror(source) && feof(source);
}

void (*zorSaveFileStageHook)(int stage) = nullptr;

namespace {

// Writes through write into a new file beside target and puts it in
// target's place when write and the close succeed.
template <typename Writer>
bool ReplaceSafely(const std::string &target, Writer write) {
  std::string temp;
  int fd = zqpf_create_beside(target, &temp);
  if (fd < 0) return false;
  FILE *out = fdopen(fd, "wb");
  if (!out) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  bool ok = write(out);
  ok = (fflush(out) == 0) && ok;
  ok = (fsync(fileno(out)) == 0) && ok;
  ok = (fclose(out) == 0) && ok;
  if (ok && zorSaveFileStageHook) zorSaveFileStageHook(1);
  if (ok && rename(temp.c_str(), target.c_str()) == 0) {
    if (zorSaveFileStageHook) zorSaveFileStageHook(2);
    zqpf_sync_folder_of(target);
    return true;
  }
  int saved = errno;
  unlink(temp.c_str());
  errno = saved;
  return false;
}

}  // namespace

bool zorCopyFileA(const char *destination, const char *source) {
  if (!destination || !source) return false;
  FILE *in = fopen(source, "rb");   // first: a missing source must leave the destination alone
  if (!in) return false;
  struct stat st;
  if (fstat(fileno(in), &st) != 0 || S_ISDIR(st.st_mode)) {
    fclose(in);
    return false;
  }
  bool ok = ReplaceSafely(destination, [in](FILE *out) { return zorCopyFile(out, in); });
  int saved = errno;
  fclose(in);
  errno = saved;
  return ok;
}

bool zorCopyFileW(const wchar_t *destination, const wchar_t *source) {
  if (!destination || !source) return false;
  wxCharBuffer d = wxString(destination).fn_str(), s = wxString(source).fn_str();
  return d.data() && s.data() && zorCopyFileA(d.data(), s.data());
}

bool zorSaveFileWith(const wxString &path, zorDocWriter write, void *data) {
  wxCharBuffer target = path.fn_str();
  if (!target.data() || !write) return false;
  return ReplaceSafely(target.data(), [&](FILE *out) {
    wxFFile wrapped(out);
    bool ok = write(wrapped, data);
    wrapped.Detach();   // closed by the caller of this writer
    return ok;
  });
}

wxString zorGetPackageDate(bool formatted) {
  wxString date = zqwxApp::GetPackageDate();
  if (!formatted || date.length() != 14) return date;
  long year, month, day, hour, minute, second;
  if (!date.Mid(0, 4).ToLong(&year) || !date.Mid(4, 2).ToLong(&month) || !date.Mid(6, 2).ToLong(&day) ||
      !date.Mid(8, 2).ToLong(&hour) || !date.Mid(10, 2).ToLong(&minute) || !date.Mid(12, 2).ToLong(&second))
    return date;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 61) return date;
  wxDateTime when(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1),
                  static_cast<int>(year), static_cast<wxDateTime::wxDateTime_t>(hour),
                  static_cast<wxDateTime::wxDateTime_t>(minute), static_cast<wxDateTime::wxDateTime_t>(second));
  if (!when.IsValid()) return date;
  wxString text = when.FormatDate();
  if (zqwxApp::GetPackageStatus().IsSameAs("autobuild", false)) text += " " + when.FormatTime();
  return text;
}

bool zorIsUSB() { return false; }
