// Package access: zip parts or a plain file, and parsing parts into trees.
#include "import/zqxmlPackage.h"

#include "core/zqbudget.h"
#include "core/zqpid.h"
#include "framework/zqwxZipInputStream.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxslt/xsltInternals.h>
#include <malloc.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

// The sizes come from the C library, so a block allocated before the
// counting began is released through it like any other.
thread_local xsltTransformContextPtr t_watched = nullptr;

void *CountedMalloc(size_t size) {
  void *p = malloc(size);
  if (!p) return nullptr;
  zqbudget_heap((long long)malloc_usable_size(p));
  // The engine checks its state between the nodes it makes: a stopped one
  // returns without the rest.
  if (t_watched && zqbudget_spent()) t_watched->state = XSLT_STATE_STOPPED;
  return p;
}

void CountedFree(void *p) {
  if (!p) return;
  zqbudget_heap(-(long long)malloc_usable_size(p));
  free(p);
}

void *CountedRealloc(void *p, size_t size) {
  if (!p) return CountedMalloc(size);
  const long long before = (long long)malloc_usable_size(p);
  void *q = realloc(p, size);
  if (!q) return nullptr;  // p stands as it was
  zqbudget_heap((long long)malloc_usable_size(q) - before);
  if (t_watched && zqbudget_spent()) t_watched->state = XSLT_STATE_STOPPED;
  return q;
}

char *CountedStrdup(const char *s) {
  size_t n = strlen(s) + 1;
  char *p = static_cast<char *>(CountedMalloc(n));
  if (p) memcpy(p, s, n);
  return p;
}

}  // namespace

void zqxml_count_heap() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlGcMemSetup(CountedFree, CountedMalloc, CountedMalloc, CountedRealloc, CountedStrdup);
  });
}

void zqxml_watch_transform(void *ctxt) { t_watched = static_cast<xsltTransformContextPtr>(ctxt); }

int zqxml_safe_parse_options() {
  // A document is outside input: an entity naming a local file or a network
  // address must not reach the tree, nor an entity bomb be expanded.
  return XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
}

namespace {

int CloseNothing(void *) { return 0; }

thread_local std::string tLastParseError;  // of the last failed parse on this thread

_xmlDoc *ParseWith(xmlParserCtxtPtr ctxt, int options) {
  if (!ctxt) return nullptr;
  xmlCtxtUseOptions(ctxt, options);
  // The options leave the defaults a process may have set in place.
  ctxt->options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID);
  ctxt->replaceEntities = 0;
  ctxt->loadsubset = 0;
  ctxt->validate = 0;
  xmlParseDocument(ctxt);
  xmlDoc *doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  if (doc && !ctxt->wellFormed && !(options & XML_PARSE_RECOVER)) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  if (!doc || !ctxt->wellFormed) {
    const xmlError &e = ctxt->lastError;
    std::string message = e.message ? e.message : "not well formed";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    if (message.size() > 200) message.resize(200);
    if (!doc) tLastParseError = e.line > 0 ? "line " + std::to_string(e.line) + ": " + message : message;
  }
  xmlFreeParserCtxt(ctxt);
  return doc;
}

}  // namespace

namespace {

// The XML library checks each attribute of an element against all the ones
// before it: an element of a million attributes takes it hours. The bytes
// are read through this count first, and an element with more attributes
// than any document has ends the parse with a read error. Only start tags
// are counted: comments, character data sections, processing instructions
// and declarations are passed over, and quoted values are skipped whole.
class AttributeCount {
 public:
  enum { kMost = 4096 };  // real elements have a few dozen at most
  AttributeCount(int (*read)(void *, char *, int), void *context) : read(read), context(context) {}

  static int Read(void *self, char *buffer, int length) {
    AttributeCount *a = static_cast<AttributeCount *>(self);
    int got = a->read(a->context, buffer, length);
    if (got <= 0) return got;
    for (int i = 0; i < got; ++i)
      if (!a->Take((unsigned char)buffer[i])) return -1;
    return got;
  }

 private:
  enum State { kText, kOpen, kTag, kQuoted, kBang, kSkip };
  bool Take(unsigned char c) {
    switch (state) {
      case kText:
        if (c == '<') state = kOpen;
        return true;
      case kOpen:
        if (c == '!' || c == '?') {
          // Up to its end mark: "-->" for a comment, "]]>" for character
          // data, "?>" for an instruction, ">" for a declaration (near enough:
          // a declaration only ever ends the count early, never too late).
          state = kBang;
          end = c == '?' ? "?>" : nullptr;
          matched = 0;
          seen = 0;
          if (end) state = kSkip;
          return true;
        }
        state = c == '/' || c == '>' || c == '<' ? (c == '<' ? kOpen : kText) : kTag;
        attributes = 0;
        if (c == '/') state = kSkip, end = ">", matched = 0;
        return true;
      case kTag:
        if (c == '>') state = kText;
        else if (c == '"' || c == '\'') state = kQuoted, quote = c;
        else if (c == '=' && ++attributes > kMost) return false;
        return true;
      case kQuoted:
        if (c == quote) state = kTag;
        return true;
      case kBang:
        // The first bytes after "<!" say which end mark to wait for.
        if (seen == 0 && c == '-') {
          seen = 1;
          return true;
        }
        if (seen == 1 && c == '-') {
          state = kSkip, end = "-->", matched = 0;
          return true;
        }
        state = kSkip;
        end = c == '[' ? "]]>" : ">";
        matched = 0;
        return true;
      case kSkip:
        if (c == (unsigned char)end[matched]) {
          if (!end[++matched]) state = kText;
        } else if (!(matched == 2 && c == (unsigned char)end[1])) {
          // "]]]>" and "--->" still end with their mark's first two bytes.
          matched = c == (unsigned char)end[0] ? 1 : 0;
          if (matched && !end[1]) state = kText;
        }
        return true;
    }
    return true;
  }

  int (*read)(void *, char *, int);
  void *context;
  State state = kText;
  int attributes = 0;       // '=' outside quotes in the start tag being read
  unsigned char quote = 0;  // the quote of the value being read
  const char *end = ">";    // the end mark skipped to
  int matched = 0;          // its bytes matched so far
  int seen = 0;             // bytes after "<!" looked at
};

}  // namespace
std::string zqxml_last_parse_error() { return tLastParseError; }
void zqxml_clear_parse_error() { tLastParseError.clear(); }

_xmlDoc *zqxml_parse_io(int (*read)(void *, char *, int), void *context, int extra) {
  AttributeCount counted(read, context);
  xmlParserCtxtPtr ctxt = xmlCreateIOParserCtxt(nullptr, nullptr, &AttributeCount::Read, CloseNothing,
                                                &counted, XML_CHAR_ENCODING_NONE);
  return ParseWith(ctxt, zqxml_safe_parse_options() | extra);
}

namespace {

// Bytes in memory handed to the parser as it asks for them, so that an
// import whose budget is spent stops the parse.
struct MemoryReader {
  const char *at, *end;
};

int ReadMemory(void *context, char *buffer, int length) {
  MemoryReader *m = static_cast<MemoryReader *>(context);
  if (zqbudget_spent()) return -1;
  size_t n = std::min(size_t(m->end - m->at), size_t(length > 0 ? length : 0));
  memcpy(buffer, m->at, n);
  m->at += n;
  return int(n);
}

}  // namespace

_xmlDoc *zqxml_parse_memory(const char *bytes, size_t length, int extra) {
  if (!bytes || length > size_t(INT_MAX)) return nullptr;
  MemoryReader reader{bytes, bytes + length};
  return zqxml_parse_io(ReadMemory, &reader, extra);
}

namespace {

// A part's data up to its limit: past it the stream ends with a read error
// and the package learns that the part was too large.
class CappedStream : public wxFilterInputStream {
 public:
  CappedStream(wxInputStream &in, long long limit, bool *tooLarge)
      : wxFilterInputStream(in), limit(limit), tooLarge(tooLarge) {}

 protected:
  size_t OnSysRead(void *buffer, size_t size) override {
    if (read > limit) {
      m_lasterror = wxSTREAM_READ_ERROR;
      return 0;
    }
    // One byte more than the limit allows tells a part that ends there from
    // one that goes on.
    size_t ask = size_t(std::min<long long>(static_cast<long long>(size), limit - read + 1));
    m_parent_i_stream->Read(buffer, ask);
    size_t got = m_parent_i_stream->LastRead();
    read += static_cast<long long>(got);
    if (read > limit) {
      *tooLarge = true;
      m_lasterror = wxSTREAM_READ_ERROR;
      return 0;
    }
    if (got == 0) {
      wxStreamError e = m_parent_i_stream->GetLastError();
      m_lasterror = e == wxSTREAM_NO_ERROR ? wxSTREAM_EOF : e;
    }
    return got;
  }

 private:
  long long limit, read = 0;
  bool *tooLarge;
};

// A part name as stored in the archive: C library encoding, no leading "/".
wxString EntryName(const char *partName) {
  if (!partName) return wxString();
  if (*partName == '/') ++partName;
  return wxString(partName, wxConvLibc);
}

}  // namespace

zqxmlPackage::zqxmlPackage(const wxString &path, wxFile::OpenMode mode)
    : mode(mode), path(path), fileStream(nullptr), opened(false), zipStream(nullptr),
      partTooLarge(false) {
  if (mode != wxFile::read || path.empty()) return;
  {
    wxLogNull quiet;  // a missing file is the caller's to report
    fileStream = new wxFileInputStream(path);
  }
  opened = fileStream->IsOk();
  if (opened && StartsWithPK() && ScanZipEntries())
    zipStream = new zqwxZipInputStream(*fileStream, wxConvLocal);
}

zqxmlPackage::~zqxmlPackage() {
  ClearZipEntries();
  partStreams.clear();
  delete zipStream;
  delete fileStream;
}

bool zqxmlPackage::OnProgressMessage(void *, const wxString &) { return false; }
const char *zqxmlPackage::GetBrailleFontTrigger() { return "braille"; }
const char *zqxmlPackage::GetBrailleFrFontTrigger() { return "braille fran"; }
const char *zqxmlPackage::GetComputerFontTrigger() { return "courier"; }
const char *zqxmlPackage::GetCursiveFontTrigger() { return nullptr; }
const char *zqxmlPackage::GetTypeform1FontTrigger() { return nullptr; }
const char *zqxmlPackage::GetTypeform2FontTrigger() { return nullptr; }
const char *zqxmlPackage::GetTypeform3FontTrigger() { return nullptr; }
const char *zqxmlPackage::GetTypeform4FontTrigger() { return nullptr; }
const char *zqxmlPackage::GetTypeform5FontTrigger() { return nullptr; }
// Braille font (1) and computer-braille font (4).
int zqxmlPackage::GetFontBasedAttribModifierMask() { return 5; }
void zqxmlPackage::Decrypt(wxCharBuffer &) {}
void zqxmlPackage::SetProgressText(const wxString &) {}
void zqxmlPackage::TallyProgress(int) {}

// Reading a part to its end is no fault of the file.
bool zqxmlPackage::IsOk() const {
  return !fileStream || (opened && fileStream->GetLastError() != wxSTREAM_READ_ERROR);
}

bool zqxmlPackage::StartsWithPK() {
  // Probing must not raise messages about a damaged file.
  wxLogNull quiet;
  char magic[2] = {0, 0};
  fileStream->SeekI(0);
  fileStream->Read(magic, 2);
  size_t got = fileStream->LastRead();
  fileStream->SeekI(0);
  return got == 2 && magic[0] == 'P' && magic[1] == 'K';
}

bool zqxmlPackage::ScanZipEntries() {
  wxLogNull quiet;
  fileStream->SeekI(0);
  {
    wxZipInputStream probe(*fileStream, wxConvLocal);
    if (probe.GetLastError() != wxSTREAM_READ_ERROR) {
      while (wxZipEntry *entry = probe.GetNextEntry()) {
        wxZipEntry *&slot = zipEntries[entry->GetName(wxPATH_UNIX)];
        delete slot;
        slot = entry;
      }
    }
  }
  fileStream->SeekI(0);
  return !zipEntries.empty();
}

void zqxmlPackage::ClearZipEntries() {
  for (auto &item : zipEntries) delete item.second;
  zipEntries.clear();
}

wxZipEntry *zqxmlPackage::FindZipEntry(const char *partName) const {
  zqxmlZipEntries::const_iterator it = zipEntries.find(EntryName(partName));
  return it == zipEntries.end() ? nullptr : it->second;
}

wxInputStream *zqxmlPackage::DocStream(const char *partName) {
  if (!fileStream || !IsOk()) return nullptr;
  if (BlankURI(partName)) {
    fileStream->SeekI(0);
    return fileStream;
  }
  wxZipEntry *entry = zipStream ? FindZipEntry(partName) : nullptr;
  if (!entry) return nullptr;
  wxLogNull quiet;
  if (!zipStream->OpenEntry(EntryName(partName), nullptr)) return nullptr;
  // The stored size from the central directory, which the data cannot
  // change while it is read.
  partStreams.emplace_back(
      new CappedStream(*zipStream, PartLimit(entry->GetCompressedSize()), &partTooLarge));
  return partStreams.back().get();
}

long long zqxmlPackage::PartLimit(long long storedSize) {
  if (storedSize < 0) storedSize = 0;
  long long limit = storedSize > kPartMost / kPartExpansionRatio ? kPartMost
                                                                 : storedSize * kPartExpansionRatio;
  return std::min<long long>(kPartMost, std::max<long long>(kPartFloor, limit));
}

bool zqxmlPackage::ExtractString(const char *partName, char *buffer, size_t size) {
  if (buffer && size > 0) memset(buffer, 0, size);
  wxInputStream *in = DocStream(partName);
  if (!in) return false;
  if (buffer && size > 1) in->Read(buffer, size - 1);
  return true;
}

wxString zqxmlPackage::ExtractTmpFile(const char *partName) {
  wxInputStream *in = DocStream(partName);
  if (!in) return wxString();
  // A private folder and an exclusive create: nobody else can place a file
  // or a link where the part goes.
  pidh namer;
  pidini(&namer, "ZOR");
  if (!pidfolder(&namer)) return wxString();
  std::string name = std::string(namer.folder) + "zorXXXXXX";
  int fd = mkstemp(&name[0]);
  if (fd < 0) return wxString();
  bool ok = true;
  char block[8192];
  while (ok) {
    in->Read(block, sizeof block);
    size_t got = in->LastRead();
    if (got == 0) break;
    for (size_t done = 0; ok && done < got;) {
      ssize_t n = write(fd, block + done, got - done);
      if (n <= 0) ok = false;
      else done += size_t(n);
    }
  }
  if (in->GetLastError() == wxSTREAM_READ_ERROR) ok = false;
  if (close(fd) != 0) ok = false;
  if (!ok) {
    unlink(name.c_str());
    return wxString();
  }
  return wxString(name.c_str(), wxConvLibc);
}

// ---- Parsing ----

int zqxmlPackageLoader::ReadCallback(void *stream, char *buffer, int length) {
  wxInputStream *in = static_cast<wxInputStream *>(stream);
  // The tree grows as the part is read: a spent import reads no more of it.
  if (zqbudget_spent()) return -1;
  if (length <= 0) return 0;
  in->Read(buffer, size_t(length));
  if (in->GetLastError() == wxSTREAM_READ_ERROR) return -1;
  return int(in->LastRead());
}

_xmlDoc *zqxmlPackageLoader::Load(const char *partName, bool) {
  wxInputStream *in = package.DocStream(partName);
  if (!in) return nullptr;
  return zqxml_parse_io(&zqxmlPackageLoader::ReadCallback, in, 0);
}

_xmlDoc *zqxmlPackageLoader::Load(const char *partName) {
  if (_xmlDoc *doc = Load(partName, true)) return doc;
  return Load(partName, false);
}

bool zqxmlSimpleParser::Parse(const char *partName) {
  zqxmlPackageLoader loader(package);
  std::unique_ptr<xmlDoc, void (*)(xmlDoc *)> doc(loader.Load(partName), xmlFreeDoc);
  if (!doc) return false;
  xmlNode *root = xmlDocGetRootElement(doc.get());
  if (!root) return false;
  return OnRoot(root);
}

bool zqxmlSimpleParser::Iterate(_xmlNode *node, Handler handler) {
  for (xmlNode *child = node ? node->children : nullptr; child; child = child->next)
    if (!(this->*handler)(node, child)) return false;
  return true;
}

bool zqxmlNode::HasProperty(const wxString &name) const {
  return node && xmlHasProp(node, (const xmlChar *)(const char *)name.utf8_str()) != nullptr;
}

wxString zqxmlNode::GetProperty(const wxString &name) const {
  if (!node) return wxString();
  xmlChar *value = xmlGetProp(node, (const xmlChar *)(const char *)name.utf8_str());
  if (!value) return wxString();
  wxString result = wxString::FromUTF8((const char *)value);
  xmlFree(value);
  return result;
}

wxString zqxmlNode::GetName() const {
  return node && node->name ? wxString::FromUTF8((const char *)node->name) : wxString();
}

// ---- C functions ----

void zqxml_package_free(zqxmlPackage **package) {
  if (!package || !*package) return;
  delete *package;
  *package = nullptr;
}

wxString zqxml_tmp_from_zip(const wchar_t *path, const char *partName) {
  zqxmlPackage package(path ? wxString(path) : wxString(), wxFile::read);
  return package.ExtractTmpFile(partName);
}

int zqxml_zip_container_read_stream(const wchar_t *path, const char *partName, char *buffer,
                                    size_t size) {
  zqxmlPackage package(path ? wxString(path) : wxString(), wxFile::read);
  return package.ExtractString(partName, buffer, size) ? 1 : 0;
}
