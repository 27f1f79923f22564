// Mouse events on the drawing window, as the window layer delivers them to
// its handler: clicks, drags inside and below the window, moves without a
// press, double clicks, and clicks in the formatted view.
#include "documents/zorDocDraw.h"

#include <vector>

#include "docdata/zorDocUtil.h"
#include "framework/zqwxXVTWin.h"
#include "tests/documents/docwin/docwin_fixture.h"

namespace {

using docwintest::DocWin;

// One event: a kind, and a place by text offset (the point just right of
// the character's left edge on its row) or below the window.
struct Step {
  EVENT_TYPE type;
  int offset;      // -1: below the window
};

struct MouseCase {
  const char *name;
  std::vector<Step> steps;
  bool wantSelection;
  int wantAnchor, wantCaret;   // offsets; the anchor only with a selection
  int wantRow;                 // the caret's row, -1 not checked
};

const char kText[] = "alpha beta gamma\x1C" "p\x1F" "delta epsilon\x1C" "p\x1F" "zeta";

const MouseCase kCases[] = {
    {"PressAndReleaseAtOnePlace", {{XVT_EV_MOUSE_DOWN, 2}, {XVT_EV_MOUSE_UP, 2}}, false, 0, 2, 0},
    {"DragFromWordToWord",
     {{XVT_EV_MOUSE_DOWN, 0}, {XVT_EV_MOUSE_MOVE, 6}, {XVT_EV_MOUSE_MOVE, 11}, {XVT_EV_MOUSE_UP, 11}},
     true, 0, 11, 0},
    {"MovesWithoutAPress", {{XVT_EV_MOUSE_MOVE, 6}, {XVT_EV_MOUSE_MOVE, 11}, {XVT_EV_MOUSE_UP, 11}}, false, 0, 0, 0},
    {"DragBelowTheWindowOneRowPerMove",
     {{XVT_EV_MOUSE_DOWN, 2}, {XVT_EV_MOUSE_MOVE, -1}, {XVT_EV_MOUSE_UP, -1}}, true, 2, -1, 1},
    {"DragBelowTheWindowTwice",
     {{XVT_EV_MOUSE_DOWN, 2}, {XVT_EV_MOUSE_MOVE, -1}, {XVT_EV_MOUSE_MOVE, -1}, {XVT_EV_MOUSE_UP, -1}},
     true, 2, -1, 2},
    {"DoubleClickOnAWord", {{XVT_EV_MOUSE_DBL, 7}, {XVT_EV_MOUSE_UP, 7}}, true, 6, 10, 0},
    {"DoubleClickOnABlank", {{XVT_EV_MOUSE_DBL, 5}, {XVT_EV_MOUSE_UP, 5}}, true, 6, 10, 0},
};

class Mouse : public DocWin, public ::testing::WithParamInterface<MouseCase> {
 protected:
  // The point of an offset in the coded view.
  static PNT At(zorWindSpecs *d, int offset) {
    s__doeLocator saved = d->m_Editor->cursor;
    doeUpdateToLoc(d->m_Editor, offset);
    PNT p{zorCaretHPos(d, 1) + 2, static_cast<int32_t>(zorScreenYTop(d, zorAbsoluteRowCursor(d)) + 10)};
    d->m_Editor->cursor = saved;
    return p;
  }
  static void Send(zorWindSpecs *d, EVENT_TYPE type, PNT where) {
    s_event ev{};
    ev.type = type;
    ev.v.mouse.where = where;
    xvt_win_dispatch_event(d->m_DrawingWindow, &ev);
  }
};

TEST_P(Mouse, EventSequences) {
  const MouseCase &c = GetParam();
  zorWindSpecs *d = New(kText);
  ASSERT_TRUE(d && d->m_Editor);
  d->m_CodesView = true;
  doe_view_codes(d->m_Editor);
  UseFonts(d);
  doeUpdateToLoc(d->m_Editor, 0);
  zorEndSel(d);   // a known start: no selection, the items off
  const int below = d->m_DrawingWindow->GetClientSize().y + 5;
  for (const Step &s : c.steps) {
    PNT p = s.offset < 0 ? PNT{At(d, 2).h, below} : At(d, s.offset);
    Send(d, s.type, p);
  }
  EXPECT_EQ(d->m_SelectionActive, c.wantSelection);
  if (c.wantSelection) {
    EXPECT_EQ(d->m_SelectionMark.start.offset, c.wantAnchor);
  }
  if (c.wantCaret >= 0) {
    EXPECT_EQ(d->m_Editor->cursor.offset, c.wantCaret);
  }
  if (c.wantRow >= 0) {
    EXPECT_EQ(d->m_Editor->cursor.row, c.wantRow);
  }
  for (int item : {EDITING_MB_EDIT_CUT, EDITING_MB_EDIT_COPY, EDITING_MB_EDIT_CLEAR})
    EXPECT_EQ(ItemEnabled(d, item), c.wantSelection) << "item " << item;
  EXPECT_FALSE(d->m_MouseDown);
}

INSTANTIATE_TEST_SUITE_P(Table, Mouse, ::testing::ValuesIn(kCases),
                         [](const auto &i) { return std::string(i.param.name); });

class FormattedMouse : public DocWin {};

TEST_F(FormattedMouse, AClickFindsTheCellAndTheGapRowIsSearchedByRows) {
  std::string words;
  for (int i = 0; i < 20; ++i) words += "word" + std::to_string(i) + " ";
  zorWindSpecs *d = New(words, ZOR_WDT_BRAILLE);
  ASSERT_TRUE(d && d->m_Editor);
  d->m_CodesView = false;
  doe_view_formatted(d->m_Editor);
  zorUpdateDocumentAfterResize(d, 3, 20, 0);
  UseFonts(d);
  doeUpdateToLoc(d->m_Editor, 0);
  const pgih *page = doePagesGetPageByNumber(d->m_Editor, 0);
  ASSERT_TRUE(page && page->line_len[1] > 3);
  // A click on the third cell of row 1.
  int x = zorElementHPosFormattedView(d, page, 1, 2) + 1;
  s_event ev{};
  ev.type = XVT_EV_MOUSE_DOWN;
  ev.v.mouse.where = PNT{x, 30};
  xvt_win_dispatch_event(d->m_DrawingWindow, &ev);
  ev.type = XVT_EV_MOUSE_UP;
  xvt_win_dispatch_event(d->m_DrawingWindow, &ev);
  EXPECT_EQ(d->m_Editor->cursor.offset, page->cell_offsets[1][2]);
  EXPECT_EQ(zorAbsoluteRowCursor(d), 1);
  // Row 3 is the gap between the pages: the caret goes down to it and back.
  ev.type = XVT_EV_MOUSE_DOWN;
  ev.v.mouse.where = PNT{x, 70};
  xvt_win_dispatch_event(d->m_DrawingWindow, &ev);
  ev.type = XVT_EV_MOUSE_UP;
  xvt_win_dispatch_event(d->m_DrawingWindow, &ev);
  EXPECT_EQ(zorAbsoluteRowCursor(d), 2);
  EXPECT_FALSE(d->m_SelectionActive);
}

}  // namespace
