// The clipboard's data objects: the composite one that copying fills with
// the program's native format (the coded bytes as they are) and Unicode
// text made from them, and the one that reads the native format back.
#pragma once

#include <wx/dataobj.h>
#include <wx/string.h>

#include <cstddef>

class zorWindSpecs;
struct zorClipSelection;

// The native format's identifier: the project's reverse-domain prefix and
// ".zor.native".
extern const char ZOR_NATIVE_FORMAT_ID[];

// The native format, made on first use and kept for the life of the process.
const wxDataFormat &zorNativeDataFormat();

// Copies into one composite object. The coded bytes gather in a buffer that
// the object owns; the formats are added from them.
class zorClipboardWritingDataObject : public wxDataObjectComposite {
 public:
  zorClipboardWritingDataObject();
  ~zorClipboardWritingDataObject() override;
  zorClipboardWritingDataObject(const zorClipboardWritingDataObject &) = delete;
  zorClipboardWritingDataObject &operator=(const zorClipboardWritingDataObject &) = delete;

  // The selection's bytes, each unpaired code left out whole; the native
  // format is added when "CopyNative" is on.
  void copy_native(zorWindSpecs *doc, const zorClipSelection &sel);
  // Coded bytes up to their terminator, codes included; the native format
  // is always added.
  void copy_native_from_buf(const char *bytes);
  // Adds the Unicode text made from the gathered bytes when "CopyUnicode" is
  // on, braille documents through the code page; returns the text made.
  wxString adapt_native_to_text(bool braille);
  // What a code becomes in plain text: a line feed or nothing, by the break
  // class of its name. A line feed clears text_seen.
  static wxString PortableTextForCode(const wxString &code, bool &text_seen);
  // A custom object of the native format holding the gathered bytes.
  wxDataObjectSimple *CreateNativeDataObject() const;
  // Adds n bytes; false, with the buffer dropped and left empty, when it
  // cannot grow.
  bool Append(const char *bytes, size_t n);
  void Clear();

  const char *Data() const { return m_buffer->data; }
  size_t Length() const { return m_buffer->length; }

 private:
  // Shared by reference count, so that the formats made from it may keep it.
  struct SharedBytes {
    char *data;       // std::malloc'ed; null when it could not grow
    size_t capacity;  // bytes allocated
    size_t length;    // bytes in use
    int references;
  };
  SharedBytes *m_buffer;
};

// Reads the native format back.
class zorClipboardReadingDataObject : public wxCustomDataObject {
 public:
  zorClipboardReadingDataObject() : wxCustomDataObject(zorNativeDataFormat()) {}
};

// The six-dot cell of a braille-ASCII character (small letters as capitals),
// and the character that the current braille code page gives a cell.
unsigned char zorBrailleCellOf(wchar_t character);
wchar_t zorCodePageCharacter(unsigned char cell);
