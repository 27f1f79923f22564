// Drawing records of the window layer: colours, pens, brushes, modes.
#pragma once

#include <cstdint>

// 0x00BBGGRR: red in the low byte; the upper bits zero.
typedef uint64_t COLOR;

// The toolkit's raster-operation code; 5 is copy, every drawing window's default.
typedef int DRAW_MODE;
enum { M_COPY = 5 };

// Pattern numbers of pens and brushes; other numbers count as solid.
enum { PAT_NONE = 0, PAT_HOLLOW = 1, PAT_SOLID = 2, PAT_RUBBER = 9 };

struct CPEN {
  int16_t width;     // line width in pixels
  int32_t pattern;   // pattern number; hollow draws no line
  int32_t style;     // 0 solid, 1 dotted, 2 dashed
  COLOR color;       // line colour
};

struct CBRUSH {
  int32_t pattern;   // only solid filling is drawn
  COLOR color;
};

struct DRAW_CTOOLS {
  CPEN pen;
  CBRUSH brush;
  DRAW_MODE mode;
  COLOR fore_color;
  COLOR back_color;
  int32_t opaque_text;   // carried, not applied
};

// ---- Drawing calls ----
//
// Each call draws through the window's drawing-context factory: a print
// window's printer context, the paint context while the window paints, else
// a client context of the call's own. Pens are kept by drawing windows only;
// brushes, text colours of the opaque form and the background mode live in
// the context they were set on. Main thread only.

#include "framework/zqwxXVT.h"

class wxColour;
class wxFont;

// The toolkit colour of c, fully opaque; and back.
wxColour zqwxXVTColour(COLOR c);
COLOR xvt_color_from_wx(const wxColour &colour);

// Fills the client area and two pixels beyond it on every side with colour;
// the window's tools are as before afterwards.
void xvt_dwin_clear(wxWindow *window, COLOR colour);
// The context's pen and brush; mode, text colours and opaque_text always as
// their defaults (5, black, white, 0). Returns tools.
DRAW_CTOOLS *xvt_dwin_get_draw_ctools(wxWindow *window, DRAW_CTOOLS *tools);
void xvt_dwin_set_draw_ctools(wxWindow *window, const DRAW_CTOOLS *tools);
// A drawing window's current pen; hollow gives a transparent pen.
void xvt_dwin_set_cpen(wxWindow *window, const CPEN *pen);
// 1 hollow, 2 rubber band, 3 white; any other number black.
void xvt_dwin_set_std_cpen(wxWindow *window, int number);
// A solid brush of the colour on the current context; the pattern is not read.
void xvt_dwin_set_cbrush(wxWindow *window, const CBRUSH *brush);
// Solid white for 1, solid black otherwise.
void xvt_dwin_set_std_cbrush(wxWindow *window, int number);
// Stored by a drawing window; other windows are left alone.
void xvt_dwin_set_draw_mode(wxWindow *window, DRAW_MODE mode);
// The window's text colour, and background (also the text background).
void xvt_dwin_set_fore_color(wxWindow *window, COLOR colour);
void xvt_dwin_set_back_color(wxWindow *window, COLOR colour);
// A drawing window keeps the rectangle (left, top, width, height); null
// clears it. Drawing is not clipped to it.
void xvt_dwin_set_clip(wxWindow *window, const RCT *rct);
// The rectangle grown by one pixel on every side, with pen and brush.
void xvt_dwin_draw_rect(wxWindow *window, const RCT *rct);
void xvt_dwin_draw_oval(wxWindow *window, const RCT *rct);
void xvt_dwin_draw_roundrect(wxWindow *window, const RCT *rct, int radius);
// The current position of a drawing or document window.
void xvt_dwin_draw_set_pos(wxWindow *window, PNT where);
// A line from the current position to where, which becomes current; only
// drawing and document windows draw.
void xvt_dwin_draw_line(wxWindow *window, PNT where);
// Text whose baseline starts at x, y. A negative length means the whole
// text; otherwise at most that many characters. Narrow texts are in the
// locale's multibyte encoding.
void xvt_dwin_draw_text(wxWindow *window, int x, int y, const char *text, int length);
// The same on a transparent background; null is an empty text.
void zq_xvt_dwin_draw_unicode_text(wxWindow *window, int x, int y, const wchar_t *text, int length);
// The same on an opaque background in the system's selection colours
// (selected) or window colours; they stay set on the context.
void zq_xvt_dwin_draw_unicode_text_opaque(wxWindow *window, int x, int y, const wchar_t *text, int length,
                                          bool selected);
// Widths in pixels in the context's font; 0 without a context.
int xvt_dwin_get_text_width(wxWindow *window, const char *text, int length);
int zq_xvt_dwin_get_unicode_text_width(wxWindow *window, const wchar_t *text, int length);
// Of "x": external leading, ascent (height - descent), descent; null out
// pointers are skipped.
void xvt_dwin_get_font_metrics(wxWindow *window, int *leading, int *ascent, int *descent);
// Off for a run whose screen shows and draws nothing: every window but a
// print window then gets no drawing context (its drawing calls do nothing),
// and drawing windows and document frames answer the two calls above from
// the font's point size alone (positive, growing with the size), without
// the toolkit's text layout, whose first use reads the whole font
// configuration. On by default.
void zqwxXVTSetScreenDrawn(bool drawn);
bool zqwxXVTScreenDrawn();
// A new copy of the window's font, for xvt_font_destroy; null for no window.
wxFont *xvt_dwin_get_font(wxWindow *window);
// A print window: its printer context's font; any other: the window's font.
// A null font is ignored.
void xvt_dwin_set_font(wxWindow *window, const wxFont *font);
void xvt_dwin_set_font_size(wxWindow *window, int points);
// Marks rct (null: all of the window) for repainting; the background is not erased.
void xvt_dwin_invalidate_rect(wxWindow *window, const RCT *rct);
void xvt_dwin_scroll_rect(wxWindow *window, const RCT *rct, int dh, int dv);
// Repaints what is invalid at once.
void xvt_dwin_update(wxWindow *window);

// ---- Fonts ----

// Style bits of xvt_font_set_style.
enum { XVT_FS_BOLD = 1, XVT_FS_ITALIC = 2, XVT_FS_UNDERLINE = 4 };

// 12 points, default family, normal style and weight, no face name.
wxFont *xvt_font_create();
void xvt_font_destroy(wxFont *font);
int xvt_font_get_size(const wxFont *font);
void xvt_font_set_size(wxFont *font, int points);
void xvt_font_set_style(wxFont *font, unsigned long style);
// Fixed pitch, and the face with "Courier New" and "Courier" mapped to the
// system's monospaced face ("Monospace") and the program's braille names to
// the shipped fonts'; a face the system lacks leaves the face as it was.
void xvt_font_set_family(wxFont *font, const wchar_t *face);
// A new font of a resource number: 1000 Times New Roman, 1201 fixed pitch,
// 1202 and 1302 braille, 1203 and 1303 simulated braille, -2 Moon; the
// default font for any other number.
wxFont *xvt_res_get_font(int number);
// Up to maximum face names of the system, in the toolkit's order, each a
// new copy in the C library's multibyte encoding for the caller to free();
// the number stored.
int xvt_fmap_get_families(PRINT_RCD *record, char **families, int maximum);
