// Screen-reader text of the views.
#include "documents/zorDocModelText.h"

#include "base/zorSettings.h"
#include "base/zorCodePage.h"

#include <cstdlib>
#include <cstring>

namespace {

// The six-dot cell of each North American Braille ASCII character from 32
// to 95; 96 to 127 take the cell of the character 32 below (lower-case
// letters as upper-case ones).
const uint8_t kCellOf[64] = {
    // space ! " # $ % & '
    0x00, 0x2E, 0x10, 0x3C, 0x2B, 0x29, 0x2F, 0x04,
    // ( ) * + , - . /
    0x37, 0x3E, 0x21, 0x2C, 0x20, 0x24, 0x28, 0x0C,
    // 0 1 2 3 4 5 6 7
    0x34, 0x02, 0x06, 0x12, 0x32, 0x22, 0x16, 0x36,
    // 8 9 : ; < = > ?
    0x26, 0x14, 0x31, 0x30, 0x23, 0x3F, 0x1C, 0x39,
    // @ A B C D E F G
    0x08, 0x01, 0x03, 0x09, 0x19, 0x11, 0x0B, 0x1B,
    // H I J K L M N O
    0x13, 0x0A, 0x1A, 0x05, 0x07, 0x0D, 0x1D, 0x15,
    // P Q R S T U V W
    0x0F, 0x1F, 0x17, 0x0E, 0x1E, 0x25, 0x27, 0x3A,
    // X Y Z [ \ ] ^ _
    0x2D, 0x3D, 0x35, 0x2A, 0x33, 0x3B, 0x18, 0x38,
};

struct DotPatterns {
  uint16_t map[zorDocModelText::kMapSize];
  DotPatterns() {
    for (int c = 0; c < zorDocModelText::kMapSize; ++c)
      map[c] = c <= 32 ? static_cast<uint16_t>(c) : static_cast<uint16_t>(0x2800 + kCellOf[c < 96 ? c - 32 : c - 64]);
  }
};

const DotPatterns charmapDotPatterns;

struct LocalEncoding {
  uint16_t map[zorDocModelText::kMapSize];
  // Until a code page is loaded, cells show as their ASCII-braille characters.
  LocalEncoding() {
    for (int c = 0; c < zorDocModelText::kMapSize; ++c)
      map[c] = static_cast<uint16_t>(c >= 96 && c < 127 ? c - 32 : c);
  }
};

LocalEncoding charmapLocalEncoding;

int64_t Length(const doeModelText &text) {
  if (!text.text) return 0;
  int64_t n = 0;
  while (n < text.capacity && text.text[n]) ++n;
  return n;
}

}  // namespace

const uint16_t *zorDocModelText::GetCharMap(bool patterns) {
  return patterns ? charmapDotPatterns.map : charmapLocalEncoding.map;
}

void zorDocModelText::LoadCharMap(const uint32_t displayChars[64]) {
  for (int c = 0; c < kMapSize; ++c)
    charmapLocalEncoding.map[c] =
        c <= 32 ? static_cast<uint16_t>(c)
                : static_cast<uint16_t>(displayChars[charmapDotPatterns.map[c] & 0x3F] & 0xFFFF);
}

void zorDocModelText::LoadCharMap() { LoadCharMap(globalSettings.displayCodePage.displayChars); }

uint16_t *zorDocModelText::ModelText(doeModelText text, bool map, bool patterns) {
  if (!map) return text.text;
  int64_t n = Length(text);
  auto *out = static_cast<uint16_t *>(std::malloc(static_cast<size_t>(n + 1) * sizeof(uint16_t)));
  if (!out) return nullptr;
  const uint16_t *table = GetCharMap(patterns);
  bool inCode = false;
  for (int64_t i = 0; i < n; ++i) {
    uint16_t c = text.text[i];
    // The coded view writes style codes between 26 and 27.
    if (c == 28 || c == 26) inCode = true;
    else if (c == 31 || c == 27) inCode = false;
    else if (!inCode && c < kMapSize) c = table[c];
    out[i] = c;
  }
  out[n] = 0;
  return out;
}

zorDocModelText::zorDocModelText(doeModelText text, bool map, bool patterns)
    : m_Text(ModelText(text, map, patterns)), m_Length(m_Text ? Length(text) : 0), m_Owned(map) {}

zorDocModelText::~zorDocModelText() {
  if (m_Owned) std::free(const_cast<uint16_t *>(m_Text));
}
