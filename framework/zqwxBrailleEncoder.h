// Braille encoder: dot patterns to characters and back. The default tables
// are North American Braille ASCII, the code of braille files and embossers.
#pragma once

#include <wx/object.h>
#include <wx/string.h>

// Bit n of a pattern is dot n + 1 (the order of the Unicode braille block).
class zqwxBrailleEncoder : public wxObject {
 public:
  // The default tables.
  zqwxBrailleEncoder();

  // The character of a pattern (letters in lower case); patterns beyond six
  // dots give a space.
  wchar_t encode(unsigned char pattern) const { return m_encoding[pattern]; }
  // The pattern of a character: U+2800..U+28FF their low byte, 0..255 through
  // the decoding table (lower case as capitals), anything else 0.
  unsigned char decode(wchar_t character) const;
  // Restores the default tables.
  void reset();
  // Other encodings are not offered: false, and the tables stay as they are.
  bool LoadEncoding(const wxString &name, const wxString &path);

  // Conversions through an encoder that may be null: without one a pattern
  // is its Unicode braille character, and only those decode (others give 0).
  static wchar_t Encode(const zqwxBrailleEncoder *encoder, unsigned char pattern);
  static unsigned char Decode(const zqwxBrailleEncoder *encoder, wchar_t character);

 private:
  wchar_t m_encoding[256];        // pattern -> character
  unsigned char m_decoding[256];  // character 0..255 -> pattern
};
