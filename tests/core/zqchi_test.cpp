// Character codes: the class table, case, byte forms, the loader of
// "chitab.txt" and the single-character conversions over the shipped table.
#include "core/zqchi.h"

#include "core/zqcini.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_chi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Loads a table written inline, over a memory stream.
int LoadText(const std::string &text) {
  zqerr__s_report report;
  zqerr_report_create(&report);
  zqios__s_stream s;
  zqios_stream_create(&s, &report);
  std::string copy = text;
  EXPECT_EQ(0, zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, copy.data(), copy.size()));
  int rc = chiini_stream(&s);
  zqios_stream_destroy(&s);
  return rc;
}

class Chi : public ::testing::Test {
 protected:
  void SetUp() override { chifin(); }
  void TearDown() override { chifin(); }
};

TEST(ChiClass, EightBitCaseAndCapitals) {
  EXPECT_EQ(0x41u, chupc(0x61));
  EXPECT_EQ(0x9C83u, chupc(0x83));   // a letter without an 8-bit capital
  EXPECT_EQ(0x83u, chlwc(0x9C83));
  EXPECT_EQ(1, chalu(0x9C83));
  EXPECT_EQ(0, chall(0x9C83));
  EXPECT_EQ(0x80u, chupc(0x80));
  EXPECT_EQ(0x87u, chlwc(0x80));
  EXPECT_EQ(0x87u, chlwc(0x87));
  EXPECT_EQ(0x80u, chupc(0x87));
  EXPECT_EQ(0xA5u, chupc(0xA4));
  EXPECT_EQ(1, chall(0x82));
  EXPECT_EQ(0, chalu(0x9B));
}

TEST(ChiClass, LeadBytesDigitsAndPrintables) {
  int leads = 0;
  for (int b = 0; b < 256; ++b) {
    const zqchi__s_class &e = _vemsi[b];
    if (e.flags & ZQCHI_LEAD) ++leads;
    EXPECT_FALSE((e.flags & ZQCHI_LEAD) && (e.flags & ZQCHI_PRINTABLE)) << b;
    EXPECT_EQ(b >= '0' && b <= '9', (e.flags & ZQCHI_DIGIT) != 0) << b;
    if (b < 0x80 && b != 0x7F && b >= 0x20) {
      EXPECT_TRUE(e.flags & ZQCHI_PRINTABLE) << b;
    }
  }
  EXPECT_EQ(77, leads);
  EXPECT_EQ(0x11, _vemsi['5'].flags);
  EXPECT_EQ(0x20, _vemsi[0x9C].flags);
  EXPECT_EQ(0x00, _vemsi[0x7F].flags);
}

TEST(ChiClass, ByteForms) {
  unsigned acc = 0;
  EXPECT_EQ(1, chdsdi(0xB1, 0, &acc));
  EXPECT_EQ(0, chdsdi(0x41, 1, &acc));
  EXPECT_EQ(0xB141u, acc);
  // A second lead byte starts the character over.
  EXPECT_EQ(1, chdsdi(0xB1, 0, &acc));
  EXPECT_EQ(1, chdsdi(0xB2, 1, &acc));
  EXPECT_EQ(0, chdsdi(0x41, 2, &acc));
  EXPECT_EQ(0xB241u, acc);
  EXPECT_EQ(0, chdsdi(-1, 0, &acc));
  EXPECT_EQ(0xFF7Fu, acc);

  char b = 0;
  EXPECT_EQ(1, chdids(0xB141, 0, &b));
  EXPECT_EQ(static_cast<char>(0xB1), b);
  EXPECT_EQ(0, chdids(0xB141, 1, &b));
  EXPECT_EQ(0x41, b);
  EXPECT_EQ(0, chdids(0x41, 0, &b));
  EXPECT_EQ(0x41, b);

  // 0x9C before a lower-case letter is its capital.
  EXPECT_EQ(1, chibdi(0x9C, 0, &acc));
  EXPECT_EQ(0, chibdi(0x61, 1, &acc));
  EXPECT_EQ(0x41u, acc);
  chibdi(0x9C, 0, &acc);
  chibdi(0x83, 1, &acc);
  EXPECT_EQ(0x9C83u, acc);
}

TEST_F(Chi, HeaderMustBeVersionTwo) {
  EXPECT_EQ(-1, LoadText("-chitab 1\nB141~B161\n"));
  EXPECT_EQ(0, chiini_succeeded());
  EXPECT_EQ(0, LoadText("-chitab 2   \nB141~B161\n"));
  EXPECT_EQ(1, chiini_succeeded());
}

TEST_F(Chi, PartnersRunsAndCombining) {
  ASSERT_EQ(0, LoadText("-chitab 2\n"
                        "| comment line\n"
                        "B141~B161~~~~~0391~1A   | a run of 26 capitals\n"
                        "E330~COMBINING~~~~~0300\n"));
  for (unsigned k = 0; k < 26; ++k) {
    EXPECT_EQ(1, chalu(0xB141 + k));
    EXPECT_EQ(0xB161 + k, chlwc(0xB141 + k));
    EXPECT_EQ(1, chall(0xB161 + k));
    EXPECT_EQ(0xB141 + k, chupc(0xB161 + k));
    EXPECT_EQ(static_cast<int>(0x391 + k), chdiu(static_cast<int>(0xB141 + k)));
  }
  EXPECT_EQ(0, chalu(0xB141 + 26));
  EXPECT_EQ(1, chcmb(0xE330));
  EXPECT_EQ(0, chall(0xE330));
  EXPECT_EQ(0, chalu(0xE330));
}

TEST_F(Chi, UnmappedAndMultiByteForms) {
  ASSERT_EQ(0, LoadText("-chitab 2\n"
                        "B230~~\"ab\"\n"
                        "B231~~E9~~8E\n"
                        "0041~~41~~~~41\n"));
  char out = 0;
  EXPECT_EQ('#', chdiwas(0xB230, &out));  // a text of two bytes, no single byte
  std::string text;
  for (int i = 0;; ++i) {
    int more = chdiwam(0xB230, i, &out);
    text += out;
    if (!more) break;
  }
  EXPECT_EQ("ab", text);
  EXPECT_EQ('*', chdiwas(0xB232, &out));  // no line at all
  text.clear();
  for (int i = 0;; ++i) {
    int more = chdiwam(0xB232, i, &out);
    text += out;
    if (!more) break;
  }
  EXPECT_EQ("{D+b232}", text);
  EXPECT_EQ(0xE9, chdiwas(0xB231, &out));
  EXPECT_EQ(0x8E, chdimrs(0xB231, &out));
  EXPECT_EQ(0xB231, chwadi(0xE9));
  EXPECT_EQ(0xB231, chmrdi(0x8E));
  EXPECT_EQ(0, chwadi(0x81));
  EXPECT_EQ(0x41, chwadi(0x41));
  EXPECT_EQ(0xFF7F, chwadi(-1));
  EXPECT_EQ(0xF52A, chwadi(0x100));
  EXPECT_EQ(0xF52A, chudi(0x10000));
  EXPECT_EQ(0xF52A, chudi(0x3A9));
  EXPECT_EQ('*', chdiu(0xB232));
  EXPECT_EQ('*', chdias(0xA6));
  EXPECT_EQ('C', chdias(0x80));
  EXPECT_EQ('N', chdias(0xA5));
  EXPECT_EQ('*', chdigem(0x100));
}

TEST_F(Chi, FirstUnicodeLineWinsHighestAnsiCodeWins) {
  ASSERT_EQ(0, LoadText("-chitab 2\n"
                        "B230~~E9~~~~00E9\n"
                        "B231~~E9~~~~00E9\n"));
  EXPECT_EQ(0xB230, chudi(0xE9));
  EXPECT_EQ(0xE9, chdiu(0xB230));
  EXPECT_EQ(0xE9, chdiu(0xB231));
  EXPECT_EQ(0xB231, chwadi(0xE9));
}

TEST_F(Chi, LowerCaseTakesItsCapitalsText) {
  ASSERT_EQ(0, LoadText("-chitab 2\n"
                        "B230~B231~{Alpha}\n"
                        "B231\n"));
  char out;
  std::string text;
  for (int i = 0;; ++i) {
    int more = chdiwam(0xB231, i, &out);
    text += out;
    if (!more) break;
  }
  EXPECT_EQ("{alpha}", text);
}

// A bad line after good ones must not leave half-filled tables that a later
// chiini would take for loaded ones.
TEST_F(Chi, FailedLoadStaysFailed) {
  struct Case { const char *name, *text; };
  const Case cases[] = {
      {"GarbageLine", "-chitab 2\nB141~B161~~~~~0391\n***\n"},
      {"ElevenTildes", "-chitab 2\nB141~~~~~~~~~~~1\n"},
      {"NumberTooLong", "-chitab 2\nB141~123456789\n"},
      {"NotANumber", "-chitab 2\nB141~zz\n"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(-1, LoadText(c.text)) << c.name;
    EXPECT_EQ(0, chiini_succeeded()) << c.name;
    EXPECT_EQ(0, chalu(0xB141)) << c.name;
    EXPECT_EQ('*', chdiu(0xB141)) << c.name;
  }
  EXPECT_EQ(0, LoadText("-chitab 2\nB141~B161~~~~~0391~~x~y~z\n"));
  EXPECT_EQ(0x391, chdiu(0xB141));
}

TEST_F(Chi, MissingFileFails) {
  EXPECT_EQ(-1, chiini("/nonexistent/chitab.txt"));
  EXPECT_EQ(0, chiini_succeeded());
}

// ---- The shipped table ----

using ShippedTable = zqtest::ShippedCharTable;

TEST_F(ShippedTable, LoadsOnceAndAgainIsANoOp) {
  EXPECT_EQ(1, chiini_succeeded());
  EXPECT_EQ(0, chiini(nullptr));
}

TEST_F(ShippedTable, SampleEntriesInEveryDirection) {
  struct Case { unsigned code; int unicode, ansi, mac; };
  const Case cases[] = {
      {0x41, 0x41, 0x41, 0x41},
      {0x82, 0xE9, 0xE9, 0x8E},      // e acute
      {0x9C83, 0xC2, 0xC2, 0xE5},    // A circumflex: capital of 0x83
      {0x9C98, 0x178, 0x9F, 0xD9},   // Y diaeresis
      {0xF523, 0xA3, 0xA3, 0xA3},    // pound sign
      {0xB030, 0x2800, '#', '*'},    // blank braille cell
      {0xB1AF, 0x28FF, '#', '*'},    // all eight dots
      {0xE231, 0x381, '#', '*'},
      {0xEC41, 0x2011, '#', '*'},    // non-breaking hyphen
      {0xED5C, 0x20AC, 0x80, 0xDB},  // euro
      {0xE630, 0x1100, '#', '*'},    // Hangul initial, vowel and final jamo
      {0xE691, 0x1161, '#', '*'},
      {0xE62C, 0x116C, '#', '*'},    // 0x2C stands in for the lead byte 0x9C
      {0xE758, 0x11A8, '#', '*'},
      {0xF032, 0x2202, '#', 0xB6},   // partial differential
      {0xF431, 0xFB01, '#', 0xDE},   // fi ligature
      {0x9F, 0x192, 0x83, 0xC4},     // florin keeps its 8-bit code
      {0x1E, 0x1E, 0xA0, 0xCA},      // hard space
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.unicode, chdiu(static_cast<int>(c.code)));
    EXPECT_EQ(static_cast<int>(c.code), chudi(c.unicode));
    EXPECT_EQ(c.ansi, chdiwas(static_cast<int>(c.code), nullptr));
    EXPECT_EQ(c.mac, chdimrs(static_cast<int>(c.code), nullptr));
  }
  EXPECT_EQ(0x82, chwadi(0xE9));
  EXPECT_EQ(0x82, chmrdi(0x8E));
  EXPECT_EQ(0x9C83, chwadi(0xC2));
  EXPECT_EQ(0xF5AF, chwadi(0x92));  // curly apostrophes arrive as the closing quote
  EXPECT_EQ(0xF52A, chudi(0xAC00)); // syllables are written as their jamo
  EXPECT_EQ('*', chdiu(0xF52A));
  EXPECT_EQ('*', chdiwas(0xF52A, nullptr));
  EXPECT_EQ(0xF520, chwadi(0xA0));  // no-break space, not the hard space
}

TEST_F(ShippedTable, CasePartners) {
  struct Pair { int upper, lower; };
  const Pair pairs[] = {{0x100, 0x101}, {0x391, 0x3B1}, {0x410, 0x430}, {0x531, 0x561},
                        {0x1E00, 0x1E01}, {0xC3, 0xE3}, {0x1E9E, 0xDF}, {0x1F08, 0x1F00},
                        {0x24B6, 0x24D0}};
  for (const Pair &p : pairs) {
    SCOPED_TRACE(p.upper);
    unsigned u = static_cast<unsigned>(chudi(p.upper)), l = static_cast<unsigned>(chudi(p.lower));
    ASSERT_NE(0xF52Au, u);
    ASSERT_NE(0xF52Au, l);
    EXPECT_EQ(1, chalu(u));
    EXPECT_EQ(1, chall(l));
    EXPECT_EQ(l, chlwc(u));
    EXPECT_EQ(u, chupc(l));
  }
  EXPECT_EQ(static_cast<unsigned>(chudi(0x3A3)), chupc(static_cast<unsigned>(chudi(0x3C2))));
  EXPECT_EQ(1, chcmb(static_cast<unsigned>(chudi(0x301))));
  EXPECT_EQ(0, chcmb(static_cast<unsigned>(chudi(0x41))));
}

// Every character of the table comes back from Unicode as itself, except the
// specials that share a value with an ordinary character.
TEST_F(ShippedTable, EveryCharacterRoundTrips) {
  int mapped = 0;
  for (unsigned c = 1; c <= 0xFFFF; ++c) {
    int u = zqchi_map_get(&chdiu_t, c);
    if (!u) continue;
    ++mapped;
    if (c == 0xF5AD || c == 0xF5AE || c == 0xF5AF) {
      EXPECT_NE(static_cast<int>(c), chudi(u));
      continue;
    }
    EXPECT_EQ(static_cast<int>(c), chudi(u)) << std::hex << c;
  }
  EXPECT_GT(mapped, 9000);
  // Every 8-bit letter's case partner is there too.
  for (unsigned b = 0x80; b < 0x100; ++b)
    if (_vemsi[b].flags & ZQCHI_LETTER) {
      EXPECT_NE('*', chdiu(static_cast<int>(chupc(b)))) << b;
    }
}

}  // namespace
