#include "framework/zqwxXVTdwin.h"

#include "framework/zqwxXVTPPWin.h"
#include "tests/framework/zqwxgui_test.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/frame.h>
#include <wx/pen.h>
#include <wx/prntbase.h>

#include <stdexcept>
#include <vector>

namespace {

struct Seen {
  wxWindow *win;
  s_event ev;
};
std::vector<Seen> gSeen;
std::function<void(wxWindow *, s_event *)> gOnEvent;   // runs inside the handler

long Record(wxWindow *win, s_event *ev) {
  gSeen.push_back({win, *ev});
  if (gOnEvent) gOnEvent(win, ev);
  return 0;
}

int Count(EVENT_TYPE type) {
  int n = 0;
  for (const Seen &s : gSeen) n += s.ev.type == type;
  return n;
}

// A bitmap that says when it is deleted.
int gBitmapsDeleted = 0;
struct CountedBitmap : wxBitmap {
  CountedBitmap(int w, int h) : wxBitmap(w, h) {}
  ~CountedBitmap() override { gBitmapsDeleted++; }
};

wxBitmap *Filled(int w, int h, const wxColour &colour, bool counted = false) {
  wxBitmap *bmp = counted ? new CountedBitmap(w, h) : new wxBitmap(w, h);
  wxMemoryDC dc(*bmp);
  dc.SetBackground(wxBrush(colour));
  dc.Clear();
  return bmp;
}

wxColour PixelOf(wxBitmap &bmp, int x, int y) {
  wxImage image = bmp.ConvertToImage();
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class DrawingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    gSeen.clear();
    gOnEvent = nullptr;
    zqwxXVTdwinUpdatesSuspended = 0;
    frame_ = new wxFrame(nullptr, wxID_ANY, "drawing", wxPoint(40, 40), wxSize(320, 240));
    a_ = new zqwxXVTdwin(frame_, wxID_ANY, Record, wxPoint(0, 0), wxSize(150, 150), 0, "A");
    b_ = new zqwxXVTdwin(frame_, wxID_ANY, Record, wxPoint(160, 0), wxSize(150, 150), 0, "B");
  }
  void TearDown() override {
    gOnEvent = nullptr;
    zqwxXVTdwinUpdatesSuspended = 0;
    frame_->Destroy();
    wxTheApp->ProcessIdle();
  }
  // Shows the frame and waits until the first paints are over.
  void ShowAndSettle() {
    frame_->Show();
    zqtest::PumpUntil([] { return Count(XVT_EV_UPDATE) >= 2; });
    size_t before;
    do {
      before = gSeen.size();
      zqtest::Pump(100);
    } while (gSeen.size() != before);
    gSeen.clear();
  }
  wxFrame *frame_;
  zqwxXVTdwin *a_, *b_;
};

}  // namespace

TEST_F(DrawingWindow, FieldsStartAtTheirInitialValues) {
  zqwxXVTdwin plain;
  for (zqwxXVTdwin *w : {&plain, a_}) {
    EXPECT_EQ(0, w->m_currentPos.h);
    EXPECT_EQ(0, w->m_currentPos.v);
    EXPECT_EQ(5, w->m_drawMode);
    EXPECT_FALSE(w->m_clipSet);
    EXPECT_EQ(0, w->m_clipRect.left | w->m_clipRect.top | w->m_clipRect.right | w->m_clipRect.bottom);
    EXPECT_EQ(nullptr, w->m_currentPen);
    EXPECT_EQ(nullptr, w->GetBackgroundBitmap());
  }
  EXPECT_EQ(nullptr, plain.GetHandler());
  EXPECT_EQ(&Record, a_->GetHandler());
  EXPECT_STREQ(L"zqwxXVTdwin", a_->GetClassInfo()->GetClassName());
  wxObject *made = wxCreateDynamicObject("zqwxXVTdwin");
  ASSERT_NE(nullptr, dynamic_cast<zqwxXVTdwin *>(made));
  delete made;
}

TEST_F(DrawingWindow, SuspendedWindowsSendNoUpdate) {
  ShowAndSettle();
  int paints = 0;
  a_->Bind(wxEVT_PAINT, [&](wxPaintEvent &e) {
    paints++;
    e.Skip();
  });
  zqwxXVTdwin::SuspendUpdates();
  EXPECT_EQ(1u, zqwxXVTdwinUpdatesSuspended);
  a_->Refresh();
  ASSERT_TRUE(zqtest::PumpUntil([&] { return paints > 0; }));
  zqtest::Pump(50);
  EXPECT_EQ(0, Count(XVT_EV_UPDATE));

  zqwxXVTdwin::ResumeUpdates();
  zqwxXVTdwin::ResumeUpdates();
  EXPECT_EQ(0u, zqwxXVTdwinUpdatesSuspended);
  EXPECT_EQ(0, Count(XVT_EV_UPDATE));   // resuming repaints nothing by itself
  a_->Refresh();
  EXPECT_TRUE(zqtest::PumpUntil([] { return Count(XVT_EV_UPDATE) > 0; }));
}

TEST_F(DrawingWindow, UpdateRectangleIsTheRegionsBoxWithInclusiveEdges) {
  ShowAndSettle();
  a_->RefreshRect(wxRect(10, 20, 30, 40));
  ASSERT_TRUE(zqtest::PumpUntil([] { return Count(XVT_EV_UPDATE) > 0; }));
  const RCT &r = gSeen.back().ev.v.update.rct;
  EXPECT_EQ(a_, gSeen.back().win);
  EXPECT_EQ(10, r.left);
  EXPECT_EQ(20, r.top);
  EXPECT_EQ(39, r.right);
  EXPECT_EQ(59, r.bottom);
}

TEST_F(DrawingWindow, FactoryDuringAnotherWindowsPaint) {
  ShowAndSettle();
  wxDC *paintDC = nullptr, *ownDC = nullptr, *otherDC = nullptr;
  bool otherIsClient = false;
  int paintFontSize = 0;
  gOnEvent = [&](wxWindow *win, s_event *ev) {
    if (win != a_ || ev->type != XVT_EV_UPDATE || paintDC) return;
    paintDC = xvtDrawingContextFactory::m_PaintingDC;
    EXPECT_EQ(a_, xvtDrawingContextFactory::m_PaintingWindow);
    xvtDrawingContextFactory mine(a_);
    ownDC = mine.GetDC();
    xvtDrawingContextFactory other(b_);
    otherDC = other.GetDC();
    otherIsClient = dynamic_cast<wxClientDC *>(otherDC) != nullptr;
    b_->SetFont(wxFont(wxFontInfo(19)));
    paintFontSize = paintDC->GetFont().GetPointSize();
  };
  a_->Refresh();
  ASSERT_TRUE(zqtest::PumpUntil([&] { return paintDC != nullptr; }));
  EXPECT_EQ(paintDC, ownDC);
  EXPECT_NE(paintDC, otherDC);
  EXPECT_TRUE(otherIsClient);
  EXPECT_EQ(19, paintFontSize);
  EXPECT_EQ(19, b_->GetFont().GetPointSize());
  EXPECT_EQ(nullptr, xvtDrawingContextFactory::m_PaintingWindow);
  EXPECT_EQ(nullptr, xvtDrawingContextFactory::m_PaintingDC);
}

TEST_F(DrawingWindow, FactoryPreparesTheContextOnEveryCall) {
  frame_->Show();
  xvtDrawingContextFactory factory(a_);
  a_->SetFont(wxFont(wxFontInfo(11)));
  wxDC *dc = factory.GetDC();
  ASSERT_NE(nullptr, dynamic_cast<wxClientDC *>(dc));
  EXPECT_EQ(11, dc->GetFont().GetPointSize());
  EXPECT_EQ(wxCOPY, dc->GetLogicalFunction());

  a_->SetFont(wxFont(wxFontInfo(23)));
  a_->m_drawMode = wxXOR;
  a_->m_currentPen = wxThePenList->FindOrCreatePen(*wxRED, 3);
  EXPECT_EQ(dc, factory.GetDC());
  EXPECT_EQ(23, dc->GetFont().GetPointSize());
  EXPECT_EQ(wxXOR, dc->GetLogicalFunction());
  EXPECT_EQ(3, dc->GetPen().GetWidth());

  a_->m_drawMode = 99;   // not a raster operation: drawn as copy
  factory.GetDC();
  EXPECT_EQ(wxCOPY, dc->GetLogicalFunction());

  xvtDrawingContextFactory none(nullptr);
  EXPECT_EQ(nullptr, none.GetDC());
}

// A font change reaches the window, and only a change: the same face, size,
// style and lines in a fresh font object changes nothing.
TEST_F(DrawingWindow, SetFontChangesTheWindowOnlyForAnotherFont) {
  frame_->Show();
  const wxFont sans(wxFontInfo(12).FaceName("DejaVu Sans"));
  struct Case {
    const char *what;
    wxFont font;
    bool changes;
  } cases[] = {
      {"a first font", sans, true},
      {"the same font object", sans, false},
      {"an equal font made anew", wxFont(wxFontInfo(12).FaceName("DejaVu Sans")), false},
      {"another face at the same size", wxFont(wxFontInfo(12).FaceName("DejaVu Serif")), true},
      {"the face again", wxFont(wxFontInfo(12).FaceName("DejaVu Sans")), true},
      {"underlined", wxFont(wxFontInfo(12).FaceName("DejaVu Sans").Underlined()), true},
      {"struck through", wxFont(wxFontInfo(12).FaceName("DejaVu Sans").Strikethrough()), true},
      {"bold", wxFont(wxFontInfo(12).FaceName("DejaVu Sans").Bold()), true},
      {"another size", wxFont(wxFontInfo(14).FaceName("DejaVu Sans")), true},
      {"no font", wxNullFont, true},
      {"no font again", wxNullFont, false},
      {"a font after none", sans, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.changes, a_->SetFont(c.font)) << c.what;
    if (!c.font.IsOk()) continue;
    EXPECT_EQ(c.font.GetNativeFontInfoDesc(), a_->GetFont().GetNativeFontInfoDesc()) << c.what;
    EXPECT_EQ(c.font.GetUnderlined(), a_->GetFont().GetUnderlined()) << c.what;
  }
  // With no font of its own the window draws in the default one again.
  a_->SetFont(wxNullFont);
  EXPECT_EQ(b_->GetFont().GetNativeFontInfoDesc(), a_->GetFont().GetNativeFontInfoDesc());
  xvtDrawingContextFactory factory(a_);
  a_->SetFont(wxFont(wxFontInfo(17).FaceName("DejaVu Sans")));
  EXPECT_EQ(17, factory.GetDC()->GetFont().GetPointSize());
}

TEST_F(DrawingWindow, FactoryOnAPrintWindowKeepsItsPrinterContext) {
  // GTK's printer context exists only inside a print job; the PostScript
  // one needs none. (Each test runs in a process of its own.)
  wxPrintFactory::SetPrintFactory(new wxNativePrintFactory);
  auto *printerDC = new wxPrinterDC(wxPrintData());
  auto *print = new zqwxXVTPPWin(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "print");
  EXPECT_STREQ(L"zqwxXVTPPWin", print->GetClassInfo()->GetClassName());
  EXPECT_EQ(nullptr, print->m_printerDC);
  EXPECT_EQ(nullptr, xvtDrawingContextFactory(print).GetDC());   // no context yet
  print->m_printerDC = printerDC;
  {
    xvtDrawingContextFactory factory(print);
    EXPECT_EQ(printerDC, factory.GetDC());
    EXPECT_EQ(printerDC, factory.GetDC());
  }
  EXPECT_EQ(printerDC, xvtDrawingContextFactory(print).GetDC());
  EXPECT_TRUE(printerDC->IsOk());   // still alive after the factories went
  print->Destroy();
  EXPECT_TRUE(printerDC->IsOk());   // nor does the window delete it
  delete printerDC;
}

TEST_F(DrawingWindow, BackgroundBitmapOrClearBeforeTheHandlerDraws) {
  gOnEvent = [](wxWindow *, s_event *ev) {
    if (ev->type != XVT_EV_UPDATE) return;
    xvtDrawingContextFactory f(xvtDrawingContextFactory::m_PaintingWindow);
    wxDC *dc = f.GetDC();
    dc->SetPen(*wxBLACK_PEN);
    dc->SetBrush(*wxBLACK_BRUSH);
    dc->DrawRectangle(0, 0, 3, 3);
  };
  wxBitmap canvas(40, 40);
  auto paintOnRed = [&] {
    wxMemoryDC dc(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.SetBrush(*wxRED_BRUSH);
    dc.SetPen(*wxRED_PEN);
    dc.DrawRectangle(0, 0, 40, 40);
    a_->Paint(dc, wxRect(0, 0, 40, 40));
  };

  gBitmapsDeleted = 0;
  a_->SetBackgroundBitmap(Filled(40, 40, *wxBLUE, true));
  EXPECT_EQ(wxBG_STYLE_PAINT, a_->GetBackgroundStyle());
  paintOnRed();
  EXPECT_EQ(*wxBLUE, PixelOf(canvas, 20, 20));
  EXPECT_EQ(*wxBLACK, PixelOf(canvas, 1, 1));   // the handler drew over it

  a_->SetBackgroundBitmap(nullptr);
  EXPECT_EQ(1, gBitmapsDeleted);
  EXPECT_EQ(nullptr, a_->GetBackgroundBitmap());
  EXPECT_EQ(wxBG_STYLE_SYSTEM, a_->GetBackgroundStyle());
  gSeen.clear();
  paintOnRed();
  EXPECT_EQ(*wxWHITE, PixelOf(canvas, 20, 20));   // cleared to the context's background
  EXPECT_EQ(*wxBLACK, PixelOf(canvas, 1, 1));
  ASSERT_EQ(1, Count(XVT_EV_UPDATE));
  EXPECT_EQ(39, gSeen[0].ev.v.update.rct.right);

  // A window going deletes the picture it holds.
  a_->SetBackgroundBitmap(Filled(4, 4, *wxBLUE, true));
  a_->Destroy();
  EXPECT_EQ(2, gBitmapsDeleted);
}

TEST_F(DrawingWindow, PaintingGlobalsAreClearedWhenTheHandlerThrows) {
  gOnEvent = [](wxWindow *, s_event *ev) {
    if (ev->type == XVT_EV_UPDATE) throw std::runtime_error("handler failed");
  };
  wxBitmap canvas(10, 10);
  wxMemoryDC dc(canvas);
  EXPECT_THROW(a_->Paint(dc, wxRect(0, 0, 10, 10)), std::runtime_error);
  EXPECT_EQ(nullptr, xvtDrawingContextFactory::m_PaintingWindow);
  EXPECT_EQ(nullptr, xvtDrawingContextFactory::m_PaintingDC);
}

TEST_F(DrawingWindow, InputEventsReachTheHandler) {
  struct Case {
    const char *name;
    std::function<void(zqwxXVTdwin *)> send;
    std::vector<EVENT_TYPE> want;
    std::function<void(const s_event &)> check;
  };
  auto mouse = [](wxEventType type, int x, int y) {
    return [=](zqwxXVTdwin *w) {
      wxMouseEvent e(type);
      e.m_x = x;
      e.m_y = y;
      w->HandleWindowEvent(e);
    };
  };
  auto point = [](int h, int v) {
    return [=](const s_event &ev) {
      EXPECT_EQ(h, ev.v.mouse.where.h);
      EXPECT_EQ(v, ev.v.mouse.where.v);
    };
  };
  const Case cases[] = {
      {"LeftDown", mouse(wxEVT_LEFT_DOWN, 3, 4), {XVT_EV_MOUSE_DOWN}, point(3, 4)},
      {"LeftUp", mouse(wxEVT_LEFT_UP, 5, 6), {XVT_EV_MOUSE_UP}, point(5, 6)},
      {"Motion", mouse(wxEVT_MOTION, 7, 8), {XVT_EV_MOUSE_MOVE}, point(7, 8)},
      {"DoubleClick", mouse(wxEVT_LEFT_DCLICK, 9, 10), {XVT_EV_MOUSE_DBL}, point(9, 10)},
      {"Size",
       [](zqwxXVTdwin *w) {
         wxSizeEvent e(wxSize(70000, 33));   // a width over 16 bits is cut
         w->HandleWindowEvent(e);
       },
       {XVT_EV_SIZE},
       [](const s_event &ev) {
         EXPECT_EQ(33, ev.v.size.height);
         EXPECT_EQ(static_cast<int16_t>(70000), ev.v.size.width);
       }},
      {"Activate",
       [](zqwxXVTdwin *w) {
         wxActivateEvent e(wxEVT_ACTIVATE, true);
         w->HandleWindowEvent(e);
       },
       {XVT_EV_FOCUS},
       [](const s_event &ev) { EXPECT_TRUE(ev.v.active); }},
      {"HorizontalLineUp",
       [](zqwxXVTdwin *w) {
         wxScrollWinEvent e(wxEVT_SCROLLWIN_LINEUP, 12, wxHORIZONTAL);
         w->HandleWindowEvent(e);
       },
       {XVT_EV_HSCROLL},
       [](const s_event &ev) {
         EXPECT_EQ(SC_LINE_UP, ev.v.scroll.what);
         EXPECT_EQ(12, ev.v.scroll.pos);
       }},
      {"VerticalTop",
       [](zqwxXVTdwin *w) {
         wxScrollWinEvent e(wxEVT_SCROLLWIN_TOP, 0, wxVERTICAL);
         w->HandleWindowEvent(e);
       },
       {XVT_EV_VSCROLL},
       [](const s_event &ev) { EXPECT_EQ(SC_NONE, ev.v.scroll.what); }},
      {"WheelThreeLines",
       [](zqwxXVTdwin *w) {
         wxMouseEvent e(wxEVT_MOUSEWHEEL);
         e.m_wheelRotation = -120;
         e.m_wheelDelta = 120;
         e.m_linesPerAction = 3;
         w->HandleWindowEvent(e);
       },
       {XVT_EV_VSCROLL, XVT_EV_VSCROLL, XVT_EV_VSCROLL},
       [](const s_event &ev) { EXPECT_EQ(SC_LINE_DOWN, ev.v.scroll.what); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gSeen.clear();
    c.send(a_);
    std::vector<EVENT_TYPE> got;
    for (const Seen &s : gSeen) {
      got.push_back(s.ev.type);
      EXPECT_EQ(a_, s.win);
      c.check(s.ev);
    }
    EXPECT_EQ(c.want, got);
  }
}

TEST_F(DrawingWindow, CtrlLeftArrivesAsAWordMoveWithTheVirtualFlag) {
  struct Case {
    const char *name;
    int key;
    bool ctrl, shift;
    bool sent;
    int want;
  };
  const Case cases[] = {
      {"CtrlLeft", WXK_LEFT, true, false, true, 0x2013A},
      {"CtrlShiftLeft", WXK_LEFT, true, true, true, 0x2013A},
      {"CtrlHome", WXK_HOME, true, false, true, 0x20139},
      {"CtrlA", 'A', true, false, false, 0},   // a menu shortcut: passed on
      {"Return", WXK_RETURN, false, false, true, 13},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gSeen.clear();
    wxKeyEvent e(wxEVT_CHAR);
    e.m_keyCode = c.key;
    e.m_uniChar = c.key < WXK_START ? c.key : 0;
    e.SetControlDown(c.ctrl);
    e.SetShiftDown(c.shift);
    bool handled = a_->HandleWindowEvent(e);
    EXPECT_EQ(c.sent, handled);
    ASSERT_EQ(c.sent ? 1u : 0u, gSeen.size());
    if (!c.sent) continue;
    EXPECT_EQ(XVT_EV_CHAR, gSeen[0].ev.type);
    EXPECT_EQ(c.want, gSeen[0].ev.v.chr.ch);
    EXPECT_EQ(c.key >= WXK_START, gSeen[0].ev.v.chr.virtual_key);
    EXPECT_EQ(c.shift, gSeen[0].ev.v.chr.shift);
  }
}

TEST_F(DrawingWindow, WithoutAHandlerEventsArePassedOnOrDropped) {
  auto *bare = new zqwxXVTdwin(frame_, wxID_ANY, nullptr, wxDefaultPosition, wxSize(10, 10), 0, "bare");
  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = 'x';
  key.m_uniChar = 'x';
  EXPECT_FALSE(bare->HandleWindowEvent(key));   // passed on to wx
  wxMouseEvent click(wxEVT_LEFT_DOWN);
  bare->HandleWindowEvent(click);
  wxBitmap canvas(10, 10);
  wxMemoryDC dc(canvas);
  bare->Paint(dc, wxRect(0, 0, 10, 10));
  EXPECT_TRUE(gSeen.empty());
}

namespace {

// A key as wxGTK delivers it: key down, then the character when the key
// down was not used up.
void Press(wxWindow *w, int code, wchar_t ch) {
  wxKeyEvent down(wxEVT_KEY_DOWN);
  down.m_keyCode = code;
  down.m_uniChar = ch;
  if (w->HandleWindowEvent(down)) return;
  wxKeyEvent chr(wxEVT_CHAR);
  chr.m_keyCode = ch;
  chr.m_uniChar = ch;
  w->HandleWindowEvent(chr);
}

void Release(wxWindow *w, int code, wchar_t ch) {
  wxKeyEvent up(wxEVT_KEY_UP);
  up.m_keyCode = code;
  up.m_uniChar = ch;
  w->HandleWindowEvent(up);
}

std::string Typed() {
  std::string s;
  for (const Seen &e : gSeen)
    if (e.ev.type == XVT_EV_CHAR) s += static_cast<char>(e.ev.v.chr.ch);
  return s;
}

}  // namespace

TEST_F(DrawingWindow, SixKeyEntryFollowsTheKeyMode) {
  struct Case {
    const char *name;
    int mode;
    std::string want;
  };
  const Case cases[] = {
      {"Mode2TypesOneChord", ZQWX_CHORD_UNSHIFTED, "b"},
      {"Mode0TypesTheLetters", ZQWX_CHORD_OFF, "fd"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gSeen.clear();
    a_->SetKeyMode(c.mode);
    EXPECT_EQ(c.mode, a_->ChordHandler().mode);
    Press(a_, 'F', L'f');
    Press(a_, 'D', L'd');
    Release(a_, 'F', L'f');
    Release(a_, 'D', L'd');
    EXPECT_EQ(c.want, Typed());
    for (const Seen &e : gSeen) {
      EXPECT_EQ(a_, e.win);
      EXPECT_FALSE(e.ev.v.chr.virtual_key);
    }
  }
}
