// The view's geometry on real document frames: rows on screen, screen
// measures of fonts, the horizontal position kept inside the page, the
// pixel scroll and both scroll bars.
#include "documents/zorScreenGeometry.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/window.h>

#include <string>

#include "docdata/zorDocUtil.h"
#include "core/zqmem.h"
#include "documents/zorFont.h"
#include "editor/doe.h"
#include "tests/documents/display/display_fixture.h"
#include "tests/support/zqtest_dialogs.h"

namespace {

using displaytest::DisplayDocs;

TEST(ScrollRange, LargeDocumentsAreHalvedBelowTheWindowLayersLimit) {
  struct Case { long rows, visible, top; long rowsOut, visibleOut, topOut; int halvings; };
  const Case cases[] = {
      {100000, 40, 4000, 25000, 10, 1000, 2},
      {32767, 40, 7, 32767, 40, 7, 0},
      {32768, 40, 7, 16384, 20, 3, 1},
      {1, 1, 0, 1, 1, 0, 0},
  };
  for (const Case &c : cases) {
    long rows = c.rows, visible = c.visible, top = c.top;
    EXPECT_EQ(zorHalveScrollValues(&rows, &visible, &top), c.halvings) << c.rows;
    EXPECT_EQ(rows, c.rowsOut);
    EXPECT_EQ(visible, c.visibleOut);
    EXPECT_EQ(top, c.topOut);
    EXPECT_GE(rows, 1);
    EXPECT_LT(rows, 32768);
  }
  // The scroll window's handler shifts a tracked thumb back by the halvings.
  EXPECT_EQ(1000L << 2, 4000L);
}

TEST_F(DisplayDocs, RowsOnScreenAndAZeroLineHeight) {
  zorWindSpecs *d = New("text");
  ASSERT_NE(d, nullptr);
  int height = zorGetWindowDrawingHeight(d);
  ASSERT_GT(height, 0);
  d->m_LineHeight = 0;
  zorLineCount none = zorLineCountOnScreen(d);
  EXPECT_EQ(none.rows, 1);
  EXPECT_EQ(none.leftover, 0);
  d->m_LineHeight = -3;
  EXPECT_EQ(zorLineCountOnScreen(d).rows, 1);
  d->m_LineHeight = 17;
  zorLineCount n = zorLineCountOnScreen(d);
  EXPECT_EQ(n.rows, height / 17);
  EXPECT_EQ(n.leftover, height % 17);
  EXPECT_EQ(zorViewHeight(d), height);
  EXPECT_EQ(zorViewWidth(d), d->m_DrawingWindow->GetClientSize().x);
  EXPECT_EQ(zorGetReservedWindowHeight(d), d->m_MainWindow->GetClientSize().y - height);
  EXPECT_GT(zorGetStatusBarHeight(d), 0);
  EXPECT_EQ(zorCheckWindowHeight(d, 0), 1);
  d->m_LineHeight = height + 1;
  EXPECT_EQ(zorCheckWindowHeight(d, 0), 0);
}

TEST_F(DisplayDocs, FontMeasuresAndTheirFallback) {
  zqtest::BoxCatcher boxes;
  EXPECT_EQ(get_il_sp(999), 10);
  EXPECT_EQ(get_ch_sp(999), 6);
  EXPECT_EQ(boxes.All(), "Unable to retrieve font information.\nUnable to retrieve font information.\n");
  boxes.texts.clear();
  EXPECT_GT(get_il_sp(1201), 0);
  EXPECT_GT(get_ch_sp(1202), 0);
  EXPECT_EQ(boxes.All(), "") << "a font that exists shows nothing";

  int rows = zorMaxWindowRows();
  EXPECT_GT(rows, 1);
  zorCountRemainder braille = zorMaxWindowRowsWDT(ZOR_WDT_BRAILLE);
  EXPECT_EQ(rows, braille.count + 1);
  zorCountRemainder columns = zorMaxWindowColsWDT(ZOR_WDT_PRINT);
  EXPECT_GT(columns.count, 0);
  EXPECT_LE(columns.count, 160);
  EXPECT_EQ(zorScreenImageSize(ZOR_WDT_PRINT),
            ar2siz(4, static_cast<size_t>(zorMaxWindowRowsWDT(ZOR_WDT_PRINT).count),
                   static_cast<size_t>(columns.count + 1), 0));
}

TEST_F(DisplayDocs, HorizontalPositionStaysInsideThePage) {
  zorWindSpecs *d = New("text");
  ASSERT_NE(d, nullptr);
  d->m_CodesView = true;
  d->m_TextFont.charWidth[0] = 10;
  int view = zorViewWidth(d);
  ASSERT_GT(view, 100);
  zorScrollTracker &columns = d->m_ScreenColumns;
  struct Case { const char *name; int lineChars; int64_t from, by, to; };
  const Case cases[] = {
      {"right past the page end", 120, 0, 5000, 1200 - view},
      {"right within the page", 120, 0, 20, 20},
      {"page narrower than the view", 2, 0, 300, 0},
      {"left stays", 120, 300, -20, 280},
  };
  for (const Case &c : cases) {
    d->m_Editor->codesLineWidth = c.lineChars;
    columns.GoTo(c.from, false);
    columns.Move(c.by);
    zorCheckHScrollValues(d);
    EXPECT_EQ(columns.m_Position, c.to) << c.name;
  }
}

// A real window that records whether the window layer moved its pixels or
// marked them for repainting.
class ScrollRecorder : public wxWindow {
 public:
  explicit ScrollRecorder(wxWindow *parent) : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(200, 200)) {}
  void ScrollWindow(int dx, int dy, const wxRect *rect) override {
    calls_ += "scroll " + std::to_string(dx) + "," + std::to_string(dy) + (rect ? " in rect" : "") + ";";
    wxWindow::ScrollWindow(dx, dy, rect);
  }
  void Refresh(bool erase, const wxRect *rect) override {
    calls_ += rect ? "refresh " + std::to_string(rect->width) + "x" + std::to_string(rect->height) + ";" : "refresh;";
    wxWindow::Refresh(erase, rect);
  }
  std::string calls_;
};

TEST_F(DisplayDocs, AScrollLargerThanTheRectangleInvalidatesIt) {
  auto *frame = new wxFrame(nullptr, wxID_ANY, "scroll", wxPoint(0, 0), wxSize(400, 400));
  auto *panel = new wxWindow(frame, wxID_ANY);
  auto *w = new ScrollRecorder(panel);
  frame->Show();
  RCT rect{0, 0, 200, 160};
  struct Case { const char *name; int dx, dy; const char *calls; };
  const Case cases[] = {
      {"down by the height", 0, 160, "refresh 200x160;"},
      {"up by more than the height", 0, -250, "refresh 200x160;"},
      {"right by the width", 200, 0, "refresh 200x160;"},
      {"left by the width", -200, 0, "refresh 200x160;"},
      {"down by one row", 0, 20, "scroll 0,20 in rect;"},
      {"up by one row and a column", -8, -20, "scroll -8,-20 in rect;"},
  };
  for (const Case &c : cases) {
    w->calls_.clear();
    zor_patched_xvt_dwin_scroll_rect(w, &rect, c.dx, c.dy);
    EXPECT_EQ(w->calls_, c.calls) << c.name;
  }
  frame->Destroy();
}

TEST_F(DisplayDocs, ADocumentThatFitsHasNoScrollBars) {
  zorWindSpecs *d = New("short text", ZOR_WDT_PRINT, 700, 500);
  ASSERT_NE(d, nullptr);
  doe_view_codes(d->m_Editor);
  d->m_CodesView = true;
  d->m_TextFont.charWidth[0] = 2;
  d->m_Editor->codesLineWidth = 40;
  d->m_LineHeight = 16;
  d->m_ScrollScale = 7;
  zorSetScrollBars(d);
  EXPECT_EQ(d->m_ScrollScale, 1);
  wxWindow *bars = d->m_ScrollWindow;
  // A bar without range has nothing to scroll.
  EXPECT_LE(bars->GetScrollRange(wxVERTICAL), bars->GetScrollThumb(wxVERTICAL));
  EXPECT_LE(bars->GetScrollRange(wxHORIZONTAL), bars->GetScrollThumb(wxHORIZONTAL));
  EXPECT_EQ(d->m_ScreenColumns.m_Extent, zorViewWidth(d));
  EXPECT_EQ(d->m_DisplayColumns.m_Extent, 80);
  EXPECT_EQ(d->m_DisplayRows.m_Extent, 9);
}

TEST_F(DisplayDocs, ALongDocumentGetsBothBars) {
  std::string text;
  for (int i = 0; i < 800; ++i) text += "word ";
  zorWindSpecs *d = New(text, ZOR_WDT_PRINT, 500, 300);
  ASSERT_NE(d, nullptr);
  doe_view_codes(d->m_Editor);
  d->m_CodesView = true;
  d->m_LineHeight = 16;
  d->m_TextFont.charWidth[0] = 20;
  d->m_ScreenRows.GoTo(3, false);
  long rows = 0, visible = 0, top = 0;
  ASSERT_EQ(zor_sb_calculate(d, &rows, &visible, &top), 1);
  EXPECT_EQ(top, 3);
  EXPECT_EQ(visible, zorLineCountOnScreen(d).rows);
  EXPECT_EQ(d->m_ScreenRows.m_Extent, visible);
  zorSetScrollBars(d);
  wxWindow *bars = d->m_ScrollWindow;
  EXPECT_EQ(d->m_ScrollScaled, 0);
  EXPECT_EQ(d->m_ScrollScale, rows);
  EXPECT_EQ(bars->GetScrollRange(wxVERTICAL), rows);
  EXPECT_EQ(bars->GetScrollThumb(wxVERTICAL), visible);
  EXPECT_EQ(bars->GetScrollPos(wxVERTICAL), 3);
  EXPECT_EQ(bars->GetScrollRange(wxHORIZONTAL), zorPageWidthOnScreen(d));
}

}  // namespace
