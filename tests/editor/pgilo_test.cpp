// Tests of page furniture, page numbers, error records and line output.
#include "editor/pgilo.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/pgipb.h"
#include "tests/editor/pgi_fixture.h"

namespace {

class Lines : public pgifmt::Formatter {
 protected:
  void SetUp() override {
    Formatter::SetUp();
    pgislw();
  }
  // Writes text at the current column, cell i with source offset first + i.
  void Write(const std::string &text, int64_t first = 100) {
    pgixc &x = pgixc_g;
    for (size_t i = 0; i < text.size(); ++i, ++x.col) {
      page->cells[x.row][x.col] = {static_cast<unsigned char>(text[i]), 0};
      page->cell_offsets[x.row][x.col] = first + static_cast<int64_t>(i);
    }
    if (page->line_len[x.row] < x.col) page->line_len[x.row] = x.col;
    x.has_text = 1;
  }
  std::string Displayed(int number, int roman) {
    unsigned char buf[20];
    int n = pgi_set_page_displayed(buf, number, roman);
    return std::string(buf, buf + n);
  }
};

TEST_F(Lines, RightAlignedLineEndsAtTheLastCell) {
  pgixfs_g.mode = 0;
  pgislw();
  Write("ab ");
  EXPECT_FALSE(pginlu());
  EXPECT_EQ(40, page->line_len[0]);
  EXPECT_EQ('a', page->cells[0][38].ch);
  EXPECT_EQ('b', page->cells[0][39].ch);
  EXPECT_EQ(100, page->cell_offsets[0][38]);
  EXPECT_EQ(PGI_NO_SOURCE, page->cell_offsets[0][10]);  // padding has no source
  EXPECT_EQ(1, pgixc_g.line);
}

TEST_F(Lines, CentredLineStartsInTheMiddle) {
  pgixfs_g.mode = 2;
  pgislw();
  Write("abcde");
  pginlu();
  EXPECT_EQ(std::string(17, ' ') + "abcde", Line(0));
}

TEST_F(Lines, LineSpacingAdvancesTwoButNotPastTheBottom) {
  pgixfs_g.line_spacing = 1;
  Write("a");
  pginlu();
  EXPECT_EQ(2, pgixc_g.line);
  pgixc_g.line = 23;
  Write("b");
  EXPECT_TRUE(pginlu());  // the page is full
  EXPECT_EQ(25, pgixc_g.line);
}

TEST_F(Lines, EndIfNeededOnlyEndsALineWithText) {
  EXPECT_FALSE(pginli());
  EXPECT_EQ(0, pgixc_g.line);
  Write("x");
  EXPECT_FALSE(pginli());
  EXPECT_EQ(1, pgixc_g.line);
  EXPECT_EQ(100, pgixc_g.prev_break_kind);
}

TEST_F(Lines, PictureLineGoesOnFrontPagesOnly) {
  handle->double_sided = 1;
  pgixfs_g.page_index = 1;
  EXPECT_TRUE(pginlg(500));
  EXPECT_EQ(0, pgixc_g.line);
  pgixfs_g.page_index = 2;
  page->state.pos = 400;
  EXPECT_FALSE(pginlg(500));
  EXPECT_EQ(100, page->graphic_line_start[0]);
}

TEST_F(Lines, ThirdRunningTitleLineIsRefused) {
  pgixfs_g.mode = 4;
  for (const char *t : {"one", "two", "three"}) {
    pgislw();
    Write(t);
    pginlu();
  }
  EXPECT_EQ(2, pgixfs_g.title_count);
  EXPECT_EQ(3, pgixfs_g.title_len[0]);
  EXPECT_EQ('t', pgixfs_g.title_text[1][0]);
  ASSERT_EQ(1, page->error_count);
  EXPECT_EQ(PGI_E_THIRD_TITLE, page->err_info[0][0]);
  EXPECT_EQ(2, page->err_info[0][1]);
  EXPECT_EQ(0, pgixc_g.line);  // captured lines take no page line
}

TEST_F(Lines, ArabicPageNumberAtTheBottomRight) {
  EXPECT_EQ("BA#", Displayed(12, 0));  // written backwards
  pgixfs_g.page_number = 12;
  pgibpl();
  EXPECT_EQ(std::string(37, ' ') + "#AB", Line(24));
  EXPECT_EQ(6, page->pnum_width[3]);
  EXPECT_EQ(PGI_NO_SOURCE, page->cell_offsets[24][38]);
  EXPECT_EQ(13, pgixfs_g.page_number);
  EXPECT_EQ(1, pgixc_g.page_started);
}

TEST_F(Lines, PageTopFillsTheInternalPageMap) {
  PGI_INT_PAGE_MAP map[3] = {};
  pgi_set_int_page_map(handle, map, 3);
  pgixfs_g.page_index = 2;
  pgixfs_g.page_number = 7;
  pgixfs_g.roman = 1;
  pgibpl();
  EXPECT_EQ(7, map[2].page_number);
  EXPECT_EQ(' ', map[2].num_suffix);
  EXPECT_EQ(1, map[2].roman);
  EXPECT_EQ(0, map[0].page_number);
  pgi_set_int_page_map(handle, nullptr, 0);
}

TEST_F(Lines, UnnumberedFirstPageTakesNoRoom) {
  ASSERT_EQ(1, pgixfs_g.page_number);
  ASSERT_EQ(2, pgixfs_g.first_numbered_page);
  pgibpl();
  EXPECT_EQ(0, page->line_len[24]);
  for (int w : page->pnum_width) EXPECT_EQ(0, w);
}

TEST_F(Lines, RomanNumbersAndTheirSigns) {
  pgixfs_g.letter_sign = '}';
  EXPECT_EQ("VI", Displayed(4, 1));
  EXPECT_EQ("V;", Displayed(5, 1));  // read forwards: the sign, then V
  pgixfs_g.letter_sign = ';';
  pgixfs_g.double_sign = 1;
  EXPECT_EQ("XI;;", Displayed(9, 1));
  handle->roman_case = 'L';
  pgixfs_g.num_suffix = 'a';
  EXPECT_EQ("v;a", Displayed(5, 1));
}

TEST_F(Lines, ContinuationLetterWrapsFromZToA) {
  pgixfs_g.pnum_len = 1;
  pgixfs_g.pnum_text[0] = '5';
  pgixfs_g.cont_letter = 'Z';
  pgibpl();
  EXPECT_EQ('A', pgixfs_g.cont_letter);
  pgixfs_g.cont_letter = 'B';
  pgibpl();
  EXPECT_EQ('C', pgixfs_g.cont_letter);
}

TEST_F(Lines, PrintPageIndicatorAtTheTopRight) {
  pgixfs_g.pnum_len = 2;
  pgixfs_g.pnum_text[0] = '1';
  pgixfs_g.pnum_text[1] = '2';
  pgibpl();
  EXPECT_EQ(std::string(38, ' ') + "12", Line(0));
  EXPECT_EQ(5, page->pnum_width[1]);
  EXPECT_EQ(5, pgixc_g.lwrsr);            // the first line keeps clear of it
  EXPECT_EQ('A', pgixfs_g.cont_letter);   // a continuation page shows 12 with A
}

TEST_F(Lines, ComposedBottomLineIsCutToItsWidth) {
  pgixfs_g.bottom_count = 1;
  page->bottom_rows = 1;
  pgixc_g.bottom_parity = 3;
  pgixfs_g.bottom_compose = 2;
  pgixfs_g.bottom_c.count = 30;
  for (int i = 0; i < 30; ++i) pgixfs_g.bottom_c.text[i] = 'x';
  EXPECT_EQ(1, pgibpm());
  EXPECT_EQ(24, pgixfs_g.bottom_len);  // 40 cells less 8 at each side
  ASSERT_EQ(1, page->error_count);
  EXPECT_EQ(PGI_E_BOTTOM_CUT, page->err_info[0][0]);
  EXPECT_EQ(std::string(8, ' ') + std::string(24, 'x'), Line(24));
}

TEST_F(Lines, PaddingClampsAndRecords) {
  pgixc_g.col = 2;
  pgicwk(5);
  EXPECT_EQ("     ", Line(0));
  EXPECT_EQ(5, pgixc_g.col);
  pgicwk(45);
  EXPECT_EQ(39, pgixc_g.col);
  ASSERT_EQ(1, page->error_count);
  EXPECT_EQ(PGI_E_PAD_END, page->err_info[0][0]);
  EXPECT_EQ(45, page->err_info[0][2]);
}

TEST_F(Lines, ErrorsBeyondTenAreCountedOnly) {
  for (int i = 0; i < 12; ++i) pgifer(PGI_E_UNKNOWN_CODE, i, 0, 0, 0);
  EXPECT_EQ(12, page->error_count);
  EXPECT_EQ(9, page->err_info[9][1]);
}

TEST_F(Lines, BodyLinesOfTheNextPage) {
  int top = -1;
  pgixfs_g.page_number = 3;  // numbered, at the bottom right
  EXPECT_EQ(24, pgi_precount_rows(&top));
  EXPECT_EQ(0, top);
  pgixfs_g.title_count = 2;
  EXPECT_EQ(22, pgi_precount_rows(&top));
  EXPECT_EQ(2, top);
}

TEST_F(Lines, RunningTitleTakesTheTopLines) {
  const std::string title = "TITLE";
  for (size_t i = 0; i < title.size(); ++i) pgixfs_g.title_text[0][i] = title[i];
  pgixfs_g.title_len[0] = 5;
  pgixfs_g.title_count = 1;
  pgibpl();
  EXPECT_EQ(std::string(17, ' ') + "TITLE", Line(0));
  EXPECT_EQ(1, page->title_rows);
  EXPECT_EQ(1, pgixc_g.line);               // the body starts below it
  EXPECT_EQ(102, pgixc_g.prev_break_kind);  // no gap: as after a heading
  int top = 0;
  EXPECT_EQ(23, pgi_precount_rows(&top));  // page 2 carries its number at the foot
  EXPECT_EQ(1, top);
}

TEST_F(Lines, CapturedBottomLineIsPlacedAtTheFoot) {
  pgixfs_g.mode = 5;
  pgislw();
  Write("foot");
  EXPECT_FALSE(pginlu());
  EXPECT_EQ(0, pgixc_g.line);
  EXPECT_EQ(1, pgixfs_g.bottom_count);
  EXPECT_EQ(0, pgixfs_g.bottom_compose);
  pgixfs_g.mode = 1;
  pgibpl();
  EXPECT_EQ(1, page->bottom_rows);
  EXPECT_EQ(1, pgibpm());
  EXPECT_EQ(std::string(18, ' ') + "foot", Line(24));
}

TEST_F(Lines, PendingBottomTextIsTakenWhenALineEnds) {
  pgixfs_g.bottom_new.text[0] = 'x';
  pgixfs_g.bottom_new.count = 1;
  Write("a");
  pginlu();
  EXPECT_EQ(1, pgixfs_g.bottom_count);
  EXPECT_EQ(2, pgixfs_g.bottom_compose);
  EXPECT_EQ(1, pgixfs_g.bottom_c.count);
  EXPECT_EQ(1, pgixfs_g.bottom_d.count);
  EXPECT_EQ(0, pgixfs_g.bottom_new.count);
  EXPECT_EQ(1, page->bottom_rows);
}

TEST_F(Lines, CodeInsideABlockClosesIt) {
  pgixfs_g.open_block = 1;
  pgixfs_g.mode = 2;
  pgixc_g.word.code_type = 88;
  pgislw();
  Write("centred");
  EXPECT_EQ(0, pgiico());
  EXPECT_EQ(0, pgixfs_g.open_block);
  EXPECT_EQ(1, pgixfs_g.mode);
  ASSERT_EQ(1, page->error_count);
  EXPECT_EQ(PGI_E_IN_BLOCK, page->err_info[0][0]);
  EXPECT_EQ(88, page->err_info[0][1]);
  EXPECT_EQ(1, page->err_info[0][2]);
  EXPECT_EQ(1, pgixc_g.line);  // the centred line was ended
}

TEST_F(Lines, RuledLinesDivideTheBody) {
  pgixfs_g.rule_count = 1;
  pgixfs_g.rule_spacing = 1;
  pgixfs_g.rule_chars[0] = '=';
  // 25 lines and one rule: 12 lines, the rule, 12 lines.
  for (int i = 0; i < 12; ++i) {
    Write("t");
    ASSERT_FALSE(pginlu());
  }
  EXPECT_EQ(std::string(40, '='), Line(12));
  EXPECT_EQ(PGI_NO_SOURCE, page->cell_offsets[12][0]);
  EXPECT_EQ(13, pgixc_g.line);
}

}  // namespace
