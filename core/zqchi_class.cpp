// The vemsi class table and the class, case and byte-form operations on
// Quoricode characters.
#include "core/zqchi.h"

#include <cassert>

namespace {

constexpr int kDigit = ZQCHI_DIGIT | ZQCHI_PRINTABLE;                         // 0x11
constexpr int kUpperLetter = ZQCHI_LETTER | ZQCHI_UPPER | ZQCHI_PRINTABLE;   // 0x1A
constexpr int kLowerLetter = ZQCHI_LETTER | ZQCHI_LOWER | ZQCHI_PRINTABLE;   // 0x16

struct ClassTable {
  zqchi__s_class e[256];
};

// Lower-case letters above 0x7F and their capitals: the 8-bit letters of
// code page 437, whose layout the rest of the system relies on. A capital of
// 0x9C means the letter has no 8-bit capital of its own.
struct CasePair {
  int lower, upper;
};
constexpr CasePair kHighLetters[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0x9C}, {0x84, 0x8E}, {0x85, 0x9C}, {0x86, 0x8F},
    {0x87, 0x80}, {0x88, 0x9C}, {0x89, 0x9C}, {0x8A, 0x9C}, {0x8B, 0x9C}, {0x8C, 0x9C},
    {0x8D, 0x9C}, {0x91, 0x92}, {0x93, 0x9C}, {0x94, 0x99}, {0x95, 0x9C}, {0x96, 0x9C},
    {0x97, 0x9C}, {0x98, 0x9C}, {0xA0, 0x9C}, {0xA1, 0x9C}, {0xA2, 0x9C}, {0xA3, 0x9C},
    {0xA4, 0xA5},
};

constexpr ClassTable MakeClassTable() {
  ClassTable t{};
  for (int b = 0; b < 256; ++b) {
    int flags = 0;
    if (b >= 0x20 && b <= 0x7E) flags = ZQCHI_PRINTABLE;
    if (b >= 0x80 && b <= 0xAF) flags = ZQCHI_PRINTABLE;
    if (b >= 0xF6 && b <= 0xF9) flags = ZQCHI_PRINTABLE;
    if (b == 0x9C || (b >= 0xB0 && b <= 0xF5) || b >= 0xFA) flags = ZQCHI_LEAD;
    t.e[b] = {flags, b, b};
  }
  for (int b = '0'; b <= '9'; ++b) t.e[b].flags = kDigit;
  for (int b = 'A'; b <= 'Z'; ++b) t.e[b] = {kUpperLetter, b + 0x20, b};
  for (int b = 'a'; b <= 'z'; ++b) t.e[b] = {kLowerLetter, b, b - 0x20};
  for (const CasePair &p : kHighLetters) {
    t.e[p.lower] = {kLowerLetter, p.lower, p.upper};
    if (p.upper != ZQCHI_CAPITAL_PREFIX) t.e[p.upper] = {kUpperLetter, p.lower, p.upper};
  }
  return t;
}

constexpr ClassTable kClasses = MakeClassTable();

}  // namespace

const zqchi__s_class _vemsi[256] = {
#define E(i) kClasses.e[i]
#define E8(i) E(i), E(i + 1), E(i + 2), E(i + 3), E(i + 4), E(i + 5), E(i + 6), E(i + 7)
#define E64(i) E8(i), E8(i + 8), E8(i + 16), E8(i + 24), E8(i + 32), E8(i + 40), E8(i + 48), E8(i + 56)
    E64(0), E64(64), E64(128), E64(192),
#undef E64
#undef E8
#undef E
};

int chall(unsigned c) {
  c &= 0xFFFF;
  if (c <= 0xFF) return (_vemsi[c].flags & ZQCHI_LOWER) != 0;
  return zqchi_map_get(&chilu, c) != 0;
}

int chalu(unsigned c) {
  c &= 0xFFFF;
  if (c <= 0xFF) return (_vemsi[c].flags & ZQCHI_UPPER) != 0;
  if ((c >> 8) == ZQCHI_CAPITAL_PREFIX) return (_vemsi[c & 0xFF].flags & ZQCHI_LETTER) != 0;
  return zqchi_map_get(&chiul, c) >= 0x61;
}

unsigned chlwc(unsigned c) {
  c &= 0xFFFF;
  if (c <= 0xFF) return static_cast<unsigned>(_vemsi[c].lower);
  if ((c >> 8) == ZQCHI_CAPITAL_PREFIX) return static_cast<unsigned>(_vemsi[c & 0xFF].lower);
  int partner = zqchi_map_get(&chiul, c);
  return partner >= 0x61 ? static_cast<unsigned>(partner) : c;
}

unsigned chupc(unsigned c) {
  c &= 0xFFFF;
  if (c <= 0xFF) {
    const zqchi__s_class &e = _vemsi[c];
    if (e.upper == ZQCHI_CAPITAL_PREFIX) return (ZQCHI_CAPITAL_PREFIX << 8) + e.lower;
    return static_cast<unsigned>(e.upper);
  }
  int partner = zqchi_map_get(&chilu, c);
  return partner ? static_cast<unsigned>(partner) : c;
}

int chcmb(unsigned c) { return zqchi_map_get(&chiul, c & 0xFFFF) == ZQCHI_COMBINING; }

int chdids(unsigned c, int index, char *out) {
  assert(out && "chdids needs somewhere to put the byte");
  c &= 0xFFFF;
  if (c > 0xFF && index == 0) {
    *out = static_cast<char>(c >> 8);
    return 1;
  }
  *out = static_cast<char>(c & 0xFF);
  return 0;
}

int chdsdi(int byte, int index, unsigned *acc) {
  assert(acc && "chdsdi needs an accumulator");
  if (byte == -1) {
    *acc = ZQCHI_EOF;
    return 0;
  }
  byte &= 0xFF;
  if (_vemsi[byte].flags & ZQCHI_LEAD) {
    *acc = static_cast<unsigned>(byte) << 8;
    return 1;
  }
  *acc = index == 0 ? static_cast<unsigned>(byte) : (*acc | static_cast<unsigned>(byte));
  return 0;
}

int chibdi(int byte, int index, unsigned *acc) {
  assert(acc && "chibdi needs an accumulator");
  if (byte != -1 && index != 0 && *acc == (ZQCHI_CAPITAL_PREFIX << 8) &&
      !(_vemsi[byte & 0xFF].flags & ZQCHI_LEAD)) {
    const zqchi__s_class &e = _vemsi[byte & 0xFF];
    *acc = e.upper != ZQCHI_CAPITAL_PREFIX ? static_cast<unsigned>(e.upper)
                                           : (ZQCHI_CAPITAL_PREFIX << 8) + (byte & 0xFF);
    return 0;
  }
  return chdsdi(byte, index, acc);
}
