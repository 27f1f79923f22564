// Drawing of both views on real document windows, read back as pixels of
// the window's own paint: code boxes and selections in the coded view,
// separators, row numbers, offsets and pictures in the formatted view,
// positions, the caret and its finder, and the braille display's rows.
#include "documents/zorDocDraw.h"

#include <wx/window.h>
#include <wx/caret.h>
#include <wx/dcclient.h>
#include <wx/dcsvg.h>
#include <wx/filename.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "docdata/zorDocUtil.h"
#include "core/zqchi.h"
#include "editor/doecm.h"
#include "documents/zorChangeFlags.h"
#include "tests/framework/zqwxgui_test.h"
#include "tests/support/zqtest.h"
#include "tests/documents/doc_fixture.h"
#include "tests/documents/docwin/docwin_fixture.h"

namespace {

using docwintest::DocWin;

class Draw : public DocWin {
 protected:
  void SetUp() override {
    DocWin::SetUp();
    saved_canute_ = gEnableCanute;
    saved_brltty_ = gEnableBrlTTY;
  }
  void TearDown() override {
    gEnableCanute = saved_canute_;
    gEnableBrlTTY = saved_brltty_;
    zorPictureDraw = nullptr;
    zorBrailleDisplayWrite = nullptr;
    DocWin::TearDown();
  }
  // A document in the view asked for, with the test fonts, the caret at 0.
  zorWindSpecs *Make(const std::string &text, zor__e_wdt kind, bool coded) {
    zorWindSpecs *d = New(text, kind);
    if (!d || !d->m_Editor) return d;
    d->m_CodesView = coded;
    coded ? doe_view_codes(d->m_Editor) : doe_view_formatted(d->m_Editor);
    UseFonts(d);
    d->m_ScreenRows.GoTo(0, false);
    d->m_ScreenColumns.GoTo(0, false);
    doeUpdateToLoc(d->m_Editor, 0);
    return d;
  }
  // The x of a text offset in the view, as the caret would stand there.
  static int XOf(zorWindSpecs *d, int64_t offset) {
    s__doeLocator saved = d->m_Editor->cursor;
    doeUpdateToLoc(d->m_Editor, offset);
    int x = zorCaretHPos(d, d->m_CodesView);
    d->m_Editor->cursor = saved;
    return x;
  }
  // Pixels of a row band that differ from the background.
  static int Ink(const wxImage &image, int row, int h, int x0 = 0, int x1 = -1) {
    wxColour back = Pixel(image, image.GetWidth() - 1, image.GetHeight() - 1);
    if (x1 < 0) x1 = image.GetWidth();
    int n = 0;
    for (int y = row * h; y < (row + 1) * h && y < image.GetHeight(); ++y)
      for (int x = x0; x < x1; ++x)
        if (Pixel(image, x, y) != back) ++n;
    return n;
  }
  // One string that a paint handed to the drawing context, and whether it
  // was drawn in the selection's colours.
  struct Drawn {
    std::string text;
    bool selected;
  };
  // The strings one paint of the drawing window draws, in order, read back
  // from the paint made into an SVG file.
  static std::vector<Drawn> DrawnStrings(zorWindSpecs *d) {
    auto *w = dynamic_cast<zqwxXVTdwin *>(d->m_DrawingWindow);
    wxSize size = w->GetClientSize();
    std::string path = wxFileName::CreateTempFileName("zq_drawn").utf8_string();
    // The SVG context has no raster operations, which the drawing sets
    // for every call: that complaint alone is let pass while it records.
    static wxAssertHandler_t outer = nullptr;
    outer = wxSetAssertHandler([](const wxString &file, int line, const wxString &func, const wxString &cond,
                                  const wxString &msg) {
      if (!func.Contains("SetLogicalFunction") && outer) outer(file, line, func, cond, msg);
    });
    {
      wxSVGFileDC dc(wxString::FromUTF8(path), size.x, size.y);
      w->Paint(dc, wxRect(size));
    }
    wxSetAssertHandler(outer);
    std::string svg = zqtest::ReadFile(path);
    std::remove(path.c_str());
    wxString selected = System(wxSYS_COLOUR_HIGHLIGHTTEXT).GetAsString(wxC2S_HTML_SYNTAX).Lower();
    std::vector<Drawn> out;
    for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
      size_t open = svg.find('>', at), close = svg.find("</text>", at);
      if (open == std::string::npos || close == std::string::npos) break;
      wxString tag = wxString::FromUTF8(svg.substr(at, open - at)).Lower();
      std::string raw = svg.substr(open + 1, close - open - 1), text;
      for (size_t i = 0; i < raw.size(); ++i) {
        static const struct { const char *entity; char c; } kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool done = false;
        for (const auto &e : kEntities)
          if (raw.compare(i, std::strlen(e.entity), e.entity) == 0) {
            text += e.c;
            i += std::strlen(e.entity) - 1;
            done = true;
            break;
          }
        if (!done) text += raw[i];
      }
      out.push_back({text, tag.Contains("fill:" + selected)});
    }
    return out;
  }
  // The drawn strings joined, without the spaces that end the text.
  static std::string Joined(const std::vector<Drawn> &drawn, bool selectedOnly = false) {
    std::string all;
    for (const Drawn &s : drawn)
      if (!selectedOnly || s.selected) all += s.text;
    while (!all.empty() && all.back() == ' ') all.pop_back();
    return all;
  }
  int saved_canute_ = 0, saved_brltty_ = 0;
};

// ---- The coded view ----

TEST_F(Draw, ACodeBoxTakesItsPadsAndTheTextFollowsIt) {
  zorWindSpecs *d = Make("ab\x1C" "xy\x1F" "cd", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_Editor);
  const int x0 = XOf(d, 2);            // where the code starts
  const int after = XOf(d, 6);         // the text after it
  ASSERT_GT(x0, 0);
  d->m_DrawingWindow->SetFont(*d->m_CodeBoxFont.font);
  const int width = xvt_dwin_get_text_width(d->m_DrawingWindow, "[xy]", 4);
  EXPECT_EQ(after, x0 + width + 4) << "pad 1: the box takes width + 4 pixels";

  wxImage image = Paint(d);
  const int baseline = 20 - d->m_TextFont.descent;
  const int top = baseline + 1 - d->m_CodeBoxFont.ascent - 3;
  const int bottom = baseline + d->m_CodeBoxFont.descent + 3 - 1;
  const int middle = (top + bottom) / 2;
  wxColour face = System(wxSYS_COLOUR_BTNFACE), text = System(wxSYS_COLOUR_BTNTEXT);
  // The outline's left and right edges on the box's middle row.
  int left = -1, right = -1;
  for (int x = x0; x <= x0 + width + 4; ++x) {
    wxColour c = Pixel(image, x, middle);
    bool outline = std::abs(c.Red() - text.Red()) + std::abs(c.Green() - text.Green()) + std::abs(c.Blue() - text.Blue()) < 200;
    if (outline && left < 0) left = x;
    if (outline) right = x;
  }
  EXPECT_EQ(left, x0 + 1);
  EXPECT_GE(right, x0 + width + 2);
  EXPECT_LE(right, x0 + width + 3);
  EXPECT_GT(Count(image, wxRect(x0 + 2, top + 2, width, bottom - top - 3), face), 0) << "filled with the button face";
  EXPECT_EQ(Count(image, wxRect(x0 + 2, top + 2, width, bottom - top - 3), System(wxSYS_COLOUR_HIGHLIGHT)), 0);
}

TEST_F(Draw, ASelectionOverRowsHighlightsTheRowsBetweenAndItsCodes) {
  zorWindSpecs *d = Make("one\x1C" "p\x1F" "two\x1C" "p\x1F" "three", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_Editor);
  ASSERT_NE(doeCodesGetLineByRow(d->m_Editor, 2), nullptr);
  doeUpdateToLoc(d->m_Editor, 1);
  zorStartSel(d);
  doeUpdateToLoc(d->m_Editor, 12);
  wxImage image = Paint(d);
  wxColour highlight = System(wxSYS_COLOUR_HIGHLIGHT);
  const int h = 20;
  // Row 0 from column 1, all of row 1 (its code box too), row 2 up to column 3.
  EXPECT_EQ(Count(image, wxRect(0, 0, XOf(d, 1) - 1, h), highlight), 0);
  EXPECT_GT(Count(image, wxRect(XOf(d, 1), 0, XOf(d, 2) - XOf(d, 1) + 4, h), highlight), 20);
  EXPECT_GT(Count(image, wxRect(2, h + 6, 4, 6), highlight), 0) << "the row's code in a highlighted box";
  EXPECT_GT(Count(image, wxRect(XOf(d, 6), h, XOf(d, 8) - XOf(d, 6) + 4, h), highlight), 20) << "the row between";
  EXPECT_GT(Count(image, wxRect(2, 2 * h + 6, 4, 6), highlight), 0);
  EXPECT_EQ(Count(image, wxRect(XOf(d, 12) + 1, 2 * h, 200, h), highlight), 0);
  // Rows past the last line stay blank (below the last row's box).
  EXPECT_EQ(Ink(image, 4, h), 0);
  EXPECT_EQ(Ink(image, 5, h), 0);
  EXPECT_EQ(Count(image, wxRect(0, 3 * h + 2, image.GetWidth(), 2 * h), highlight), 0);
}

// ---- The formatted view ----

// The formatted view of a print document draws every character of each run:
// the last of a line, a full stop, a line of one letter.
TEST_F(Draw, TheFormattedPrintViewDrawsTheLastCharacterOfEveryRun) {
  struct {
    const char *text;
    const char *drawn;
  } cases[] = {
      {"ab cd", "ab cd"},
      {"The end.", "The end."},
      {"I\x1C" "p\x1F" "am", "Iam"},
  };
  for (const auto &c : cases) {
    zorWindSpecs *d = Make(c.text, ZOR_WDT_PRINT, false);
    ASSERT_TRUE(d && d->m_Editor);
    std::vector<Drawn> drawn = DrawnStrings(d);
    EXPECT_EQ(Joined(drawn), c.drawn) << c.text;
    zorDestroyDocument(d);
  }
}

// A selection in the formatted view is drawn over exactly its characters.
TEST_F(Draw, TheFormattedSelectionCoversExactlyItsCharacters) {
  struct {
    int64_t from, to;
    const char *selected;
  } cases[] = {
      {6, 10, "more"},
      {0, 3, "one"},
      {11, 15, "here"},
  };
  for (const auto &c : cases) {
    zorWindSpecs *d = Make("one - more here", ZOR_WDT_PRINT, false);
    ASSERT_TRUE(d && d->m_Editor);
    doeUpdateToLoc(d->m_Editor, c.from);
    zorStartSel(d);
    doeUpdateToLoc(d->m_Editor, c.to);
    std::vector<Drawn> drawn = DrawnStrings(d);
    EXPECT_EQ(Joined(drawn), "one - more here");
    EXPECT_EQ(Joined(drawn, true), c.selected) << c.from << ".." << c.to;
    zorDestroyDocument(d);
  }
}

// Made taller, the window draws rows down to its new bottom.
TEST_F(Draw, ATallerWindowDrawsRowsToItsBottom) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "row" + std::to_string(i) + "\x1C" "p\x1F";
  zorWindSpecs *d = Make(text, ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d && d->m_Editor);
  d->m_MainWindow->SetSize(700, 1000);
  zqtest::PumpUntil([&] { return d->m_DrawingWindow->GetClientSize().y > 900; });
  UseFonts(d);
  const int rows = d->m_DrawingWindow->GetClientSize().y / 20;
  ASSERT_GT(rows, 40) << "the drawing window grew with the frame";
  std::string all = Joined(DrawnStrings(d));
  EXPECT_NE(all.find("row" + std::to_string(rows - 1) + "row"), std::string::npos) << all;
}

class Formatted : public Draw {
 protected:
  // A braille document of pages of three rows.
  zorWindSpecs *Pages(const std::string &text, zor__e_wdt kind = ZOR_WDT_BRAILLE) {
    zorWindSpecs *d = Make(text, kind, false);
    if (!d || !d->m_Editor) return d;
    zorUpdateDocumentAfterResize(d, 3, 20, 0);
    UseFonts(d);
    doeUpdateToLoc(d->m_Editor, 0);
    return d;
  }
  static std::string Words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "word" + std::to_string(i) + " ";
    return s;
  }
};

TEST_F(Formatted, TheGapRowBetweenPagesShowsASeparator) {
  zorWindSpecs *d = Pages(Words(20));
  ASSERT_TRUE(d && d->m_Editor);
  ASSERT_EQ(d->m_Editor->rowsPerPage, 3);
  ASSERT_NE(doePagesGetPageByNumber(d->m_Editor, 1), nullptr);
  wxImage image = Paint(d);
  wxColour ink = System(wxSYS_COLOUR_WINDOWTEXT);
  const int width = image.GetWidth();
  // Row 3 is the gap: a line all the way across.
  int across = 0;
  for (int y = 60; y < 80; ++y) across = std::max(across, Count(image, wxRect(0, y, width, 1), ink));
  EXPECT_GE(across, width - 2);
  EXPECT_GT(Ink(image, 0, 20), 0);
  EXPECT_GT(Ink(image, 4, 20), 0) << "the second page's first row";
}

TEST_F(Formatted, RowNumbersStandOnBothSidesOfBraillePagesOnly) {
  globalSettings.view.ShowLineNumbers = 1;
  zorWindSpecs *d = Pages(Words(30));
  ASSERT_TRUE(d && d->m_Editor);
  ASSERT_EQ(zorGetEffectiveLeftMargin(d, d->m_DrawingWindow), 20);
  wxImage on = Paint(d);
  std::string xs(static_cast<size_t>(zorDocCharsPerLine(d)), 'X');
  d->m_DrawingWindow->SetFont(*d->m_TextFont.font);
  const int rightSide = xvt_dwin_get_text_width(d->m_DrawingWindow, xs.c_str(), -1) + 20;
  auto block = [&](const wxImage &image, int x, int row) {
    std::vector<unsigned long> pixels;
    for (int y = row * 20; y < row * 20 + 20; ++y)
      for (int k = x; k < x + 18; ++k) pixels.push_back(static_cast<unsigned long>(Pixel(image, k, y).GetRGB()));
    return pixels;
  };
  for (int row = 0; row < 3; ++row) {
    EXPECT_GT(Ink(on, row, 20, 0, 18), 0) << "left number of row " << row;
    EXPECT_GT(Ink(on, row, 20, rightSide, rightSide + 18), 0) << "right number of row " << row;
    // The same numbers on the next page: 1 to 3 again.
    EXPECT_EQ(block(on, 0, row), block(on, 0, row + 4)) << "row " << row;
  }
  EXPECT_NE(block(on, 0, 0), block(on, 0, 1)) << "1 and 2 differ";
  EXPECT_EQ(Count(on, wxRect(0, 60, 18, 8), System(wxSYS_COLOUR_WINDOWTEXT)), 0) << "no number on the gap row";

  // A print document never shows them.
  zorWindSpecs *p = Pages(Words(30), ZOR_WDT_PRINT);
  ASSERT_TRUE(p && p->m_Editor);
  EXPECT_EQ(zorGetEffectiveLeftMargin(p, p->m_DrawingWindow), 0);
}

TEST_F(Formatted, OffsetsStandUnderTheirCells) {
  zorWindSpecs *d = Pages("abc def");
  ASSERT_TRUE(d && d->m_Editor);
  globalSettings.view.ShowOffsetsInterline = 0;
  wxImage plain = Paint(d);
  globalSettings.view.ShowOffsetsInterline = 1;
  wxImage offsets = Paint(d);
  const int baseline = 20 - d->m_TextFont.descent;
  // Below the baseline of row 0, where the offsets' tops begin.
  int before = Ink(plain, 1, 20, 0, 60), after = Ink(offsets, 1, 20, 0, 60);
  EXPECT_GT(after + Ink(offsets, 0, 20, 0, 60), before + Ink(plain, 0, 20, 0, 60));
  EXPECT_GT(Count(offsets, wxRect(0, baseline + 1, 60, 10), System(wxSYS_COLOUR_WINDOWTEXT)) +
                Count(offsets, wxRect(0, baseline + 1, 60, 10), System(wxSYS_COLOUR_WINDOW)),
            0);
}

TEST_F(Formatted, APictureOverThreeRowsIsDrawnOncePerUpdate) {
  zorWindSpecs *d = Pages(Words(20));
  ASSERT_TRUE(d && d->m_Editor);
  pgih *page = doePagesGetPageByNumber(d->m_Editor, 0);
  ASSERT_TRUE(page && page->graphic_line_start);
  for (int row = 0; row < 3; ++row) page->graphic_line_start[row] = 7;
  struct Drawn { int x, y, h; int64_t offset; };
  static std::vector<Drawn> drawn;
  drawn.clear();
  zorPictureDraw = [](zorWindSpecs *, wxWindow *, const RCT *, int x, int y, int h, int64_t offset) {
    drawn.push_back({x, y, h, offset});
  };
  Paint(d);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].offset, 7 + page->state.pos);
  EXPECT_EQ(drawn[0].h, 20);
  EXPECT_EQ(drawn[0].y, 0) << "the top of its first row, as the printer is given it";
  // From the middle of the picture, its place is still its first row's.
  d->m_ScreenRows.GoTo(1, false);
  drawn.clear();
  Paint(d);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].y, -20);
}

// ---- Positions and the caret ----

TEST_F(Formatted, ACellOfNoWidthTakesThePreviousCellsPlace) {
  zorWindSpecs *d = Pages("abcdef", ZOR_WDT_PRINT);
  ASSERT_TRUE(d && d->m_Editor);
  pgih *page = doePagesGetPageByNumber(d->m_Editor, 0);
  ASSERT_TRUE(page && page->line_len[0] >= 4);
  int x1 = zorElementHPosFormattedView(d, page, 0, 1);
  int x2 = zorElementHPosFormattedView(d, page, 0, 2);
  ASSERT_GT(x2, x1);
  s__doeLocator at{page->cell_offsets[0][2], 0, 0, 2};
  EXPECT_EQ(zorElementHPos(d, &at, 0), x2);
  // A combining mark has no width of its own.
  int mark = chudi(0x0301);
  ASSERT_NE(mark, static_cast<int>(ZQCHI_UNMAPPABLE));
  page->cells[0][2].ch = static_cast<uint32_t>(mark);
  EXPECT_EQ(zorElementHPos(d, &at, 0), x1) << "the place of the cell before";
  // Missing lines and pages.
  s__doeLocator nowhere{0, 999, 0, 1};
  EXPECT_EQ(zorElementHPos(d, &nowhere, 0), 0);
  d->m_CodesView = true;
  doe_view_codes(d->m_Editor);
  s__doeLocator noLine{0, 0, 999, 1};
  EXPECT_EQ(zorElementHPos(d, &noLine, 1), 0);
}

TEST_F(Draw, TheCaretIsHiddenOffScreenAndWhileASelectionExists) {
  zorWindSpecs *d = Make("one\x1C" "p\x1F" "two", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_Editor);
  if (!d->m_DrawingWindow->GetCaret()) d->m_DrawingWindow->SetCaret(new wxCaret(d->m_DrawingWindow, 2, 20));
  wxCaret *caret = d->m_DrawingWindow->GetCaret();
  doeUpdateToLoc(d->m_Editor, 6);
  zorSetScreenCursor(d);
  EXPECT_TRUE(caret->IsVisible());
  EXPECT_EQ(caret->GetPosition(), wxPoint(XOf(d, 6), 20));
  zorStartSel(d);
  zorSetScreenCursor(d);
  EXPECT_FALSE(caret->IsVisible()) << "hidden while a selection exists";
  zorEndSel(d);
  d->m_ScreenRows.GoTo(5, false);
  zorSetScreenCursor(d);
  EXPECT_FALSE(caret->IsVisible()) << "hidden above the window";
}

TEST(CaretFinder, CirclesCloseInOnTheRow) {
  struct Case { int h; std::vector<int> want; };
  const Case kCases[] = {
      {20, {80, 70, 60, 50, 40, 30, 20}},
      {3, {9, 8, 7, 6, 5, 4, 3}},
      {1, {1}},
      {0, {0}},
  };
  for (const Case &c : kCases) {
    int radii[ZOR_CARET_FINDER_MAX_CIRCLES];
    int n = zorCaretFinderCircles(c.h, radii);
    EXPECT_EQ(std::vector<int>(radii, radii + n), c.want) << "row height " << c.h;
  }
  EXPECT_EQ(ZOR_CARET_FINDER_STEP_MS, 42);
}

// Reads the window back from the display: run alone (see CMakeLists).
TEST_F(Draw, TheCaretFinderLeavesTheWindowAsItWas) {
  zorWindSpecs *d = Make("one two three", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_Editor);
  d->m_MainWindow->Raise();
  d->m_DrawingWindow->Refresh();
  d->m_DrawingWindow->Update();
  auto grab = [&] {
    wxSize size = d->m_DrawingWindow->GetClientSize();
    wxBitmap b(size.x, size.y);
    wxClientDC screen(d->m_DrawingWindow);
    wxMemoryDC copy(b);
    copy.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    copy.SelectObject(wxNullBitmap);
    return b.ConvertToImage();
  };
  wxImage before = grab();
  doeUpdateToLoc(d->m_Editor, 4);
  zorDrawCaretFinder(d, 0);
  wxImage after = grab();
  ASSERT_EQ(before.GetWidth(), after.GetWidth());
  EXPECT_EQ(0, std::memcmp(before.GetData(), after.GetData(), static_cast<size_t>(before.GetWidth()) * before.GetHeight() * 3));
  d->m_LineHeight = 1;
  zorDrawCaretFinder(d, 0);   // one circle, and done
}

// ---- The braille display ----

TEST_F(Formatted, TheDisplayShowsGapsMissingPagesAndRowsOfCells) {
  gEnableCanute = 1;
  gEnableBrlTTY = 0;
  zorWindSpecs *d = Pages("abc def");
  ASSERT_TRUE(d && d->m_Editor);
  ASSERT_EQ(zorTopWindow(), d);
  static std::vector<std::string> sent;
  sent.clear();
  zorBrailleDisplayWrite = [](zorWindSpecs *, const char rows[ZOR_DISPLAY_ROWS][ZOR_DISPLAY_CELLS + 1]) {
    for (int i = 0; i < ZOR_DISPLAY_ROWS; ++i) sent.push_back(rows[i]);
  };
  zorDrawBrlTTY(d);
  ASSERT_EQ(sent.size(), 9u);
  const pgih *page = doePagesGetPageByNumber(d->m_Editor, 0);
  ASSERT_NE(page, nullptr);
  std::string first;
  for (int k = 0; k < page->line_len[0] && k < 40; ++k) first += static_cast<char>(page->cells[0][k].ch & 0xFF);
  first.resize(40, ' ');
  EXPECT_EQ(sent[0], first);
  EXPECT_EQ(first.substr(0, 7), "abc def") << first;
  EXPECT_EQ(sent[3], std::string(40, '-')) << "the gap between pages";
  EXPECT_EQ(sent[4], std::string(40, ' ')) << "a page that does not exist";
  for (const std::string &row : sent) EXPECT_EQ(row.size(), 40u);

  // Not in the coded view, not without a display.
  sent.clear();
  gEnableCanute = 0;
  zorDrawBrlTTY(d);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
