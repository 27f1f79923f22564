// The vemsi converters: wx multi-byte converters between the document's 8-bit
// vemsi bytes and wide Unicode text, over the core's character tables.
#pragma once

#include <cstddef>

#include <wx/strconv.h>
#include <wx/string.h>

// Gives replacement text for a Unicode character the tables cannot map.
class zqwxVemsiUnmappedCharHandler {
 public:
  virtual ~zqwxVemsiUnmappedCharHandler() = default;
  virtual wxString HandleChar(wchar_t character) const = 0;
};

// Passthrough characters are single raw bytes.
class zqwxVemsiBase : public wxMBConv {
 public:
  // limit: characters from 1 up to (not including) it are written as
  // passthrough sequences, 0 none. quote_mapping gives six quotation marks
  // fixed internal values on output. handler is not owned; may be null.
  // Loads the character tables unless they are loaded already: "chitab.txt"
  // in the application's data folder, else the one on the search path.
  zqwxVemsiBase(wchar_t limit, bool quote_mapping, const zqwxVemsiUnmappedCharHandler *handler);

  // Both: a source length of wxNO_LEN reads up to a NUL; a null destination
  // asks for the needed length. wxCONV_FAILED when the output does not fit or
  // a replacement text is not ASCII.
  size_t ToWChar(wchar_t *dst, size_t dst_len, const char *src,
                 size_t src_len = wxNO_LEN) const override;
  size_t FromWChar(char *dst, size_t dst_len, const wchar_t *src,
                   size_t src_len = wxNO_LEN) const override;
  size_t GetMBNulLen() const override { return 1; }
  // Both over NUL-terminated sources; the length without the NUL. When the
  // conversion above fails (output too small, a replacement that is not
  // ASCII), the core's direct conversion (strdsu, struds) is used instead.
  size_t MB2WC(wchar_t *dst, const char *src, size_t n) const override;
  size_t WC2MB(char *dst, const wchar_t *src, size_t n) const override;
  wxMBConv *Clone() const override { return new zqwxVemsiBase(limit_, false, nullptr); }

  // The internal value of a Unicode character, quote mapping applied.
  int chudi(wchar_t character) const;

  virtual size_t GetPassthroughSeqLen() const { return 1; }
  // Whether src[0..len) begins with a sequence; *character 0 when not.
  virtual bool IsPassthroughSeq(const char *src, size_t len, wchar_t *character) const;
  // Writes the sequence at dst[*position] and advances the position.
  virtual void WritePassthroughSeq(char *dst, size_t *position, wchar_t character) const;

 protected:
  wchar_t limit_;
  bool quote_mapping_;
  const zqwxVemsiUnmappedCharHandler *handler_;
};

// Passthrough characters are codes of the coded text: 0x1C "x~U+" and four
// hexadecimal digits, 0x1F.
class zqwxVemsi : public zqwxVemsiBase {
 public:
  zqwxVemsi(wchar_t limit, bool quote_mapping, const zqwxVemsiUnmappedCharHandler *handler)
      : zqwxVemsiBase(limit, quote_mapping, handler) {}
  wxMBConv *Clone() const override { return new zqwxVemsi(limit_, false, nullptr); }
  size_t GetPassthroughSeqLen() const override { return 10; }
  bool IsPassthroughSeq(const char *src, size_t len, wchar_t *character) const override;
  void WritePassthroughSeq(char *dst, size_t *position, wchar_t character) const override;
};
