// Braille encoder with North American Braille ASCII as its default tables.
#include "framework/zqwxBrailleEncoder.h"

namespace {

// Dots of the characters 0x20..0x5F, written as dot numbers (1-2-4 is 124).
const int kAsciiDots[64] = {
    0,      2346,  5,     3456,  1246,  146,   12346, 3,      // space ! " # $ % & '
    12356,  23456, 16,    346,   6,     36,    46,    34,     // ( ) * + , - . /
    356,    2,     23,    25,    256,   26,    235,   2356,   // 0 .. 7
    236,    35,    156,   56,    126,   123456, 345,  1456,   // 8 9 : ; < = > ?
    4,      1,     12,    14,    145,   15,    124,   1245,   // @ A .. G
    125,    24,    245,   13,    123,   134,   1345,  135,    // H .. O
    1234,   12345, 1235,  234,   2345,  136,   1236,  2456,   // P .. W
    1346,   13456, 1356,  246,   1256,  12456, 45,    456,    // X Y Z [ \ ] ^ _
};

unsigned char pattern_of(int dots) {
  unsigned char p = 0;
  for (; dots > 0; dots /= 10) p |= static_cast<unsigned char>(1u << (dots % 10 - 1));
  return p;
}

}  // namespace

zqwxBrailleEncoder::zqwxBrailleEncoder() { reset(); }

void zqwxBrailleEncoder::reset() {
  for (int p = 0; p < 256; ++p) m_encoding[p] = L' ';
  for (int c = 0; c < 256; ++c) m_decoding[c] = 0;
  for (int i = 0; i < 64; ++i) {
    unsigned char p = pattern_of(kAsciiDots[i]);
    wchar_t c = static_cast<wchar_t>(0x20 + i);
    m_encoding[p] = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 0x20) : c;
    m_decoding[0x20 + i] = p;
  }
  // Lower case and the characters above it read like their capitals.
  for (int c = 0x60; c <= 0x7E; ++c) m_decoding[c] = m_decoding[c - 0x20];
}

unsigned char zqwxBrailleEncoder::decode(wchar_t character) const {
  if (character >= 0x2800 && character <= 0x28FF) return static_cast<unsigned char>(character & 0xFF);
  if (character >= 0 && character <= 255) return m_decoding[character];
  return 0;
}

bool zqwxBrailleEncoder::LoadEncoding(const wxString &, const wxString &) { return false; }

wchar_t zqwxBrailleEncoder::Encode(const zqwxBrailleEncoder *encoder, unsigned char pattern) {
  return encoder ? encoder->encode(pattern) : static_cast<wchar_t>(0x2800 + pattern);
}

unsigned char zqwxBrailleEncoder::Decode(const zqwxBrailleEncoder *encoder, wchar_t character) {
  if (encoder) return encoder->decode(character);
  return character >= 0x2800 && character <= 0x28FF ? static_cast<unsigned char>(character & 0xFF) : 0;
}
