#include "framework/zqwxBrailleEncoder.h"

#include <gtest/gtest.h>

#include <set>

TEST(ZqwxBrailleEncoder, DefaultTablesAreBrailleAscii) {
  zqwxBrailleEncoder e;
  struct Case { unsigned char pattern; wchar_t ch; };
  const Case cases[] = {
      {0x00, L' '}, {0x01, L'a'}, {0x03, L'b'}, {0x3D, L'y'}, {0x2A, L'['}, {0x04, L'\''}, {0x0C, L'/'},
      {0x3F, L'='}, {0x12, L'3'}, {0x38, L'_'}, {0x2E, L'!'}, {0x40, L' '}, {0xFF, L' '},
  };
  for (const Case &c : cases) EXPECT_EQ(c.ch, e.encode(c.pattern)) << int(c.pattern);
  std::set<wchar_t> seen;
  for (int p = 0; p < 64; ++p) seen.insert(e.encode(static_cast<unsigned char>(p)));
  EXPECT_EQ(64u, seen.size());  // every six-dot cell has a character of its own
}

TEST(ZqwxBrailleEncoder, DecodeReversesEncode) {
  zqwxBrailleEncoder e;
  for (int p = 0; p < 64; ++p) EXPECT_EQ(p, e.decode(e.encode(static_cast<unsigned char>(p))));
  EXPECT_EQ(e.decode(L'A'), e.decode(L'a'));
  EXPECT_EQ(0x12, e.decode(0x2812));
  EXPECT_EQ(0, e.decode(L'\n'));
  EXPECT_EQ(0, e.decode(0x3042));
}

TEST(ZqwxBrailleEncoder, CasesOfTheChordEntry) {
  zqwxBrailleEncoder e;
  EXPECT_EQ(L'=', e.encode(0x3F));
  EXPECT_EQ(0x03, e.decode(L'B'));
  EXPECT_EQ(0x03, e.decode(L'b'));
  EXPECT_EQ(0x01, e.decode(0x2801));
  EXPECT_EQ(0, e.decode(0x00E9));
  EXPECT_EQ(0x2A, e.decode(L'{'));  // like '['
}

TEST(ZqwxBrailleEncoder, WithoutAnEncoderPatternsAreBrailleCharacters) {
  EXPECT_EQ(static_cast<wchar_t>(0x2805), zqwxBrailleEncoder::Encode(nullptr, 5));
  EXPECT_EQ(static_cast<wchar_t>(0x28FF), zqwxBrailleEncoder::Encode(nullptr, 0xFF));
  EXPECT_EQ(0, zqwxBrailleEncoder::Decode(nullptr, L'a'));
  EXPECT_EQ(0x12, zqwxBrailleEncoder::Decode(nullptr, 0x2812));
  zqwxBrailleEncoder e;
  EXPECT_EQ(L'e', zqwxBrailleEncoder::Encode(&e, 0x11));
  EXPECT_EQ(0x11, zqwxBrailleEncoder::Decode(&e, L'e'));
}

TEST(ZqwxBrailleEncoder, LoadEncodingChangesNothing) {
  zqwxBrailleEncoder e;
  EXPECT_FALSE(e.LoadEncoding("german", "/nonexistent/german.enc"));
  EXPECT_EQ(L'a', e.encode(1));
  EXPECT_EQ(0x01, e.decode(L'a'));
}
