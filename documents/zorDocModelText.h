// The views' text as a screen reader receives it. In a braille document the
// text is ASCII braille, which would be spoken as letters and punctuation:
// a mapped copy shows each cell as the Unicode braille pattern or as the
// character of the current braille code page. Codes pass unchanged.
#pragma once

#include <cstdint>

#include "editor/doe.h"

class zorDocModelText {
 public:
  // Characters a map covers; characters at or above it pass unchanged.
  enum { kMapSize = 128 };

  // Without map, refers to text as it is; with map, a mapped copy through
  // the pattern map (patterns) or the code-page map. m_Text is null when the
  // copy cannot be allocated.
  zorDocModelText(doeModelText text, bool map, bool patterns);
  ~zorDocModelText();
  zorDocModelText(const zorDocModelText &) = delete;
  zorDocModelText &operator=(const zorDocModelText &) = delete;

  // text.text itself without map; else a new mapped copy for the caller to
  // std::free (null when it cannot be allocated). An empty text gives an
  // empty copy.
  static uint16_t *ModelText(doeModelText text, bool map, bool patterns);
  static const uint16_t *GetCharMap(bool patterns);
  // Fills the code-page map from a code page's display characters, one per
  // six-dot cell (bit 0 dot 1 ... bit 5 dot 6), the character in the low 16
  // bits. Called whenever the braille code page has been loaded; texts mapped
  // earlier keep their characters.
  static void LoadCharMap(const uint32_t displayChars[64]);
  // The same from the display code page of the settings.
  static void LoadCharMap();

  const uint16_t *m_Text;  // the text, or null
  int64_t m_Length;        // characters before the terminating 0
  bool m_Owned;            // m_Text is a copy freed with the object
};
