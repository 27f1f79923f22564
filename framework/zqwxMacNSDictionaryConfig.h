// The property-list settings store: a wx configuration over one flat
// dictionary of text and integer values, kept in XML property lists.
#pragma once

#include "framework/zqwxApp.h"   // ZQWX_DECLARE_DYNAMIC_CLASS

#include <wx/confbase.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

// Registered without dynamic creation; the embosser library's copy (built
// with ZQWX_NO_CLASSINFO) registers nothing.
#ifndef ZQWX_DECLARE_ABSTRACT_CLASS
#ifdef ZQWX_NO_CLASSINFO
#define ZQWX_DECLARE_ABSTRACT_CLASS(name)
#define ZQWX_IMPLEMENT_ABSTRACT_CLASS(name, base)
#else
#define ZQWX_DECLARE_ABSTRACT_CLASS(name) wxDECLARE_ABSTRACT_CLASS(name)
#define ZQWX_IMPLEMENT_ABSTRACT_CLASS(name, base) wxIMPLEMENT_ABSTRACT_CLASS(name, base)
#endif
#endif

class wxInputStream;
class wxMemoryBuffer;
class wxOutputStream;

// One value of a property list. Text and integers are the store's own; any
// other kind (real, boolean, date, data, array, dictionary) is kept as the
// XML it was read from, so that writing the list back does not lose it.
struct zqwxPlistValue {
  enum Kind { kText, kLong, kOther };
  Kind kind = kText;   // which field below holds the value
  wxString text;       // kText
  long number = 0;     // kLong
  std::string xml;     // kOther: the value's element as UTF-8 XML
};

// Keys in UTF-8. Enumeration and written files follow the keys' byte order.
typedef std::map<std::string, zqwxPlistValue> zqwxPlistDictionary;

// Parses an XML property list whose top level is a dictionary into *dict
// (emptied first). No DTD is loaded, no entity is expanded (a reference
// reads as its own text, "&name;") and nothing is fetched. False, with the
// reason in *why when asked, for text that is not such a list.
bool zqwxPlistParse(const char *data, size_t size, zqwxPlistDictionary *dict, wxString *why = nullptr);
// The XML property list (version 1.0, UTF-8) of dict into *out. False when
// a key or text holds a control character that XML cannot carry.
bool zqwxPlistFormat(const zqwxPlistDictionary &dict, std::string *out);
// Reads the property-list file at path into *dict; false when it cannot be
// read or parsed (reason in *why).
bool zqwxPlistReadFile(const wxString &path, zqwxPlistDictionary *dict, wxString *why = nullptr);

// A store without a dictionary reads nothing and keeps nothing it is given
// (writes still answer true), as a store over an unreadable file does.
// There are no groups: paths are ignored and every key lies at one level.
class zqwxMacNSDictionaryConfig : public wxConfigBase {
 public:
  // An empty dictionary.
  zqwxMacNSDictionaryConfig();
  // No dictionary; name is not used.
  explicit zqwxMacNSDictionaryConfig(const wxString &name);
  // The file at path. When it is missing and seedFromBundle is set, the
  // resources folder's "prefs.plist" (or an empty dictionary without it) is
  // read and written to path, so that the next store finds the file.
  zqwxMacNSDictionaryConfig(const wxString &path, bool seedFromBundle);
  // The file when it exists (no dictionary when it cannot be read), else an
  // empty dictionary.
  explicit zqwxMacNSDictionaryConfig(const wxFileName &file);
  ~zqwxMacNSDictionaryConfig() override;

  void SetPath(const wxString &path) override;
  const wxString &GetPath() const override;
  bool GetFirstGroup(wxString &name, long &index) const override;
  bool GetNextGroup(wxString &name, long &index) const override;
  bool GetFirstEntry(wxString &name, long &index) const override;
  bool GetNextEntry(wxString &name, long &index) const override;
  size_t GetNumberOfEntries(bool recursive = false) const override;
  size_t GetNumberOfGroups(bool recursive = false) const override;
  bool HasGroup(const wxString &name) const override;
  bool HasEntry(const wxString &name) const override;
  bool Flush(bool currentOnly = false) override;
  bool RenameEntry(const wxString &oldName, const wxString &newName) override;
  bool RenameGroup(const wxString &oldName, const wxString &newName) override;
  bool DeleteEntry(const wxString &key, bool deleteGroupIfEmpty = true) override;
  bool DeleteGroup(const wxString &key) override;
  bool DeleteAll() override;

  // Writes the dictionary to path through a new file beside it that is
  // renamed over it, so that a failed write leaves the old file whole.
  // False without a dictionary or when any step fails.
  bool FlushToFile(const wxString &path);
  // Replaces the dictionary with the one read from the file (none when it
  // cannot be read). True.
  bool Read(const wxString &path);
  // Replaces the dictionary with the one read from the whole stream, through
  // a temporary file "quor…" of this user's own that is removed after. True.
  bool Read(wxInputStream &stream);
  // Writes the XML property list to stream; false without a dictionary or
  // when the stream takes fewer bytes.
  bool Save(wxOutputStream &stream) const;
  // Appends the XML property list to buffer (emptied first when replace). True.
  bool Serialize(wxMemoryBuffer &buffer, bool replace);
  // The dictionary itself; null when there is none.
  zqwxPlistDictionary *GetNativeStore() const { return m_dict.get(); }
  // A copy the caller owns (the flag is kept for callers; a copy is always
  // owned); null when there is none.
  std::unique_ptr<zqwxPlistDictionary> GetDictionary(bool autoreleased) const;
  // The XML property list, or a readable "{ key = value; }" description
  // without xml; empty without a dictionary.
  wxString GetFormattedDictionary(bool xml) const;
  // A comment: the XML comment node "<!--text-->", or "# text".
  static wxString EncodeComment(const wxString &text, bool xml);

  static zqwxPlistValue CreateValue(long value);
  static zqwxPlistValue CreateValue(const wxString &value);
  static std::string CreateKey(const wxString &key);

  // Direct reads and writes: no defaults, no expansion of environment
  // variables. The other forms of wxConfigBase stay available.
  using wxConfigBase::Read;
  using wxConfigBase::Write;
  bool Read(const wxString &key, wxString *value) const { return DoReadString(key, value); }
  bool Read(const wxString &key, long *value) const { return DoReadLong(key, value); }
  bool Write(const wxString &key, const wxString &value) { return DoWriteString(key, value); }
  bool Write(const wxString &key, long value) { return DoWriteLong(key, value); }

 protected:
  bool DoReadString(const wxString &key, wxString *value) const override;
  bool DoReadLong(const wxString &key, long *value) const override;
  bool DoReadDouble(const wxString &key, double *value) const override;
  bool DoReadBool(const wxString &key, bool *value) const override;
  bool DoReadBinary(const wxString &key, wxMemoryBuffer *buffer) const override;
  bool DoWriteString(const wxString &key, const wxString &value) override;
  bool DoWriteLong(const wxString &key, long value) override;
  bool DoWriteDouble(const wxString &key, double value) override;
  bool DoWriteBool(const wxString &key, bool value) override;
  bool DoWriteBinary(const wxString &key, const wxMemoryBuffer &buffer) override;

 private:
  const zqwxPlistValue *Find(const wxString &key) const;
  void ReadInto(const wxString &path);

  std::unique_ptr<zqwxPlistDictionary> m_dict;   // absent: no dictionary

  ZQWX_DECLARE_ABSTRACT_CLASS(zqwxMacNSDictionaryConfig);
};
