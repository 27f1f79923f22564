// The settings store over wxFileConfig.
#include "framework/zqwxConfig.h"

#include "core/zqslistr.h"
#include "platform/zqpaths.h"
#include "platform/zqreplace.h"

#include <wx/app.h>
#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/wxcrt.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

// The shared file of the local store, its folder and the path base cut from
// key paths in it. Main thread only, like every settings access.
static wxFileConfig *gUserConfig = nullptr;
static wxFileName gLocalStore;
// Held in the form zqwxConfig_RegularizePathFromRoot gives, so "App\Base" is kept as "/App/Base".
// Locate compares it with paths put in the same form.
static wxString gPathBase;
static std::string gUserSaved;   // its text when read or last written

// Cuts at each ':' and adds what remains after the last one, so two colons give three names. A
// name's position is the number an enumeration variable holds: in "no:yes", no is 0 and yes is 1.
zqwxConfig_ValueList::zqwxConfig_ValueList(const wxString &names) {
  wxString rest = names;
  for (;;) {
    int colon = rest.Find(':');
    if (colon == wxNOT_FOUND) break;
    Add(rest.Left(colon));
    rest = rest.Mid(colon + 1);
  }
  Add(rest);
}

// Works on the raw bytes, so the lines that stay keep their exact text and line ends. Every
// failure on the way returns path with the file as it was.
wxString zqwxConfig_MendFile(const wxString &path) {
  if (path.empty() || !wxFileName::FileExists(path)) return path;
  wxFile in(path);
  if (!in.IsOpened()) return path;
  const wxFileOffset length = in.Length();
  // An empty file has nothing to mend, and one above 64 MiB is not taken into memory.
  if (length <= 0 || length > (64 << 20)) return path;
  std::string text(size_t(length), '\0');
  if (in.Read(&text[0], text.size()) != ssize_t(text.size())) return path;
  in.Close();
  std::string kept;
  bool dropped = false;
  for (size_t at = 0; at < text.size();) {
    // A piece is one line together with all line-end characters after it, so "\r\n" and blank
    // lines go with the line before them. "a=1\r\n\r\n=x\nb=2" falls into "a=1\r\n\r\n", "=x\n"
    // and "b=2", and only the second is dropped.
    size_t end = text.find_first_of("\r\n", at);
    end = end == std::string::npos ? text.size() : text.find_first_not_of("\r\n", end);
    if (end == std::string::npos) end = text.size();
    size_t first = text.find_first_not_of(" \t\v\f", at);
    // When only blanks remain, first is npos, which is larger than any end, so the test also keeps
    // text[first] within the string.
    if (first < end && text[first] == '=') dropped = true;
    else kept.append(text, at, end - at);
    at = end;
  }
  if (!dropped) return path;
  // wxTempFile replaces the file only at Commit. If opening or writing fails, its destructor
  // discards the new text and the old file stays.
  wxTempFile out(path);
  if (out.IsOpened() && out.Write(kept.data(), kept.size())) out.Commit();
  return path;
}

// The handler that was set before is kept in m_old and put back by the destructor, so nested
// objects must end in reverse order, as locals do.
zqwxConfig_QuietChecks::zqwxConfig_QuietChecks() : m_old(wxSetAssertHandler(nullptr)) {}

zqwxConfig_QuietChecks::~zqwxConfig_QuietChecks() { wxSetAssertHandler(m_old); }

// The two parts are joined without a separator, so one of them must bring it. Opening and writing
// both take the path from here and so agree on the file.
wxString zqwxConfig_PackageFile(const wxString &package) {
  return zqpf_user_config_dir() + zqpf_settings_file_name(package);
}

// Values are stored as written: wx would otherwise expand "$NAME" and "%NAME%"
// inside them when read, so a path holding a '$' would come back changed.
static wxFileConfig *OpenFile(const wxString &app, const wxString &vendor, const wxString &path) {
  // wxFileConfig parses the file in its constructor, so the checks must already be off on the next
  // line.
  zqwxConfig_QuietChecks quiet;
  auto *file = new wxFileConfig(app, vendor, zqwxConfig_MendFile(path), wxEmptyString, wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH, wxConvUTF8);
  file->SetExpandEnvVars(false);
  return file;
}

// The whole file at path; false when it cannot be read (or is absent).
static bool ReadWhole(const std::string &path, std::string *out) {
  // False also covers a read that fails midway; *out then holds only the part read so far and must
  // not be used.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out->clear();
  char chunk[8192];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) out->append(chunk, size_t(got));
  close(fd);
  return got == 0;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped: if 4096 of
// 10000 bytes are taken, data moves on by 4096 and 5904 remain. A call interrupted by a signal is
// repeated.
static bool WriteWhole(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= size_t(put);
  }
  return true;
}

// The file's text as wx would write it; marks the file unchanged, so that wx
// itself writes nothing more.
static bool Serialize(wxFileConfig *file, std::string *bytes) {
  // Saving to memory gives the exact bytes to compare and write. If it fails, *bytes is left as it
  // was.
  wxMemoryOutputStream memory;
  if (!file->Save(memory, wxConvUTF8)) return false;
  bytes->assign(memory.GetSize(), '\0');
  if (!bytes->empty()) memory.CopyTo(&(*bytes)[0], bytes->size());
  return true;
}

// wx marks a file changed at every write, even of the value it holds, and
// its own writing removes the old file before the new one takes its place.
// Here the file is written only when its values differ from those it had
// when read or last written (*saved), and replaced in one step.
static bool CommitFile(wxFileConfig *file, const wxString &path, std::string *saved) {
  // Without a file or a path there is nothing to write, which counts as success.
  if (!file || path.empty()) return true;
  std::string bytes;
  if (!Serialize(file, &bytes)) {
    errno = EIO;
    return false;
  }
  // The usual way out when no value changed: the disk is not touched at all.
  if (bytes == *saved) return true;
  // A relative name is below the home folder, as wx places it.
  wxFileName where(path);
  if (where.IsRelative()) where.MakeAbsolute(wxGetHomeDir());
  const wxString full = where.GetFullPath();
  wxCharBuffer name = full.fn_str();
  if (!name.data() || !*name.data()) return true;
  const std::string target(name.data());
  std::string old;
  bool present = ReadWhole(target, &old);
  // The disk may already hold this text. An absent file counts as equal to an empty text, so a
  // store without values creates no file. Updating *saved lets the next call end at the first
  // comparison.
  if (present ? old == bytes : bytes.empty()) {
    *saved = bytes;
    return true;
  }

  std::string temp;
  // The new file has to be in the target's folder because rename replaces a file in one step only
  // within one file system.
  int fd = zqpf_create_beside(target, &temp);
  if (fd < 0) return false;
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  bool ok = WriteWhole(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  // close stands first so that it runs even after a failed write; with the operands swapped the
  // descriptor would stay open.
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
  // *saved keeps its old text on failure, so the next commit sees the difference and tries again.
  if (!ok) {
    // unlink may change errno, so the first error is kept and put back. EIO stands in when no
    // error was set, as callers are promised a nonzero errno.
    int saved = errno ? errno : EIO;
    unlink(temp.c_str());
    errno = saved;
    return false;
  }
  zqpf_sync_folder_of(target);
  *saved = bytes;
  return true;
}

zqwxConfig::zqwxConfig(wxString package) { SetPackage(package); }

// An empty package name makes SetPackage write and close the file without opening another. The
// result of that write is not reported, so a caller who needs it must call Commit first.
zqwxConfig::~zqwxConfig() { SetPackage(wxEmptyString); }

// While the shared file is selected only that one is written here; the package's own file is then
// written by SetPackage.
bool zqwxConfig::Commit() {
  if (gUserConfig) return CommitFile(gUserConfig, gLocalStore.GetFullPath(), &gUserSaved);
  return m_package.empty() || CommitFile(m_store, zqwxConfig_PackageFile(m_package), &m_saved);
}

// The old store must be written while m_package still names its file, so the new name is taken
// only after the old store is closed.
void zqwxConfig::SetPackage(wxString package) {
  if (m_store) CommitFile(m_store, zqwxConfig_PackageFile(m_package), &m_saved);
  delete m_store;
  m_store = nullptr;
  m_saved.clear();
  m_package = package;
  if (m_package.empty()) return;
  // wxTheApp is null before the application object exists; the vendor is then empty.
  wxString vendor = wxTheApp ? wxTheApp->GetVendorName() : wxString();
  // wxFileConfig writes through a temporary file in the same folder, which
  // must exist first.
  zqpf_make_dirs(zqpf_user_config_dir());
  m_store = OpenFile(m_package, vendor, zqwxConfig_PackageFile(m_package));
  // The starting text is what wx would write, not the bytes read, so later comparisons set like
  // against like. The call also clears the changed mark.
  Serialize(m_store, &m_saved);
}

bool zqwxConfig::HasStore() const { return gUserConfig || m_store; }

// Changes the caller's string itself and returns the same reference. An empty path stays empty,
// which Locate relies on for an empty path base.
wxString &zqwxConfig_RegularizePathFromRoot(wxString &path) {
  path.Replace("\\", "/");
  if (!path.empty() && !path.StartsWith("/")) path.Prepend("/");
  return path;
}

// The shared file wins over the package's own. The group becomes the store's current path, and
// callers then use bare value names, so the result holds only until the next Locate on the same
// store. The key and the create flag have no effect.
wxConfigBase *zqwxConfig::Locate(wxFileConfig *sharedFile, const wxString &pathBase, const wxString &package,
                                 const wxString &group, const wxString &, bool) {
  if (sharedFile) {
    try {
      // With package "Vendor\Tool", group "Window" and base "/Vendor", the path becomes
      // "/Vendor/Tool/Window" and is cut to "/Tool/Window".
      wxString path = package + "/" + group;
      zqwxConfig_RegularizePathFromRoot(path);
      // Case is ignored, and a path equal to the base is left whole because only a longer one is
      // cut.
      if (path.length() > pathBase.length() && path.Left(pathBase.length()).IsSameAs(pathBase, false))
        path = path.Mid(pathBase.length());
      // A base ending in '/' takes the separator with it when cut off, so the leading '/' is put
      // back to keep the path absolute.
      zqwxConfig_RegularizePathFromRoot(path);
      sharedFile->SetPath(path);
      return sharedFile;
    } catch (const std::exception &) {
      // fall back to the package's own file
    }
  }
  if (!m_store) return nullptr;
  // The leading '/' makes the path absolute, so the group set by an earlier call has no influence.
  // An empty group gives the root.
  m_store->SetPath("/" + group);
  return m_store;
}

// Narrow text is taken in the C library's current encoding. Null becomes an empty string here and
// in Wide, so callers may pass null groups, keys and defaults.
static wxString Narrow(const char *text) { return text ? wxString(text, wxConvLibc) : wxString(); }
static wxString Wide(const wchar_t *text) { return text ? wxString(text) : wxString(); }

wxConfigBase *zqwxConfig::Locate(const wchar_t *group, const wchar_t *key, ZQCNF_WHERE, bool create) {
  return Locate(gUserConfig, gPathBase, m_package, Wide(group), Wide(key), create);
}

wxConfigBase *zqwxConfig::Locate(const char *group, const char *key, ZQCNF_WHERE, bool create) {
  return Locate(gUserConfig, gPathBase, m_package, Narrow(group), Narrow(key), create);
}

int zqwxConfig::QuerySizeW(const wchar_t *group, const wchar_t *key, ZQCNF_WHERE where, int *size) {
  if (Locate(group, key, where, false) && size) *size = 0;
  return 0;
}

// Integer widths by element size: 1, 2, 4 (or 0) and 8 bytes, signed.
long long zqwxConfig::FetchInt(const unsigned char *variable, size_t size) {
  // memcpy is used because the variable comes as plain bytes whose alignment is not known. The
  // signed types extend the sign: a single byte 0xFF gives -1.
  switch (size) {
    case 1: { int8_t v; memcpy(&v, variable, 1); return v; }
    case 2: { int16_t v; memcpy(&v, variable, 2); return v; }
    case 0:
    case 4: { int32_t v; memcpy(&v, variable, 4); return v; }
    case 8: { int64_t v; memcpy(&v, variable, 8); return v; }
    default: return 0;
  }
}

// The counterpart of FetchInt with the same sizes. A value too large for the element keeps its low
// bits, so 300 stored in one byte becomes 44; an unlisted size stores nothing.
void zqwxConfig::StoreInt(unsigned char *variable, long long value, size_t size) {
  switch (size) {
    case 1: { int8_t v = static_cast<int8_t>(value); memcpy(variable, &v, 1); break; }
    case 2: { int16_t v = static_cast<int16_t>(value); memcpy(variable, &v, 2); break; }
    case 0:
    case 4: { int32_t v = static_cast<int32_t>(value); memcpy(variable, &v, 4); break; }
    case 8: { int64_t v = value; memcpy(variable, &v, 8); break; }
    default: break;
  }
}

// Elements of an array are numbered from 1: index 0 of "Col" is "Col.1", while a single value
// keeps the plain name "Col". ReadOne and WriteOne both build names here and must go on doing so
// to find each other's values.
wxString zqwxConfig::DoctoredValueName(const wxString &key, size_t index, bool several) {
  return several ? key + wxString::Format(".%d", static_cast<int>(index + 1)) : key;
}

// Takes a trailing "[N]" off type: "n[3]" leaves "n" and count 3. Without brackets count is not
// touched, so the caller must set it to 1 beforehand.
void zqwxConfig::ParseTypeAndCount(wxString &type, long &count) {
  if (!type.Matches("*[*]")) return;
  int open = type.Find('[', true);
  long n = 0;
  if (type.Mid(open + 1, type.length() - open - 2).ToLong(&n)) count = n;
  else count = 0;   // "[x]" names no count: nothing is read or written
  type.Truncate(open);
}

enum ValueKind { kNumber, kNarrow, kWide, kEnum, kSkip };

// Expects the type after ParseTypeAndCount, as "n[3]" itself would match nothing. A type not
// listed here, such as "b", is neither read nor written.
static ValueKind KindOf(const wxString &type) {
  if (type == "n") return kNumber;
  if (type == "s") return kNarrow;
  if (type == "u") return kWide;
  if (type.StartsWith("t:")) return kEnum;
  return kSkip;
}

// Fills the variable element by element, moving on by size bytes each time. An unknown type, a
// count below 1 or a null variable leaves the caller's storage as it is.
void zqwxConfig::ReadOne(wxConfigBase &store, const wxString &key, const wxString &defaultText,
                         unsigned char *variable, wxString type, int size) {
  long count = 1;
  ParseTypeAndCount(type, count);
  ValueKind kind = KindOf(type);
  if (count < 1 || kind == kSkip || !variable) return;
  zqwxConfig_ValueList names(kind == kEnum ? type.Mid(2) : wxString());
  for (long i = 0; i < count; i++, variable += size) {
    wxString name = DoctoredValueName(key, static_cast<size_t>(i), count != 1);
    switch (kind) {
      case kNumber: {
        long long fallback = 0;
        if (!defaultText.ToLongLong(&fallback)) fallback = 0;
        wxString text;
        long long value = fallback;
        // An absent value leaves the fallback in place. Text that is not a whole number must
        // restore it, since a failed conversion may have changed value.
        if (store.Read(name, &text) && !text.ToLongLong(&value)) value = fallback;
        StoreInt(variable, value, static_cast<size_t>(size));
        break;
      }
      case kNarrow: {
        if (size < 1) break;
        wxString text = store.Read(name, defaultText);
        wxCharBuffer mb = text.mb_str(wxConvLibc);
        const char *bytes = mb.data() ? mb.data() : "";
        // Copies at most size - 1 bytes and ends the text with a null: "abcdef" read into 4 bytes
        // gives "abc".
        wxStrlcpy(reinterpret_cast<char *>(variable), bytes, static_cast<size_t>(size));
        break;
      }
      case kWide: {
        // size counts bytes, not characters. With a 4-byte wchar_t, 40 bytes hold 9 characters and
        // the closing null.
        size_t chars = static_cast<size_t>(size) / sizeof(wchar_t);
        if (chars < 1) break;
        wxString text = store.Read(name, defaultText);
        wchar_t *out = reinterpret_cast<wchar_t *>(variable);
        size_t n = std::min(text.length(), chars - 1);
        for (size_t c = 0; c < n; c++) out[c] = static_cast<wchar_t>(text[c].GetValue());
        out[n] = L'\0';
        break;
      }
      case kEnum: {
        wxString text = store.Read(name, defaultText);
        // Names match without regard to case. The stored text is tried first, then the default,
        // then index 0: with "t:no:yes" and default "yes", a stored "NO" gives 0 and a stored
        // "maybe" gives 1.
        int index = names.Index(text, false);
        if (index == wxNOT_FOUND) index = names.Index(defaultText, false);
        if (index == wxNOT_FOUND) index = 0;
        StoreInt(variable, index, static_cast<size_t>(size));
        break;
      }
      case kSkip:
        break;
    }
  }
}

int zqwxConfig::WriteOne(wxConfigBase &store, wxString key, const unsigned char *variable, wxString type, int size) {
  long count = 1;
  ParseTypeAndCount(type, count);
  ValueKind kind = KindOf(type);
  if (count < 1 || kind == kSkip) return 0;
  // Only wide strings accept a null variable; each of their elements is then stored as empty text.
  if (!variable && kind != kWide) return 0;
  zqwxConfig_ValueList names(kind == kEnum ? type.Mid(2) : wxString());
  for (long i = 0; i < count; i++) {
    const unsigned char *element = variable ? variable + i * size : nullptr;
    wxString name = DoctoredValueName(key, static_cast<size_t>(i), count != 1);
    switch (kind) {
      case kNumber:
        store.Write(name, wxString::Format("%lld", FetchInt(element, static_cast<size_t>(size))));
        break;
      case kNarrow:
        store.Write(name, wxString(reinterpret_cast<const char *>(element), wxConvLibc));
        break;
      case kWide:
        store.Write(name, element ? wxString(reinterpret_cast<const wchar_t *>(element)) : wxString());
        break;
      case kEnum: {
        long long index = FetchInt(element, static_cast<size_t>(size));
        // Nothing is stored for an index without a name, such as 2 for "t:no:yes". Array elements
        // before it are already in the store and stay there.
        if (index < 0 || index >= static_cast<long long>(names.size())) return ZQCNF_BAD_INDEX;
        store.Write(name, names[static_cast<size_t>(index)]);
        break;
      }
      case kSkip:
        break;
    }
  }
  return 0;
}

// Without a store the variable is left untouched and does not even receive the default, so callers
// must set it beforehand.
int zqwxConfig::ReadOneW(const wchar_t *group, const wchar_t *key, void *variable, ZQCNF_WHERE where,
                         const wchar_t *type, const wchar_t *defaultText, int size) {
  wxConfigBase *store = Locate(group, key, where, false);
  if (store) ReadOne(*store, Wide(key), Wide(defaultText), static_cast<unsigned char *>(variable), Wide(type), size);
  return 0;
}

int zqwxConfig::ReadOneA(const char *group, const char *key, void *variable, ZQCNF_WHERE where, const char *type,
                         const char *defaultText, int size) {
  wxConfigBase *store = Locate(group, key, where, false);
  if (store) ReadOne(*store, Narrow(key), Narrow(defaultText), static_cast<unsigned char *>(variable), Narrow(type), size);
  return 0;
}

int zqwxConfig::ReadBoolA(const char *group, const char *key, int *variable, ZQCNF_WHERE where, int defaultValue) {
  // The order of the names makes no 0 and yes 1, and 4 is the size of the int behind variable.
  return ReadOneA(group, key, variable, where, "t:no:yes", defaultValue ? "yes" : "no", 4);
}

int zqwxConfig::ReadIntA(const char *group, const char *key, int *variable, ZQCNF_WHERE where, int defaultValue) {
  wxConfigBase *store = Locate(group, key, where, false);
  if (store && variable) {
    long value = defaultValue;
    store->Read(Narrow(key), &value, defaultValue);
    *variable = static_cast<int>(value);
  }
  return 0;
}

int zqwxConfig::WriteOneW(const wchar_t *group, const wchar_t *key, const void *variable, ZQCNF_WHERE where,
                          const wchar_t *type, int size) {
  wxConfigBase *store = Locate(group, key, where, true);
  if (!store) return 0;
  return WriteOne(*store, Wide(key), static_cast<const unsigned char *>(variable), Wide(type), size);
}

int zqwxConfig::WriteOneA(const char *group, const char *key, const void *variable, ZQCNF_WHERE where,
                          const char *type, int size) {
  wxConfigBase *store = Locate(group, key, where, true);
  if (!store) return 0;
  return WriteOne(*store, Narrow(key), static_cast<const unsigned char *>(variable), Narrow(type), size);
}

int zqwxConfig::ReadAllW(const ZQCNF_ENTRY *table) {
  if (!HasStore() || !table) return 0;
  for (const ZQCNF_ENTRY *row = table; row->group || row->key; row++)
    ReadOneW(row->group, row->key, row->variable, row->where, row->type, row->defaultText, row->size);
  return 0;
}

// Stops at the first failing row; the rows before it stay changed in the store. Nothing reaches
// the disk until the store is committed.
int zqwxConfig::WriteAllW(const ZQCNF_ENTRY *table, size_t *failedRow, unsigned long *systemError) {
  if (!HasStore() || !table) return 0;
  for (size_t i = 0; table[i].key; i++) {
    const ZQCNF_ENTRY &row = table[i];
    int rc = WriteOneW(row.group, row.key, row.variable, row.where, row.type, row.size);
    if (rc != 0) {
      if (failedRow) *failedRow = i;
      if (systemError) *systemError = wxSysErrorCode();
      return rc;
    }
  }
  return 0;
}

// A list element is stored as an entry name, and wxFileConfig reads a '/' in
// a name as a subgroup, which loses the element (a recent file's path, say).
// '/' and the escape character itself are written as %2F and %25.
static wxString EscapeListName(const wxString &name) {
  // Escaping '%' as well keeps the mapping reversible: "/a/100%" becomes "%2Fa%2F100%25", and a
  // name that really contains "%2F" is stored as "%252F".
  wxString out;
  for (wxUniChar c : name) {
    if (c == '%') out += "%25";
    else if (c == '/') out += "%2F";
    else out += c;
  }
  return out;
}

static wxString UnescapeListName(const wxString &name) {
  wxString out;
  for (size_t i = 0; i < name.length(); ++i) {
    // Adding 2 to i, with the loop's own step, passes over the whole three-character code. Any
    // other '%' is kept as it is.
    if (name[i] == '%' && name.Mid(i, 3).Upper() == "%25") { out += '%'; i += 2; }
    else if (name[i] == '%' && name.Mid(i, 3).Upper() == "%2F") { out += '/'; i += 2; }
    else out += name[i];
  }
  return out;
}

int zqwxConfig::ReadListW(const wchar_t *group, ZQCNF_WHERE where, s_zq_slistr_sl_def **list) {
  wxConfigBase *store = Locate(group, nullptr, where, false);
  if (!store || !list) return 0;
  auto *record = static_cast<s_zq_slistr_sl_def *>(malloc(sizeof(s_zq_slistr_sl_def)));
  *list = record;
  if (!record) return ZQCNF_NO_MEMORY;
  zq_xvtr_swlist_init(record, ZQ_SLIST_OWNED | 8);
  wxString name;
  long cookie = 0;
  // The entry names are the data and their values are not looked at. As a name exists once in a
  // group, equal elements written earlier come back as one.
  for (bool more = store->GetFirstEntry(name, cookie); more; more = store->GetNextEntry(name, cookie))
    zq_xvtr_swlist_add_at_elt(record, nullptr, UnescapeListName(name).wc_str(), 0);   // appends
  return 0;
}

int zqwxConfig::WriteListW(const wchar_t *group, ZQCNF_WHERE where, int append, s_zq_slistr_sl_def *list) {
  wxConfigBase *store = Locate(group, nullptr, where, true);
  if (!store) return 0;
  if (!append) {
    // The names are collected first because deleting entries during the enumeration would upset
    // the cookie that marks its position.
    std::vector<wxString> old;
    wxString name;
    long cookie = 0;
    for (bool more = store->GetFirstEntry(name, cookie); more; more = store->GetNextEntry(name, cookie))
      old.push_back(name);
    // These names come straight from the store and are still escaped, as DeleteEntry needs them.
    // The false keeps the group when its last entry goes, so it remains the current path for the
    // writes below.
    for (const wxString &n : old) store->DeleteEntry(n, false);
  }
  for (auto *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e)) {
    wxString name = Wide(zq_xvtr_swlist_get(list, e, nullptr));
    // wx takes no empty entry name; such an element has nothing to keep.
    if (!name.empty()) store->Write(EscapeListName(name), 0L);
  }
  return 0;
}

int zqwxConfig::DeleteW(const wchar_t *group, ZQCNF_WHERE where) {
  wxConfigBase *store = Locate(group, nullptr, where, true);
  if (!store) return 0;
  // Locate made the group itself the current path. For a group "Recent", one step up reaches its
  // parent, where DeleteGroup can find it by name.
  store->SetPath("..");
  return store->DeleteGroup(Wide(group)) ? 0 : ZQCNF_REFUSED;
}

int zqwxConfig_SetLocalStore(const wchar_t *folder, const wchar_t *pathBase) {
  wxString dir = Wide(folder);
  if (gUserConfig) {
    // The old file must be written before gLocalStore changes below, or its values would go to the
    // new folder.
    CommitFile(gUserConfig, gLocalStore.GetFullPath(), &gUserSaved);
    delete gUserConfig;
    gUserConfig = nullptr;
  }
  gLocalStore = wxFileName(dir, "UserSettings");
  if (dir.empty()) return 0;
  gUserConfig = OpenFile(wxEmptyString, wxEmptyString, gLocalStore.GetFullPath());
  Serialize(gUserConfig, &gUserSaved);
  gPathBase = Wide(pathBase);
  zqwxConfig_RegularizePathFromRoot(gPathBase);
  return 0;
}

// Does nothing when no shared file is open. Afterwards Locate goes back to each package's own
// file.
void zqwxConfig_ReleaseConfigs() {
  if (!gUserConfig) return;
  CommitFile(gUserConfig, gLocalStore.GetFullPath(), &gUserSaved);
  delete gUserConfig;
  gUserConfig = nullptr;
}

// size counts characters with the closing null, so "Templates" cut to size 5 gives "Temp".
static void CopyOut(const wxString &text, wchar_t *out, unsigned size) {
  if (!out || size < 1) return;
  size_t n = std::min<size_t>(text.length(), size - 1);
  for (size_t i = 0; i < n; i++) out[i] = static_cast<wchar_t>(text[i].GetValue());
  out[n] = L'\0';
}

static wxString ExeDir() {
  wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
  // The folder comes without a closing separator, which is why zqwxConfig_GetTemplateDir adds one.
  return exe.GetPath(wxPATH_GET_VOLUME);
}

void zqwxConfig_GetConfigDir(wchar_t *out, unsigned size) { CopyOut(ExeDir(), out, size); }

void zqwxConfig_GetTemplateDir(wchar_t *out, unsigned size) {
  CopyOut(ExeDir() + wxFileName::GetPathSeparator() + "Templates", out, size);
}
