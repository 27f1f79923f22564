// The source or destination of a transform: a zip archive of XML parts (an
// office package) or a plain file, its parts as streams, strings and
// temporary files, and the parsing of parts into XML trees.
#pragma once

#include "import/zqxmlStyleMap.h"

#include <wx/file.h>
#include <wx/hashmap.h>
#include <wx/object.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <vector>

class wxInputStream;
class wxZipEntry;
class zqwxZipInputStream;
#include <string>

struct _xmlDoc;
struct _xmlNode;

// Options of every parse of outside XML: no entity substitution, no DTD
// loading, no network; errors are not printed.
int zqxml_safe_parse_options();
// Parse outside XML with those options (plus extra, such as recovery). The
// library's process-wide defaults that would substitute entities, load
// DTDs or validate are overridden. Null when nothing well formed (or, when
// recovering, nothing at all) came out.
_xmlDoc *zqxml_parse_io(int (*read)(void *context, char *buffer, int length),
                        void *context, int extra);
_xmlDoc *zqxml_parse_memory(const char *bytes, size_t length, int extra);
// Why the last parse on this thread that gave no tree failed, as the parser
// says it ("line 3: Opening and ending tag mismatch: p and div"); empty
// when none failed since the last clear.
std::string zqxml_last_parse_error();
void zqxml_clear_parse_error();

// From the first call on, the XML library's allocations are counted against
// the budget of the import running (core/zqbudget.h); the counting is
// compatible with blocks allocated before it began.
void zqxml_count_heap();
// The transform (an xsltTransformContextPtr) stopped when this thread's
// import spends its budget while it runs; null when none runs.
void zqxml_watch_transform(void *ctxt);

WX_DECLARE_STRING_HASH_MAP(wxZipEntry *, zqxmlZipEntries);

class zqxmlPackage : public wxObject {
 public:
  // Opens path when mode is wxFile::read and path is not empty.
  zqxmlPackage(const wxString &path, wxFile::OpenMode mode);
  ~zqxmlPackage() override;
  zqxmlPackage(const zqxmlPackage &) = delete;
  zqxmlPackage &operator=(const zqxmlPackage &) = delete;

  // A text of a running stylesheet; false when nobody took it.
  virtual bool OnProgressMessage(void *privateData, const wxString &text);
  // Font names that mark special runs; null matches nothing.
  virtual const char *GetBrailleFontTrigger();
  virtual const char *GetBrailleFrFontTrigger();
  virtual const char *GetComputerFontTrigger();
  virtual const char *GetCursiveFontTrigger();
  virtual const char *GetTypeform1FontTrigger();
  virtual const char *GetTypeform2FontTrigger();
  virtual const char *GetTypeform3FontTrigger();
  virtual const char *GetTypeform4FontTrigger();
  virtual const char *GetTypeform5FontTrigger();
  // The attribute bits a run's font replaces.
  virtual int GetFontBasedAttribModifierMask();
  // The bytes of a plain file pass through here before a transform.
  virtual void Decrypt(wxCharBuffer &buffer);
  virtual void SetProgressText(const wxString &text);
  virtual void TallyProgress(int amount);

  // The file stream's state when there is one, else true.
  bool IsOk() const;
  bool IsZip() const { return zipStream != nullptr; }
  const wxString &GetPath() const { return path; }

  // The whole file for an empty name; a part of a zip package, positioned at
  // its data, for another. Null for a missing part, any name on a plain file,
  // or a file that did not open. Valid until the next call.
  wxInputStream *DocStream(const char *partName);
  // The entry of partName (a leading "/" ignored; exact case), or null.
  wxZipEntry *FindZipEntry(const char *partName) const;
  // Without a buffer: whether the part exists. With one: it is cleared, then
  // gets at most size - 1 bytes of the part, terminated; false for a missing
  // part.
  bool ExtractString(const char *partName, char *buffer, size_t size);
  // A new private temporary file holding the part (the whole file for an
  // empty name); its path, or "" when the part is missing or the file cannot
  // be written. The caller deletes it.
  wxString ExtractTmpFile(const char *partName);
  static bool BlankURI(const char *name) { return !name || !*name; }
  void ClearZipEntries();

  zqxmlPackageStyleMap &GetPackageStyleMap() { return packageStyleMap; }

  // What one part may expand to: at most kPartExpansionRatio times its
  // stored size, never less than kPartFloor and never more than kPartMost.
  // Reading past that ends the part with a read error and sets
  // PartTooLarge, so that a small file cannot make the program hold
  // gigabytes.
  enum : long long {
    kPartExpansionRatio = 200,
    kPartFloor = 16LL << 20,
    kPartMost = 256LL << 20,
  };
  static long long PartLimit(long long storedSize);
  bool PartTooLarge() const { return partTooLarge; }

 private:
  bool StartsWithPK();
  bool ScanZipEntries();

  wxFile::OpenMode mode;                 // only wxFile::read opens anything
  zqxmlPackageStyleMap packageStyleMap;  // the package's own styles
  wxString path;
  zqxmlZipEntries zipEntries;            // entry name ("/" separators) -> entry; owned
  wxInputStream *fileStream;             // owned; null when nothing was opened
  bool opened;                           // the file stream opened
  zqwxZipInputStream *zipStream;         // owned; over fileStream; null for a plain file
  std::vector<std::unique_ptr<wxInputStream>> partStreams;  // the parts handed out; owned
  bool partTooLarge;                     // a part read past its limit
};

// Parses parts of one package.
class zqxmlPackageLoader {
 public:
  explicit zqxmlPackageLoader(zqxmlPackage &package) : package(package) {}
  // The part as a tree, or null; a failed parse is tried once more on the
  // part opened again. The caller frees the tree.
  _xmlDoc *Load(const char *partName);
  // One parse. entitiesAndDtd is accepted for callers but never turns on
  // entity substitution or DTD loading: parts are outside input.
  _xmlDoc *Load(const char *partName, bool entitiesAndDtd);
  // The XML library's read function over a wxInputStream; bytes read, -1 on error.
  static int ReadCallback(void *stream, char *buffer, int length);

 private:
  zqxmlPackage &package;
};

// A walker over a parsed part.
class zqxmlSimpleParser {
 public:
  explicit zqxmlSimpleParser(zqxmlPackage &package) : package(package) {}
  virtual ~zqxmlSimpleParser() {}
  // Receives the root element of the part.
  virtual bool OnRoot(_xmlNode *root) = 0;
  // False when the part cannot be opened or parsed, else the handler's answer.
  bool Parse(const char *partName);
  typedef bool (zqxmlSimpleParser::*Handler)(_xmlNode *node, _xmlNode *child);
  // handler(node, child) for each child in order, stopping at the first false.
  bool Iterate(_xmlNode *node, Handler handler);

 protected:
  zqxmlPackage &package;
};

// One node of a tree; not owned.
class zqxmlNode {
 public:
  explicit zqxmlNode(_xmlNode *node) : node(node) {}
  bool HasProperty(const wxString &name) const;
  wxString GetProperty(const wxString &name) const;  // "" when absent
  wxString GetName() const;

 private:
  _xmlNode *node;
};

// Deletes *package and sets it to null; nothing for null.
void zqxml_package_free(zqxmlPackage **package);
// ExtractTmpFile of a package opened for reading.
wxString zqxml_tmp_from_zip(const wchar_t *path, const char *partName);
// ExtractString of a package opened for reading, as 0 or 1.
int zqxml_zip_container_read_stream(const wchar_t *path, const char *partName, char *buffer,
                                    size_t size);
