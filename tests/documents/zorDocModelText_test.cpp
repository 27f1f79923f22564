// The views' text for screen readers: both maps, codes passed through, and
// the code-page map after a code page is loaded.
#include "documents/zorDocModelText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<uint16_t> Units(const char *s) {
  std::vector<uint16_t> u;
  for (; *s; ++s) u.push_back(static_cast<unsigned char>(*s));
  u.push_back(0);
  return u;
}

doeModelText Model(std::vector<uint16_t> &u) { return doeModelText{u.data(), static_cast<int64_t>(u.size())}; }

struct PatternCase {
  char ch;
  uint16_t want;
};

TEST(DocModelText, PatternsOfAsciiBraille) {
  const PatternCase kCases[] = {
      {'!', 0x282E}, {'#', 0x283C}, {'A', 0x2801}, {'a', 0x2801}, {'@', 0x2808}, {'`', 0x2808},
      {'=', 0x283F}, {'z', 0x2835}, {'_', 0x2838}, {'1', 0x2802}, {'/', 0x280C}, {'{', 0x282A},
  };
  const uint16_t *map = zorDocModelText::GetCharMap(true);
  for (const PatternCase &c : kCases) EXPECT_EQ(map[static_cast<int>(c.ch)], c.want) << c.ch;
}

TEST(DocModelText, ControlsBlanksAndCodesPassUnchangedWithEitherMap) {
  for (bool patterns : {true, false}) {
    const uint16_t *map = zorDocModelText::GetCharMap(patterns);
    for (int c = 0; c <= 32; ++c) EXPECT_EQ(map[c], c) << c;
    std::vector<uint16_t> u = Units("ab\x1C" "es~BOLD\x1F" "c\x01 ");
    u.insert(u.end() - 1, 0x00E9);  // above 127
    zorDocModelText t(Model(u), true, patterns);
    ASSERT_NE(t.m_Text, nullptr);
    ASSERT_EQ(t.m_Length, static_cast<int64_t>(u.size() - 1));
    for (int i = 2; i <= 10; ++i) EXPECT_EQ(t.m_Text[i], u[i]) << "inside the code, at " << i;
    EXPECT_EQ(t.m_Text[12], 1);
    EXPECT_EQ(t.m_Text[13], ' ');
    EXPECT_EQ(t.m_Text[14], 0x00E9);
    EXPECT_EQ(t.m_Text[t.m_Length], 0);
    if (patterns) {
      EXPECT_EQ(t.m_Text[0], 0x2801);
      EXPECT_EQ(t.m_Text[11], 0x2809);
    }
  }
}

TEST(DocModelText, WithoutMapTheTextIsReferredTo) {
  std::vector<uint16_t> u = Units("abc");
  zorDocModelText t(Model(u), false, true);
  EXPECT_EQ(t.m_Text, u.data());
  EXPECT_EQ(t.m_Length, 3);
  EXPECT_EQ(zorDocModelText::ModelText(Model(u), false, true), u.data());
}

TEST(DocModelText, AnEmptyTextGivesAnEmptyCopy) {
  std::vector<uint16_t> u = Units("");
  uint16_t *copy = zorDocModelText::ModelText(Model(u), true, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, u.data());
  EXPECT_EQ(copy[0], 0);
  std::free(copy);
  zorDocModelText none(doeModelText{nullptr, 0}, true, false);
  ASSERT_NE(none.m_Text, nullptr);
  EXPECT_EQ(none.m_Length, 0);
}

TEST(DocModelText, ACellGivesItsCodePageCharacterAfterLoading) {
  uint32_t display[64];
  for (int cell = 0; cell < 64; ++cell) display[cell] = 0x10000u | (0xE000u + cell);  // high half ignored
  zorDocModelText::LoadCharMap(display);
  const uint16_t *map = zorDocModelText::GetCharMap(false);
  EXPECT_EQ(map['!'], 0xE02E);
  EXPECT_EQ(map['a'], 0xE001);
  EXPECT_EQ(map['A'], 0xE001);
  EXPECT_EQ(map[' '], ' ');
  EXPECT_EQ(map[31], 31);
  std::vector<uint16_t> u = Units("#\x1Cx\x1F");
  zorDocModelText t(Model(u), true, false);
  ASSERT_NE(t.m_Text, nullptr);
  EXPECT_EQ(t.m_Text[0], 0xE03C);
  EXPECT_EQ(t.m_Text[2], 'x');
  // A copy made earlier keeps its characters when another page is loaded.
  for (int cell = 0; cell < 64; ++cell) display[cell] = 0xF000u + cell;
  zorDocModelText::LoadCharMap(display);
  EXPECT_EQ(t.m_Text[0], 0xE03C);
  EXPECT_EQ(zorDocModelText::GetCharMap(false)['#'], 0xF03C);
}

}  // namespace
