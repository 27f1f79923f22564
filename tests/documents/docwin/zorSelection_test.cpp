// Selections on real document frames: the items that follow them, words,
// the whole text, and screen rows.
#include "documents/zorSelection.h"

#include "documents/zorChangeFlags.h"
#include "tests/documents/doc_fixture.h"
#include "tests/documents/docwin/docwin_fixture.h"

namespace {

using docwintest::DocWin;

const int kSelectionItems[] = {EDITING_MB_EDIT_CUT, EDITING_MB_EDIT_COPY, EDITING_MB_EDIT_CLEAR,
                               EDITING_MB_LAYOUT_JOIN_STYLES, EDITING_MB_LAYOUT_JOIN_LINES};

class Selection : public DocWin {
 protected:
  void ExpectItems(zorWindSpecs *d, bool enabled) {
    for (int item : kSelectionItems) EXPECT_EQ(ItemEnabled(d, item), enabled) << "item " << item;
  }
};

TEST_F(Selection, StartAndEndFollowTheFiveItemsAndLeaveTheText) {
  zorWindSpecs *d = New("one two three");
  ASSERT_TRUE(d && d->m_Editor);
  doeUpdateToLoc(d->m_Editor, 4);
  zorStartSel(d);
  EXPECT_TRUE(d->m_SelectionActive);
  EXPECT_EQ(d->m_SelectionMark.start.offset, 4);
  EXPECT_EQ(d->m_SecondMark.start.offset, 4);
  ExpectItems(d, true);

  // Starting again while one is active starts afresh at the caret.
  doeUpdateToLoc(d->m_Editor, 8);
  zorStartSel(d);
  EXPECT_EQ(d->m_SelectionMark.start.offset, 8);

  d->m_PendingChanges = 0;
  zorEndSel(d);
  EXPECT_FALSE(d->m_SelectionActive);
  EXPECT_EQ(d->m_PendingChanges & ZOR_CHANGE_CARET, ZOR_CHANGE_CARET);
  ExpectItems(d, false);
  EXPECT_EQ(doctest::Text(d), "one two three");
}

struct WordCase {
  const char *name;
  const char *text;
  int caret;
  int wantStart, wantEnd;
};

const WordCase kWords[] = {
    {"InsideAWord", "one two  three", 5, 4, 7},
    {"AtAWordsStart", "one two  three", 4, 4, 7},
    {"OnTheBlankAfterAWord", "one two  three", 3, 4, 7},
    {"OnTwoBlanks", "one two  three", 7, 9, 14},
    {"LastWordToTheEnd", "one two", 5, 4, 7},
    {"AfterACode", "\x1Cp\x1Fword next", 5, 3, 7},
    {"BeforeACode", "word\x1Cp\x1Fnext", 1, 0, 4},
};

class SelectWord : public Selection, public ::testing::WithParamInterface<WordCase> {};

TEST_P(SelectWord, SelectsTheWordWithoutTheBlanksAfterIt) {
  const WordCase &c = GetParam();
  zorWindSpecs *d = New(c.text);
  ASSERT_TRUE(d && d->m_Editor);
  doeUpdateToLoc(d->m_Editor, c.caret);
  zorSelectWord(d);
  EXPECT_TRUE(d->m_SelectionActive);
  EXPECT_EQ(d->m_SelectionMark.start.offset, c.wantStart);
  EXPECT_EQ(d->m_Editor->cursor.offset, c.wantEnd);
}

INSTANTIATE_TEST_SUITE_P(Table, SelectWord, ::testing::ValuesIn(kWords),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Selection, SelectAllRunsFromTheStartToTheEndAndEnablesTheJoins) {
  zorWindSpecs *d = New("first line\x1C" "p\x1Fsecond line");
  ASSERT_TRUE(d && d->m_Editor);
  doeUpdateToLoc(d->m_Editor, 6);
  zorSelectAll(d);
  EXPECT_TRUE(d->m_SelectionActive);
  EXPECT_EQ(d->m_SelectionMark.start.offset, 0);
  EXPECT_EQ(d->m_Editor->cursor.offset, ebwgel(d->m_EditBuffer));
  EXPECT_TRUE(ItemEnabled(d, EDITING_MB_LAYOUT_JOIN_LINES));
  EXPECT_TRUE(ItemEnabled(d, EDITING_MB_LAYOUT_JOIN_STYLES));
}

struct RowCase {
  int height, top, y;
  long wantRow;
  int wantRemainder;
};

TEST_F(Selection, ScreenRowsAndTheirPlaces) {
  zorWindSpecs *d = New("text");
  ASSERT_TRUE(d);
  const RowCase kRows[] = {
      {20, 0, 2 * 20 + 3, 2, 3}, {20, 5, 0, 0, 0}, {20, 0, 19, 0, 19}, {17, 0, 17 * 4, 4, 0}, {0, 0, 7, 7, 0},
  };
  for (const RowCase &c : kRows) {
    d->m_LineHeight = c.height;
    int remainder = -1;
    EXPECT_EQ(zorScreenRowFromCoord(d, c.y, &remainder), c.wantRow) << c.height << " " << c.y;
    EXPECT_EQ(remainder, c.wantRemainder);
    EXPECT_EQ(zorScreenRowFromPNT(d, PNT{9, c.y}), c.wantRow);
  }
  d->m_LineHeight = 20;
  d->m_TextFont.descent = 4;
  d->m_ScreenRows.m_Position = 10;
  EXPECT_EQ(zorScreenYTop(d, 12), 40);
  EXPECT_EQ(zorScreenY(d, 12), 20 * 3 - 4);
  EXPECT_EQ(zorScreenY(d, 10), 16);
  EXPECT_EQ(zorScreenYTop(d, 9), -20);
}

}  // namespace
