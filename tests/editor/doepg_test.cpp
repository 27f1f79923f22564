// The page array and the formatted view, over the stand-in page loop of
// doe_fixture.h: laziness, invalidation, the estimate, locating, moves and
// the whole-document passes.
#include "editor/doepg.h"

#include <gtest/gtest.h>

#include <string>

#include "core/zqios.h"
#include "tests/editor/doe_fixture.h"

namespace {

using doetest::Doc;
using doetest::FakePageLoop;
using doetest::FormatCalls;

// Pages of 25 rows of 40 cells: 1,000 bytes of plain text a page.
std::string Plain(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

TEST(DoePages, BeyondTheLastPage) {
  FakePageLoop loop;
  Doc d(Plain(2500), 40, 25, 40, 0);
  EXPECT_EQ(nullptr, doePagesGetPageByNumber(d.m, 5));
  EXPECT_EQ(3, d.m->pages->pageCount());
  EXPECT_EQ(3, FormatCalls());
  EXPECT_EQ(nullptr, doePagesGetPageByNumber(d.m, 5));
  EXPECT_EQ(3, FormatCalls());
  pgih *last = doePagesGetPageAtEnd(d.m);
  ASSERT_NE(nullptr, last);
  EXPECT_EQ(2, last->state.page_index);
  int est = -1;
  EXPECT_EQ(3 * 25 + 2, doePageGetDocumentRows(d.m, 1, &est));
  EXPECT_EQ(0, est);
}

// The pages show the text as it stands: the part beyond the edit buffer's
// own bytes (read ahead in pieces while a page is formatted), and the text
// after an edit, which no piece read before it outlives.
TEST(DoePages, PagesShowTheTextBeyondTheEditBufferAndAfterAnEdit) {
  FakePageLoop loop;
  const std::string text = Plain(9000);
  Doc d(text, 40, 25, 40, 0, 64);
  auto shown = [&] {
    std::string s;
    for (int64_t n = 0;; ++n) {
      pgih *p = doePagesGetPageByNumber(d.m, n);
      if (!p) break;
      for (int r = 0; r < p->rows; ++r)
        for (int c = 0; c < p->line_len[r]; ++c) s += static_cast<char>(p->cells[r][c].ch);
    }
    return s;
  };
  EXPECT_EQ(shown(), text);
  std::string edited = text;
  for (int64_t at : {4500, 8190, 20}) {
    d.m->cursor.offset = at;
    doe_insert_char(d.m, 'X');
    edited.insert(static_cast<size_t>(at), "X");
    EXPECT_EQ(shown(), edited) << "after the insert at " << at;
  }
}

TEST(DoePages, EditsKeepThePagesBefore) {
  FakePageLoop loop;
  Doc d(Plain(3000), 40, 25, 40, 0);
  ASSERT_NE(nullptr, doePagesGetPageByNumber(d.m, 2));
  d.m->cursor.offset = 1500;  // middle of the second page
  doe_insert_char(d.m, 'x');
  EXPECT_EQ(1u, d.m->pages->formattedCount());
  FormatCalls() = 0;
  ASSERT_NE(nullptr, doePagesGetPageByNumber(d.m, 1));
  EXPECT_EQ(1, FormatCalls());
  ASSERT_NE(nullptr, doePagesGetPageByNumber(d.m, 2));
  d.m->cursor.offset = 1000;  // exactly where the second page starts
  doe_insert_char(d.m, 'y');
  EXPECT_EQ(1u, d.m->pages->formattedCount());
  d.m->cursor.offset = 10;
  doe_insert_char(d.m, 'z');
  EXPECT_EQ(0u, d.m->pages->formattedCount());
}

TEST(DoePages, SuspendedFormatsNothing) {
  FakePageLoop loop;
  Doc d(Plain(3000), 40, 25, 40, 0);
  doeSuspendPGI(d.m);
  EXPECT_EQ(nullptr, doePagesGetPageByNumber(d.m, 0));
  EXPECT_EQ(nullptr, doePagesGetPageAtOffset(d.m, 10));
  EXPECT_EQ(0u, d.m->pages->formattedCount());
  EXPECT_EQ(0, doe_locate_cursor(d.m));
  doeResumePGI(d.m);
  EXPECT_NE(nullptr, doePagesGetPageByNumber(d.m, 0));
}

TEST(DoePages, EstimateFromTheFormattedPart) {
  FakePageLoop loop;
  Doc d(Plain(10000), 40, 25, 40, 0);
  int est = 0;
  int64_t rows = doePageGetDocumentRows(d.m, 0, &est);
  EXPECT_EQ(1u, d.m->pages->formattedCount());
  EXPECT_EQ(1, est);
  EXPECT_EQ(10 * 25, rows);
  EXPECT_EQ(10 * 25, doeGetDocumentRowsMode(d.m, DOE_VIEW_FORMATTED, 0, &est));
}

std::string g_message;
void Catch(doeh *, void *, const char *message) { g_message = message; }

TEST(DoePages, FailedSearchIsReported) {
  FakePageLoop loop;
  Doc d(Plain(3000), 40, 25, 40, 0);
  doeSetApplicationErrorHandler(d.m, Catch, nullptr);
  pgih *p = doePagesGetPageAtOffset(d.m, -5);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0, p->state.page_index);
  EXPECT_EQ("Binary search failed to find page for offset -5 (initial pageCount=-1, "
            "formattedCount=0)",
            g_message);
  pgih *q = doePagesGetPageAtOffset(d.m, 2500);
  ASSERT_NE(nullptr, q);
  EXPECT_EQ(2, q->state.page_index);
}

TEST(DoePages, ResizeOnlyWhenSomethingChanged) {
  FakePageLoop loop;
  Doc d(Plain(3000), 40, 25, 40, 0);
  ASSERT_NE(nullptr, doePagesGetPageByNumber(d.m, 1));
  EXPECT_EQ(0, doeResizePages(d.m, 25, 40, 0));
  EXPECT_EQ(2u, d.m->pages->formattedCount());
  EXPECT_EQ(1, doeResizePages(d.m, 20, 30, 0));
  EXPECT_EQ(0u, d.m->pages->count());
  pgih *p = doePagesGetPageByNumber(d.m, 0);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(20, p->rows);
  EXPECT_EQ(30, p->cells_per_line);
  EXPECT_EQ(1, doeResizePages(d.m, 20, 30, 1));  // both sides of the paper now
  EXPECT_EQ(1, d.m->formatter->double_sided);
}

TEST(DoePages, NumberingReachesTheFirstPage) {
  FakePageLoop loop;
  Doc d(Plain(100), 40, 25, 40, 0);
  doeSetPageNumbering(d.m, 1, 2, 3, 4, 5);
  pgih *p = doePagesGetPageByNumber(d.m, 0);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(1, p->state.bnum_pos[0]);
  EXPECT_EQ(2, p->state.bnum_pos[1]);
  EXPECT_EQ(3, p->state.pnum_pos[0]);
  EXPECT_EQ(4, p->state.pnum_pos[1]);
  EXPECT_EQ(5, d.m->formatter->first_numbered_page);
}

TEST(DoeFormatted, LocatingAndHiddenPositions) {
  FakePageLoop loop;
  Doc d("abc\x1Cl\x1F" "def\x1C" "b\x1F", 40, 25, 40, 0);
  doeh *m = d.m;
  ASSERT_EQ(1, doeUpdateToLoc(m, 7));
  EXPECT_EQ(1, m->cursor.row);
  EXPECT_EQ(1, m->cursor.column);
  ASSERT_EQ(1, doeUpdateToLoc(m, 9));  // a code: after the character before it
  EXPECT_EQ(1, m->cursor.row);
  EXPECT_EQ(3, m->cursor.column);
  ASSERT_EQ(1, doeGotoEndOfDoc(m));
  EXPECT_EQ(1, m->cursor.row);
  EXPECT_EQ(3, m->cursor.column);
  pgih *p = doePagesGetPageByNumber(m, 0);
  EXPECT_EQ(0, p->line_model_offsets[0]);
  EXPECT_EQ(4, p->line_model_offsets[1]);
  EXPECT_EQ(8, p->line_model_offsets[2]);
  uint16_t text[2000];
  EXPECT_EQ(4 + 4 + 23, doeCapturePageModel(m, p, text, 0, 0));
  EXPECT_EQ('d', text[4]);
}

TEST(DoeFormatted, PageModelGoesStaleWhenThePageIsFormattedAgain) {
  FakePageLoop loop;
  Doc d(Plain(50), 40, 25, 40, 0);
  pgih *p = doePagesGetPageByNumber(d.m, 0);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0, doeIsPageModelValid(d.m, p));  // no model text yet
  int64_t need = p->line_model_offsets[p->rows];
  ASSERT_GE(doeCheckModelTextCapacity(&d.m->modelText, need), need);
  EXPECT_EQ(40 + 1 + 10 + 1 + 23,
            doeCapturePageModel(d.m, p, d.m->modelText.text + p->line_model_offsets[0], 0, 0));
  EXPECT_EQ(1, doeIsPageModelValid(d.m, p));
  d.m->cursor.offset = 3;
  doe_insert_char(d.m, 'x');
  p = doePagesGetPageByNumber(d.m, 0);
  EXPECT_EQ(0, doeIsPageModelValid(d.m, p));
  uint16_t z[] = {'a', 'b', 0};
  EXPECT_EQ(2, doeModelUnicharLen(z));
}

TEST(DoeFormatted, VerticalMovesKeepTheColumn) {
  FakePageLoop loop;
  Doc d("abcdefgh\x1Cl\x1F" "ab\x1Cl\x1F" "abcdefgh", 40, 25, 40, 0);
  doeh *m = d.m;
  ASSERT_EQ(1, doeUpdateToLoc(m, 5));
  EXPECT_EQ(0, doe_move(m, DOE_UP));
  EXPECT_EQ(5, m->cursor.offset);
  ASSERT_EQ(1, doe_move(m, DOE_DOWN));
  EXPECT_EQ(1, m->cursor.row);
  ASSERT_EQ(1, doe_move(m, DOE_DOWN));
  EXPECT_EQ(2, m->cursor.row);
  EXPECT_EQ(5, m->cursor.column);
  EXPECT_EQ(21, m->cursor.offset);
  ASSERT_EQ(1, doe_move(m, DOE_UP));
  ASSERT_EQ(1, doe_move(m, DOE_UP));
  EXPECT_EQ(5, m->cursor.offset);
  EXPECT_EQ(1, doe_move(m, DOE_NEXT_CELL));
  EXPECT_EQ(6, m->cursor.offset);
  EXPECT_EQ(1, doe_move(m, DOE_PREV_CELL));
  EXPECT_EQ(5, m->cursor.offset);
}

TEST(DoeFormatted, GoingToPlaces) {
  FakePageLoop loop;
  Doc d("abcdefgh\x1Cl\x1F" "ab\x1Cl\x1F" "abcdefgh", 40, 25, 40, 0);
  doeh *m = d.m;
  EXPECT_EQ(1, doeGotoPosition(m, 1, 3, 2));
  EXPECT_EQ(17, m->cursor.offset);
  EXPECT_EQ(0, doeGotoPosition(m, 1, 2, 5));  // past the short row's end
  EXPECT_EQ(1, doeGotoClosestChar(m, 1, 2, 5));
  EXPECT_EQ(12, m->cursor.offset);
  EXPECT_EQ(1, doeGotoClosestChar(m, 1, 10, 3));  // an empty row: the nearest one shown
  EXPECT_EQ(2, m->cursor.row);
  EXPECT_EQ(1, doeIsValidPageLoc(m, doePagesGetPageByNumber(m, 0), 1, 1));
  EXPECT_EQ(0, doeIsValidPageLoc(m, doePagesGetPageByNumber(m, 0), 1, 2));
}

TEST(DoeFormatted, SwitchingViews) {
  FakePageLoop loop;
  Doc d("ab\x1Cl\x1F" "cd", 40, 25, 40, 1);
  doeh *m = d.m;
  ASSERT_EQ(1, doeUpdateToLoc(m, 6));
  EXPECT_EQ(1, m->cursor.row);
  doe_view_formatted(m);
  EXPECT_EQ(DOE_VIEW_FORMATTED, m->view);
  EXPECT_EQ(1, m->cursor.row);
  EXPECT_EQ(1, m->cursor.column);
  doe_view_codes(m);
  EXPECT_EQ(DOE_VIEW_CODES, m->view);
  EXPECT_EQ(1, m->cursor.row);
}

std::u32string U32(const std::string &s) { return std::u32string(s.begin(), s.end()); }

TEST(DoePasses, ContentsDropALeadingSkip) {
  FakePageLoop loop;
  // The stand-in makes the page's text after its '#' one entry.
  Doc d("#\x1Csk1\x1FTitle\x1Csk1\x1Fmore", 40, 25, 40, 0);
  std::u32string tmpl = U32("\x1Bt");
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  zqios__s_stream out;
  zqios_stream_create(&out, &rep);
  ASSERT_EQ(0, zqios_stream_activate_autobuf(&out, ZQIOS_WRITE_BINARY, 64, 64));
  int highest = -1;
  doe_tocgen(d.m, 0, 0, nullptr, reinterpret_cast<const uint32_t *>(tmpl.c_str()), &out,
             &highest);
  EXPECT_EQ(1, highest);
  char *block = nullptr;
  size_t len = 0;
  ASSERT_EQ(0, zqios_stream_capture_buf(&out, &block, 1, &len));
  EXPECT_EQ(std::string("Title\x1Csk1\x1Fmore"), std::string(block, len));
  std::free(block);
  zqios_stream_deactivate(&out, nullptr);

  Doc none("no headings", 40, 25, 40, 0);
  pgitoc_entry *e = nullptr;
  EXPECT_EQ(0, doe_tableOfcontents(none.m, &e));
  EXPECT_EQ(nullptr, e);
}

TEST(DoePasses, PrintPageLabelsCompareOn35Characters) {
  FakePageLoop loop;
  Doc d("ab@cd", 40, 25, 40, 0);
  std::u32string label(reinterpret_cast<const char32_t *>(doetest::Label40()), 40);
  std::u32string same35 = label.substr(0, 35) + U"zzzzz";
  EXPECT_EQ(1, doeGotoRefPage(d.m, reinterpret_cast<const uint32_t *>(same35.c_str())));
  EXPECT_EQ(3, d.m->cursor.offset);
  d.m->cursor.offset = 0;
  std::u32string other = label;
  other[20] = U'z';
  EXPECT_EQ(0, doeGotoRefPage(d.m, reinterpret_cast<const uint32_t *>(other.c_str())));
  EXPECT_EQ(0, d.m->cursor.offset);
}

TEST(DoePasses, InternalPageMap) {
  FakePageLoop loop;
  Doc d(Plain(2500), 40, 25, 40, 0);
  PGI_INT_PAGE_MAP *map = nullptr;
  EXPECT_EQ(3, doe_create_internal_page_map(d.m, &map));
  ASSERT_NE(nullptr, map);
  EXPECT_EQ(nullptr, d.m->formatter->int_page_map);
  doe_destroy_internal_page_map(&map);
  EXPECT_EQ(nullptr, map);
}

}  // namespace
