// The Word conversion over generated documents: paragraphs and styles,
// emphasis, languages, tables, breaks and print pages, the end of the text,
// Word 6/95 character sets, and the failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "converters/zqwrd_convert.h"
#include "converters/zqwrd_style.h"
#include "tests/converters/zqwrd_convert_support.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_chi.h"
#include "tests/support/zqtest_wordgen.h"

namespace {

using namespace zqtest;
using zqwrdtest::Converted;
using zqwrdtest::Converter;
using zqwrdtest::DefaultOptions;

WordPara Runs(std::vector<WordRun> runs, int istd = 0, const std::string &papx = "") {
  return WordPara{istd, papx, std::move(runs)};
}

const char kMap[] =
    "BuiltIn \"Normal\" { MappedName = \"para\" }\n"
    "BuiltIn \"Heading 1\" { MappedName = \"h1\" }\n"
    "BuiltIn \"Heading 2\" { MappedName = \"h1\" Level = 2 }\n"
    "BuiltIn \"List\" { MappedName = \"list\" AggregateForward = IfSameName AggregateBackward = IfSameName }\n"
    "BuiltIn \"List 2\" { MappedName = \"list\" Level = 2 AggregateForward = IfSameName AggregateBackward = IfSameName }\n"
    "BuiltIn \"Default Paragraph Font\" { MappedName = \"none\" }\n"
    "User \"Verse\" { MappedName = \"poem\" }\n"
    "User \"Strong Para\" { MappedName = \"para\" }\n";

// A generator with the styles the tests use: 1 Heading 1, 2 Heading 2,
// 3 List, 4 List 2, 11 the user style "Verse", 12 a bold user style.
WordGen Styled() {
  WordGen g;
  g.styles[1] = {1, 1, "Heading 1", "", ""};
  g.styles[2] = {2, 1, "Heading 2", "", ""};
  g.styles[3] = {47, 1, "List", "", ""};
  g.styles[4] = {50, 1, "List 2", "", ""};
  g.styles[11] = {0xFFE, 1, "Verse", "", ""};
  g.styles[12] = {0xFFE, 1, "Strong Para", "", Bold()};
  return g;
}

std::string Convert(const WordGen &g, const zqwrd__s_options &o = DefaultOptions(), const std::string &map = kMap) {
  Converter c(map);
  Converted r = c.Run(g.Build(), o);
  EXPECT_EQ(r.rc, 0);
  return r.text;
}

TEST(WordConvert, StylesHeadingsAndJoinedParagraphs) {
  WordGen g = Styled();
  g.main = {P("Title", 1), P("Part", 2), P("Body text."), P("A verse", 11),
            P("one", 3), P("two", 3), P("deeper", 4), P("End.")};
  EXPECT_EQ(Convert(g),
            "<es~h1.>Title<ee~h1.><es~h1.><hl2>Part<ee~h1.><es~para.>Body text.<ee~para.>"
            "<es~poem.>A verse<ee~poem.><es~list.>one<l>two<hl2>deeper<ee~list.><es~para.>End.<ee~para.>");
}

TEST(WordConvert, EmphasisEndsWhereTheNextCharacterIsNotEmphasised) {
  const struct {
    std::vector<WordRun> runs;
    int istd;
    const char *text;
  } cases[] = {
      {{{U("a "), ""}, {U("b"), Bold()}, {U(" c\r"), ""}}, 0, "a <fts~b>b<fte~b> c"},
      {{{U("x"), Bold()}, {U("\r"), ""}}, 0, "<fts~b>x<fte~b>"},
      // A space between two bold runs keeps bold open; a plain word ends it at the space.
      {{{U("one "), Bold()}, {U("two\r"), Bold()}}, 0, "<fts~b>one two<fte~b>"},
      {{{U("one "), Bold()}, {U("two\r"), ""}}, 0, "<fts~b>one<fte~b> two"},
      {{{U("it"), Italic()}, {U("u"), Underline()}, {U("\r"), ""}}, 0, "<fts~i>it<fte~i><fts~u>u<fte~u>"},
      {{{U("both"), Bold() + Italic()}, {U("\r"), ""}}, 0, "<fts~b><fts~i>both<fte~i><fte~b>"},
      // Inside a bold style, bold text gets no codes.
      {{{U("strong"), Bold()}, {U("\r"), ""}}, 12, "strong"},
  };
  for (const auto &t : cases) {
    WordGen g = Styled();
    g.main = {Runs(t.runs, t.istd)};
    std::string text = Convert(g);
    const std::string wrap = t.istd == 12 ? "" : "<es~para.>";
    EXPECT_EQ(text, (t.istd == 12 ? "<es~para.>" : wrap) + t.text + "<ee~para.>") << t.text;
  }
  zqwrd__s_options o = DefaultOptions();
  o.ignore_bold = 1;
  WordGen g = Styled();
  g.main = {Runs({{U("b"), Bold()}, {U("\r"), ""}})};
  EXPECT_EQ(Convert(g, o), "<es~para.>b<ee~para.>");
}

TEST(WordConvert, LanguageCodesStandBeforeThePunctuationThatLeadsIn) {
  WordGen g = Styled();
  g.main = {Runs({{U("Hello "), Lid(0x409)}, {U("\"12 \"bon"), Lid(0x40C)}, {U(" ok\r"), Lid(0x409)}})};
  zqwrd__s_options o = DefaultOptions();
  EXPECT_EQ(Convert(g, o), "<es~para.>Hello \"12 <lng~fr>\"bon <lng~en>ok<ee~para.>");
  o.ignore_language_switches = 1;
  EXPECT_EQ(Convert(g, o), "<es~para.>Hello \"12 \"bon ok<ee~para.>");
  o.ignore_language_switches = 0;
  o.debug_language_switches = 1;
  EXPECT_EQ(Convert(g, o),
            "<es~para.>Hello \"12 <lng~fr><idle~wrdlang:040C>\"bon <lng~en><idle~wrdlang:0409>ok<ee~para.>");
  // Unknown and empty entries of the language table write nothing.
  EXPECT_EQ(zqwrd_language_get_str(0x40C), std::string("fr"));
  EXPECT_EQ(zqwrd_language_get_str(0x436), std::string("af"));
  EXPECT_EQ(zqwrd_language_get_str(0x417), nullptr);
  EXPECT_EQ(zqwrd_language_get_str(0x437), nullptr);
}

// "a" and "b" in the first row, "c" and "d" in the second.
std::vector<WordPara> Table() {
  const std::string cell = InTable(), end = InTable() + RowEnd();
  return {Runs({{U("a\x07"), ""}}, 0, cell), Runs({{U("b\x07"), ""}}, 0, cell),
          Runs({{U("\x07"), ""}}, 0, end),  Runs({{U("c\x07"), ""}}, 0, cell),
          Runs({{U("d\x07"), ""}}, 0, cell), Runs({{U("\x07"), ""}}, 0, end)};
}

TEST(WordConvert, TablesAreRowsOfCells) {
  WordGen g = Styled();
  g.main = {P("Before")};
  for (const WordPara &p : Table()) g.main.push_back(p);
  g.main.push_back(P("After"));
  EXPECT_EQ(Convert(g), "<es~para.>Before<ee~para.><htbs>a<>>b<<>c<>>d<htbe><es~para.>After<ee~para.>");
  // A table at the end of the text is closed there.
  g.main.pop_back();
  EXPECT_EQ(Convert(g), "<es~para.>Before<ee~para.><htbs>a<>>b<<>c<>>d<htbe>");
}

TEST(WordConvert, CharactersOfTheTable) {
  const struct {
    std::u16string text;
    const char *out;
  } cases[] = {
      {u"\u0093q\u0094 \u0091s\u0092\r", "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x98s\xE2\x80\x99"},
      {u"a\x0B\x0B" u"b\x0A" u"c\r", "a<l><<>b<l>c"},
      {u"non\x1E" u"breaking\r", "non-breaking"},
      {u"caf\u00E9 \u20AC\r", "caf\xC3\xA9 \xE2\x82\xAC"},
      {u"a\x01\x03\x04\x1F" u"b\r", "ab"},
      {u"tab\tstop\r", "tab<>>stop"},
  };
  for (const auto &t : cases) {
    WordGen g = Styled();
    g.main = {Runs({{t.text, ""}})};
    EXPECT_EQ(Convert(g), std::string("<es~para.>") + t.out + "<ee~para.>") << t.out;
  }
}

TEST(WordConvert, CodesAsTextDoubleTheDollarSign) {
  WordGen g = Styled();
  g.main = {Runs({{U("a$"), ""}, {U("b"), Bold()}, {U("\r"), ""}})};
  zqwrd__s_options o = DefaultOptions();
  o.codes_as_text = 1;
  EXPECT_EQ(Convert(g, o), "$es~para. a$$ $fts~b b $fte~b $ee~para. ");
}

TEST(WordConvert, PageBreaksAndPrintPages) {
  zqwrd__s_options o = DefaultOptions();
  WordGen g = Styled();
  g.main = {P("one\x0Ctwo"), P("three")};
  EXPECT_EQ(Convert(g, o), "<es~para.>one<pg>two<ee~para.><es~para.>three<ee~para.>");
  o.preserve_hard_page_breaks = 0;
  EXPECT_EQ(Convert(g, o), "<es~para.>onetwo<ee~para.><es~para.>three<ee~para.>");
  o.print_pages = ZQWRD_PRINT_INTERNAL;
  EXPECT_EQ(Convert(g, o), "<es~para.>one<lea>2 two<ee~para.><es~para.>three<ee~para.>");
  // A break before a paragraph end is the paragraph's trailing material.
  g.main = {P("one\x0C"), P("two")};
  o.preserve_hard_page_breaks = 1;
  EXPECT_EQ(Convert(g, o), "<es~para.>one<ee~para.><pg><lea>2 <es~para.>two<ee~para.>");
}

TEST(WordConvert, SectionsOnOddAndEvenPages) {
  const struct {
    int bkc;
    int print_pages;
    const char *between;
  } cases[] = {
      {4, ZQWRD_PRINT_INTERNAL, "<pg><lea>3 "},  // page 2 is even: the section starts on 3
      {3, ZQWRD_PRINT_INTERNAL, "<pg><lea>2 "},
      {2, ZQWRD_PRINT_SCANNED, "<pg><lea>2 "},
      {2, ZQWRD_PRINT_NONE, "<pg>"},
      {0, ZQWRD_PRINT_INTERNAL, ""},  // continuous
  };
  for (const auto &t : cases) {
    WordGen g = Styled();
    g.main = {P("one\x0C"), P("two")};
    g.main[0].runs[0].text = U("one\x0C");
    g.sections = {{0, ""}, {4, BreakKind(t.bkc)}};
    zqwrd__s_options o = DefaultOptions();
    o.print_pages = t.print_pages;
    EXPECT_EQ(Convert(g, o), std::string("<es~para.>one<ee~para.>") + t.between + "<es~para.>two<ee~para.>")
        << t.bkc;
  }
  // Lower-case Roman page numbers of the section.
  WordGen g = Styled();
  g.main = {P("one\x0C"), P("two")};
  g.main[0].runs[0].text = U("one\x0C");
  g.sections = {{0, PageFormat(2)}, {4, PageFormat(2) + BreakKind(2)}};
  zqwrd__s_options o = DefaultOptions();
  o.print_pages = ZQWRD_PRINT_INTERNAL;
  EXPECT_EQ(Convert(g, o), "<es~para.>one<ee~para.><pg><lea>ii <es~para.>two<ee~para.>");
}

TEST(WordConvert, PageMapMarksWriteThePrintPage) {
  WordGen g = Styled();
  g.main = {P("one two"), P("three")};
  Converter c(kMap);
  const std::string map = c.folder() + "/pages.txt";
  zqtest::WriteFile(map, "4 8\n");
  std::wstring wide(map.begin(), map.end());
  Converted r = c.Run(g.Build(), DefaultOptions(), &wide);
  EXPECT_EQ(r.rc, 0);
  // A mark before a paragraph's first character follows the previous paragraph.
  EXPECT_EQ(r.text, "<es~para.>one <lea>2 two<ee~para.><lea>3 <es~para.>three<ee~para.>");
  for (const char *bad : std::vector<const char *>{"", "3 -5", nullptr}) {
    std::wstring path = wide;
    if (bad) zqtest::WriteFile(map, bad);
    else path = L"/nonexistent/pages.txt";
    Converted failed = c.Run(g.Build(), DefaultOptions(), &path);
    EXPECT_EQ(failed.rc, ZQWRD_E_PAGEMAP) << (bad ? bad : "missing");
    EXPECT_NE(failed.text.find("three"), std::string::npos);  // converted all the same
  }
}

TEST(WordConvert, AFailureIsNotHiddenBehindThePageMapsWarning) {
  WordGen g = Styled();
  g.main = {P("text")};
  zqwrdtest::DocBuilder b = g.Builder();
  b.raw_keys[ZQWRD_KEY_DGG] = {0x100000, 64};  // read after the page map
  Converter c(kMap);
  const std::wstring missing = L"/nonexistent/pages.txt";
  EXPECT_EQ(c.Run(b.Build(), DefaultOptions(), &missing).rc, 3);
}

TEST(WordConvert, EmphasisEndsAtTheEndOfTheText) {
  WordGen g = Styled();
  g.main = {Runs({{U("plain "), ""}, {U("bold"), Bold()}})};
  EXPECT_EQ(Convert(g), "plain <fts~b>bold<fte~b>");
}

TEST(WordConvert, EmptyDocumentsAndTrailingEmptyParagraphs) {
  WordGen empty;
  EXPECT_EQ(Convert(empty), "");
  zqwrd__s_options o = DefaultOptions();
  o.preserve_skipped_lines = 1;
  WordGen g = Styled();
  g.main = {P("x"), P(""), P("y"), P(""), P("")};
  EXPECT_EQ(Convert(g, o), "<es~para.>x<ee~para.><l><<><es~para.>y<ee~para.>");
  o.codes_as_text = 1;
  EXPECT_EQ(Convert(g, o), "$es~para. x $ee~para. $l $< $es~para. y $ee~para. ");
}

int RefuseVerse(void *, const char *name) { return std::string(name) != "Shout"; }

TEST(WordConvert, CharacterStylesFontsAndScripts) {
  WordGen g = Styled();
  g.styles[13] = {0xFFE, 2, "Shout", "", ""};
  g.styles[14] = {0xFFE, 2, "Quiet", "", ""};
  g.fonts = {"Times", "Ar\x1Fial"};
  g.main = {Runs({{U("a"), CharStyle(14)}, {U("b"), CharStyle(13)}, {U("x"), Iss(1)}, {U("2"), Iss(2)},
                  {U("f"), Font(1)}, {U("\r"), ""}})};
  Converter c(kMap);
  zqwrd__s_options o = DefaultOptions();
  o.font_codes = 1;
  Converted r = c.Run(g.Build(), o, nullptr, RefuseVerse);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.text, "<es~para.><font~Times><es~Quiet>a<ee~Quiet>b<ps>x<pe><bs>2<font~Arial><be>f<ee~para.>");
}

TEST(WordConvert, TablesThatCannotBeReadEndTheConversionFirst) {
  WordGen g = Styled();
  g.main = {P("text")};
  zqwrdtest::DocBuilder b = g.Builder();
  b.raw_keys[ZQWRD_KEY_STSH] = {0x100000, 64};
  Converter c(kMap);
  Converted r = c.Run(b.Build());
  EXPECT_EQ(r.rc, 3);
  EXPECT_EQ(r.raw, "");
  b = g.Builder();
  b.raw_keys[ZQWRD_KEY_LST] = {0x100000, 64};
  b.tables[ZQWRD_KEY_LFO] = LfoTable({{1, {}}});
  r = c.Run(b.Build());
  EXPECT_EQ(r.rc, 3);
  EXPECT_EQ(r.raw, "");
}

TEST(WordConvert, AReadErrorKeepsTheTextSoFar) {
  WordGen g = Styled();
  g.main = {P("first"), P("second")};
  zqwrdtest::DocBuilder b = g.Builder();
  // Two pieces; the second piece's characters have a page that is not there.
  const uint32_t fc = zqwrdtest::kFcMin;
  b.pieces = {{6, fc}, {7, fc + 12}};
  b.char_pages = {zqwrdtest::CharPage({fc, fc + 12}, {""})};
  b.char_page_ranges = {{fc, fc + 12}};
  Converter c(kMap);
  Converted r = c.Run(b.Build());
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.text.find("first"), std::string::npos);
}

TEST(WordConvert, TheStyleMapsFailuresAreTheConversions) {
  WordGen g = Styled();
  g.main = {P("text")};
  Converter c("BuiltIn \"Normal\" { MappedName = }\n");
  Converted r = c.Run(g.Build());
  EXPECT_EQ(r.rc, ZQWRD_MAP_SYNTAX);
  EXPECT_EQ(r.raw, "");
}

TEST(WordConvert, LongChainsOfBaseStylesAreCut) {
  // Two styles based on each other in a sheet that claims 65,535 styles.
  WordGen g = Styled();
  g.styles[20] = {0xFFE, 1, "Chained", "", "", 21};
  g.styles[21] = {0xFFE, 1, "Chained", "", "", 20};
  g.main = {P("text", 20)};
  zqwrdtest::DocBuilder b = g.Builder();
  Put16(&b.tables[ZQWRD_KEY_STSH], 2, 0xFFFF);
  Converter c(kMap);
  Converted r = c.Run(b.Build());
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.text, "<es~para.>text<ee~para.>");
}

TEST(WordConvert, WithoutABufferNothingIsDone) {
  zqwrd__s_document doc{};
  EXPECT_EQ(zqwrd_convert_word_document(&doc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, 0, nullptr),
            0);
}

TEST(WordConvert, NumbersInEachFormat) {
  const struct {
    long number;
    int format;
    const char *text;
  } cases[] = {{12, 0, "12"}, {12, 5, "12"}, {14, 1, "XIV"}, {14, 2, "xiv"},
               {3, 3, "C"},   {3, 4, "c"},   {3, 6, ""}};
  for (const auto &t : cases) {
    WordGen g;
    g.main = {P("x")};
    std::string anld(84, '\0');
    anld[0] = static_cast<char>(t.format);
    Put16(&anld, 10, static_cast<uint32_t>(t.number));
    g.main = {P("x", 0, ListOverride(2047) + U16(0xC63E) + std::string(1, 84) + anld)};
    EXPECT_EQ(Convert(g), std::string(t.text) + ". x<l>") << t.format;
  }
}

TEST(WordConvert, TheListLevelCacheGivesTheParagraphsStyle) {
  WordGen g = Styled();
  g.main = {P("cached"), P("own")};
  std::string entry(18, '\0');
  Put16(&entry, 4, 1);  // Heading 1
  g.tables[ZQWRD_KEY_LVC] = zqwrdtest::Plex({0, 7}, {entry});
  EXPECT_EQ(Convert(g), "<es~h1.>cached<ee~h1.><es~para.>own<ee~para.>");
}

TEST(WordConvert, SuperscriptIgnoredByTheCharacterStyle) {
  WordGen g = Styled();
  g.styles[13] = {0xFFE, 2, "Ordinal", "", ""};
  g.main = {Runs({{U("1"), ""}, {U("st"), CharStyle(13) + Iss(1)}, {U("\r"), ""}})};
  const std::string map = std::string(kMap) + "User \"Ordinal\" { MappedName = \"none\" IgnoreSuperscript = true }\n";
  EXPECT_EQ(Convert(g, DefaultOptions(), map), "<es~para.>1st<ee~para.>");
  EXPECT_EQ(Convert(g), "<es~para.>1<es~Ordinal><ps>st<pe><ee~Ordinal><ee~para.>");
}

TEST(WordConvert, WordsAreCountedWithTheEndOfWordOption) {
  WordGen g = Styled();
  g.main = {P("a\tb c"), P("d")};
  zqwrd__s_options o = DefaultOptions();
  long before = zqwrd_eow_count();
  Convert(g, o);
  EXPECT_EQ(zqwrd_eow_count(), before);
  o.end_of_word = 1;
  Convert(g, o);
  EXPECT_EQ(zqwrd_eow_count(), before + 3);  // the tab and two paragraph ends
  EXPECT_EQ(isexpression(), 0);
}

// ---- Word 6/95 ----

// Tests over the shipped character table.
class Word6 : public ShippedCharTable {};

TEST_F(Word6, CapitalsThroughTheCharacterTable) {
  WordGen g = Styled();
  g.main = {Runs({{u"caps \u00e9", Caps()}, {u" gone", Deleted()}, {u"\r", ""}})};
  EXPECT_EQ(Convert(g), "<es~para.>CAPS \xC3\x89<ee~para.>");
}

TEST_F(Word6, CharacterSetsOfEightBitText) {
  const struct {
    uint16_t chs;
    const char *text;
  } cases[] = {{256, "a\xC3\xA4" "b"}, {0, "a\xC2\x8A" "b"}, {2, "ab"}};
  for (const auto &t : cases) {
    WordGen g;
    g.word97 = false;
    g.chs = t.chs;
    g.main = {P("a\x8A" "b\x02\x05")};
    EXPECT_EQ(Convert(g, DefaultOptions(), zqtest::ReadFile(ResourcesDir() + "zor.mws")),
              std::string("<es~para.>") + t.text + "<ee~para.>")
        << t.chs;
  }
}

TEST_F(Word6, FontNamesOfBothGenerations) {
  for (bool word97 : {true, false}) {
    WordGen g;
    g.word97 = word97;
    g.fonts = {"Courier", "Symbol"};
    const std::string font = word97 ? Font(1) : std::string{93, 1, 0};
    g.main = {Runs({{U("a"), ""}, {U("b"), font}, {U("\r"), ""}})};
    zqwrd__s_options o = DefaultOptions();
    o.font_codes = 1;
    EXPECT_EQ(Convert(g, o, zqtest::ReadFile(ResourcesDir() + "zor.mws")),
              "<es~para.><font~Courier>a<font~Symbol>b<ee~para.>")
        << word97;
  }
}

// A Word 6 number descriptor: format, text after the number, start, the
// include-higher-levels flag.
std::string Anld6(int nfc, char after, int start, bool higher) {
  std::string a(52, '\0');
  a[0] = static_cast<char>(nfc);
  a[2] = 1;
  a[3] = higher ? 4 : 0;
  Put16(&a, 10, static_cast<uint32_t>(start));
  Put16(&a, 12, 360);
  a[20] = after;
  return std::string(1, 12) + std::string(1, 52) + a;
}

TEST_F(Word6, OutlineNumbersIncludeTheHigherLevels) {
  WordGen g;
  g.word97 = false;
  std::string olst(212, '\0');
  olst[0] = 0;       // level 1 decimal
  olst[2] = 1;       // one character after it
  Put16(&olst, 10, 1);
  olst[148] = '.';
  g.sections = {{0, std::string(1, static_cast<char>(133)) + std::string(1, static_cast<char>(212)) + olst}};
  const std::string level1 = Anld6(0, '.', 1, false) + std::string{13, 1};
  const std::string level2 = Anld6(4, ')', 1, true) + std::string{13, 2};
  g.main = {P("Top", 0, level1), P("sub", 0, level2), P("sub", 0, level2), P("Next", 0, level1),
            P("plain"), P("Again", 0, level1)};
  EXPECT_EQ(Convert(g, DefaultOptions(), zqtest::ReadFile(ResourcesDir() + "zor.mws")),
            "1. Top<l>1.a) sub<l>1.b) sub<l>2. Next<l><es~para.>plain<ee~para.>1. Again<l>");
}

// ---- Whole documents against their saved conversions ----

WordGen Report() {
  WordGen g = Styled();
  g.fonts = {"Times New Roman", "Arial"};
  const std::string cell = InTable(), end = InTable() + RowEnd();
  g.main = {P("Annual report", 1),
            P("Summary", 2),
            Runs({{U("It was a "), ""}, {U("good"), Bold()}, {U(" year, "), ""}, {U("really"), Italic()},
                  {U(". Le mot "), Lid(0x40C)}, {u"\u00ab\u00e9t\u00e9\u00bb", Lid(0x40C)}, {U(" ends.\r"), Lid(0x409)}}),
            Runs({{u"\u0093Quoted\u0094 and \u0091single\u0092.\r", ""}}),
            Runs({{U("a\x07"), ""}}, 0, cell), Runs({{U("b\x07"), ""}}, 0, cell), Runs({{U("\x07"), ""}}, 0, end),
            Runs({{U("c\x07"), ""}}, 0, cell), Runs({{U("d\x07"), ""}}, 0, cell), Runs({{U("\x07"), ""}}, 0, end),
            P("A verse line", 11),
            P("one", 3), P("two", 3),
            P("Next page\x0C" "after the break")};
  return g;
}

TEST(WordConvert, WholeDocumentsMatchTheirGoldenFiles) {
  const struct {
    const char *name;
    WordGen doc;
    int print_pages;
  } cases[] = {{"report", Report(), ZQWRD_PRINT_NONE}, {"report-pages", Report(), ZQWRD_PRINT_INTERNAL}};
  for (const auto &t : cases) {
    zqwrd__s_options o = DefaultOptions();
    o.print_pages = t.print_pages;
    o.font_codes = 1;
    const std::string text = Convert(t.doc, o) + "\n";
    const std::string golden = zqtest::DataPath(std::string("converters/zqwrd-convert/") + t.name + ".txt");
    if (std::getenv("ZINDLE_UPDATE_GOLDEN")) {
      zqtest::WriteFile(golden, text);
      zqtest::WriteFile(zqtest::DataPath(std::string("converters/zqwrd-convert-fuzz/") + t.name + ".doc"),
                        t.doc.Build());
    }
    EXPECT_EQ(text, zqtest::ReadFile(golden)) << t.name;
  }
}

}  // namespace
