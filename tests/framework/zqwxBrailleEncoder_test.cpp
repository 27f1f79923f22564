#include "framework/zqwxBrailleEncoder.h"

#include <gtest/gtest.h>

#include <set>

TEST(ZqwxBrailleEncoder, DefaultTablesAreBrailleAscii) {
  zqwxBrailleEncoder e;
  struct Case { unsigned char pattern; wchar_t ch; };
  const Case cases[] = {
      {0x00, L' '}, {0x01, L'A'}, {0x03, L'B'}, {0x04, L'\''}, {0x0C, L'/'},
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
