// Tests of word gathering: tokens, the code grammar, styles and typefaces.
#include "editor/pgiwg.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/pgipb.h"
#include "tests/editor/pgi_fixture.h"

namespace {

std::string Code(const std::string &text) { return "\x1C" + text + "\x1F"; }

class Gather : public pgifmt::Formatter {
 protected:
  // The next token from off; off moves on.
  wordata Next(bool live = true) {
    wordata w{};
    int64_t noff, npos;
    zqc_style *src = live ? &pgixfs_g.style : &lookahead_style;
    pgiwgw(off, pos, &noff, &npos, src, live, &w);
    off = noff;
    pos = npos;
    return w;
  }
  static std::string Text(const wordata &w) {
    std::string s;
    for (int i = 0; i < w.count; ++i) s += static_cast<char>(w.cells[i].ch);
    return s;
  }
  void Start(const std::string &text) {
    doc.text = text;
    off = 0;
    pos = -1;
    pgixfs_g.style = {};
  }
  int64_t off = 0, pos = -1;
  zqc_style lookahead_style{};
};

struct ParamCase {
  const char *name, *code;
  int type, count, p1, p2, p3;
};

const ParamCase kParams[] = {
    {"DigitAfterName", "hl2", 150, 1, 2, 0, 0},
    {"MinusBeforeDigitIsASign", "sl-1", 124, 1, -1, 0, 0},
    {"ColonThenNegative", "p:-3", 67, 1, -3, 0, 0},
    {"NumberThenLetter", "p:4:b", 67, 2, 4, 'b', 0},
    {"LettersAndDigitsAlternate", "lea;f0a", 99, 3, 'f', 0, 'a'},
    {"TabStopDefinition", "stb1L5", 93, 3, 1, 'l', 5},
    {"NameIsCaseBlind", "HL3", 150, 1, 3, 0, 0},
};

class CodeGrammar : public Gather, public ::testing::WithParamInterface<ParamCase> {};

TEST_P(CodeGrammar, ParsesNameAndParameters) {
  const ParamCase &c = GetParam();
  Start(Code(c.code));
  wordata w = Next();
  ASSERT_EQ(2u, w.kind);
  EXPECT_EQ(c.type, w.code_type);
  EXPECT_EQ(c.count, w.param_count);
  const int want[3] = {c.p1, c.p2, c.p3};
  for (int i = 0; i < c.count; ++i) {
    EXPECT_EQ(want[i], w.params[i]) << "parameter " << i + 1;
    EXPECT_EQ(1, w.present[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CodeGrammar, ::testing::ValuesIn(kParams),
                         [](const auto &i) { return std::string(i.param.name); });

// Code texts as the converters and the document layer write them, and the
// type each must reach the formatter with.
TEST_F(Gather, WrittenCodesReachTheirTypes) {
  const std::pair<const char *, int> written[] = {
      {"sk1", 71},      {"tab7", 114},   {"ind5", 68},    {"rps1", 155},   {"svrhp3", 133},
      {"fr;p~\".", 74}, {"htbs;m", 172}, {"lea;f0r", 99}, {"sl-1", 124},   {"cp2", 101},
      {"sc1:0", 140},   {"stb1l5", 93},  {"pv12", 137},   {"tls", 88},     {"rfe", 122},
      {"mfcs", 177},    {"<", 70},       {">", 73},       {"es~TOC:marker.", 67},
  };
  doc.styles["TOC:marker."] = {Code("p"), ""};
  for (const auto &w : written) {
    Start(Code(w.first));
    EXPECT_EQ(w.second, Next().code_type) << w.first;
  }
  EXPECT_EQ(0, page->error_count);
}

TEST_F(Gather, TranslatorCodesStayInsideTheWord) {
  Start("ab" + Code("g1.5u") + "cd" + Code("cb-t2") + Code("lng~fr") + "ef");
  EXPECT_EQ("abcdef", Text(Next()));
  EXPECT_EQ(0, page->error_count);
}

TEST_F(Gather, UnknownNameIsRecordedWithItsParameters) {
  Start(Code("xx-3") + "ab");
  wordata w = Next();
  EXPECT_EQ("ab", Text(w));  // the unknown code is passed over
  ASSERT_EQ(1, page->error_count);
  EXPECT_EQ(PGI_E_UNKNOWN_CODE, page->err_info[0][0]);
  EXPECT_EQ(2, page->err_info[0][1]);
  EXPECT_EQ(-3, page->err_info[0][2]);
}

TEST_F(Gather, WordBeforeACodeEndsWithReasonFour) {
  Start("abc" + Code("p") + "de");
  wordata w = Next();
  EXPECT_EQ("abc", Text(w));
  EXPECT_EQ(1u, w.kind);
  EXPECT_EQ(static_cast<uint32_t>(PGIWG_END_CODE), w.end_reason);
  EXPECT_EQ(3, off);
  wordata c = Next();
  EXPECT_EQ(2u, c.kind);
  EXPECT_EQ(67, c.code_type);
  EXPECT_EQ(0, c.count);
  EXPECT_EQ(3, c.start_offset);
  EXPECT_EQ("de", Text(Next()));
}

TEST_F(Gather, SecondSpaceLeadsTheNextWord) {
  Start("ab  cd");
  wordata a = Next();
  EXPECT_EQ("ab", Text(a));
  EXPECT_EQ(static_cast<uint32_t>(PGIWG_END_SPACE), a.end_reason);
  EXPECT_EQ(2, a.break_offset);
  wordata b = Next();
  EXPECT_EQ(" cd", Text(b));
  EXPECT_EQ(3, b.offsets[0]);
  EXPECT_EQ(5, b.offsets[2]);
  EXPECT_EQ(static_cast<uint32_t>(PGIWG_END_TEXT), b.end_reason);
}

// A line end or tab after a word's text parts words as a space does; after
// a code or inside one it is nothing.
TEST_F(Gather, LineEndsAndTabsPartWords) {
  for (const char *between : {"\n", "\r\n", "\t"}) {
    Start(std::string("here") + between + "and");
    wordata a = Next();
    EXPECT_EQ("here", Text(a)) << int(between[0]);
    EXPECT_EQ(static_cast<uint32_t>(PGIWG_END_SPACE), a.end_reason);
    EXPECT_EQ("and", Text(Next())) << int(between[0]);
  }
  Start(Code("h\nl2") + "\nx");
  wordata c = Next();
  EXPECT_EQ(150, c.code_type);
  EXPECT_EQ("x", Text(Next()));
}

TEST_F(Gather, StyleStartExpandsAndNamesTheStyle) {
  doc.styles["h1."] = {Code("hds"), Code("hde")};
  Start(Code("es~h1.") + "Title");
  wordata w = Next();
  ASSERT_EQ(2u, w.kind);
  EXPECT_EQ(81, w.code_type);  // the style's start code
  EXPECT_STREQ("h1.", pgixfs_g.style_name);
  EXPECT_EQ(0, pgixfs_g.style_offset);
  EXPECT_EQ("Title", Text(Next()));
}

TEST_F(Gather, StyleWithEmptyStartCodesIsAsIfAbsent) {
  doc.styles["em"] = {"", ""};
  Start("ab" + Code("es~em") + "cd");
  EXPECT_EQ("abcd", Text(Next()));
}

TEST_F(Gather, TypefaceCodeMarksCellsInTheLivePassOnly) {
  Start(Code("fts~b") + "ab" + Code("fte~b") + "cd");
  wordata w = Next();
  ASSERT_EQ("abcd", Text(w));  // typeface codes do not split a word
  EXPECT_EQ(static_cast<uint32_t>(PGI_ATTR_BOLD), w.cells[0].attr);
  EXPECT_EQ(static_cast<uint32_t>(PGI_ATTR_BOLD), w.cells[1].attr);
  EXPECT_EQ(0u, w.cells[2].attr);

  Start(Code("fts~b") + "ab");
  pgixfs_g.font_flags = 0;
  wordata ahead = Next(false);
  EXPECT_EQ(0u, ahead.cells[0].attr);
  EXPECT_EQ(0, pgixfs_g.font_flags);

  Start(Code("fts") + "ab");  // no text argument: nothing changes
  EXPECT_EQ(0u, Next().cells[0].attr);
}

TEST_F(Gather, AssistedHyphenMarksTheCellBeforeIt) {
  Start("ab\x1D" "cd " + Code("p") + "\x1D");
  wordata w = Next();
  EXPECT_EQ("abcd", Text(w));
  EXPECT_EQ(1u, w.flags[1] & 1);
  EXPECT_EQ(0u, w.flags[0] & 1);
}

TEST_F(Gather, GroupKeepsSpacesInsideOneWord) {
  Start(Code(":") + "ab cd" + Code(";") + " ef");
  wordata w = Next();
  EXPECT_EQ("ab cd", Text(w));
  EXPECT_EQ(static_cast<uint32_t>(PGIWG_END_GROUP), w.end_reason);
  // The group end consumed no space, so the one after it leads the next word.
  EXPECT_EQ(" ef", Text(Next()));
  EXPECT_EQ(0, page->error_count);
}

TEST_F(Gather, MisplacedGroupCodesAreRecorded) {
  Start(Code(";") + "ab");
  Next();
  ASSERT_EQ(1, page->error_count);
  EXPECT_EQ(PGI_E_GROUP_END, page->err_info[0][0]);
}

TEST_F(Gather, DirectTextIsAWordOfItsOwn) {
  Start("x" + Code("d~yz") + "w");
  wordata w = Next();
  EXPECT_EQ("xyz", Text(w));
  EXPECT_EQ(static_cast<uint32_t>(PGIWG_END_SPACE), w.end_reason);
  EXPECT_EQ(PGI_NO_SOURCE, w.break_offset);
  EXPECT_EQ(1, w.offsets[1]);              // the code's 0x1C
  EXPECT_EQ(PGI_NO_SOURCE, w.offsets[2]);  // the rest of its text has no source
  EXPECT_EQ("w", Text(Next()));
}

TEST_F(Gather, LongRunComesInFullTokens) {
  Start(std::string(200, 'a'));
  wordata w = Next();
  EXPECT_EQ(PGI_WORD_LIMIT, w.count);
  EXPECT_EQ(static_cast<uint32_t>(PGIWG_END_FULL), w.end_reason);
  EXPECT_EQ(44, Next().count);
}

TEST_F(Gather, PictureTextLongerThanTheLimitIsCut) {
  Start(Code("gd~" + std::string(300, 'x')) + "ab");
  wordata w = Next();
  EXPECT_EQ(154, w.code_type);
  EXPECT_EQ(PGI_WORD_LIMIT, w.count);
  EXPECT_EQ("ab", Text(Next()));
}

TEST_F(Gather, UnclosedCodeEndsAtTheNextCode) {
  Start("\x1Cp" + Code("l"));
  wordata w = Next();
  EXPECT_EQ(2u, w.kind);
  EXPECT_EQ(0, w.code_type);
  EXPECT_EQ(2, off);
  EXPECT_EQ(65, Next().code_type);
}

TEST_F(Gather, TrailingBlanksBecomeTheEndCode) {
  handle->end_space_flag = 0;
  Start("ab  ");
  EXPECT_EQ("ab", Text(Next()));
  wordata end = Next();
  EXPECT_EQ(2u, end.kind);
  EXPECT_EQ(0, end.code_type);
  EXPECT_EQ(1, end.param_count);
}

TEST_F(Gather, WordDivisionCodesSetTheModes) {
  Start(Code("wb-no") + "ab" + Code("wb-cb") + "cd");
  wordata w{};
  w.start_mode = 0;
  int64_t noff, npos;
  pgiwgw(0, -1, &noff, &npos, &pgixfs_g.style, true, &w);
  EXPECT_EQ(1, w.start_mode);
  EXPECT_EQ(2, w.end_mode);
}

TEST_F(Gather, CursorOffsetIsFoundInTheWord) {
  handle->cursor_offset = 4;
  Start("ab cde");
  Next();
  wordata w = Next();
  EXPECT_EQ(1, w.cursor_index);
}

}  // namespace
