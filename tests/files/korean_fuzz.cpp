// Fuzz target: any bytes as the UTF-8 text of a print file whose Korean
// syllables are composed. Composition never makes a text longer, and text
// without conjoining jamo comes back as it was.
#include <cstddef>
#include <cstdint>

#include <wx/init.h>
#include <wx/string.h>

#include "files/zorExport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static wxInitializer init;
  wxString text = wxString::FromUTF8(reinterpret_cast<const char *>(data), size);
  wxString out;
  CombineKoreanGlyphs(text, text.length(), out);
  if (out.length() > text.length()) __builtin_trap();
  bool jamo = false;
  for (wxUniChar c : text) {
    unsigned v = c.GetValue();
    if ((v >= 0x1100 && v <= 0x11FF) || (v >= 0xA960 && v <= 0xA97F) || (v >= 0xD7B0 && v <= 0xD7FF)) jamo = true;
  }
  if (!jamo && out != text) __builtin_trap();
  return 0;
}
