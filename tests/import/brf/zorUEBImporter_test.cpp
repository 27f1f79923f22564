// Braille-ready files read back: page numbers, reading, the choice of
// braille code, and the styles and text written for each page, through an
// importer fed from memory.
#include "import/zorUEBImporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/import/brf/memory_importer.h"

using brftest::Centred;
using brftest::MemoryImporter;
using brftest::Right;

namespace {

std::string Lines(const std::vector<std::string> &lines, const char *end = "\n") {
  std::string s;
  for (const std::string &l : lines) s += l + end;
  return s;
}

size_t Count(const std::string &s, const std::string &what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

// Enough capital signs that the comma test does not call the file British.
const std::string kCapitals = ",A ,B ,C ,D ,E ,F ,G ,H";

TEST(BraillePageNumber, DigitsAreLettersAToJ) {
  struct Case { int number; const char *braille; } cases[] = {
      {1, "#A"}, {9, "#I"}, {10, "#AJ"}, {12, "#AB"}, {205, "#BJE"}, {0, "#J"},
  };
  for (const Case &c : cases) {
    char out[16];
    UEBImporter::brlpg(c.number, out);
    EXPECT_STREQ(c.braille, out) << c.number;
  }
}

// Two numbered pages: the print page at the top right, the braille page
// at the bottom right.
std::string NumberedPages(const std::string &top1, const std::string &top2) {
  return Lines({Right("", top1), "  " + kCapitals + " FIRST", "  SECOND PARA", Right("", "#A")}) + "\f" +
         Lines({Right("", top2), "  THIRD PARA", Right("", "#B")}) + "\f";
}

TEST(PageNumbers, AtTheLineEndTheyAreThePrintPageAndLeaveTheLine) {
  MemoryImporter m;
  m.Run(NumberedPages("#AB", "#AC"));
  const std::string &out = m.Out();
  EXPECT_NE(std::string::npos, out.find("|es~refpagenumber.`#AB|ee~refpagenumber.`")) << out;
  EXPECT_EQ(1u, Count(out, "#AB")) << "the number leaves the line: " << out;
  EXPECT_EQ(std::string::npos, out.find("#A\n")) << "the braille page number is not text: " << out;
  EXPECT_NE(std::string::npos, out.find("FIRST")) << out;
}

TEST(PageNumbers, ARangeIsWrittenWithBothEnds) {
  MemoryImporter m;
  m.Run(NumberedPages("#AB-AD", "#AE"));
  EXPECT_NE(std::string::npos, m.Out().find("|es~refpagenumber.`#AB|lec`#AD|ee~refpagenumber.`")) << m.Out();
}

TEST(PageNumbers, FewerThanThreeSpacesMakeNoPageNumber) {
  MemoryImporter m;
  std::string line = std::string(35, 'X') + "  #AB";
  m.Run(Lines({"  " + kCapitals, line, Right("", "#A")}));
  EXPECT_NE(std::string::npos, m.Out().find("  #AB")) << m.Out();
}

TEST(FrontMatter, PAtTheBottomMarksItAndTheFirstNumberedPageEndsIt) {
  MemoryImporter m;
  std::string file = Lines({"  " + kCapitals + " PREFACE", "  MORE", Right("", "P#A")}) + "\f" +
                     Lines({"  " + kCapitals + " PREFACE", "  STILL", Right("", "P#B")}) + "\f" +
                     Lines({"  " + kCapitals + " CHAPTER", "  BODY", Right("", "#B")}) + "\f";
  m.Run(file);
  const std::string &out = m.Out();
  size_t main = out.find("|es~mainbody.`|ee~mainbody.`|pv2`");
  ASSERT_NE(std::string::npos, main) << out;
  EXPECT_LT(out.find("STILL"), main) << "the second front-matter page is still front matter";
  EXPECT_GT(out.find("CHAPTER"), main);
  EXPECT_EQ(std::string::npos, out.find("P#")) << out;
}

// The same text with each kind of line end reads the same.
TEST(Reading, EveryKindOfLineEndReadsLineByLine) {
  std::vector<std::string> lines = {"  " + kCapitals + " ONE", "  TWO", "  THREE", Right("", "#A")};
  MemoryImporter lf;
  lf.Run(Lines(lines));
  ASSERT_NE(std::string::npos, lf.Out().find("TWO")) << lf.Out();
  for (const char *end : {"\r", "\r\n", "\n\r"}) {
    MemoryImporter m;
    m.Run(Lines(lines, end));
    EXPECT_EQ(lf.Out(), m.Out()) << "line end " << (end[0] == '\r' ? "CR" : "LF") << (end[1] ? "+" : "");
  }
}

// Without form feeds a page is 25 lines: the first line of every 25th is
// the running head, written once.
TEST(Reading, WithoutFormFeedsPagesAre25Lines) {
  std::vector<std::string> lines;
  for (int i = 0; i < 75; ++i) lines.push_back(i % 25 == 0 ? "THE HEAD" : "  " + kCapitals + " W" + std::to_string(i));
  MemoryImporter m;
  m.Run(Lines(lines));
  EXPECT_EQ(1u, Count(m.Out(), "THE HEAD")) << m.Out();
  EXPECT_NE(std::string::npos, m.Out().find("|es~runninghead.`THE HEAD")) << m.Out();
  EXPECT_NE(std::string::npos, m.Out().find("W74")) << m.Out();
}

// A page longer than the page buffer between form feeds goes on as the
// next page; lines padded with blanks past the buffer keep their text.
TEST(Reading, ALongPageAndPaddedLinesLoseNothing) {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) lines.push_back("  " + kCapitals + " L" + std::to_string(i) + std::string(30, ' '));
  MemoryImporter m;
  m.Run(Lines(lines) + "\f");
  for (int i = 0; i < 40; ++i) EXPECT_NE(std::string::npos, m.Out().find(" L" + std::to_string(i) + "\n")) << i;
}

TEST(Reading, ALastLineWithoutItsEndIsKept) {
  MemoryImporter m;
  m.Run("  " + kCapitals + " ONLY LINE");
  EXPECT_NE(std::string::npos, m.Out().find("ONLY LINE")) << m.Out();
}

TEST(Reading, AnEndOfFileMarkEndsTheText) {
  MemoryImporter m;
  m.Run(Lines({"  " + kCapitals + " KEPT"}) + "\x1A" + "DROPPED\n");
  EXPECT_NE(std::string::npos, m.Out().find("KEPT")) << m.Out();
  EXPECT_EQ(std::string::npos, m.Out().find("DROPPED")) << m.Out();
}

TEST(Reading, AFileWiderThan45CellsWritesNothing) {
  MemoryImporter m;
  m.Run(Lines({"  " + kCapitals, std::string(46, 'X')}));
  EXPECT_TRUE(m.LinesTooLong());
  EXPECT_EQ("\n", m.Out());
}

TEST(Reading, AnEmptyFileIsUnifiedEnglish) {
  MemoryImporter m;
  EXPECT_EQ(ZOR_UEB_RESULT_UNIFIED, m.Run(""));
  EXPECT_EQ("\n", m.Out());
  EXPECT_FALSE(m.LinesTooLong());
}

// The choice of braille code.
struct CodeCase {
  const char *name;
  std::vector<std::string> lines;
  int result;
};

void PrintTo(const CodeCase &c, std::ostream *os) { *os << c.name; }

class ChoiceOfCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ChoiceOfCode, GivesTheResult) {
  const CodeCase &c = GetParam();
  MemoryImporter m;
  EXPECT_EQ(c.result, m.Run(Lines(c.lines))) << "A " << m.ScoreA() << " B " << m.ScoreB() << " U "
                                              << m.ScoreU() << " M " << m.ScoreM();
}

const std::string kMath = "  _%_: #A+#B .k #C";

INSTANTIATE_TEST_SUITE_P(
    Table, ChoiceOfCode,
    ::testing::Values(
        CodeCase{"ToAsAWord", {"  " + kCapitals + " WENT TO TOWN", "  " + kCapitals + " AND TO SEA"}, 0},
        CodeCase{"ToJoined", {"  " + kCapitals + " WENT 6TOWN", "  " + kCapitals + " AND 6SEA"}, 1},
        CodeCase{"MoreJoinedThanWords", {"  " + kCapitals + " WENT 6TOWN 6SEA", "  " + kCapitals + " BY ME"}, 1},
        CodeCase{"FewCapitalsIsBritish", {"  WENT TO TOWN", "  AND TO SEA", "  AND BY SEA"}, 2},
        CodeCase{"MathematicsWithWordsIsUnified", {"  WENT TO TOWN", kMath}, 0},
        CodeCase{"MathematicsWithoutWordsIsAmerican", {"  WENT TOWN", kMath}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// Styles and text.

// British pages: a line with British evidence first.
const std::string kBritish = "  THE N\\R WAY";

TEST(StylesAndText, ABritishListStaysOneList) {
  MemoryImporter m;
  m.Run(Lines({kBritish, "    ITEM ONE", "IS LONG", "    ITEM TWO", "    ITEM THREE", "", Right("", "#A")}));
  const std::string &out = m.Out();
  ASSERT_LT(m.ScoreA(), m.ScoreB());
  EXPECT_NE(std::string::npos, out.find("|es~l-list.`ITEM ONE\n IS LONG\n|<ITEM TWO\n|<ITEM THREE\n")) << out;
  EXPECT_EQ(1u, Count(out, "|es~l-list.`")) << out;
  EXPECT_EQ(1u, Count(out, "|ee~l-list.`")) << out;
}

TEST(StylesAndText, AStyleAfterAShortPageStartsANewPage) {
  MemoryImporter m;
  m.Run(Lines({"  " + kCapitals + " SHORT PAGE", "", "", "", "", "", Right("", "#A")}) + "\f" +
        Lines({"  NEXT PAGE", Right("", "#B")}) + "\f");
  const std::string &out = m.Out();
  EXPECT_NE(std::string::npos,
            out.find("|es~leftflush.`|top`|ee~leftflush.`\n|es~b-bodytext.`NEXT PAGE")) << out;
}

TEST(StylesAndText, AHyphenAtTheLineEndJoinsTheNextLine) {
  struct Case { const char *name; int filler; const char *want; } cases[] = {
      {"many hyphens: a hyphen", 0, "WELL-\nKNOWN"},
      {"few hyphens: a dash", 300, "WELL--\nKNOWN"},
  };
  for (const Case &c : cases) {
    std::vector<std::string> lines = {"  " + kCapitals + " THE WELL-", "KNOWN WAY"};
    for (int i = 0; i < c.filler; ++i) lines.push_back("  " + kCapitals + " MORE " + std::to_string(i));
    MemoryImporter m;
    m.Run(Lines(lines));
    EXPECT_NE(std::string::npos, m.Out().find(c.want)) << c.name << ": " << m.Out().substr(0, 200);
  }
}

TEST(StylesAndText, ADotBeforeAWordIsItalicToTheNextWord) {
  MemoryImporter m;
  m.Run(Lines({"  " + kCapitals + " A .BIG DOG"}));
  EXPECT_NE(std::string::npos, m.Out().find(" A |fts~i`BIG|fte~i` DOG")) << m.Out();
}

TEST(StylesAndText, ABritishSeparatorIsACentredLineOfBraille) {
  MemoryImporter m;
  m.Run(Lines({kBritish, "  MORE TEXT", Centred("63333333333333333334"), "  AFTER", Right("", "#A")}));
  EXPECT_NE(std::string::npos,
            m.Out().find("\n|es~centered.`|es~brlinline`63333333333333333334|ee~brlinline`|ee~centered.`\n"))
      << m.Out();
}

// A print page number at the top of a page on which a running head begins
// is written with the page's first text, after the head, not dropped.
TEST(StylesAndText, APrintPageNumberWaitsForTheRunningHead) {
  MemoryImporter m;
  std::string file;
  for (int page = 1; page <= 3; ++page) {
    std::string print = page == 1 ? "#AB" : page == 2 ? "#AC" : "#AD";
    file += Lines({Right(Centred(",HEAD ,TITLE", 34), print), "  " + kCapitals + " TEXT OF PAGE",
                   Right("", std::string("#") + static_cast<char>('A' + page - 1))}) +
            "\f";
  }
  m.Run(file);
  const std::string &out = m.Out();
  size_t head = out.find("|ee~runninghead.`");
  ASSERT_NE(std::string::npos, head) << out;
  size_t at = 0;
  for (const char *number : {"#AB", "#AC", "#AD"}) {
    at = out.find(std::string("|es~refpagenumber.`") + number, at);
    ASSERT_NE(std::string::npos, at) << number << " in " << out;
    EXPECT_GT(at, head) << out;
  }
}

// North American lists: items at cell 1 with runovers at cell 3 after a
// paragraph; a line that ends short of the margin ends its block, so the
// next line at the margin starts an item instead of running the paragraph on.
TEST(StylesAndText, AnAmericanListAfterAParagraphIsAList) {
  MemoryImporter m;
  m.Run(Lines({"  " + kCapitals + " THE TEXT OF IT", "THE LIST ENDS HERE4", ",FIRST ITEM",
               ",SECOND ITEM IS LONG ENOUGH THAT IT RUNS", "  OVER TO CELL THREE", ",THIRD ITEM", "",
               Right("", "#A")}));
  const std::string &out = m.Out();
  ASSERT_GE(m.ScoreA(), m.ScoreB());
  EXPECT_NE(std::string::npos, out.find("|es~b-bodytext.`")) << out;
  EXPECT_NE(std::string::npos, out.find("|es~l-list.`,FIRST ITEM\n|<,SECOND ITEM IS LONG ENOUGH THAT IT RUNS\n OVER TO CELL THREE\n|<,THIRD ITEM\n")) << out;
  EXPECT_EQ(std::string::npos, out.find("HERE4\n ,FIRST")) << "the item is no runover of the paragraph: " << out;
}

// Contents entries with guide dots after a paragraph: the entries are
// contents, the paragraph stays body text.
TEST(StylesAndText, GuideDotEntriesAfterAParagraphLeaveItBodyText) {
  MemoryImporter m;
  m.Run(Lines({"  " + kCapitals + " THE TEXT OF IT", "ENDS HERE4", ",CHAPTER ONE \"\"\"\"\"\"\"\"\"\"\"\" #C",
               ",CHAPTER TWO IS LONGER AND RUNS OVER TO",
               "  THE NEXT LINE \"\"\"\"\"\"\"\"\"\"\"\"\" #D", "", Right("", "#A")}));
  const std::string &out = m.Out();
  EXPECT_NE(std::string::npos, out.find("|es~b-bodytext.`,A")) << out;
  EXPECT_NE(std::string::npos, out.find("ENDS HERE4\n|ee~b-bodytext.`")) << out;
  EXPECT_NE(std::string::npos, out.find("|es~c-contents.`,CHAPTER ONE |fr;p~\".` #C")) << out;
  EXPECT_NE(std::string::npos, out.find("|es~c-contents.`,CHAPTER TWO IS LONGER AND RUNS OVER TO\n THE NEXT LINE |fr;p~\".` #D")) << out;
}

// The sign of "sh" stands in almost every file: text is never a format.
TEST(StylesAndText, PercentSignsAreText) {
  MemoryImporter m;
  m.Run(Lines({"  " + kCapitals + " %E %%N %S %D %N"}));
  EXPECT_NE(std::string::npos, m.Out().find("%E %%N %S %D %N")) << m.Out();
}

}  // namespace
