// The property-list settings store.
#include "framework/zqwxMacNSDictionaryConfig.h"

#include "framework/zqwxMacBundle.h"

#include <wx/buffer.h>
#include <wx/log.h>
#include <wx/stream.h>

#include <libxml/tree.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Keeps settings as a flat dictionary behind the wxConfigBase interface and moves them between
// memory and property-list files, streams or buffers. Constructors and the Read methods fill
// m_dict, Find serves the typed reads, and the typed writes change memory only, so a caller must
// run FlushToFile or Save to keep them. A null m_dict means there is no store: lookups find
// nothing, written values are dropped and saving answers false. Groups, renaming, deleting and the
// double, bool and binary types are not supported and answer false.
ZQWX_IMPLEMENT_ABSTRACT_CLASS(zqwxMacNSDictionaryConfig, wxConfigBase)

namespace {

// Writes all of data to fd; false on any short or failed write.
bool WriteAll(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    // Tested before the failure check, because a write interrupted by a signal has written nothing
    // and can be repeated. A result of 0 counts as failure, so the loop cannot spin without
    // progress.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

zqwxMacNSDictionaryConfig::zqwxMacNSDictionaryConfig() : m_dict(new zqwxPlistDictionary) {}

// Ignores its argument and leaves no dictionary, so values can be kept only after a successful
// Read.
zqwxMacNSDictionaryConfig::zqwxMacNSDictionaryConfig(const wxString &) {}

// With seeding, a missing file at path is replaced by the bundle's "prefs.plist", which is then
// written to path at once. Without seeding, a missing file leaves the store with no dictionary.
zqwxMacNSDictionaryConfig::zqwxMacNSDictionaryConfig(const wxString &path, bool seedFromBundle) {
  wxString source = path;
  bool seeded = false;
  if (!wxFileName::FileExists(path) && seedFromBundle) {
    source = zqwxMacBundle(0).GetResourceFullPath("prefs.plist");
    // Set before reading, so that a missing seed still gives an empty, usable store.
    m_dict.reset(new zqwxPlistDictionary);
    seeded = true;
  }
  if (wxFileName::FileExists(source)) ReadInto(source);
  // m_dict is null here when the seed was damaged; then no file is made at path.
  if (seeded && m_dict) FlushToFile(path);
}

zqwxMacNSDictionaryConfig::zqwxMacNSDictionaryConfig(const wxFileName &file) {
  if (file.FileExists()) ReadInto(file.GetFullPath());
  else m_dict.reset(new zqwxPlistDictionary);
}

zqwxMacNSDictionaryConfig::~zqwxMacNSDictionaryConfig() = default;

// A damaged file leaves the store without a dictionary, so that nothing is
// written over it; the warning says which file and why.
void zqwxMacNSDictionaryConfig::ReadInto(const wxString &path) {
  // Parsed into a dictionary of its own, so a half-read one does not reach m_dict.
  std::unique_ptr<zqwxPlistDictionary> dict(new zqwxPlistDictionary);
  wxString why;
  if (zqwxPlistReadFile(path, dict.get(), &why)) {
    m_dict = std::move(dict);
  } else {
    m_dict.reset();
    wxLogWarning(_("The settings file \"%s\" could not be read: %s"), path, why);
  }
}

void zqwxMacNSDictionaryConfig::SetPath(const wxString &) {}

const wxString &zqwxMacNSDictionaryConfig::GetPath() const {
  // Static because the method returns a reference, which must outlive the call.
  static const wxString root("/");
  return root;
}

bool zqwxMacNSDictionaryConfig::GetFirstGroup(wxString &, long &) const { return false; }
bool zqwxMacNSDictionaryConfig::GetNextGroup(wxString &, long &) const { return false; }

bool zqwxMacNSDictionaryConfig::GetFirstEntry(wxString &name, long &index) const {
  index = 0;
  if (!m_dict || m_dict->empty()) return false;
  name = wxString::FromUTF8(m_dict->begin()->first);
  return true;
}

// The index is a position counted from begin(), not an iterator, so adding an entry during a walk
// can shift what follows. With 3 entries, index 1 moves to 2, and the next call stops because 2 +
// 1 >= 3, leaving index at 2.
bool zqwxMacNSDictionaryConfig::GetNextEntry(wxString &name, long &index) const {
  // The sign is tested before the cast: -1 as size_t plus 1 would wrap to 0 and pass the size
  // test.
  if (!m_dict || index < 0 || static_cast<size_t>(index) + 1 >= m_dict->size()) return false;
  ++index;
  auto it = m_dict->begin();
  std::advance(it, index);
  name = wxString::FromUTF8(it->first);
  return true;
}

size_t zqwxMacNSDictionaryConfig::GetNumberOfEntries(bool) const { return 0; }
size_t zqwxMacNSDictionaryConfig::GetNumberOfGroups(bool) const { return 0; }
bool zqwxMacNSDictionaryConfig::HasGroup(const wxString &) const { return false; }
bool zqwxMacNSDictionaryConfig::HasEntry(const wxString &name) const { return Find(name) != nullptr; }
bool zqwxMacNSDictionaryConfig::Flush(bool) { return false; }
bool zqwxMacNSDictionaryConfig::RenameEntry(const wxString &, const wxString &) { return false; }
bool zqwxMacNSDictionaryConfig::RenameGroup(const wxString &, const wxString &) { return false; }
bool zqwxMacNSDictionaryConfig::DeleteEntry(const wxString &, bool) { return false; }
bool zqwxMacNSDictionaryConfig::DeleteGroup(const wxString &) { return false; }
bool zqwxMacNSDictionaryConfig::DeleteAll() { return false; }

// The pointer refers into m_dict, so it must not be kept across a Read, which replaces the
// dictionary.
const zqwxPlistValue *zqwxMacNSDictionaryConfig::Find(const wxString &key) const {
  if (!m_dict) return nullptr;
  auto it = m_dict->find(CreateKey(key));
  return it == m_dict->end() ? nullptr : &it->second;
}

bool zqwxMacNSDictionaryConfig::DoReadString(const wxString &key, wxString *value) const {
  const zqwxPlistValue *v = Find(key);
  // Kinds are not converted: a number stored under key is no text, although HasEntry answers true
  // for it. On false, value is unchanged.
  if (!v || v->kind != zqwxPlistValue::kText) return false;
  if (value) *value = v->text;
  return true;
}

bool zqwxMacNSDictionaryConfig::DoReadLong(const wxString &key, long *value) const {
  const zqwxPlistValue *v = Find(key);
  if (!v || v->kind != zqwxPlistValue::kLong) return false;
  // A null value pointer is allowed and only asks whether a number is there.
  if (value) *value = v->number;
  return true;
}

bool zqwxMacNSDictionaryConfig::DoReadDouble(const wxString &, double *) const { return false; }
bool zqwxMacNSDictionaryConfig::DoReadBool(const wxString &, bool *) const { return false; }
bool zqwxMacNSDictionaryConfig::DoReadBinary(const wxString &, wxMemoryBuffer *) const { return false; }

bool zqwxMacNSDictionaryConfig::DoWriteString(const wxString &key, const wxString &value) {
  // Replaces an existing entry of whatever kind, so a number can become a text.
  if (m_dict) (*m_dict)[CreateKey(key)] = CreateValue(value);
  return true;
}

bool zqwxMacNSDictionaryConfig::DoWriteLong(const wxString &key, long value) {
  if (m_dict) (*m_dict)[CreateKey(key)] = CreateValue(value);
  return true;
}

bool zqwxMacNSDictionaryConfig::DoWriteDouble(const wxString &, double) { return false; }
bool zqwxMacNSDictionaryConfig::DoWriteBool(const wxString &, bool) { return false; }
bool zqwxMacNSDictionaryConfig::DoWriteBinary(const wxString &, const wxMemoryBuffer &) { return false; }

bool zqwxMacNSDictionaryConfig::FlushToFile(const wxString &path) {
  std::string bytes;
  if (!m_dict || !zqwxPlistFormat(*m_dict, &bytes)) return false;
  wxScopedCharBuffer target = path.fn_str();
  if (!target.data() || !*target.data()) return false;
  // The new file is made exclusively (it cannot be a file or link someone
  // else placed there) and only renamed over the old one once complete.
  std::string temp = std::string(target.data()) + ".XXXXXX";
  // mkstemp puts the real name into temp, which the rename and unlink below rely on. The file lies
  // beside the target, which keeps the rename within one folder.
  int fd = mkstemp(&temp[0]);
  if (fd < 0) return false;
  // Synced before the rename, so that a crash does not leave the target name on content that never
  // reached the disk.
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  // close stands first in the condition so that it runs even after a failed write.
  ok = (close(fd) == 0) && ok;
  if (ok) ok = rename(temp.c_str(), target.data()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

// Drops the old content first and gives no warning on failure. The answer is true either way; a
// failed read shows only as a store without a dictionary.
bool zqwxMacNSDictionaryConfig::Read(const wxString &path) {
  m_dict.reset();
  std::unique_ptr<zqwxPlistDictionary> dict(new zqwxPlistDictionary);
  if (zqwxPlistReadFile(path, dict.get())) m_dict = std::move(dict);
  return true;
}

// The plist reader takes a path, so the stream is first copied to a temporary file. If the copy
// cannot be made, the store is left without a dictionary.
bool zqwxMacNSDictionaryConfig::Read(wxInputStream &stream) {
  m_dict.reset();
  wxString folder = zqwxUserTempDir();
  if (folder.empty()) return true;
  // The folder already ends in '/', so the name is appended directly.
  std::string name = std::string(folder.fn_str().data()) + "quorXXXXXX";
  int fd = mkstemp(&name[0]);
  if (fd < 0) return true;
  char chunk[16384];
  size_t total = 0;
  bool ok = true;
  while (ok && stream.CanRead()) {
    stream.Read(chunk, sizeof chunk);
    size_t got = stream.LastRead();
    // CanRead can still be true when no data is left, so an empty read also ends the loop.
    if (got == 0) break;
    ok = WriteAll(fd, chunk, got);
    total += got;
    std::fprintf(stderr, "zqwxMacNSDictionaryConfig: copied %zu bytes (%zu in all)\n", got, total);
  }
  close(fd);
  if (ok) Read(wxString(name.c_str(), *wxConvFileName));
  unlink(name.c_str());
  return true;
}

bool zqwxMacNSDictionaryConfig::Save(wxOutputStream &stream) const {
  std::string bytes;
  if (!m_dict || !zqwxPlistFormat(*m_dict, &bytes)) return false;
  stream.Write(bytes.data(), bytes.size());
  return stream.LastWrite() == bytes.size();
}

// Without replace the bytes go after those already in buffer. With replace and no dictionary,
// buffer ends up empty.
bool zqwxMacNSDictionaryConfig::Serialize(wxMemoryBuffer &buffer, bool replace) {
  if (replace) buffer.SetDataLen(0);
  std::string bytes;
  if (m_dict && zqwxPlistFormat(*m_dict, &bytes)) buffer.AppendData(bytes.data(), bytes.size());
  return true;
}

// Hands the caller a copy of its own; changing it does not touch the store.
std::unique_ptr<zqwxPlistDictionary> zqwxMacNSDictionaryConfig::GetDictionary(bool) const {
  if (!m_dict) return nullptr;
  return std::unique_ptr<zqwxPlistDictionary>(new zqwxPlistDictionary(*m_dict));
}

wxString zqwxMacNSDictionaryConfig::GetFormattedDictionary(bool xml) const {
  if (!m_dict) return wxString();
  if (xml) {
    std::string bytes;
    if (!zqwxPlistFormat(*m_dict, &bytes)) return wxString();
    return wxString::FromUTF8(bytes.data(), bytes.size());
  }
  // The plain form has one line per entry: key Baud with the number 9600 gives "Baud" = 9600;
  // indented by four spaces. Values that are neither text nor number appear as their stored XML.
  wxString text = "{\n";
  for (const auto &entry : *m_dict) {
    text += "    \"" + wxString::FromUTF8(entry.first) + "\" = ";
    const zqwxPlistValue &v = entry.second;
    if (v.kind == zqwxPlistValue::kText) text += "\"" + v.text + "\"";
    else if (v.kind == zqwxPlistValue::kLong) text += wxString::Format("%ld", v.number);
    else text += wxString::FromUTF8(v.xml);
    text += ";\n";
  }
  return text + "}";
}

wxString zqwxMacNSDictionaryConfig::EncodeComment(const wxString &text, bool xml) {
  if (!xml) return "# " + text;
  wxScopedCharBuffer utf8 = text.utf8_str();
  xmlNode *node = xmlNewComment(reinterpret_cast<const xmlChar *>(utf8.data()));
  xmlBuffer *buf = xmlBufferCreate();
  wxString out;
  if (node && buf && xmlNodeDump(buf, nullptr, node, 0, 0) >= 0)
    out = wxString::FromUTF8(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
  if (buf) xmlBufferFree(buf);
  // The node was never linked into a document, so nothing else would free it.
  if (node) xmlFreeNode(node);
  return out;
}

zqwxPlistValue zqwxMacNSDictionaryConfig::CreateValue(long value) {
  zqwxPlistValue v;
  v.kind = zqwxPlistValue::kLong;
  v.number = value;
  return v;
}

zqwxPlistValue zqwxMacNSDictionaryConfig::CreateValue(const wxString &value) {
  zqwxPlistValue v;
  v.kind = zqwxPlistValue::kText;
  v.text = wxString::FromUTF8(value.utf8_str());
  return v;
}

// Keys are UTF-8 bytes, and stores and lookups must both come through here to match: "ä" becomes
// the two bytes C3 A4. Passing the length keeps a NUL inside a key.
std::string zqwxMacNSDictionaryConfig::CreateKey(const wxString &key) {
  wxScopedCharBuffer utf8 = key.utf8_str();
  return std::string(utf8.data(), utf8.length());
}
