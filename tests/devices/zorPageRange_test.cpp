#include "devices/zorPageRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/pgi.h"

namespace {

std::vector<PGI_INT_PAGE_MAP> Map(std::initializer_list<PGI_INT_PAGE_MAP> entries) {
  return std::vector<PGI_INT_PAGE_MAP>(entries);
}
PGI_INT_PAGE_MAP Page(int number, char prefix = ' ', int roman = 0) {
  PGI_INT_PAGE_MAP e{};
  e.page_number = number;
  e.num_suffix = prefix;
  e.roman = roman;
  return e;
}

// Every page a raw range lists, through the index function, checked
// against the count function.
std::vector<int> Listed(const char *raw) {
  std::vector<int> pages;
  int count = zorPageRangeGetDocPageCount(raw);
  for (int n = 1; n <= count; n++) pages.push_back(zorPageRangeGetDocPageIndex(raw, n));
  EXPECT_EQ(-1, zorPageRangeGetDocPageIndex(raw, count + 1));
  EXPECT_EQ(-1, zorPageRangeGetDocPageIndex(raw, 0));
  return pages;
}

struct RangeCase {
  const char *name;
  const char *text;
  int kind;
  const char *raw;
  int error, warning;
  std::vector<int> pages;   // listed, when there is no error
};

const RangeCase kFivePages[] = {
    {"Descending", "3-1", 4, "3-1", 0, 0, {3, 2, 1}},
    {"Everything", "-", 4, "5-1", 0, 0, {5, 4, 3, 2, 1}},
    {"FromToTheEnd", "2-", 4, "2-5", 0, 0, {2, 3, 4, 5}},
    {"FromTheEndDown", "-4", 4, "5-4", 0, 0, {5, 4}},
    {"StartBelowOne", "0-2", 4, "1-2", 0, 2621, {1, 2}},
    {"AllBeyond", "7-9", 4, "", 2629, 0, {}},
    {"EndBeyond", "4-9", 4, "4-5", 0, 2621, {4, 5}},
    {"Duplicates", "1-3,2", 4, "1-3,2-2", 0, 2625, {1, 2, 3, 2}},
    {"BlankPage", "1-2,b,3", 4, "1-2,b,3-3", 0, 0, {1, 2, 0, 3}},
    {"CapitalBlank", "B,5", 4, "b,5-5", 0, 0, {0, 5}},
    {"BadSeparator", "1;2", 4, "", 2631, 0, {}},
    {"BadPieceAfterAGoodOne", "2,3-1x", 4, "2-2", 2631, 0, {}},
    {"ErrorKeepsWhatWasBuilt", "1,x", 4, "1-1", 2629, 0, {}},   // x is 10
    {"Empty", "", 4, "", 2623, 0, {}},
    {"OnlyCommas", ",,", 4, "", 0, 0, {}},
    {"EmptyPiecesSkipped", ",5,,4,", 4, "5-5,4-4", 0, 0, {5, 4}},
    {"TooManyDigits", "99999999999", 4, "", 2629, 0, {}},
    {"TooManyDigitsAtTheEnd", "4-99999999999", 4, "4-5", 0, 2621, {4, 5}},
    {"TooManyDigitsAtTheStart", "99999999999-4", 4, "5-4", 0, 2621, {5, 4}},
    {"RomanPositions", "ii-iv", 4, "2-4", 0, 0, {2, 3, 4}},
    {"BothEndsBelowOne", "0", 4, "", 2629, 0, {}},
    {"PrintedEqualsPositions", "3-1,5", 3, "3-1,5-5", 0, 0, {3, 2, 1, 5}},
    {"PrintedOpenEnds", "-", 3, "5-1", 0, 0, {5, 4, 3, 2, 1}},
};

class FivePages : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FivePages, BuildsTheRawRange) {
  const RangeCase &c = GetParam();
  std::vector<PGI_INT_PAGE_MAP> map = Map({Page(1), Page(2), Page(3), Page(4), Page(5)});
  zorPageRangeRaw raw;
  memset(raw, 'x', sizeof raw);
  int warning = -1;
  EXPECT_EQ(c.error, zorPageRangeSet(raw, c.text, map.data(), 5, c.kind, &warning));
  EXPECT_STREQ(c.raw, raw);
  if (c.error == 0) {
    EXPECT_EQ(c.warning, warning);
    EXPECT_EQ(c.pages, Listed(raw));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FivePages, ::testing::ValuesIn(kFivePages),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(PageRange, APrintedNumberMissingFromTheDocumentTakesItsNeighbours) {
  // Printed 1, 2, 4, 5 at positions 1 to 4.
  std::vector<PGI_INT_PAGE_MAP> map = Map({Page(1), Page(2), Page(4), Page(5)});
  struct Case {
    const char *text, *raw;
    int warning;
  } cases[] = {
      {"3", "2-3", 2621},     // A: the lower page for the start, the higher for the end
      {"4-5", "3-4", 0},
      {"1-", "1-4", 0},
      {"6", "4-4", 2621},
      {"3-", "2-4", 2621},
      {"-3", "4-2", 2621},    // B spans more: the lower page for the end
      {"0-1", "1-1", 2621},
  };
  for (const Case &c : cases) {
    zorPageRangeRaw raw;
    int warning = -1;
    EXPECT_EQ(0, zorPageRangeSet(raw, c.text, map.data(), 4, 3, &warning)) << c.text;
    EXPECT_STREQ(c.raw, raw) << c.text;
    EXPECT_EQ(c.warning, warning) << c.text;
  }
}

TEST(PageRange, PrefixesAndRomanNumeralsMatchOnlyTheirOwnEntries) {
  std::vector<PGI_INT_PAGE_MAP> map =
      Map({Page(1), Page(2), Page(1, ' ', 1), Page(2, ' ', 1), Page(3, 'p'), Page(2, 'p'),
           Page(100, ' ', 1), Page(2, '\0')});
  struct Case {
    const char *text, *raw;
    int error, warning;
  } cases[] = {
      {"ii", "4-4", 0, 0},       {"II", "4-4", 0, 0},      {"2", "2-2", 0, 0},
      {"p2", "6-6", 0, 0},       {"p3-p2", "5-6", 0, 0},   {"c", "7-7", 0, 0},
      {"i-ii", "3-4", 0, 0},     {"q2", "", 2629, 0},      {"P2", "", 2629, 0},
      {"p9", "5-5", 0, 2621},    {"iii", "4-4", 0, 2621},  {"b", "b", 0, 0},
  };
  for (const Case &c : cases) {
    zorPageRangeRaw raw;
    int warning = -1;
    EXPECT_EQ(c.error, zorPageRangeSet(raw, c.text, map.data(), 8, 3, &warning)) << c.text;
    EXPECT_STREQ(c.raw, raw) << c.text;
    if (c.error == 0) {
      EXPECT_EQ(c.warning, warning) << c.text;
    }
  }
  // No map: no printed number is found.
  zorPageRangeRaw raw;
  int warning = 0;
  EXPECT_EQ(2629, zorPageRangeSet(raw, "1", nullptr, 8, 3, &warning));
}

TEST(PageRange, ALongRangeListsEveryPageTyped) {
  std::string text;
  std::vector<int> typed;
  for (int i = 1; i <= 99; i++) {
    text += (i > 1 ? "," : "") + std::to_string(i);
    typed.push_back(i);
  }
  ASSERT_EQ(287u, text.size());
  std::vector<PGI_INT_PAGE_MAP> map(100);
  for (int i = 0; i < 100; i++) map[i] = Page(i + 1);
  zorPageRangeRaw raw;
  int warning = -1;
  ASSERT_EQ(0, zorPageRangeSet(raw, text.c_str(), map.data(), 100, 4, &warning));
  EXPECT_EQ(575u, strlen(raw));
  EXPECT_EQ(typed, Listed(raw));

  // "51-59" is never cut into "51-5".
  std::string filler;
  while (filler.size() < 296) filler += "1,";
  std::string last = filler + "51-59";
  ASSERT_EQ(0, zorPageRangeSet(raw, last.c_str(), map.data(), 100, 4, &warning));
  std::string built(raw);
  EXPECT_EQ("51-59", built.substr(built.size() - 5));
  EXPECT_EQ(zorPageRangeGetDocPageCount(raw), static_cast<int>(filler.size() / 2 + 9));
}

TEST(PageRange, ARangeLongerThanTheRawRangeHoldsIsRefusedWhole) {
  std::string text;
  while (text.size() < 3000) text += "-,";
  std::vector<PGI_INT_PAGE_MAP> map(100);
  for (int i = 0; i < 100; i++) map[i] = Page(i + 1);
  zorPageRangeRaw raw;
  int warning = 0;
  EXPECT_EQ(2627, zorPageRangeSet(raw, text.c_str(), map.data(), 100, 4, &warning));
  std::string built(raw);
  ASSERT_LT(built.size(), size_t(ZOR_PAGE_RANGE_RAW_SIZE));
  EXPECT_EQ("100-1", built.substr(built.size() - 5));   // whole pieces only
}

TEST(PageRange, OnePieceFromTo) {
  struct Case {
    int from, to, count;
    const char *raw;
    int warning;
  } cases[] = {
      {1, 5, 5, "1-5", 0},           {3, 3, 5, "3-3", 0},
      {0, 9, 5, "1-5", 2621},        {2147483647, 2147483647, 5, "5-5", 0},
      {6, 2, 5, "5-2", 2621},        {2, -3, 5, "2-1", 2621},
  };
  for (const Case &c : cases) {
    zorPageRangeRaw raw;
    int warning = -1;
    EXPECT_EQ(0, zorPageRangeSetFromTo(raw, c.from, c.to, c.count, &warning));
    EXPECT_STREQ(c.raw, raw);
    EXPECT_EQ(c.warning, warning) << c.from << "-" << c.to;
  }
}

TEST(PageRange, ReadingPieces) {
  zorPageRangePiece p{};
  const char *text = ",p3-ii,-,b";
  ASSERT_EQ(0, zorPageRangeGetPiece(&p, text, 0));
  EXPECT_EQ(1, p.start);
  EXPECT_EQ(6, p.cursor);
  EXPECT_EQ('p', p.from.prefix);
  EXPECT_EQ(3, p.from.number);
  EXPECT_EQ(1, p.to.roman);
  EXPECT_EQ(2, p.to.number);
  EXPECT_EQ(0, p.step);
  ASSERT_EQ(0, zorPageRangeGetPiece(&p, text, 0));
  EXPECT_EQ(ZOR_PAGE_OPEN, p.from.number);
  EXPECT_EQ(ZOR_PAGE_OPEN, p.to.number);
  ASSERT_EQ(0, zorPageRangeGetPiece(&p, text, 0));
  EXPECT_EQ(1, p.blank);
  EXPECT_EQ(1, zorPageRangeGetPiece(&p, text, 0));

  // Raw ranges: digits only, with a direction.
  zorPageRangePiece r{};
  ASSERT_EQ(0, zorPageRangeGetPiece(&r, "5-3,b", 1));
  EXPECT_EQ(-1, r.step);
  ASSERT_EQ(0, zorPageRangeGetPiece(&r, "5-3,b", 1));
  EXPECT_EQ(1, r.blank);
  zorPageRangePiece bad{};
  EXPECT_EQ(2, zorPageRangeGetPiece(&bad, "p3", 1));
  zorPageRangePiece roman{};
  EXPECT_EQ(2, zorPageRangeGetPiece(&roman, "ii", 1));
}

TEST(PageRange, ReadingNumbers) {
  struct Case {
    const char *text;
    int prefix, roman, found, number, prefixValue, romanValue, used;
  } cases[] = {
      {"12,", 1, 1, 1, 12, 0, 0, 2},      {"p3", 1, 1, 1, 3, 'p', 0, 2},
      {"p3", 0, 1, 0, 0, 0, 0, 0},        {"c", 1, 1, 1, 100, 0, 1, 1},
      {"xiv-", 1, 1, 1, 14, 0, 1, 3},     {"xiv", 1, 0, 0, 0, 0, 0, 0},
      {"q", 1, 1, 0, 0, 0, 0, 0},         {"4294967296", 0, 0, 1, ZOR_PAGE_BEYOND, 0, 0, 10},
      {"-3", 1, 1, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    const char *cursor = c.text;
    zorPageRangePage page{};
    EXPECT_EQ(c.found, is_number(&cursor, c.prefix, c.roman, &page)) << c.text;
    EXPECT_EQ(c.used, cursor - c.text) << c.text;
    if (!c.found) continue;
    EXPECT_EQ(c.number, page.number) << c.text;
    EXPECT_EQ(c.prefixValue, page.prefix) << c.text;
    EXPECT_EQ(c.romanValue, page.roman) << c.text;
  }
  // A run of Roman letters worth more than 32 bits is beyond every page.
  std::string many(3000000, 'M');
  const char *cursor = many.c_str();
  zorPageRangePage page{};
  EXPECT_EQ(1, is_number(&cursor, 1, 1, &page));
  EXPECT_EQ(ZOR_PAGE_BEYOND, page.number);
}

TEST(PageRange, DuplicatePrintedPages) {
  auto a = Map({Page(1), Page(2), Page(4), Page(5)});
  EXPECT_FALSE(zorDocHasDuplicateInternalPages(a.data(), 4));
  auto b = Map({Page(1), Page(1, ' ', 1), Page(1, 'p'), Page(1, 'q')});
  EXPECT_FALSE(zorDocHasDuplicateInternalPages(b.data(), 4));
  auto c = Map({Page(1), Page(3, 'p'), Page(2), Page(3, 'p')});
  EXPECT_TRUE(zorDocHasDuplicateInternalPages(c.data(), 4));
  EXPECT_FALSE(zorDocHasDuplicateInternalPages(c.data(), 3));
  EXPECT_FALSE(zorDocHasDuplicateInternalPages(nullptr, 4));
}

TEST(PageRange, WalkingRawRanges) {
  EXPECT_EQ(0, zorPageRangeGetDocPageCount(""));
  EXPECT_EQ(1, zorPageRangeGetDocPageCount("b"));
  EXPECT_EQ(6, zorPageRangeGetDocPageCount("1-3,b,9-8"));
  EXPECT_EQ(0, zorPageRangeGetDocPageIndex("1-3,b,9-8", 4));
  EXPECT_EQ(9, zorPageRangeGetDocPageIndex("1-3,b,9-8", 5));
  EXPECT_EQ(8, zorPageRangeGetDocPageIndex("1-3,b,9-8", 6));
  EXPECT_EQ(-1, zorPageRangeGetDocPageIndex("1-3,b,9-8", 7));
  EXPECT_EQ(-1, zorPageRangeGetDocPageIndex(nullptr, 1));
  EXPECT_EQ(0, zorPageRangeGetDocPageCount(nullptr));
  // A damaged raw range is walked as far as it reads.
  EXPECT_EQ(3, zorPageRangeGetDocPageCount("1-3,x,5"));
}

}  // namespace
