// Tests of code words, line filling, positioned words, reference page
// numbers, skins, the document reader and the vemsi converter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/zqchi.h"
#include "editor/pgidr.h"
#include "editor/pgifmt_int.h"
#include "editor/pgilo.h"
#include "editor/pgipb.h"
#include "editor/pgirp.h"
#include "editor/pgisk.h"
#include "framework/zqwxVemsi.h"
#include "tests/editor/pgi_fixture.h"
#include "tests/editor/pgitest_doc.h"

namespace {

class Codes : public pgifmt::Formatter {
 protected:
  void SetUp() override {
    Formatter::SetUp();
    ASSERT_EQ(0, chiini(nullptr));
    std::memset(&pgiloop_g, 0, sizeof pgiloop_g);
    pgislw();
  }
  // Makes the context's item a code of type with the given parameters.
  void Code(int type, std::initializer_list<int> params = {}, const std::string &text = "") {
    wordata &w = pgixc_g.word;
    std::memset(&w, 0, sizeof w);
    w.kind = 2;
    w.code_type = type;
    w.cursor_index = -1;
    int i = 0;
    for (int v : params) {
      w.params[i] = v;
      w.present[i] = 1;
      ++i;
    }
    w.param_count = i;
    for (size_t k = 0; k < text.size(); ++k) w.cells[k] = {static_cast<unsigned char>(text[k]), 0};
    w.count = static_cast<int>(text.size());
    w.has_text = !text.empty();
  }
  int Run(int type, std::initializer_list<int> params = {}, const std::string &text = "") {
    Code(type, params, text);
    int64_t no = 10, np = -1;
    return pgicw(5, -1, &no, &np);
  }
  // Makes the context's word a word of text.
  void Word(const std::string &text, int mode = 1, uint32_t end = 2) {
    wordata &w = pgixc_g.word;
    std::memset(&w, 0, sizeof w);
    w.kind = 1;
    w.cursor_index = -1;
    w.start_mode = w.end_mode = mode;
    w.end_reason = end;
    w.next_offset = -1;
    for (size_t k = 0; k < text.size(); ++k) {
      w.cells[k] = {static_cast<unsigned char>(text[k]), 0};
      w.offsets[k] = 100 + static_cast<int64_t>(k);
    }
    w.count = static_cast<int>(text.size());
  }
  bool HasError(int code) const {
    for (int i = 0; i < page->error_count && i < PGI_MAX_ERRORS; ++i)
      if (page->err_info[i][0] == code) return true;
    return false;
  }
};

TEST_F(Codes, TabStopAtTheMiddleColumn) {
  Run(93, {1, 'l', -1});
  EXPECT_EQ(20, pgixfs_g.tabs[0].col);  // (40 + 1) / 2
  EXPECT_EQ('L', pgixfs_g.tabs[0].align);
  Run(93, {3, 'r', 99});
  EXPECT_EQ(40, pgixfs_g.tabs[2].col);  // at most the cells
}

TEST_F(Codes, GoToTabStopClampsTheStop) {
  Run(72, {12});
  EXPECT_EQ(pgixfs_g.tabs[8].col, pgixfs_g.target_col);
  Run(72, {0});
  EXPECT_EQ(pgixfs_g.tabs[0].col, pgixfs_g.target_col);
  EXPECT_EQ(1, pgixfs_g.linestart_pending);
}

TEST_F(Codes, BlankLinesCountBackFromTheBottom) {
  pgixc_g.line = 14;  // 25 - (14 + 1) = 10 lines left
  Run(71, {-2});
  EXPECT_EQ(9, pgixfs_g.blank_pending);
  pgixfs_g.blank_pending = 0;
  Run(71, {3});
  EXPECT_EQ(3, pgixfs_g.blank_pending);
}

TEST_F(Codes, CentredBlockEndWithoutItsStart) {
  Run(82);
  EXPECT_TRUE(HasError(PGI_E_CENTRE_END));
  EXPECT_FALSE(HasError(PGI_E_IN_BLOCK));
  page->error_count = 0;
  pgixfs_g.open_block = 2;  // a running-title capture is open
  Run(82);
  EXPECT_TRUE(HasError(PGI_E_IN_BLOCK));
  EXPECT_TRUE(HasError(PGI_E_CENTRE_END));
  EXPECT_EQ(0, pgixfs_g.open_block);
}

TEST_F(Codes, UnknownTypeIsRecordedWithItsParameters) {
  EXPECT_EQ(PGICW_GO, Run(7, {1, 2, 3}));
  ASSERT_EQ(1, page->error_count);
  EXPECT_EQ(PGI_E_UNKNOWN_CODE, page->err_info[0][0]);
  EXPECT_EQ(7, page->err_info[0][1]);
  EXPECT_EQ(3, page->err_info[0][4]);
}

TEST_F(Codes, PagePositionsDropAPrintNumberOnTheBrailleNumber) {
  Run(132, {2, 4, 2, 1});
  EXPECT_EQ(0, pgixfs_g.pnum_pos[0]);  // same corner as the braille number
  EXPECT_EQ(1, pgixfs_g.pnum_pos[1]);
}

TEST_F(Codes, NewPageAtTheTopUnlessNothingIsPlaced) {
  EXPECT_EQ(PGICW_GO, Run(152));
  pgixc_g.page_started = 1;
  EXPECT_EQ(PGICW_AFTER, Run(152));
}

TEST_F(Codes, ParagraphSetsItsIndent) {
  Run(67);
  EXPECT_EQ(3, pgixfs_g.target_col);
  EXPECT_EQ(1, pgixfs_g.linestart_kind);
}

// ---- Line filling ----

TEST_F(Codes, WordThatFitsExactlyStays) {
  pgixc_g.col = 30;
  pgixc_g.col_adjust = 1;
  Word("abcdefghi");  // 30 + 1 + 9 = 40
  EXPECT_FALSE(pgiwpu());
  EXPECT_EQ(0, pgixc_g.line);
  EXPECT_EQ(40, page->line_len[0]);
  EXPECT_EQ('i', page->cells[0][39].ch);
}

TEST_F(Codes, LongWordIsDividedInWholeWordMode) {
  Word(std::string(50, 'x'));
  EXPECT_FALSE(pgiwpu());
  EXPECT_EQ(40, page->line_len[0]);
  EXPECT_EQ(1, pgixc_g.line);
  EXPECT_EQ(10, page->line_len[1]);
  EXPECT_EQ(140, page->cell_offsets[1][0]);
}

TEST_F(Codes, WordMovesWholeToTheNextLine) {
  pgixc_g.col = 35;
  pgixc_g.has_text = 1;
  Word("abcdefgh");
  EXPECT_FALSE(pgiwpu());
  EXPECT_EQ(1, pgixc_g.line);
  EXPECT_EQ(8, page->line_len[1]);
}

TEST_F(Codes, ContinuationAppendsTheBreakCharacters) {
  // "aaaa" fits; the next word cannot follow on this line, so this word
  // ends the line with the break characters.
  doc.text = " " + std::string(45, 'b');
  pgixc_g.col = 30;
  pgixc_g.has_text = 1;
  Word("aaaa", 2);
  pgixc_g.word.next_offset = 1;
  pgiloop_g.word_next_position = -1;
  EXPECT_FALSE(pgiwpu());
  EXPECT_EQ("aaaa _&", Line(0).substr(30));
}

TEST_F(Codes, SideTextBeforeTheColumnKeepsTheText) {
  pgixc_g.col = 0;
  Word("placed");
  pgixfs_g.side_text[0] = 'S';
  pgixfs_g.side_len = 1;
  pgixfs_g.side_start = 2;
  EXPECT_FALSE(pgiwpu());
  EXPECT_EQ("placed S", Line(0));
}

// ---- Positioned words ----

TEST_F(Codes, RightAlignmentWithMarker) {
  pgixfs_g.target_col = 40;
  pgixfs_g.align = 'R';
  pgixfs_g.lead_style = 'R';
  pgixfs_g.linestart_kind = 1;
  Word("123");
  ASSERT_EQ(0, pgitaw());
  EXPECT_EQ(37, pgixc_g.col);
  EXPECT_EQ(0x22u, page->cells[0][35].ch);
  EXPECT_EQ(0x33u, page->cells[0][36].ch);
  EXPECT_FALSE(pgiwpu());
  EXPECT_EQ('3', page->cells[0][39].ch);
}

TEST_F(Codes, DecimalAlignment) {
  pgixfs_g.target_col = 20;
  pgixfs_g.align = 'D';
  pgixfs_g.decimal_char = '.';
  pgixfs_g.lead_style = ' ';
  pgixfs_g.linestart_kind = 1;
  Word("12.5");
  ASSERT_EQ(0, pgitaw());
  EXPECT_EQ(17, pgixc_g.col);  // column 18
}

TEST_F(Codes, GuideDotsEndBeforeTheWord) {
  pgixfs_g.target_col = 40;
  pgixfs_g.align = 'R';
  pgixfs_g.lead_style = 'G';
  pgixfs_g.lead_char = '"';
  pgixfs_g.linestart_kind = 1;
  Word("xy");
  pgixc_g.has_text = 1;
  pgicwk(5);
  ASSERT_EQ(0, pgitaw());
  EXPECT_EQ(38, pgixc_g.col);
  EXPECT_EQ('"', page->cells[0][37].ch);
  EXPECT_EQ('"', page->cells[0][5].ch);
}

TEST_F(Codes, StoringKindsConsumeTheWord) {
  pgixfs_g.linestart_kind = 8;
  Word(std::string("p\xEC" "A1"));
  EXPECT_EQ(1, pgitaw());
  EXPECT_EQ(3, pgixfs_g.bottom_b.count);
  EXPECT_EQ('-', pgixfs_g.bottom_b.text[1]);
}

// ---- Reference page numbers ----

struct FillCase {
  const char *stored;
  int increment;
  unsigned char style;
  int print_kind;
  const char *want;
};
class Fill : public Codes, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fill, NextPrintPageNumber) {
  const FillCase &c = GetParam();
  handle->print_kind = c.print_kind;
  pgixfs_g.pnum_len = static_cast<int>(std::strlen(c.stored));
  for (int i = 0; i < pgixfs_g.pnum_len; ++i) pgixfs_g.pnum_text[i] = static_cast<unsigned char>(c.stored[i]);
  pgixfs_g.fill_increment = c.increment;
  pgixfs_g.fill_style = c.style;
  wordata w;
  pgiAutoFillRefPageNum(&w, 7, -1);
  std::string got;
  for (int i = 0; i < w.count; ++i) got += static_cast<char>(w.cells[i].ch);
  EXPECT_EQ(c.want, got);
  EXPECT_EQ(-1, w.offsets[0]);
}

INSTANTIATE_TEST_SUITE_P(Table, Fill,
                         ::testing::Values(FillCase{"12", 1, 'A', 0, "13"},
                                           FillCase{"a9", 1, 'A', 0, "a10"},
                                           FillCase{"xiv", 1, 'R', 0, "xv"},
                                           FillCase{"XIV", 1, 'R', 0, "XV"},
                                           FillCase{"p.iv", 1, 'R', 0, "p.v"},
                                           FillCase{"#ab", 1, 'A', 0, "#ac"},
                                           FillCase{"#j", 1, 'A', 0, "#a"},
                                           FillCase{"v2", 1, 'R', 0, "v3"},
                                           FillCase{"ab", 1, 'A', 1, "ab"},
                                           FillCase{"", 1, 'A', 1, "2"},
                                           FillCase{"", 1, 'A', 0, "#b"}));

// ---- Skins ----

TEST(Skins, FragmentsMatchWithoutCase) {
  pgiSknDefsData d;
  d.AddEntry("after~Heading~title");
  d.AddEntry("# comment~x");
  d.AddEntry("no tilde");
  d.AddEntry("twice~one");
  d.AddEntry("twice~two");
  d.AddEntry("any~~b");
  EXPECT_TRUE(d.Match("after", wxString("Chapter Title").Lower()));
  EXPECT_FALSE(d.Match("after", "body"));
  EXPECT_FALSE(d.Match("AFTER", "chapter title"));
  EXPECT_FALSE(d.Match("twice", "one"));
  EXPECT_TRUE(d.Match("twice", "two"));
  EXPECT_TRUE(d.Match("any", "whatever"));
  EXPECT_EQ(4u, d.map.size());  // the comment line is the file reader's to skip
}

TEST(Skins, ShippedFileLoads) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  pgiSknDefs *defs = pgiSknDefs::Get();
  EXPECT_TRUE(defs->Match("after", "h2."));
  EXPECT_FALSE(defs->Match("after", "body."));
  EXPECT_TRUE(defs->Match("afterlist", "Numbered List"));
}

// ---- Document reader ----

TEST(DocReader, StyleNames) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  ASSERT_EQ(0, chiini(nullptr));
  pgitest::Doc d("ab\x1c" "es~h1.\x1f" "cd\x1c" "ee~h1.\x1f" "e\x1c" "fts~b\x1f" "f");
  pgiDocReader r(d.handle);
  EXPECT_EQ("h1.", r.StyleNameBefore(10));
  EXPECT_TRUE(r.is_style_start);
  EXPECT_EQ("h1.", r.StyleNameBefore(20));
  EXPECT_FALSE(r.is_style_start);
  EXPECT_EQ("", r.StyleNameBefore(28));  // "fts~b" is no linear style
  EXPECT_EQ("fts~b", r.CodeBefore(28));
  EXPECT_EQ("", r.CodeBefore(9));        // no code ends before it
  EXPECT_EQ(8, r.CodeLengthAt(2));
  EXPECT_EQ("h1.", r.StyleNameAt(2));
}

// ---- The vemsi converter ----

TEST(Vemsi, PassthroughSequences) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  ASSERT_EQ(0, chiini(nullptr));
  zqwxVemsi v(0x1C, false, nullptr);
  wchar_t in[] = {0x05, 'a', 0};
  char out[32];
  size_t n = v.FromWChar(out, sizeof out, in, wxNO_LEN);
  ASSERT_EQ(12u, n);
  EXPECT_EQ(std::string("\x1cx~U+0005\x1f" "a", 11), std::string(out, 11));
  wchar_t back[8];
  ASSERT_EQ(3u, v.ToWChar(back, 8, out, n));
  EXPECT_EQ(0x05, back[0]);
  const char seq[] = "\x1cx~u+00e9\x1f";
  ASSERT_EQ(2u, v.ToWChar(back, 8, seq, wxNO_LEN));
  EXPECT_EQ(0xE9, back[0]);
  EXPECT_EQ(wxString("es~h1."), wxString("es~h1.", v));
}

}  // namespace
