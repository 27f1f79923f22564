// Single-character conversions between Quoricode and Windows ANSI, Mac Roman,
// Unicode, ASCII and the 8-bit form. Every one is a table lookup.
#include "core/zqchi.h"

#include <cstdio>

namespace {

int SingleByte(const zqchi__s_map *single, const zqchi__s_textmap *text, int c, char *out) {
  int b = zqchi_map_get(single, static_cast<unsigned>(c));
  if (b) {
    b &= 0xFF;
  } else {
    const char *s = zqchi_textmap_get(text, static_cast<unsigned>(c));
    if (!s || !s[0])
      b = '*';
    else if (s[1])
      b = '#';
    else
      b = static_cast<unsigned char>(s[0]);
  }
  if (out) *out = static_cast<char>(b);
  return b;
}

int TextByte(const zqchi__s_textmap *text, int c, int index, char *out) {
  const char *s = zqchi_textmap_get(text, static_cast<unsigned>(c));
  char fallback[16];
  if (!s) {
    snprintf(fallback, sizeof fallback, "{D+%04x}", static_cast<unsigned>(c) & 0xFFFF);
    s = fallback;
  }
  int n = 0;
  while (s[n] && n <= index) ++n;
  if (index < 0 || index >= n) {  // past the text: nothing more
    if (out) *out = '\0';
    return 0;
  }
  if (out) *out = s[index];
  return s[index + 1] != '\0';
}

int ReverseByte(const int *table, int b) {
  if (b == -1) return ZQCHI_EOF;
  if (b < 0 || b > 0xFF) return ZQCHI_UNMAPPABLE;
  if (b < 0x80) return b;
  return table[b - 0x80];
}

}  // namespace

int chdiwas(int c, char *out) { return SingleByte(&chdiwas_t, &chdiwa, c, out); }
int chdimrs(int c, char *out) { return SingleByte(&chdimrs_t, &chdimr, c, out); }
int chdiwam(int c, int index, char *out) { return TextByte(&chdiwa, c, index, out); }
int chdimrm(int c, int index, char *out) { return TextByte(&chdimr, c, index, out); }

int chdiu(int c) {
  int u = zqchi_map_get(&chdiu_t, static_cast<unsigned>(c)) & 0xFFFF;
  return u ? u : '*';
}

int chudi(int u) {
  if (u < 0 || u > 0xFFFF) return ZQCHI_UNMAPPABLE;
  int c = zqchi_map_get(&chudi_t, static_cast<unsigned>(u));
  return c ? c : static_cast<int>(ZQCHI_UNMAPPABLE);
}

int chwadi(int b) { return ReverseByte(_wadi, b); }
int chmrdi(int b) { return ReverseByte(_mrdi, b); }

int chdias(int c) {
  static const char kLetters1[] = "CueaaaaceeeiiiAAEaAooouuyOU";  // 0x80..0x9A
  static const char kLetters2[] = "faaiounN";                     // 0x9E..0xA5
  if (c >= 0x20 && c <= 0x7E) return c;
  if (c >= 0x80 && c <= 0x9A) return kLetters1[c - 0x80];
  if (c >= 0x9E && c <= 0xA5) return kLetters2[c - 0x9E];
  return '*';
}

int chdigem(int c) { return (c >= 0 && c <= 255) ? c : '*'; }
