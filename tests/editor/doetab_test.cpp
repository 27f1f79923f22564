// The editor model moving through the cells of a table laid out by the real
// page loop.
#include <gtest/gtest.h>

#include <string>

#include "editor/doe.h"
#include "editor/doepg.h"
#include "editor/pgict.h"
#include "tests/editor/doe_fixture.h"

namespace {

using doetest::Doc;

std::string Coded(std::string s) {
  for (char &c : s) {
    if (c == '[') c = 0x1C;
    else if (c == ']') c = 0x1F;
  }
  return s;
}

class TableMoves : public ::testing::Test {
 protected:
  void SetUp() override {
    Doc::Setup();
    ASSERT_EQ(0, pgicti());
  }
  void TearDown() override { pgictf(); }
};

TEST_F(TableMoves, CellsByOffsetAndMoves) {
  const std::string text = Coded("Before.[htbs;r:1:1:b:n:c]Fruit[>]Price[<]Apple[>]12[<]Pear[>]7[htbe]After.");
  Doc d(text, 40, 25, 40, 0);
  ASSERT_NE(nullptr, doePagesGetPageByNumber(d.m, 0));
  auto at = [&](const char *s) { return static_cast<int64_t>(text.find(s)); };
  ASSERT_EQ(1, doeUpdateToLoc(d.m, at("Apple")));
  EXPECT_EQ(1, doeCursorInTable(d.m, 0));
  int rows = 0, cols = 0;
  ASSERT_EQ(1, doeGetTableBounds(d.m, &rows, &cols));
  EXPECT_EQ(3, rows);
  EXPECT_EQ(2, cols);
  int row = -1, col = -1;
  ASSERT_EQ(1, doeGetTableCell(d.m, at("Apple") + 2, &row, &col));
  EXPECT_EQ(1, row);
  EXPECT_EQ(0, col);
  // The cell under the caret lies where the grid put it.
  s__doeLocator loc{};
  ASSERT_EQ(1, doeLocateOffsetInTable(d.m, at("12"), &loc));
  EXPECT_EQ(at("12"), loc.offset);

  ASSERT_EQ(1, doe_move_in_table(d.m, 0, 1));  // next cell
  EXPECT_EQ(at("12"), d.m->cursor.offset);
  EXPECT_EQ(loc.row, d.m->cursor.row);
  EXPECT_EQ(loc.column, d.m->cursor.column);
  EXPECT_EQ(0, doe_move_in_table(d.m, 0, 1));  // the row's last cell, staying
  ASSERT_EQ(1, doe_move_in_table(d.m, 3, 1));  // down
  EXPECT_EQ(at("7"), d.m->cursor.offset);
  EXPECT_EQ(0, doe_move_in_table(d.m, 3, 1));  // the last row, staying
  ASSERT_EQ(1, doe_move_in_table(d.m, 1, 1));  // previous cell
  EXPECT_EQ(at("Pear"), d.m->cursor.offset);
  ASSERT_EQ(1, doe_move_in_table(d.m, 3, 0));  // down out of the table
  int64_t first = 0, end = 0;
  d.m->cursor.offset = at("Pear");
  ASSERT_EQ(1, doeGetTableRange(d.m, &first, &end));
  EXPECT_EQ(static_cast<int64_t>(text.find('\x1c')), first);
  EXPECT_GT(end, at("7"));
}

TEST_F(TableMoves, ATableFormattedAsTextHasNoCells) {
  const std::string text =
      Coded("[htbs;r:1:1:b:n:c]Head[>]Other[<]" + std::string(50, 'w') + "[>]b[htbe]After.");
  Doc d(text, 40, 25, 40, 0);
  ASSERT_NE(nullptr, doePagesGetPageByNumber(d.m, 0));
  d.m->cursor.offset = static_cast<int64_t>(text.find("Other"));
  EXPECT_EQ(0, doeCursorInTable(d.m, 1));
  EXPECT_EQ(0, doe_move_in_table(d.m, 0, 0));
}

}  // namespace
