// Drawing calls of the window layer: colours, pens, brushes, shapes, lines
// and text, on the context the drawing-context factory gives.
#include "framework/zqwxXVTDraw.h"

#include "framework/zqwxXVTMDIdwin.h"
#include "framework/zqwxXVTPPWin.h"
#include "framework/zqwxXVTText.h"
#include "framework/zqwxXVTWin.h"
#include "framework/zqwxXVTdwin.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <string>
#include <unordered_map>

namespace {

bool IsWindow(wxWindow *window) { return window && window != NULL_WIN_MARKER; }

zqwxXVTdwin *Drawing(wxWindow *window) { return IsWindow(window) ? dynamic_cast<zqwxXVTdwin *>(window) : nullptr; }

// The current drawing position of a drawing or document window; null for any other.
PNT *CurrentPos(wxWindow *window) {
  if (zqwxXVTdwin *d = Drawing(window)) return &d->m_currentPos;
  if (auto *doc = IsWindow(window) ? dynamic_cast<zqwxXVTMDIdwin *>(window) : nullptr) return &doc->m_currentPos;
  return nullptr;
}

// Runs draw with the window's context, when it has one.
template <typename Fn>
void WithDC(wxWindow *window, Fn draw) {
  if (!IsWindow(window)) return;
  xvtDrawingContextFactory factory(window);
  if (wxDC *dc = factory.GetDC()) draw(*dc);
}

// A caller's text cut to length characters (negative: all of it).
wxString Cut(wxString text, int length) {
  if (length >= 0 && static_cast<size_t>(length) < text.length()) text.Truncate(static_cast<size_t>(length));
  return text;
}

// The height of "x" less its descent: what stands above the baseline.
int Ascent(wxDC &dc) {
  wxCoord w = 0, h = 0, descent = 0;
  dc.GetTextExtent("x", &w, &h, &descent);
  return h - descent;
}

// Text with its baseline at x, y in the window's text colours.
void DrawText(wxWindow *window, wxDC &dc, int x, int y, const wxString &text) {
  if (!dynamic_cast<zqwxXVTPPWin *>(window)) {
    dc.SetTextForeground(window->GetForegroundColour());
    dc.SetTextBackground(window->GetBackgroundColour());
  }
  dc.DrawText(text, x, y - Ascent(dc));
}

void DrawWide(wxWindow *window, int x, int y, const wchar_t *text, int length, int mode) {
  wxString s = Cut(zqwxXVTFromWide(text), length);
  WithDC(window, [&](wxDC &dc) {
    dc.SetBackgroundMode(mode);
    DrawText(window, dc, x, y, s);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  });
}

// What the font of a drawing window or document frame measures, by the
// font: a measurement asks GTK for a fresh context and a text layout, and a
// document's set-up measures the same few fonts again and again. Only
// outside a paint, where the context carries the window's own font.
struct FontMeasures {
  bool metrics = false;
  wxCoord lead = 0, height = 0, descent = 0;   // of "x"
  std::unordered_map<std::wstring, int> widths;
};

FontMeasures *MeasuresOf(wxWindow *window) {
  wxWindow *d = Drawing(window);
  if (!d && IsWindow(window)) d = dynamic_cast<zqwxXVTMDIdwin *>(window);
  if (!d || xvtDrawingContextFactory::m_PaintingWindow == window) return nullptr;
  static std::unordered_map<std::wstring, FontMeasures> fonts;
  const wxFont &font = d->GetFont();
  if (!font.IsOk()) return nullptr;
  std::wstring key = font.GetNativeFontInfoDesc().ToStdWstring();
  key += L'|' + std::to_wstring(d->GetContentScaleFactor()) + (font.GetUnderlined() ? L"u" : L"") +
         (font.GetStrikethrough() ? L"s" : L"");
  if (fonts.size() > 256) fonts.clear();
  return &fonts[key];
}

bool gScreenDrawn = true;

// The font of a drawing window or document frame on a screen not drawn: its
// size in pixels at the screen's nominal 96 dots an inch into *pixels.
bool Unmeasured(wxWindow *window, int *pixels) {
  if (gScreenDrawn || !IsWindow(window) || dynamic_cast<zqwxXVTPPWin *>(window)) return false;
  wxWindow *d = Drawing(window);
  if (!d) d = dynamic_cast<zqwxXVTMDIdwin *>(window);
  if (!d) return false;
  const wxFont font = d->GetFont();
  int points = font.IsOk() ? font.GetPointSize() : 0;
  *pixels = (points > 0 ? points : 10) * 96 / 72;
  if (*pixels < 2) *pixels = 2;
  return true;
}

int TextWidth(wxWindow *window, const wxString &text) {
  int pixels = 0;
  if (Unmeasured(window, &pixels)) return static_cast<int>(text.length()) * ((pixels * 3 + 4) / 5);
  FontMeasures *known = MeasuresOf(window);
  std::wstring key;
  if (known) {
    key = text.ToStdWstring();
    auto it = known->widths.find(key);
    if (it != known->widths.end()) return it->second;
  }
  int width = 0;
  bool measured = false;
  WithDC(window, [&](wxDC &dc) {
    width = dc.GetTextExtent(text).GetWidth();
    measured = true;
  });
  if (known && measured) {
    if (known->widths.size() > 4096) known->widths.clear();
    known->widths.emplace(std::move(key), width);
  }
  return width;
}

}  // namespace

wxColour zqwxXVTColour(COLOR c) {
  return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                  static_cast<unsigned char>((c >> 16) & 0xFF), wxALPHA_OPAQUE);
}

COLOR xvt_color_from_wx(const wxColour &colour) {
  return static_cast<COLOR>(colour.Red()) | static_cast<COLOR>(colour.Green()) << 8 |
         static_cast<COLOR>(colour.Blue()) << 16;
}

void xvt_dwin_clear(wxWindow *window, COLOR colour) {
  if (!IsWindow(window)) return;
  DRAW_CTOOLS saved;
  xvt_dwin_get_draw_ctools(window, &saved);
  CBRUSH brush = {PAT_SOLID, colour};
  CPEN pen = {0, PAT_HOLLOW, 0, 0};
  zqwxXVTdwin *drawing = Drawing(window);
  int mode = drawing ? drawing->m_drawMode : M_COPY;
  wxPen *pen0 = drawing ? drawing->m_currentPen : nullptr;
  if (drawing) drawing->m_drawMode = M_COPY;
  xvt_dwin_set_cpen(window, &pen);
  RCT r;
  xvt_vobj_get_client_rect(window, &r);
  r.left -= 1;
  r.top -= 1;
  r.right += 1;
  r.bottom += 1;
  // One context for the brush and the rectangle: a brush lives only on the
  // context it was set on.
  WithDC(window, [&](wxDC &dc) {
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(zqwxXVTColour(brush.color), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(r.left - 1, r.top - 1, r.right - r.left + 2, r.bottom - r.top + 2);
  });
  // The tools report neither a hollow pen, the mode nor the window's
  // colours, so a drawing window gets back the very pen and mode it had,
  // and the colours, which clearing never changed, stay as they are.
  if (drawing) drawing->m_currentPen = pen0;
  xvt_dwin_set_cbrush(window, &saved.brush);
  if (drawing) drawing->m_drawMode = mode;
}

DRAW_CTOOLS *xvt_dwin_get_draw_ctools(wxWindow *window, DRAW_CTOOLS *tools) {
  if (!tools) return tools;
  *tools = DRAW_CTOOLS{};
  tools->pen = {1, PAT_SOLID, 0, 0x000000};
  tools->brush = {PAT_SOLID, 0xFFFFFF};
  tools->mode = M_COPY;
  tools->fore_color = 0x000000;
  tools->back_color = 0xFFFFFF;
  tools->opaque_text = 0;
  WithDC(window, [&](wxDC &dc) {
    const wxPen &pen = dc.GetPen();
    if (pen.IsOk()) {
      tools->pen.color = xvt_color_from_wx(pen.GetColour());
      tools->pen.width = static_cast<int16_t>(pen.GetWidth());
      switch (pen.GetStyle()) {
        case wxPENSTYLE_DOT: tools->pen.style = 1; break;
        case wxPENSTYLE_LONG_DASH:
        case wxPENSTYLE_SHORT_DASH:
        case wxPENSTYLE_DOT_DASH: tools->pen.style = 2; break;
        default: tools->pen.style = 0; break;
      }
    }
    const wxBrush &brush = dc.GetBrush();
    if (brush.IsOk()) tools->brush.color = xvt_color_from_wx(brush.GetColour());
  });
  return tools;
}

void xvt_dwin_set_draw_ctools(wxWindow *window, const DRAW_CTOOLS *tools) {
  if (!tools) return;
  xvt_dwin_set_cpen(window, &tools->pen);
  xvt_dwin_set_cbrush(window, &tools->brush);
  xvt_dwin_set_fore_color(window, tools->fore_color);
  xvt_dwin_set_back_color(window, tools->back_color);
  xvt_dwin_set_draw_mode(window, tools->mode);
}

void xvt_dwin_set_cpen(wxWindow *window, const CPEN *pen) {
  zqwxXVTdwin *drawing = Drawing(window);
  if (!drawing || !pen) return;
  wxColour colour = zqwxXVTColour(pen->color);
  if (pen->pattern == PAT_HOLLOW) {
    drawing->m_currentPen = wxThePenList->FindOrCreatePen(colour, 0, wxPENSTYLE_TRANSPARENT);
    return;
  }
  wxPenStyle style = pen->style == 2 ? wxPENSTYLE_LONG_DASH : pen->style == 1 ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID;
  drawing->m_currentPen = wxThePenList->FindOrCreatePen(colour, pen->width, style);
}

void xvt_dwin_set_std_cpen(wxWindow *window, int number) {
  CPEN pen;
  switch (number) {
    case 1: pen = {0, PAT_HOLLOW, 0, 0x000000}; break;
    case 2: pen = {1, PAT_RUBBER, 0, 0x000000}; break;
    case 3: pen = {1, PAT_SOLID, 0, 0xFFFFFF}; break;
    default: pen = {1, PAT_SOLID, 0, 0x000000}; break;
  }
  xvt_dwin_set_cpen(window, &pen);
}

void xvt_dwin_set_cbrush(wxWindow *window, const CBRUSH *brush) {
  if (!brush) return;
  WithDC(window, [&](wxDC &dc) {
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(zqwxXVTColour(brush->color), wxBRUSHSTYLE_SOLID));
  });
}

void xvt_dwin_set_std_cbrush(wxWindow *window, int number) {
  CBRUSH brush = {PAT_SOLID, number == 1 ? COLOR(0xFFFFFF) : COLOR(0x000000)};
  xvt_dwin_set_cbrush(window, &brush);
}

void xvt_dwin_set_draw_mode(wxWindow *window, DRAW_MODE mode) {
  if (zqwxXVTdwin *drawing = Drawing(window)) drawing->m_drawMode = mode;
}

void xvt_dwin_set_fore_color(wxWindow *window, COLOR colour) {
  if (IsWindow(window)) window->SetForegroundColour(zqwxXVTColour(colour));
}

void xvt_dwin_set_back_color(wxWindow *window, COLOR colour) {
  if (IsWindow(window)) window->SetBackgroundColour(zqwxXVTColour(colour));
}

void xvt_dwin_set_clip(wxWindow *window, const RCT *rct) {
  zqwxXVTdwin *drawing = Drawing(window);
  if (!drawing) return;
  if (!rct) {
    drawing->m_clipSet = false;
    return;
  }
  drawing->m_clipRect = {rct->left, rct->top, rct->right - rct->left, rct->bottom - rct->top};
  drawing->m_clipSet = true;
}

void xvt_dwin_draw_rect(wxWindow *window, const RCT *rct) {
  if (!rct) return;
  WithDC(window, [&](wxDC &dc) {
    dc.DrawRectangle(rct->left - 1, rct->top - 1, rct->right - rct->left + 2, rct->bottom - rct->top + 2);
  });
}

void xvt_dwin_draw_oval(wxWindow *window, const RCT *rct) {
  if (!rct) return;
  WithDC(window, [&](wxDC &dc) { dc.DrawEllipse(rct->left, rct->top, rct->right - rct->left, rct->bottom - rct->top); });
}

void xvt_dwin_draw_roundrect(wxWindow *window, const RCT *rct, int radius) {
  if (!rct) return;
  WithDC(window, [&](wxDC &dc) {
    dc.DrawRoundedRectangle(rct->left, rct->top, rct->right - rct->left, rct->bottom - rct->top, radius);
  });
}

void xvt_dwin_draw_set_pos(wxWindow *window, PNT where) {
  if (PNT *pos = CurrentPos(window)) *pos = where;
}

void xvt_dwin_draw_line(wxWindow *window, PNT where) {
  PNT *pos = CurrentPos(window);
  if (!pos) return;
  PNT from = *pos;
  WithDC(window, [&](wxDC &dc) { dc.DrawLine(from.h, from.v, where.h, where.v); });
  *pos = where;
}

void xvt_dwin_draw_text(wxWindow *window, int x, int y, const char *text, int length) {
  wxString s = Cut(zqwxXVTFromNarrow(text), length);
  WithDC(window, [&](wxDC &dc) { DrawText(window, dc, x, y, s); });
}

void zq_xvt_dwin_draw_unicode_text(wxWindow *window, int x, int y, const wchar_t *text, int length) {
  DrawWide(window, x, y, text, length, wxBRUSHSTYLE_TRANSPARENT);
}

void zq_xvt_dwin_draw_unicode_text_opaque(wxWindow *window, int x, int y, const wchar_t *text, int length,
                                          bool selected) {
  wxString s = Cut(zqwxXVTFromWide(text), length);
  WithDC(window, [&](wxDC &dc) {
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    dc.SetTextBackground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW));
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.DrawText(s, x, y - Ascent(dc));
  });
}

int xvt_dwin_get_text_width(wxWindow *window, const char *text, int length) {
  return TextWidth(window, Cut(zqwxXVTFromNarrow(text), length));
}

int zq_xvt_dwin_get_unicode_text_width(wxWindow *window, const wchar_t *text, int length) {
  return TextWidth(window, Cut(zqwxXVTFromWide(text), length));
}

void zqwxXVTSetScreenDrawn(bool drawn) { gScreenDrawn = drawn; }

bool zqwxXVTScreenDrawn() { return gScreenDrawn; }

void xvt_dwin_get_font_metrics(wxWindow *window, int *leading, int *ascent, int *descent) {
  int pixels = 0;
  if (Unmeasured(window, &pixels)) {
    if (leading) *leading = 0;
    if (ascent) *ascent = (pixels * 4 + 4) / 5;
    if (descent) *descent = (pixels + 4) / 5;
    return;
  }
  FontMeasures *known = MeasuresOf(window);
  if (!known || !known->metrics) {
    WithDC(window, [&](wxDC &dc) {
      wxCoord w = 0, h = 0, d = 0, lead = 0;
      dc.GetTextExtent("x", &w, &h, &d, &lead);
      if (known) {
        known->metrics = true;
        known->lead = lead;
        known->height = h;
        known->descent = d;
      }
      if (leading) *leading = lead;
      if (ascent) *ascent = h - d;
      if (descent) *descent = d;
    });
    return;
  }
  if (leading) *leading = known->lead;
  if (ascent) *ascent = known->height - known->descent;
  if (descent) *descent = known->descent;
}

wxFont *xvt_dwin_get_font(wxWindow *window) {
  if (!IsWindow(window)) return nullptr;
  return new wxFont(window->GetFont());
}

void xvt_dwin_set_font(wxWindow *window, const wxFont *font) {
  if (!IsWindow(window) || !font) return;
  // A print window keeps the font too, for the context of its next copy.
  if (auto *print = dynamic_cast<zqwxXVTPPWin *>(window)) zqwxXVTSetPrintFont(print, *font);
  else window->SetFont(*font);
}

void xvt_dwin_set_font_size(wxWindow *window, int points) {
  if (!IsWindow(window)) return;
  wxFont font = window->GetFont();
  font.SetPointSize(points);
  window->SetFont(font);
}

void xvt_dwin_invalidate_rect(wxWindow *window, const RCT *rct) {
  if (!IsWindow(window)) return;
  if (!rct) window->Refresh(false);
  else window->RefreshRect(wxRect(rct->left, rct->top, rct->right - rct->left, rct->bottom - rct->top), false);
}

void xvt_dwin_scroll_rect(wxWindow *window, const RCT *rct, int dh, int dv) {
  if (!IsWindow(window)) return;
  if (!rct) {
    window->ScrollWindow(dh, dv);
    return;
  }
  wxRect area(rct->left, rct->top, rct->right - rct->left, rct->bottom - rct->top);
  window->ScrollWindow(dh, dv, &area);
}

void xvt_dwin_update(wxWindow *window) {
  if (IsWindow(window)) window->Update();
}
