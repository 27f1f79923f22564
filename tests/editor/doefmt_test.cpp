// The editor model over the real page loop: pages, locating and edits on
// plain text, where the layout is simple enough to state.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/doe.h"
#include "editor/doepg.h"
#include "editor/pgict.h"
#include "tests/editor/doe_fixture.h"

namespace {

using doetest::Doc;

class RealPageLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    Doc::Setup();
    ASSERT_EQ(0, pgicti());
    ASSERT_EQ(pgifmt, doe_page_loop.format);
  }
  void TearDown() override { pgictf(); }
};

std::string Words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "word" + std::to_string(i % 10) + " ";
  return s;
}

TEST_F(RealPageLoop, PagesAndLocating) {
  Doc d(Words(2000), 40, 25, 40, 0);
  pgih *first = doePagesGetPageByNumber(d.m, 0);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(1u, d.m->pages->formattedCount());
  int est = 0;
  int64_t rows = doePageGetDocumentRows(d.m, 0, &est);
  EXPECT_EQ(1, est);
  EXPECT_GT(rows, 25);
  // Every offset shown on the first page locates onto its own cell.
  for (int r = 0; r < first->rows; ++r)
    for (int c = 0; c < first->line_len[r]; ++c) {
      int64_t off = first->cell_offsets[r][c];
      if (off == PGI_NO_SOURCE) continue;
      s__doeLocator loc{};
      ASSERT_EQ(1, doeLocateFilePositionInFormattedView(d.m, off, &loc)) << off;
      EXPECT_EQ(r, loc.row);
      EXPECT_EQ(c, loc.column);
    }
  pgih *last = doePagesGetPageAtEnd(d.m);
  ASSERT_NE(nullptr, last);
  EXPECT_TRUE(last->last_page);
  EXPECT_EQ(d.m->pages->pageCount(), last->state.page_index + 1);
}

TEST_F(RealPageLoop, AnEditReformatsFromItsPage) {
  Doc d(Words(3000), 40, 25, 40, 0);
  pgih *p3 = doePagesGetPageByNumber(d.m, 3);
  ASSERT_NE(nullptr, p3);
  int64_t mid = p3->state.pos + 20;
  d.m->cursor.offset = mid;
  doe_insert_char(d.m, 'x');
  EXPECT_EQ(3u, d.m->pages->formattedCount());
  ASSERT_EQ(1, doeUpdateToLoc(d.m, mid));
  EXPECT_EQ(3, d.m->cursor.page);
  EXPECT_EQ(1, doe_move(d.m, DOE_DOWN));
  EXPECT_EQ(1, doe_move(d.m, DOE_UP));
  EXPECT_EQ(mid, d.m->cursor.offset);
}

}  // namespace

namespace {

// Pages laid out lazily and mended after edits are the pages a fresh model
// lays out for the same text.
TEST_F(RealPageLoop, IncrementalEqualsFresh) {
  std::mt19937 rng(11);
  const char *pieces[] = {"word ", "longerword ", "a ", "\x1Cp\x1F", "\x1Cl\x1F", "two words "};
  std::string text;
  while (text.size() < 3000) text += pieces[rng() % 6];
  Doc d(text, 40, 10, 20, 0);
  for (int edit = 0; edit < 12; ++edit) {
    doePagesGetPageByNumber(d.m, rng() % 12);
    int64_t len = ebwgel(d.h);
    d.m->cursor.offset = static_cast<int64_t>(rng() % len);
    if (doe_byte(d.m, d.m->cursor.offset) == 0x1C || doeCodeParity(d.m, 0, d.m->cursor.offset))
      continue;  // keep the codes whole
    if (rng() % 2) doe_insert_char(d.m, rng() % 3 ? 'x' : ' ');
    else doe_delete_char(d.m, 1, nullptr, nullptr);
    Doc fresh(d.Text(), 40, 10, 20, 0);
    for (int64_t n = 0;; ++n) {
      pgih *a = doePagesGetPageByNumber(d.m, n), *b = doePagesGetPageByNumber(fresh.m, n);
      ASSERT_EQ(b == nullptr, a == nullptr) << "edit " << edit << " page " << n;
      if (!a) break;
      ASSERT_EQ(b->state.pos, a->state.pos) << "edit " << edit << " page " << n;
      for (int r = 0; r < a->rows; ++r) {
        ASSERT_EQ(b->line_len[r], a->line_len[r]) << "edit " << edit << " page " << n;
        for (int c = 0; c < a->line_len[r]; ++c) {
          ASSERT_EQ(b->cells[r][c].ch, a->cells[r][c].ch);
          ASSERT_EQ(b->cell_offsets[r][c], a->cell_offsets[r][c]);
        }
      }
    }
  }
}

}  // namespace

// Damaged coded text in the formatted view: pages, locating and moves end.
TEST_F(RealPageLoop, DamagedTextIsWalkedSafely) {
  std::mt19937 rng(5);
  const unsigned char special[] = {0x1C, 0x1F, 0x1D, 0x1E, '~', ' ', 'p', 'l', '3', 0xFF};
  for (int round = 0; round < 15; ++round) {
    std::string text;
    int n = 1 + static_cast<int>(rng() % 300);
    for (int i = 0; i < n; ++i)
      text += static_cast<char>(rng() % 2 ? special[rng() % sizeof special] : 32 + rng() % 95);
    Doc d(text, 40, 5, 12, 0);
    ASSERT_NE(nullptr, d.m);
    ASSERT_NE(nullptr, doePagesGetPageAtEnd(d.m));
    int est = -1;
    doePageGetDocumentRows(d.m, 1, &est);
    EXPECT_EQ(0, est);
    d.m->cursor.offset = 0;
    doe_locate_cursor(d.m);
    for (int steps = 0; steps < 2 * n && doe_move(d.m, DOE_DOWN); ++steps) {
    }
    for (int steps = 0; steps < 2 * n && doe_move(d.m, DOE_RIGHT); ++steps) {
    }
    for (int steps = 0; steps < 2 * n && doe_move(d.m, DOE_UP); ++steps) {
    }
    doeGotoClosestChar(d.m, 1, 3, 4);
  }
}
