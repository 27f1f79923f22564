// The braille page de-formatter: page numbers, print page indicators, line
// kinds, preserved formatting, flags and the bounds of the page buffer.
#include "engines/zqbrd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/zqerr.h"
#include "core/zqios.h"

namespace {

struct Settings {
  int lines = 25, cells = 40;
  int head = 0, foot = 0;
  int first = 1, parity = 1;
  int braille[2] = {0, 0};
  int print[2] = {0, 0};
  int preserve = 0;
};

struct Conversion {
  zqerr__s_report rep;
  zqbrd__s_engine e;
  std::string out;
  int rc;
  Conversion(const Settings &s, const std::string &input) {
    zqerr_report_create(&rep);
    zqbrd_engine_create(&e, &rep);
    rc = zqbrd_engine_activate(&e, 0, s.lines, s.cells, s.head, 0, ' ', s.first, s.parity,
                               s.braille, s.print, s.foot, s.preserve);
    if (rc != 0) return;
    std::string text = input;
    zqios__s_stream in, o;
    zqios_stream_create(&in, nullptr);
    zqios_stream_activate_buf(&in, 1, text.empty() ? nullptr : &text[0], text.size());
    zqios_stream_create(&o, nullptr);
    zqios_stream_activate_autobuf(&o, 3, 256, 256);
    EXPECT_EQ(0, zqbrd_engine_process(&e, &o, &in));
    char *block = nullptr;
    size_t len = 0;
    zqios_stream_capture_buf(&o, &block, 0, &len);
    out.assign(block ? block : "", len);
    free(block);
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&o);
  }
  ~Conversion() { zqbrd_engine_destroy(&e); }
  // The output after the header line that opens every conversion.
  std::string body() const {
    size_t nl = out.find('\n', out.find("|SVRFP"));
    return nl == std::string::npos ? out : out.substr(nl + 1);
  }
};

// A line of 40 cells ending in text at the right.
std::string Right(const std::string &left, const std::string &right, int width = 40) {
  return left + std::string(width - left.size() - right.size(), ' ') + right;
}

std::string Page(std::initializer_list<std::string> lines) {
  std::string p;
  for (const auto &l : lines) p += l + "\n";
  return p + "\f";
}

TEST(Deformatter, HeaderNamesTheSettings) {
  Settings s;
  s.braille[0] = s.braille[1] = ZQBRD_LOWER_RIGHT;
  s.print[0] = s.print[1] = ZQBRD_UPPER_RIGHT;
  s.head = 3;
  Conversion r(s, "");
  EXPECT_EQ("|WB-NO |PAR-IND\n|SVRHP3 |SVPNP4:4:2:2 |SVRFP0\n", r.out);
}

TEST(Deformatter, ExpectedBraillePageNumberIsRemovedSilently) {
  Settings s;
  s.braille[0] = s.braille[1] = ZQBRD_LOWER_RIGHT;
  Conversion r(s, Page({"TEXT", Right("MORE", "#A")}));
  EXPECT_EQ("TEXT\n|L MORE\n\f", r.body());
}

TEST(Deformatter, UnexpectedNumberIsWrittenAndCountsOn) {
  Settings s;
  s.first = 3;
  s.braille[0] = s.braille[1] = ZQBRD_LOWER_RIGHT;
  Conversion r(s, Page({Right("ONE", "#E")}) + Page({Right("TWO", "#F")}));
  // The free cells carry over the page break: TWO would have fitted after ONE.
  EXPECT_EQ("|PV5\nONE\n\f|L TWO\n\f", r.body());
}

TEST(Deformatter, RightNumberMustEndInTheLastCell) {
  Settings s;
  s.braille[0] = s.braille[1] = ZQBRD_UPPER_RIGHT;
  Conversion r(s, Page({Right("TOP", "#A "), "TEXT"}));
  EXPECT_EQ(0u, r.body().find("|SVPFD2\n"));
  EXPECT_NE(std::string::npos, r.body().find("#A"));
}

TEST(Deformatter, RomanNumberSwitchesTheType) {
  Settings s;
  s.braille[0] = s.braille[1] = ZQBRD_LOWER_RIGHT;
  Conversion r(s, Page({Right("A", ";II")}) + Page({Right("B", "#C")}));
  EXPECT_EQ("|PNTR\n|PV2\nA\n\f|PNTA\n|L B\n\f", r.body());
}

TEST(Deformatter, PrintPageIndicatorAndItsContinuation) {
  Settings s;
  s.print[0] = s.print[1] = ZQBRD_UPPER_RIGHT;
  Conversion r(s, Page({Right("X", "#BC"), "Y"}) + Page({Right("X", "A#BC"), "Y"}) +
               Page({"X", "Y"}));
  EXPECT_EQ("|LEAF- #BC |L\nX\n|L Y\n\f|L X\n|L Y\n\f|LED\n|L X\n|L Y\n\f", r.body());
}

// Places found from the file: the header names the places found, and the
// body shows which corners were taken as numbers and which stayed text.
struct FindCase {
  const char *name;
  std::string file;
  const char *places;  // "|SVPNP..." of the header
  std::string body;
};
std::string Pages(int count, const std::string &(*page)(int, std::string &)) {
  std::string all, scratch;
  for (int i = 1; i <= count; ++i) all += page(i, scratch);
  return all;
}
const char *kDigits = "JABCDEFGHI";
std::string Number(int n) { return std::string("#") + kDigits[n]; }
// This program's own templates: the braille page number upper right.
const std::string &OwnPage(int i, std::string &out) {
  return out = Page({Right("", Number(i)), "TEXT " + std::string(1, 'A' + i)});
}
// North American layout: print page upper right, braille page lower right.
const std::string &AmericanPage(int i, std::string &out) {
  return out = Page({Right("", i == 1 ? "#A" : i == 2 ? "A#A" : "B#A"), "TEXT", Right("", Number(i))});
}
// British layout, 38 cells wide: print page upper left, braille upper right.
const std::string &BritishPage(int i, std::string &out) {
  return out = Page({Right("#A" + std::string(14, ' ') + "TITLE", Number(i), 38), "TEXT"});
}
const std::string &PlainPage(int, std::string &out) { return out = Page({"TEXT", "MORE"}); }
const FindCase kFinds[] = {
    {"OwnTemplates", Pages(3, OwnPage), "|SVPNP2:2:0:0 ", "TEXT B\n\f|L TEXT C\n\f|L TEXT D\n\f"},
    {"American", Pages(3, AmericanPage), "|SVPNP4:4:2:2 ",
     "|LEAF- #A |L\nTEXT\n\f|L TEXT\n\f|L TEXT\n\f"},
    {"BritishNarrower", Pages(3, BritishPage), "|SVPNP2:2:1:1 ",
     "|LEAF- #A |L\n|HDS1:0 TITLE |HDE\nTEXT\n\f|LEAF- #A |L\n|HDS1:0 TITLE |HDE\nTEXT\n\f|LEAF- #A |L\n|HDS1:0 TITLE |HDE\n"
     "TEXT\n\f"},
    {"NoNumbers", Pages(2, PlainPage), "|SVPNP4:4:0:0 ",
     "|SVPFD2\nTEXT\n|L MORE\n\f|SVPFD3\n|L TEXT\n|L MORE\n\f"},
};
class DeformatterFinds : public ::testing::TestWithParam<FindCase> {};
TEST_P(DeformatterFinds, WherePageNumbersStand) {
  Settings s;
  s.braille[0] = s.braille[1] = ZQBRD_FIND;
  s.print[0] = s.print[1] = ZQBRD_FIND;
  Conversion r(s, GetParam().file);
  EXPECT_NE(std::string::npos, r.out.find(GetParam().places)) << r.out;
  EXPECT_EQ(GetParam().body, r.body());
}
INSTANTIATE_TEST_SUITE_P(Table, DeformatterFinds, ::testing::ValuesIn(kFinds),
                         [](const auto &i) { return std::string(i.param.name); });

// Places given stay as given, whatever the file shows.
TEST(Deformatter, PlacesGivenAreNotFound) {
  Settings s;
  s.braille[0] = s.braille[1] = ZQBRD_LOWER_RIGHT;
  s.print[0] = s.print[1] = ZQBRD_UPPER_RIGHT;
  std::string scratch;
  Conversion r(s, OwnPage(1, scratch));
  EXPECT_NE(std::string::npos, r.out.find("|SVPNP4:4:2:2 ")) << r.out;
  EXPECT_NE(std::string::npos, r.body().find("|LEAF- #A |L")) << r.body();
}

TEST(Deformatter, RunningHeadWrittenWhenItChanges) {
  Settings s;
  s.head = 3;
  Conversion r(s, Page({"   TITLE", "TEXT"}) + Page({"TITLE", "MORE"}) + Page({"", "END"}));
  EXPECT_EQ("|TLS TITLE |TLE\nTEXT\n\f|L MORE\n\f|TLS |' |TLE\n|L END\n\f", r.body());
}

TEST(Deformatter, RunningFootOnOddPages) {
  Settings s;
  s.foot = 1;
  Conversion r(s, Page({"A", "FOOT"}) + Page({"B", "C"}));
  EXPECT_EQ("|RFS FOOT |RFE\nA\n\f|L B\n|L C\n\f", r.body());
}

struct LineCase {
  const char *name;
  std::string page, want;
};
const LineCase kLines[] = {
    {"Separator", Page({"------WORD", "NEXT"}), "|LEAF- WORD |L\nNEXT\n\f"},
    {"DashesAloneAreText", Page({std::string(20, '-')}), std::string(20, '-') + " |L\n\f"},
    {"TwoBlankLines", Page({"A", "", "", "B"}), "A\n|SL2\nB\n\f"},
    {"BlankLinesAtBottomBreakPage", Page({"A", "", ""}) + Page({"B"}), "A\n\f|PG\nB\n\f"},
    {"Centred", Page({std::string(17, ' ') + "HELLO"}), "|HDS1:0 HELLO |HDE\n\f"},
    {"NotCentred", Page({"      WORD IN"}), "|TAB7 WORD IN |L\n\f"},
    {"ColumnOne", Page({" X"}), "|TAB2 X |L\n\f"},
    {"Indented", Page({"    PARA"}), "|IND5 PARA |IND1\n\f"},
    {"TwoBlanksStay", Page({"  PARA"}), "  PARA\n\f"},
    {"HyphenAtEnd", Page({"HY-", "PHEN"}), "HY- |L\n|L PHEN\n\f"},
    {"ShortLineForcesBreak", Page({"SHORT", "WORD"}), "SHORT\n|L WORD\n\f"},
    {"LowerCaseShifted", Page({"abc{"}), "ABC[\n\f"},
    {"GuideDotsOpenAsIs", Page({"ITEM \"\"\"\" 12", "TEXT"}),
     "|L |AS-IS |NO-PAR |MARKING\nITEM \"\"\"\" 12\n|SPACING |PAR-IND |COMPRESS\nTEXT\n\f"},
    {"TwoBlanksOpenAsIs", Page({"A  B-"}), "|L |AS-IS |NO-PAR |MARKING\nA  B-|<-\n|SPACING |PAR-IND |COMPRESS\n\f"},
};
class DeformatterLine : public ::testing::TestWithParam<LineCase> {};
TEST_P(DeformatterLine, WritesItsCodes) {
  Conversion r(Settings{}, GetParam().page);
  EXPECT_EQ(GetParam().want, r.body());
}
INSTANTIATE_TEST_SUITE_P(Table, DeformatterLine, ::testing::ValuesIn(kLines),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(Deformatter, PreserveFormattingKeepsLines) {
  Settings s;
  s.preserve = 1;
  Conversion r(s, Page({"A B", " C"}) + Page({"D"}));
  EXPECT_EQ("A|'B|<\n|'C\f|PG\nD\f", r.out);
}

TEST(Deformatter, FlagsForWidthDepthAndStrangeCharacters) {
  Settings s;
  s.lines = 2;
  s.cells = 5;
  Conversion r(s, "ABCDEFG\tH\nB\nC\f");
  EXPECT_TRUE(zqbrd_engine_page_width_exceeded(&r.e));
  EXPECT_TRUE(zqbrd_engine_strange_chars(&r.e));
  EXPECT_TRUE(zqbrd_engine_page_depth_exceeded(&r.e));
  EXPECT_EQ("ABCDE\nB\n\f|L C\n\f", r.body());
}

TEST(Deformatter, FullPageEndedByFormFeedRaisesNoFlag) {
  Settings s;
  s.lines = 2;
  Conversion r(s, "A\nB\n\fC\nD\n\f");
  EXPECT_FALSE(zqbrd_engine_page_depth_exceeded(&r.e));
  EXPECT_EQ("A\n|L B\n\f|L C\n|L D\n\f", r.body());
}

TEST(Deformatter, TextAfterShortCtrlZPageIsKept) {
  Conversion r(Settings{}, "A\nB\n\f\x1A" "C\nD\n");
  EXPECT_EQ("A\n|L B\n\f|L C\n|L D\n\f", r.body());
  Conversion one(Settings{}, "ONE LINE");
  EXPECT_EQ("ONE LINE\n\f", one.body());
}

TEST(Deformatter, PageSizesAreBoundedByTheBuffer) {
  struct { int lines, cells, rc; } cases[] = {
      {ZQBRD_LINES_MAX, ZQBRD_CELLS_MAX, 0}, {ZQBRD_LINES_MAX + 1, 40, ZQBRD_E_SIZE},
      {25, ZQBRD_CELLS_MAX + 1, ZQBRD_E_SIZE}, {0, 40, ZQBRD_E_SIZE}, {25, -1, ZQBRD_E_SIZE}};
  for (const auto &c : cases) {
    Settings s;
    s.lines = c.lines;
    s.cells = c.cells;
    Conversion r(s, std::string(ZQBRD_CELLS_MAX + 10, 'X') + "\n" + std::string(150, '\n'));
    EXPECT_EQ(c.rc, r.rc) << c.lines << "x" << c.cells;
    if (c.rc) {
      EXPECT_STREQ("zazove", r.rep.program);
    }
  }
}

TEST(Deformatter, DeactivateTwiceReports500) {
  Conversion r(Settings{}, "");
  EXPECT_EQ(0, zqbrd_engine_deactivate(&r.e));
  EXPECT_EQ(ZQBRD_E_INACTIVE, zqbrd_engine_deactivate(&r.e));
  EXPECT_FALSE(zqbrd_engine_page_width_exceeded(&r.e));
}

}  // namespace
