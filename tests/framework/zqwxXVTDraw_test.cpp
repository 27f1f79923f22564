// Drawing calls and fonts on real drawing windows: each test paints a window
// into a bitmap through its own paint path and reads the pixels back.
#include "framework/zqwxXVTDraw.h"

#include "framework/zqwxMacServices.h"
#include "framework/zqwxXVTWin.h"
#include "framework/zqwxXVTdwin.h"
#include "tests/framework/zqwxgui_test.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/caret.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <cstdlib>
#include <functional>

namespace {

std::function<void(wxWindow *)> gDraw;   // what the next paint draws

long Handler(wxWindow *win, s_event *ev) {
  if (ev->type == XVT_EV_UPDATE && gDraw) gDraw(win);
  return 0;
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    gDraw = nullptr;
    frame_ = new wxFrame(nullptr, wxID_ANY, "draw", wxPoint(20, 20), wxSize(260, 220));
    win_ = new zqwxXVTdwin(frame_, wxID_ANY, Handler, wxPoint(0, 0), wxSize(150, 120), 0, "canvas");
    win_->SetFont(wxFont(wxFontInfo(14).Family(wxFONTFAMILY_TELETYPE)));
  }
  void TearDown() override {
    gDraw = nullptr;
    frame_->Destroy();
    wxTheApp->ProcessIdle();
  }
  // One paint of the window into a white bitmap larger than the window, with
  // draw as the handler's drawing.
  wxImage Paint(std::function<void(wxWindow *)> draw) {
    gDraw = std::move(draw);
    wxBitmap canvas(170, 140);
    {
      wxMemoryDC dc(canvas);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      win_->Paint(dc, wxRect(0, 0, 150, 120));
    }
    gDraw = nullptr;
    return canvas.ConvertToImage();
  }
  wxFrame *frame_;
  zqwxXVTdwin *win_;
};

wxColour At(const wxImage &image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool Dark(const wxImage &image, int x, int y) {
  return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384;
}

// The box of dark pixels in the image's rows top..bottom; empty when none.
wxRect Ink(const wxImage &image, int top = 0, int bottom = -1) {
  if (bottom < 0) bottom = image.GetHeight() - 1;
  int x0 = image.GetWidth(), y0 = image.GetHeight(), x1 = -1, y1 = -1;
  for (int y = top; y <= bottom; y++)
    for (int x = 0; x < image.GetWidth(); x++)
      if (Dark(image, x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  return x1 < 0 ? wxRect() : wxRect(wxPoint(x0, y0), wxPoint(x1, y1));
}

const wxColour kRed(255, 0, 0), kWhite(255, 255, 255), kBlack(0, 0, 0), kGreen(0, 255, 0);

}  // namespace

TEST(Colours, AreRedInTheLowByteBothWays) {
  const struct { COLOR c; wxColour w; } cases[] = {
      {0x0000FF, wxColour(255, 0, 0)}, {0x00FF00, wxColour(0, 255, 0)},
      {0xFF0000, wxColour(0, 0, 255)}, {0x123456, wxColour(0x56, 0x34, 0x12)},
  };
  for (const auto &c : cases) {
    wxColour w = zqwxXVTColour(c.c);
    EXPECT_EQ(c.w, w) << std::hex << c.c;
    EXPECT_EQ(wxALPHA_OPAQUE, w.Alpha());
    EXPECT_EQ(c.c, xvt_color_from_wx(c.w));
  }
  // The upper bits of a colour word carry nothing.
  EXPECT_EQ(wxColour(255, 0, 0), zqwxXVTColour(0xFFFFFFFF000000FFull));
}

TEST_F(Drawing, RectangleWithTheHollowPenHasNoOutline) {
  RCT r = {10, 10, 30, 30};
  CBRUSH red = {PAT_SOLID, 0x0000FF};
  wxImage hollow = Paint([&](wxWindow *w) {
    xvt_dwin_set_std_cpen(w, 1);
    xvt_dwin_set_cbrush(w, &red);
    xvt_dwin_draw_rect(w, &r);
  });
  // The rectangle covers left - 1 .. right, all of it in the brush.
  for (wxPoint p : {wxPoint(9, 9), wxPoint(30, 30), wxPoint(9, 30), wxPoint(20, 20)}) EXPECT_EQ(kRed, At(hollow, p.x, p.y));
  EXPECT_EQ(kWhite, At(hollow, 8, 8));
  EXPECT_EQ(kWhite, At(hollow, 31, 31));

  wxImage outlined = Paint([&](wxWindow *w) {
    xvt_dwin_set_std_cpen(w, 0);
    xvt_dwin_set_cbrush(w, &red);
    xvt_dwin_draw_rect(w, &r);
  });
  // The outline (smoothed by the context) is dark where the hollow pen left red.
  EXPECT_TRUE(Dark(outlined, 9, 9)) << At(outlined, 9, 9).GetAsString().utf8_str().data();
  EXPECT_EQ(kRed, At(outlined, 20, 20));
}

TEST_F(Drawing, AHollowPenDrawsNothingWhateverItsWidth) {
  wxImage image = Paint([](wxWindow *w) {
    CPEN pen = {5, PAT_HOLLOW, 0, 0x000000};
    xvt_dwin_set_cpen(w, &pen);
    xvt_dwin_draw_set_pos(w, PNT{5, 50});
    xvt_dwin_draw_line(w, PNT{140, 50});
  });
  EXPECT_TRUE(Ink(image).IsEmpty());
  EXPECT_EQ(140, win_->m_currentPos.h);   // the position moved all the same

  wxImage solid = Paint([](wxWindow *w) {
    CPEN pen = {5, PAT_SOLID, 0, 0x0000FF};
    xvt_dwin_set_cpen(w, &pen);
    xvt_dwin_draw_set_pos(w, PNT{5, 50});
    xvt_dwin_draw_line(w, PNT{140, 50});
  });
  EXPECT_EQ(kRed, At(solid, 70, 50));
  EXPECT_EQ(kRed, At(solid, 70, 52));   // five pixels wide
}

TEST_F(Drawing, ToolsReportThePenAndBrushButFixedModeAndColours) {
  DRAW_CTOOLS t;
  Paint([&](wxWindow *w) {
    CPEN pen = {3, PAT_SOLID, 1, 0x00FF00};
    xvt_dwin_set_cpen(w, &pen);
    CBRUSH brush = {PAT_HOLLOW, 0x0000FF};
    xvt_dwin_set_cbrush(w, &brush);
    xvt_dwin_set_draw_mode(w, 6);
    xvt_dwin_set_fore_color(w, 0x0000FF);
    xvt_dwin_get_draw_ctools(w, &t);
  });
  EXPECT_EQ(6, win_->m_drawMode);
  EXPECT_EQ(3, t.pen.width);
  EXPECT_EQ(PAT_SOLID, t.pen.pattern);
  EXPECT_EQ(1, t.pen.style);
  EXPECT_EQ(0x00FF00u, t.pen.color);
  EXPECT_EQ(PAT_SOLID, t.brush.pattern);
  EXPECT_EQ(0x0000FFu, t.brush.color);
  EXPECT_EQ(M_COPY, t.mode);
  EXPECT_EQ(0u, t.fore_color);
  EXPECT_EQ(0xFFFFFFu, t.back_color);
  EXPECT_EQ(0, t.opaque_text);

  CPEN dashed = {2, PAT_SOLID, 2, 0};
  xvt_dwin_set_cpen(win_, &dashed);
  EXPECT_EQ(2, xvt_dwin_get_draw_ctools(win_, &t)->pen.style);
  DRAW_CTOOLS none;
  xvt_dwin_get_draw_ctools(nullptr, &none);   // no context: the defaults
  EXPECT_EQ(1, none.pen.width);
  EXPECT_EQ(0xFFFFFFu, none.brush.color);
}

TEST_F(Drawing, StandardPensAndBrushes) {
  struct { int number; int width; wxPenStyle style; wxColour colour; } pens[] = {
      {1, 0, wxPENSTYLE_TRANSPARENT, kBlack}, {2, 1, wxPENSTYLE_SOLID, kBlack},
      {3, 1, wxPENSTYLE_SOLID, kWhite},       {7, 1, wxPENSTYLE_SOLID, kBlack},
  };
  for (const auto &p : pens) {
    xvt_dwin_set_std_cpen(win_, p.number);
    ASSERT_NE(nullptr, win_->m_currentPen);
    EXPECT_EQ(p.style, win_->m_currentPen->GetStyle()) << p.number;
    EXPECT_EQ(p.width, win_->m_currentPen->GetWidth()) << p.number;
    EXPECT_EQ(p.colour, win_->m_currentPen->GetColour()) << p.number;
  }
  wxImage image = Paint([](wxWindow *w) {
    xvt_dwin_set_std_cpen(w, 1);
    xvt_dwin_set_std_cbrush(w, 2);
    RCT a = {10, 10, 20, 20};
    xvt_dwin_draw_rect(w, &a);
    xvt_dwin_set_std_cbrush(w, 1);
    RCT b = {12, 12, 16, 16};
    xvt_dwin_draw_rect(w, &b);
  });
  EXPECT_EQ(kBlack, At(image, 19, 19));
  EXPECT_EQ(kWhite, At(image, 14, 14));
}

TEST_F(Drawing, ClearCoversTwoPixelsBeyondTheClientAreaAndKeepsTheTools) {
  xvt_dwin_set_std_cpen(win_, 1);
  win_->m_drawMode = wxXOR;
  wxPen *pen = win_->m_currentPen;
  wxImage image = Paint([](wxWindow *w) { xvt_dwin_clear(w, 0x00FF00); });
  EXPECT_EQ(kGreen, At(image, 0, 0));
  EXPECT_EQ(kGreen, At(image, 151, 121));   // the client area is 150 by 120
  EXPECT_EQ(kWhite, At(image, 152, 122));
  EXPECT_EQ(pen, win_->m_currentPen);
  EXPECT_EQ(wxXOR, win_->m_drawMode);
}

TEST_F(Drawing, LinesOnlyOnDrawingAndDocumentWindows) {
  auto *plain = new wxWindow(frame_, wxID_ANY, wxPoint(160, 0), wxSize(50, 50));
  xvt_dwin_draw_set_pos(win_, PNT{7, 8});
  wxImage image = Paint([&](wxWindow *) {
    xvt_dwin_draw_set_pos(plain, PNT{0, 0});
    xvt_dwin_draw_line(plain, PNT{40, 40});
  });
  EXPECT_TRUE(Ink(image).IsEmpty());
  EXPECT_EQ(7, win_->m_currentPos.h);
  EXPECT_EQ(8, win_->m_currentPos.v);

  wxImage line = Paint([](wxWindow *w) {
    xvt_dwin_set_std_cpen(w, 0);
    xvt_dwin_draw_line(w, PNT{7, 60});
  });
  EXPECT_EQ(kBlack, At(line, 7, 30));
  EXPECT_EQ(60, win_->m_currentPos.v);
}

TEST_F(Drawing, TextStandsOnItsBaselineAndIsCutToItsLength) {
  int ascent = 0, descent = 0, leading = -1;
  xvt_dwin_get_font_metrics(win_, &leading, &ascent, &descent);
  ASSERT_GT(ascent, 0);
  EXPECT_GE(leading, 0);
  xvt_dwin_get_font_metrics(win_, nullptr, nullptr, nullptr);   // skipped, no crash

  const int y = 60;
  wxImage x = Paint([&](wxWindow *w) { xvt_dwin_draw_text(w, 10, y, "x", -1); });
  wxRect ink = Ink(x);
  ASSERT_FALSE(ink.IsEmpty());
  // "x" sits on the baseline and reaches up to about its ascent.
  EXPECT_GE(ink.GetBottom(), y - 2);
  EXPECT_LE(ink.GetBottom(), y);
  EXPECT_GE(ink.GetTop(), y - ascent);

  wxImage three = Paint([](wxWindow *w) { xvt_dwin_draw_text(w, 10, 60, "xxxxxx", 3); });
  wxImage all = Paint([](wxWindow *w) { xvt_dwin_draw_text(w, 10, 60, "xxxxxx", -1); });
  int one = xvt_dwin_get_text_width(win_, "x", -1);
  ASSERT_GT(one, 0);
  EXPECT_EQ(3 * one, xvt_dwin_get_text_width(win_, "xxxxxx", 3));
  EXPECT_EQ(6 * one, zq_xvt_dwin_get_unicode_text_width(win_, L"xxxxxx", -1));
  EXPECT_EQ(0, zq_xvt_dwin_get_unicode_text_width(win_, nullptr, -1));
  EXPECT_LT(Ink(three).GetRight(), 10 + 3 * one);
  EXPECT_GT(Ink(all).GetRight(), 10 + 5 * one);
}

// A run that draws nothing on screen measures text from the font's size
// alone and makes no drawing context; the screen is measured again, by the
// toolkit, once it is drawn.
TEST_F(Drawing, AScreenNotDrawnMeasuresFromTheFontSizeAndGetsNoContext) {
  const int measured = xvt_dwin_get_text_width(win_, "x", -1);
  zqwxXVTSetScreenDrawn(false);
  EXPECT_FALSE(zqwxXVTScreenDrawn());
  int leading = -1, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win_, &leading, &ascent, &descent);
  EXPECT_EQ(0, leading);
  EXPECT_GT(ascent, descent);
  EXPECT_GT(descent, 0);
  const int one = xvt_dwin_get_text_width(win_, "x", -1);
  EXPECT_GT(one, 0);
  EXPECT_EQ(3 * one, xvt_dwin_get_text_width(win_, "xxxxxx", 3));
  EXPECT_EQ(6 * one, zq_xvt_dwin_get_unicode_text_width(win_, L"xxxxxx", -1));
  EXPECT_EQ(nullptr, xvtDrawingContextFactory(win_).GetDC());
  xvt_dwin_draw_text(win_, 10, 60, "x", -1);   // nothing to draw on, no crash
  // The caret is taken to show as asked, and stays undrawn.
  EXPECT_TRUE(xvt_win_set_caret_visible(win_, true));
  EXPECT_FALSE(win_->GetCaret() && win_->GetCaret()->IsVisible());
  EXPECT_FALSE(xvt_win_set_caret_visible(win_, false));

  win_->SetFont(wxFont(wxFontInfo(28).Family(wxFONTFAMILY_TELETYPE)));
  int bigAscent = 0, bigDescent = 0;
  xvt_dwin_get_font_metrics(win_, nullptr, &bigAscent, &bigDescent);
  EXPECT_GT(bigAscent, ascent);
  EXPECT_GE(bigDescent, descent);
  EXPECT_GT(xvt_dwin_get_text_width(win_, "x", -1), one);

  zqwxXVTSetScreenDrawn(true);
  win_->SetFont(wxFont(wxFontInfo(14).Family(wxFONTFAMILY_TELETYPE)));
  EXPECT_NE(nullptr, xvtDrawingContextFactory(win_).GetDC());
  EXPECT_EQ(measured, xvt_dwin_get_text_width(win_, "x", -1));
}

TEST_F(Drawing, WideTextTransparentOrInTheSelectionColours) {
  CBRUSH red = {PAT_SOLID, 0x0000FF};
  RCT back = {0, 0, 150, 120};
  auto under = [&](wxWindow *w) {
    xvt_dwin_set_std_cpen(w, 1);
    xvt_dwin_set_cbrush(w, &red);
    xvt_dwin_draw_rect(w, &back);
  };
  wxImage transparent = Paint([&](wxWindow *w) {
    under(w);
    zq_xvt_dwin_draw_unicode_text(w, 10, 60, L"\u2800\u2800", -1);   // blank cells: no ink
  });
  EXPECT_EQ(kRed, At(transparent, 12, 55));

  wxImage selected = Paint([&](wxWindow *w) {
    under(w);
    zq_xvt_dwin_draw_unicode_text_opaque(w, 10, 60, L"\u2800\u2800", -1, true);
  });
  EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), At(selected, 12, 55));
  wxImage plain = Paint([&](wxWindow *w) {
    under(w);
    zq_xvt_dwin_draw_unicode_text_opaque(w, 10, 60, L"\u2800\u2800", -1, false);
  });
  EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW), At(plain, 12, 55));
  EXPECT_EQ(kRed, At(plain, 5, 55));
}

TEST_F(Drawing, ClipIsKeptAsLeftTopWidthHeight) {
  RCT r = {5, 6, 25, 46};
  xvt_dwin_set_clip(win_, &r);
  EXPECT_TRUE(win_->m_clipSet);
  EXPECT_EQ(5, win_->m_clipRect.left);
  EXPECT_EQ(6, win_->m_clipRect.top);
  EXPECT_EQ(20, win_->m_clipRect.right);
  EXPECT_EQ(40, win_->m_clipRect.bottom);
  xvt_dwin_set_clip(win_, nullptr);
  EXPECT_FALSE(win_->m_clipSet);
}

TEST_F(Drawing, WindowFontsChangeAndCopiesBelongToTheCaller) {
  wxFont *font = xvt_font_create();
  xvt_font_set_size(font, 21);
  xvt_dwin_set_font(win_, font);
  xvt_font_destroy(font);
  EXPECT_EQ(21, win_->GetFont().GetPointSize());
  xvt_dwin_set_font(win_, nullptr);   // ignored
  xvt_dwin_set_font_size(win_, 9);
  wxFont *copy = xvt_dwin_get_font(win_);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(9, xvt_font_get_size(copy));
  xvt_font_set_size(copy, 30);
  EXPECT_EQ(9, win_->GetFont().GetPointSize());
  xvt_font_destroy(copy);
  xvt_font_destroy(nullptr);
}

TEST(Fonts, NewFontsAreTwelvePointsPlain) {
  wxFont *font = xvt_font_create();
  EXPECT_EQ(12, xvt_font_get_size(font));
  EXPECT_EQ(wxFONTWEIGHT_NORMAL, font->GetWeight());
  EXPECT_EQ(wxFONTSTYLE_NORMAL, font->GetStyle());
  EXPECT_FALSE(font->GetUnderlined());
  xvt_font_destroy(font);
}

TEST(Fonts, StyleBits) {
  const struct { unsigned long bits; int weight; wxFontStyle style; bool underlined; } cases[] = {
      {0, 400, wxFONTSTYLE_NORMAL, false},
      {XVT_FS_BOLD, 700, wxFONTSTYLE_NORMAL, false},
      {XVT_FS_ITALIC, 400, wxFONTSTYLE_ITALIC, false},
      {XVT_FS_UNDERLINE, 400, wxFONTSTYLE_NORMAL, true},
      {XVT_FS_BOLD | XVT_FS_ITALIC | XVT_FS_UNDERLINE, 700, wxFONTSTYLE_ITALIC, true},
  };
  wxFont *font = xvt_font_create();
  for (const auto &c : cases) {
    xvt_font_set_style(font, XVT_FS_BOLD | XVT_FS_ITALIC | XVT_FS_UNDERLINE);
    xvt_font_set_style(font, c.bits);   // every bit set or cleared anew
    EXPECT_EQ(c.weight, font->GetNumericWeight()) << c.bits;
    EXPECT_EQ(c.style, font->GetStyle()) << c.bits;
    EXPECT_EQ(c.underlined, font->GetUnderlined()) << c.bits;
  }
  xvt_font_destroy(font);
}

TEST(Fonts, CourierBecomesTheMonospacedFace) {
  for (const wchar_t *face : {L"Courier New", L"Courier"}) {
    wxFont *font = xvt_font_create();
    xvt_font_set_family(font, face);
    EXPECT_TRUE(font->IsOk());
    EXPECT_EQ("Monospace", font->GetFaceName());
    EXPECT_EQ(wxFONTFAMILY_TELETYPE, font->GetFamily());
    xvt_font_destroy(font);
  }
  // A face the system lacks leaves the font valid with the face it had.
  wxFont *font = xvt_font_create();
  xvt_font_set_family(font, L"Monospace");
  xvt_font_set_family(font, L"No Such Face Anywhere");
  EXPECT_TRUE(font->IsOk());
  EXPECT_EQ("Monospace", font->GetFaceName());
  xvt_font_set_family(font, nullptr);
  EXPECT_TRUE(font->IsOk());
  xvt_font_destroy(font);
}

// Whether the shipped braille fonts are visible in this process.
bool BrailleFontsRegistered() { return wxFontEnumerator::IsValidFacename("Braille"); }

TEST(Fonts, ResourceFontsWithoutTheShippedFontsAreMonospace) {
  if (BrailleFontsRegistered()) GTEST_SKIP() << "the braille fonts were registered earlier in this process";
  for (int number : {1202, 1203, 1302, 1303, -2, 1201}) {
    wxFont *font = xvt_res_get_font(number);
    EXPECT_TRUE(font->IsOk()) << number;
    EXPECT_EQ("Monospace", font->GetFaceName()) << number;
    xvt_font_destroy(font);
  }
  wxFont *other = xvt_res_get_font(4711);
  wxFont *plain = xvt_font_create();
  EXPECT_EQ(plain->GetNativeFontInfoDesc(), other->GetNativeFontInfoDesc());
  xvt_font_destroy(other);
  xvt_font_destroy(plain);
}

TEST(Fonts, ResourceFontsWithTheShippedFonts) {
  ASSERT_TRUE(zqwxMacInstallFont("Braille.ttf"));
  ASSERT_TRUE(zqwxMacInstallFont("Pipcl.ttf"));
  const struct { int number; const char *face; } cases[] = {
      {1202, "Braille"}, {1302, "Braille"}, {1203, "Pipcell"}, {1303, "Pipcell"}, {-2, "Braille"},
  };
  for (const auto &c : cases) {
    wxFont *font = xvt_res_get_font(c.number);
    EXPECT_TRUE(font->IsOk()) << c.number;
    EXPECT_EQ(c.face, font->GetFaceName()) << c.number;
    xvt_font_destroy(font);
  }
  wxFont *mapped = xvt_font_create();
  xvt_font_set_family(mapped, L"zorPipcell");
  EXPECT_EQ("Pipcell", mapped->GetFaceName());
  xvt_font_destroy(mapped);
}

TEST(Fonts, FamiliesAreNewCopiesUpToTheMaximum) {
  char *names[4] = {nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(0, xvt_fmap_get_families(nullptr, names, 0));
  EXPECT_EQ(nullptr, names[0]);
  int n = xvt_fmap_get_families(nullptr, names, 3);
  ASSERT_EQ(3, n);
  for (int i = 0; i < n; i++) {
    ASSERT_NE(nullptr, names[i]);
    EXPECT_NE('\0', names[i][0]);
    free(names[i]);
  }
  EXPECT_EQ(nullptr, names[3]);
}

TEST_F(Drawing, OvalsRoundRectanglesAndTheTextColour) {
  CBRUSH red = {PAT_SOLID, 0x0000FF};
  wxImage shapes = Paint([&](wxWindow *w) {
    xvt_dwin_set_std_cpen(w, 1);
    xvt_dwin_set_cbrush(w, &red);
    RCT oval = {10, 10, 50, 50};
    xvt_dwin_draw_oval(w, &oval);
    RCT round = {60, 10, 100, 50};
    xvt_dwin_draw_roundrect(w, &round, 12);
  });
  EXPECT_EQ(kRed, At(shapes, 30, 30));   // inside the oval
  EXPECT_EQ(kWhite, At(shapes, 11, 11));   // its corner stays open
  EXPECT_EQ(kRed, At(shapes, 80, 30));
  EXPECT_EQ(kRed, At(shapes, 62, 30));    // a straight side
  EXPECT_EQ(kWhite, At(shapes, 60, 10));   // a rounded corner

  DRAW_CTOOLS tools;
  xvt_app_get_default_ctools(&tools);
  tools.fore_color = 0x0000FF;
  tools.mode = wxXOR;
  xvt_dwin_set_draw_ctools(win_, &tools);
  EXPECT_EQ(wxXOR, win_->m_drawMode);
  EXPECT_EQ(kRed, win_->GetForegroundColour());
  EXPECT_EQ(kWhite, win_->GetBackgroundColour());
  win_->m_drawMode = wxCOPY;
  wxImage text = Paint([](wxWindow *w) { xvt_dwin_draw_text(w, 10, 60, "MMMM", -1); });
  wxRect ink = Ink(text);
  ASSERT_FALSE(ink.IsEmpty());
  bool inRed = false;
  for (int x = ink.GetLeft(); x <= ink.GetRight() && !inRed; x++)
    for (int y = ink.GetTop(); y <= ink.GetBottom() && !inRed; y++) inRed = At(text, x, y) == kRed;
  EXPECT_TRUE(inRed);   // the window's foreground colour is the text colour
}
