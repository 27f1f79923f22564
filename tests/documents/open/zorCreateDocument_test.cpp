// Document creation with its frame: the cascade, untitled numbers, display
// defaults, the status fields, the windows in the frame, and failures that
// leave nothing behind.
#include "documents/zorDocCreate.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "core/zqebw.h"
#include "editor/doe.h"

#include <cstring>
#include <string>
#include <vector>

#include "documents/zorDocFrame.h"
#include "documents/zorWindowUpdate.h"
#include "framework/zqwxXVTWin.h"
#include "base/zorSettings.h"
#include "docdata/zorDocMessages.h"
#include "tests/documents/doc_fixture.h"
#include "tests/documents/open/open_docs_fixture.h"

namespace {

struct Windows {
  static std::vector<std::string> &Fields() { static std::vector<std::string> f; return f; }
  static bool &FailLine() { static bool f; return f; }
};

class CreateDocument : public opentest::OpenDocs {
 protected:
  void SetUp() override {
    OpenDocs::SetUp();
    saved_display_ = globalSettings.display;
    saved_view_ = globalSettings.view;
    Windows::Fields().clear();
    Windows::FailLine() = false;
    zor_open_hooks.status_bar_create = [](zorWindSpecs *, wxWindow *frame, const zorStatusField *fields,
                                          int count) -> wxWindow * {
      for (int i = 0; i < count; ++i)
        Windows::Fields().push_back(std::to_string(fields[i].label) + "/" + std::to_string(fields[i].width));
      return new wxWindow(frame, wxID_ANY);
    };
    zor_open_hooks.tlwin_create = [](zorWindSpecs *d, int) -> wxWindow * {
      return Windows::FailLine() ? nullptr : new wxWindow(d->m_MainWindow, wxID_ANY);
    };
  }
  void TearDown() override {
    for (zorWindSpecs *d = open_docs_first; d; d = open_docs_first) zorDestroyDocument(d);
    globalSettings.display = saved_display_;
    globalSettings.view = saved_view_;
    OpenDocs::TearDown();
  }
  zorWindSpecs *New(zor__e_wdt kind = ZOR_WDT_PRINT, bool hide = false) {
    return zorCreateDocument(nullptr, 0, L"English", nullptr, METHOD_NEW_FROM_TEMPLATE, 0, nullptr, kind,
                             hide);
  }
  static wxRect FrameOf(zorWindSpecs *d) { return d->m_MainWindow->GetScreenRect(); }
  zorDisplaySettings saved_display_;
  zorViewSettings saved_view_;
};

TEST_F(CreateDocument, FramesCascadeAndTheFirstPlaceIsTakenAgain) {
  zorWindSpecs *a = New();
  ASSERT_NE(a, nullptr);
  zorWindSpecs *b = New();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->m_DocumentIndex, 0);
  EXPECT_EQ(b->m_DocumentIndex, 1);
  EXPECT_EQ(open_docs_first, a);
  EXPECT_EQ(a->m_NextDocument, b);
  EXPECT_TRUE(a->m_MainWindow->IsShown());
  ASSERT_NE(a->m_DrawingWindow, nullptr);
  EXPECT_EQ(a->m_DrawingWindow->GetParent(), a->m_ScrollWindow);
  EXPECT_EQ(xvt_vobj_get_data(a->m_DrawingWindow), reinterpret_cast<long>(a));
  RCT ra = zorDocFrameRect(0), rb = zorDocFrameRect(1);
  EXPECT_EQ(rb.left - ra.left, 20);
  EXPECT_EQ(rb.top - ra.top, 20);
  wxRect fa = FrameOf(a), fb = FrameOf(b);
  EXPECT_EQ(fb.x - fa.x, 20) << "the second frame is 20 pixels right of the first";
  zorDestroyDocument(a);
  zorWindSpecs *c = New();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_DocumentIndex, 0) << "the first place is free again";
}

TEST_F(CreateDocument, UntitledNumbersPerKindAreNotReused) {
  int print = cnt_upd, braille = cnt_ubd;
  zorWindSpecs *p = New(ZOR_WDT_PRINT);
  zorWindSpecs *b = New(ZOR_WDT_BRAILLE);
  ASSERT_TRUE(p && b);
  EXPECT_EQ(p->m_UntitledNumber, print + 1);
  EXPECT_EQ(b->m_UntitledNumber, braille + 1);
  zorDestroyDocument(p);
  zorWindSpecs *q = New(ZOR_WDT_PRINT);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->m_UntitledNumber, print + 2) << "closing does not lower the counter";
}

TEST_F(CreateDocument, DisplayDefaultsAndTheHideFlag) {
  globalSettings.display.PrintShowTranslationLine = 1;
  globalSettings.display.PrintDisplayCodes = 1;
  zorWindSpecs *shown = New(ZOR_WDT_PRINT, false);
  zorWindSpecs *hidden = New(ZOR_WDT_PRINT, true);
  ASSERT_TRUE(shown && hidden);
  EXPECT_TRUE(shown->m_ShowTranslatedLine);
  EXPECT_FALSE(hidden->m_ShowTranslatedLine);
  EXPECT_TRUE(shown->m_CodesView);
  EXPECT_EQ(shown->m_ScreenFont, ZOR_FONT_PRINT);
  EXPECT_EQ(shown->m_Editor->view, DOE_VIEW_CODES);
}

TEST_F(CreateDocument, StatusFieldsWithTheOffset) {
  globalSettings.view.ShowOffsetOnStatus = 1;
  ASSERT_NE(New(), nullptr);
  EXPECT_EQ(Windows::Fields(), (std::vector<std::string>{"0/110", "1736/90", "1734/70", "1730/90", "-1/90", "1732/90"}));
  Windows::Fields().clear();
  globalSettings.view.ShowOffsetOnStatus = 0;
  ASSERT_NE(New(), nullptr);
  EXPECT_EQ(Windows::Fields().size(), 5u);
}

TEST_F(CreateDocument, FailuresLeaveNothing) {
  doctest::MessageSink sink;
  opentest::ReaderHooks::Prototype().missing_ = "[gone]";
  EXPECT_EQ(zorCreateDocument(nullptr, 0, L"gone", nullptr, METHOD_NEW_FROM_TEMPLATE, 0, nullptr,
                              ZOR_WDT_PRINT, false),
            nullptr);
  EXPECT_EQ(sink.Shown(), "error The template could not be opened.;");
  EXPECT_EQ(open_docs_first, nullptr);

  sink.Shown().clear();
  Windows::FailLine() = true;
  EXPECT_EQ(New(), nullptr);
  EXPECT_EQ(sink.Shown(), "error The document window could not be created.;");
  EXPECT_EQ(open_docs_first, nullptr) << "the record and its frame are gone";
  zorDestroyDocument(nullptr);
}

int g_scroll_bars = 0;

TEST_F(CreateDocument, LaterSizeEventsAndUpdatesOfTheFrame) {
  g_scroll_bars = 0;
  zor_open_hooks.set_scroll_bars = [](zorWindSpecs *) { ++g_scroll_bars; };
  zorWindSpecs *d = New();
  ASSERT_NE(d, nullptr);
  int after_create = g_scroll_bars;
  EXPECT_GE(after_create, 1) << "a new window sets its scroll bars";
  s_event size{};
  size.type = XVT_EV_SIZE;
  WIN_MAIN_eh(d->m_MainWindow, &size);  // the first only places the caret
  EXPECT_EQ(d->m_FrameLaidOut, 1);
  int before = g_scroll_bars;
  WIN_MAIN_eh(d->m_MainWindow, &size);
  EXPECT_EQ(g_scroll_bars, before + 1) << "a later size event lays the windows out";
  s_event update{};
  update.type = XVT_EV_UPDATE;
  WIN_MAIN_eh(d->m_MainWindow, &update);
  EXPECT_EQ(g_scroll_bars, before + 2);
}

// A document of words in the coded view with 20 rows on the screen.
zorWindSpecs *Scrollable(CreateDocument *, int words) {
  std::string text;
  for (int i = 0; i < words; ++i) text += "word ";
  opentest::ReaderHooks::Prototype().content_ = text;
  zorWindSpecs *d = zorCreateDocument(nullptr, 0, L"English", nullptr, METHOD_NEW_FROM_TEMPLATE, 0, nullptr,
                                      ZOR_WDT_PRINT, false);
  if (!d) return nullptr;
  doe_view_codes(d->m_Editor);
  zorUpdateDocWindow(d);  // the update that ends the creating event
  d->m_ScreenRows.m_Extent = 20;
  d->m_ScreenRows.GoTo(0, false);
  return d;
}

long Rows(zorWindSpecs *d) {
  doeUpdateToLoc(d->m_Editor, ebwgel(d->m_EditBuffer));
  int estimated = 0;
  long rows = static_cast<long>(doeGetDocumentRows(d->m_Editor, 1, &estimated));
  doeUpdateToLoc(d->m_Editor, 0);
  return rows;
}

TEST_F(CreateDocument, ScrollingStaysWithinTheRows) {
  zorWindSpecs *d = Scrollable(this, 600);
  ASSERT_NE(d, nullptr);
  long rows = Rows(d);
  ASSERT_GT(rows, 40) << "a document longer than two screens";
  zorScrollTracker &view = d->m_ScreenRows;
  struct Case { const char *name; long from; int kind; long position, to; };
  const Case cases[] = {
      {"page up at the top", 0, SC_PAGE_UP, 0, 0},
      {"page up from row 3", 3, SC_PAGE_UP, 0, 0},
      {"line up at the top", 0, SC_LINE_UP, 0, 0},
      {"line down", 0, SC_LINE_DOWN, 0, 1},
      {"page down", 0, SC_PAGE_DOWN, 0, 19},
      {"thumb moving", 5, SC_THUMBTRACK, 50, 5},
  };
  for (const Case &c : cases) {
    view.GoTo(c.from, false);
    zorDocHandleVScroll(d, c.kind, c.position);
    EXPECT_EQ(view.m_Position, c.to) << c.name;
  }
  // A thumb released at the bottom shows the last screenful.
  d->m_ScrollScale = 100;
  view.GoTo(0, false);
  zorDocHandleVScroll(d, SC_THUMB, 100);
  EXPECT_EQ(view.m_Position, rows - 20);
  EXPECT_EQ(d->m_ViewScrolled, 1);
  // Page down at the end stays.
  zorDocHandleVScroll(d, SC_PAGE_DOWN, 0);
  EXPECT_EQ(view.m_Position, rows - 20);
  // A bar whose range was halved to fit: the thumb released halfway down,
  // as the frame receives it, shows the middle of the document.
  d->m_ScrollScale = 50;
  d->m_ScrollScaled = 1;
  view.GoTo(0, false);
  s_event ev;
  std::memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_VSCROLL;
  ev.v.scroll.what = SC_THUMB;
  ev.v.scroll.pos = 25;
  WIN_MAIN_eh(d->m_MainWindow, &ev);
  EXPECT_NEAR(view.m_Position, rows / 2, 1);
}

TEST_F(CreateDocument, AShortDocumentDoesNotScroll) {
  zorWindSpecs *d = Scrollable(this, 30);
  ASSERT_NE(d, nullptr);
  ASSERT_LT(Rows(d), 20);
  for (int kind : {SC_PAGE_DOWN, SC_LINE_DOWN, SC_PAGE_UP}) {
    zorDocHandleVScroll(d, kind, 0);
    EXPECT_EQ(d->m_ScreenRows.m_Position, 0) << kind;
  }
  zorDocHandleHScroll(d, SC_THUMB, 40);
  EXPECT_EQ(d->m_ScreenColumns.m_Position, 40);
}

TEST_F(CreateDocument, TheFirstDocumentAtStartUp) {
  int count = zorWindSpecsBase::m_InstanceCount;
  std::wcscpy(globalSettings.DefaultTemplate, L"English");
  zorWindSpecsBase::m_InstanceCount = 0;
  zorDocCreateInitial();
  zorWindSpecsBase::m_InstanceCount += count;
  ASSERT_NE(open_docs_first, nullptr);
  EXPECT_EQ(open_docs_first->m_Kind, ZOR_WDT_PRINT);
  EXPECT_EQ(open_docs_first->m_OpenMethod, METHOD_NEW_FROM_TEMPLATE);
  EXPECT_EQ(doctest::Text(open_docs_first), "TEMPLATE TEXT");
  zorDocCreateInitial();
  EXPECT_EQ(open_docs_first->m_NextDocument, nullptr) << "only when no record exists";
}

}  // namespace
