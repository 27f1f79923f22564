// A zip reader that opens any entry by name, in any order: the archive is
// walked once when the reader is made, and an index keeps every entry.
#pragma once

#include <wx/hashmap.h>
#include <wx/zipstrm.h>

#include <string>

WX_DECLARE_STRING_HASH_MAP(wxZipEntry *, zqwxZipInputStreamIndex);

class zqwxZipInputStream : public wxZipInputStream {
 public:
  // Reads from stream, which the caller keeps and which must outlive the
  // reader and allow seeking. conv converts entry names.
  zqwxZipInputStream(wxInputStream &stream, wxMBConv &conv);
  // The same; the reader owns stream and deletes it with itself.
  zqwxZipInputStream(wxInputStream *stream, wxMBConv &conv);
  ~zqwxZipInputStream() override;

  // Opens the entry named exactly name (case and a leading "/" count) for
  // reading from this stream until the entry ends; *size (when given) gets
  // its uncompressed size. False, with *size 0, when there is no such entry;
  // false, with the size stored, when the entry cannot be opened.
  bool OpenEntry(const wxString &name, long long *size);

  // Destroys every entry the index holds and empties it.
  void FreeIndexEntries();

 protected:
  // What an entry expands to is charged to the running import's memory
  // budget (core/zqbudget.h) as it is read; a spent budget ends the entry
  // with a read error.
  size_t OnSysRead(void *buffer, size_t size) override;

 private:
  void BuildIndex();

  zqwxZipInputStreamIndex index;  // entry name -> entry; owns the entries
  std::string entryName;          // of the entry open, for the budget
};
