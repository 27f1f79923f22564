// String conversions, UTF-8 routines and the Unicode override map, over the
// shipped character table.
#include "core/zqstr.h"

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqios.h"
#include "core/zqutf.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_chi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Str = zqtest::ShippedCharTable;

std::string Bytes(const char *p, int n) { return std::string(p, static_cast<size_t>(n)); }

TEST_F(Str, StrconvAnsiToAsciiZeroFills) {
  char out[32];
  memset(out, 'x', sizeof out);
  EXPECT_EQ(6, strconv("Normal", ZQSTR_ANSI, out, ZQSTR_ASCII, 32, nullptr));
  EXPECT_STREQ("Normal", out);
  for (int i = 6; i < 32; ++i) EXPECT_EQ(0, out[i]) << i;

  std::string forty(40, 'a');
  memset(out, 'x', sizeof out);
  EXPECT_EQ(41, strconv(forty.c_str(), ZQSTR_ANSI, out, ZQSTR_ASCII, 32, nullptr));
  EXPECT_EQ('x', out[0]);  // nothing written when it does not fit
}

TEST_F(Str, StrconvForms) {
  char out[64];
  // é: vemsi 0x82, ANSI E9, Mac 8E, UTF-8 C3 A9.
  EXPECT_EQ(1, strconv("\x82", ZQSTR_VEMSI, out, ZQSTR_ANSI, 64, nullptr));
  EXPECT_EQ('\xE9', out[0]);
  EXPECT_EQ(1, strconv("\xE9", ZQSTR_ANSI, out, ZQSTR_MACROMAN, 64, nullptr));
  EXPECT_EQ('\x8E', out[0]);
  EXPECT_EQ(2, strconv("\x82", ZQSTR_VEMSI, out, ZQSTR_UTF8, 64, nullptr));
  EXPECT_EQ("\xC3\xA9", Bytes(out, 2));
  EXPECT_EQ(2, strconv("\xC3\xA9", ZQSTR_UTF8, out, ZQSTR_VEMSI, 64, nullptr));
  EXPECT_EQ(std::string("\x82", 1), std::string(out));
  // Unmapped characters become {D+xxxx} in the multi-byte ANSI form.
  EXPECT_EQ(8, strconv("\xB0\x31", ZQSTR_VEMSI, out, ZQSTR_ANSI_TEXT, 64, nullptr));
  EXPECT_EQ("{D+b031}", Bytes(out, 8));
  unsigned q[8];
  EXPECT_EQ(2, strconv("\xB0\x31" "A", ZQSTR_VEMSI, q, ZQSTR_QUORICODE, 8, nullptr));
  EXPECT_EQ(0xB031u, q[0]);
  EXPECT_EQ(0u, q[2]);
  EXPECT_EQ(-1, strconv("", ZQSTR_VEMSI, out, ZQSTR_ANSI, 64, nullptr));
  EXPECT_EQ(0, strconv("", ZQSTR_ANSI, out, ZQSTR_VEMSI, 64, nullptr));
  EXPECT_EQ(-1, strconv("a", ZQSTR_ASCII, out, ZQSTR_VEMSI, 64, nullptr));
}

TEST_F(Str, StrconvOverrides) {
  const void *map[256] = {};
  map[static_cast<unsigned char>('a')] = "[x]";
  char out[16];
  EXPECT_EQ(4, strconv("ab", ZQSTR_ANSI, out, ZQSTR_VEMSI, 16, map));
  EXPECT_STREQ("[x]b", out);
  static const unsigned kInsert[] = {0xB031, 0xB032, 0};
  const void *qmap[256] = {};
  qmap[static_cast<unsigned char>('b')] = kInsert;
  unsigned q[8];
  EXPECT_EQ(3, strconv("ab", ZQSTR_ANSI, q, ZQSTR_QUORICODE, 8, qmap));
  EXPECT_EQ(0xB031u, q[1]);
  EXPECT_EQ(0xB032u, q[2]);
}

TEST_F(Str, DirectConverters) {
  unsigned u[8];
  EXPECT_EQ(3, strdsu("A\xB0\x31", u, 8));
  EXPECT_EQ(0x41u, u[0]);
  EXPECT_EQ(0x2801u, u[1]);
  EXPECT_EQ(0u, u[2]);
  EXPECT_EQ(-2, strdsdi("A\xB0", nullptr, 0));
  EXPECT_EQ(-1, strdsdi(nullptr, nullptr, 0));
  EXPECT_EQ(0, strdsdi("", nullptr, 0));
  // A target that is filled is still terminated.
  const unsigned values[] = {0x41, 0x42, 0x43, 0};
  unsigned q[3] = {9, 9, 9};
  EXPECT_EQ(4, strudi(values, q, 3));
  EXPECT_EQ(0x41u, q[0]);
  EXPECT_EQ(0u, q[2]);
}

TEST_F(Str, HangulSyllablesBecomeJamo) {
  char out[16];
  const unsigned ga[] = {0xAC00, 0};
  EXPECT_EQ(5, struds(ga, out, 16, nullptr));
  EXPECT_EQ("\xE6\x30\xE6\x91", Bytes(out, 4));
  EXPECT_EQ(0, out[4]);
  const unsigned gag[] = {0xAC01, 0};
  EXPECT_EQ(7, struds(gag, out, 16, nullptr));
  EXPECT_EQ("\xE6\x30\xE6\x91\xE7\x58", Bytes(out, 6));
  EXPECT_EQ(-5, struds(ga, out, 3, nullptr));
  EXPECT_EQ(-4, struds(nullptr, out, 3, nullptr));
  // The vowel whose byte would be the lead byte 0x9C (U+AC38 = initial 0, vowel 11).
  const unsigned goe[] = {0xAC00 + 11 * 28, 0};
  EXPECT_EQ(5, struds(goe, out, 16, nullptr));
  EXPECT_EQ('\x2C', out[3]);
  // The jamo read back as the characters they are.
  unsigned back[4];
  EXPECT_EQ(3, strdsu("\xE6\x30\xE6\x91", back, 4));
  EXPECT_EQ(0x1100u, back[0]);
  EXPECT_EQ(0x1161u, back[1]);
}

TEST_F(Str, Utf8ToVemsi) {
  char out[16];
  EXPECT_EQ(2, strutf8ds("\xC3\xA9", out, 16, nullptr));
  EXPECT_EQ('\x82', out[0]);
  EXPECT_EQ(-3, strutf8ds("\xC3\x41", out, 16, nullptr));
  EXPECT_EQ(3, strutf8ds("\xF0\x9F\x98\x80", out, 16, nullptr));  // beyond 16 bits: unmappable
  EXPECT_EQ("\xF5\x2A", Bytes(out, 2));
}

TEST_F(Str, UtfRoutines) {
  const unsigned char smile[] = {0xF0, 0x9F, 0x98, 0x80};
  const unsigned char *s = smile;
  uint32_t units[4];
  uint32_t *t = units;
  EXPECT_EQ(ZQUTF_OK, ConvertUTF8toUCS2(&s, smile + 4, &t, units + 4));
  ASSERT_EQ(1, t - units);
  EXPECT_EQ(0xFFFDu, units[0]);

  uint64_t wide[4];
  uint64_t *w = wide;
  s = smile;
  EXPECT_EQ(ZQUTF_OK, ConvertUTF8toUCS4(&s, smile + 4, &w, wide + 4));
  ASSERT_EQ(2, w - wide);  // a surrogate pair
  const uint64_t *r = wide;
  unsigned char bytes[8];
  unsigned char *b = bytes;
  EXPECT_EQ(ZQUTF_OK, ConvertUCS4toUTF8(&r, w, &b, bytes + 8));
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(smile), 4),
            std::string(reinterpret_cast<char *>(bytes), static_cast<size_t>(b - bytes)));
  // A sequence that does not fit leaves the source where it was.
  r = wide;
  b = bytes;
  EXPECT_EQ(ZQUTF_TARGET_EXHAUSTED, ConvertUCS4toUTF8(&r, w, &b, bytes + 3));
  EXPECT_EQ(wide, r);
  s = smile;
  t = units;
  EXPECT_EQ(ZQUTF_SOURCE_EXHAUSTED, ConvertUTF8toUCS2(&s, smile + 2, &t, units + 4));
}

// Every Unicode value of the table goes through UTF-8 and back.
TEST_F(Str, EveryUnicodeValueThroughUtf8) {
  for (unsigned c = 1; c <= 0xFFFF; ++c) {
    int u = zqchi_map_get(&chdiu_t, c);
    if (!u) continue;
    uint32_t unit = static_cast<uint32_t>(u);
    const uint32_t *s = &unit;
    unsigned char bytes[4];
    unsigned char *b = bytes;
    ASSERT_EQ(ZQUTF_OK, ConvertUCS2toUTF8(&s, &unit + 1, &b, bytes + 4));
    const unsigned char *r = bytes;
    uint32_t back = 0, *t = &back;
    ASSERT_EQ(ZQUTF_OK, ConvertUTF8toUCS2(&r, b, &t, &back + 1));
    EXPECT_EQ(unit, back) << std::hex << c;
  }
}

TEST_F(Str, UnicodeOverrideMap) {
  std::string text =
      "\xEF\xBB\xBFU+00E9: [e]  | a comment\n"
      "U+00C9:{U+0041}\n"
      "U+000E9: ignored\n"
      "u+00E8: ignored\n"
      "U+2019:   '\n"
      "U+2019: x\n";
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  ASSERT_EQ(0, zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, text.data(), text.size()));
  zqchi__s_unimap *map = zqchi_unimap_create();
  ASSERT_NE(nullptr, map);
  EXPECT_EQ(0, zqchi_unimap_read(map, &s));
  zqios_stream_destroy(&s);
  EXPECT_STREQ("\x1C" "e\x1F", zqchi_unimap_get(map, 0xE9));
  EXPECT_STREQ("A", zqchi_unimap_get(map, 0xC9));
  EXPECT_EQ(nullptr, zqchi_unimap_get(map, 0xE8));
  EXPECT_STREQ("x", zqchi_unimap_get(map, 0x2019));  // the last line wins
  const unsigned values[] = {0xE9, 0x41, 0};
  char out[8];
  EXPECT_EQ(5, struds(values, out, 8, map));
  EXPECT_STREQ("\x1C" "e\x1F" "A", out);
  zqchi_unimap_destroy(map);
}

}  // namespace
