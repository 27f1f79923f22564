// Window objects and controls of the window layer: rectangles and points,
// generic window calls, window creation and dispatch, control lookup, mouse
// capture, the caret, screen-wide calls, memory, and the calls that only give
// the application's calls a target (help, journal, restart). Main thread only.
//
// Wherever a window is expected, NULL_WIN_MARKER (-1) stands for the screen.
#pragma once

#include "framework/zqwxXVT.h"

#include <wx/string.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>

class wxBitmap;
struct FILE_SPEC;
struct s_XVT_HELP_INFO;

// ---- Rectangles ----
//
// Width is right - left, height bottom - top. The setters take 16-bit values
// and store them sign-extended, as the application's coordinates are.

void xvt_rect_set(RCT *rct, int16_t left, int16_t top, int16_t right, int16_t bottom);
void xvt_rect_offset(RCT *rct, int16_t dh, int16_t dv);
// The differences cut to signed 16 bits.
int16_t xvt_rect_get_width(const RCT *rct);
int16_t xvt_rect_get_height(const RCT *rct);
// The overlap of a and b into target and true; false, target untouched, when
// they do not overlap. Rectangles that only share an edge overlap with zero
// width or height.
bool xvt_rect_intersect(RCT *target, const RCT *a, const RCT *b);

// ---- Window objects ----

// Attributes of xvt_vobj_get_attr and xvt_vobj_set_attr.
enum {
  ATTR_DEBUG_FILENAME = 1,              // set: a narrow text, kept and never read
  ATTR_HAVE_COLOR = 3,                  // get: whether the display shows colour
  ATTR_SCREEN_HEIGHT = 11,              // get: usable height of the window's display
  ATTR_SCREEN_WIDTH = 12,               // get: usable width of the window's display
  ATTR_QUOR_CARET_ASCENT = 13,          // get: 0 after a reminder
  ATTR_QUOR_BASELINE_TO_BOTTOM = 14,    // get: 0 after a reminder
  ATTR_QUOR_CHAR_WIDTH = 15,            // get: 0 after a reminder; set: ignored
  ATTR_QUOR_SPLASH_SCREEN = 16,         // get: 0 after a reminder
  ATTR_QUOR_PROMPT_MODE = 17,           // get and set: the prompt mode, 0 at start
  ATTR_QUOR_LANGUAGE = 18,              // get: the interface language
  ATTR_QUOR_BACKGROUND_PICTURE = 21,    // set: a wxBitmap* or null, owned by the window
  ATTR_QUOR_CONFIG = 22,                // get and set: the application's configuration word
};

// (0, 0, client width, client height); for -1 the whole display. Returns rct.
RCT *xvt_vobj_get_client_rect(wxWindow *window, RCT *rct);
// The window's place in its parent's client coordinates, widened by its
// client-area origin. Returns rct.
RCT *xvt_vobj_get_outer_rect(wxWindow *window, RCT *rct);
// Places the window so that its client area covers rct, allowing for the
// border and, for top-level windows, the title bar.
void xvt_vobj_move(wxWindow *window, const RCT *rct);
// Turns count points from from's client coordinates into to's.
void xvt_vobj_translate_points(wxWindow *from, wxWindow *to, PNT *points, int count);
// Screen position of the window's client origin; 0, 0 for -1 and null.
void get_absolute_position(wxWindow *window, int *x, int *y);
// The application data word kept with the window (its wx client data).
long xvt_vobj_get_data(wxWindow *window);
void xvt_vobj_set_data(wxWindow *window, long data);
// Null for -1 and null; the parent; -1 for a window without one.
wxWindow *xvt_vobj_get_parent(wxWindow *window);
// Text control: its value; dialog: its title; static text and radio button:
// the label; document window: its title. Cut to size - 1 bytes between
// characters; null, buffer untouched, for any other window.
char *xvt_vobj_get_title(wxWindow *window, char *buffer, int size);
// size is in bytes: at most size / 4 - 1 characters and a terminator. Text
// control, dialog and static text only; null, buffer untouched, otherwise.
wchar_t *xvt_vobj_get_title_unicode(wxWindow *window, wchar_t *buffer, int size);
// Text control: its value, with its change notice; dialog, document window:
// the title; static text and radio button: the label; other windows: nothing.
void xvt_vobj_set_title(wxWindow *window, const char *text);
// The same without radio buttons; null is an empty text.
void xvt_vobj_set_title_unicode(wxWindow *window, const wchar_t *text);
bool xvt_vobj_get_visible(wxWindow *window);
void xvt_vobj_set_visible(wxWindow *window, bool show);
void xvt_vobj_set_enabled(wxWindow *window, bool enable);
void xvt_vobj_raise(wxWindow *window);
// The window argument is not used; 0 for an attribute without a value.
long xvt_vobj_get_attr(wxWindow *window, int attribute);
void xvt_vobj_set_attr(wxWindow *window, int attribute, long value);

// The configuration word (attribute 22) and the debug file name (attribute 1).
extern long gConfig;
extern wxString gDebugFileName;

// ---- Windows ----

// Window flags of xvt_win_create. The bits of ZQ_XVT_WIN_FLAG_BITS are the
// layer's own; every other bit is passed on as a wx style bit.
enum {
  ZQ_XVT_WIN_DISABLED = 0x80,      // created disabled
  ZQ_XVT_WIN_HIDDEN = 0x100,       // created hidden
  ZQ_XVT_WIN_MAXIMIZED = 0x2000,   // a document window created maximized
  ZQ_XVT_WIN_FLAG_BITS = 0x20401FC0,
};

// A document window (W_DOC) under parent, the task window, or a drawing
// window (W_DBL, W_NO_BORDER) under parent, placed on rct (null: at 0, 0 with
// no size), named by title, with handler and the application data word. The
// handler gets XVT_EV_CREATE before the call returns, also for a window made
// hidden. Null for any other kind, and for a drawing window without a parent.
// The menu number and the control flags are not used.
wxWindow *xvt_win_create(WIN_TYPE kind, RCT *rct, const char *title, int menu, wxWindow *parent,
                         long winFlags, long ctlFlags, EVENT_HANDLER handler, long appData);
// Removes one level of the busy cursor, then hands ev to the window's
// handler (a dialog's: its own, entry 0) and returns its result; 0 for a
// window without a handler of the layer.
long xvt_win_dispatch_event(wxWindow *window, s_event *ev);
// A dialog: XVT_EV_DESTROY to its handlers, last to first, then its modal
// loop ends with 0 or it is destroyed (while its create events run, only
// marked). A document window: XVT_EV_DESTROY to its handler, then destroyed.
// A print window: its document goes to the printer (zqwxXVTEndPrintDocument),
// then the window is destroyed. Any other window: nothing.
void xvt_vobj_destroy(wxWindow *window);

// A control of a dialog by its control number (through the dialog and
// control maps), or, for a window not registered as a dialog, the child
// whose id is the number. Null when there is none.
wxWindow *xvt_win_get_ctl(wxWindow *window, int control);

// The window that holds the mouse, or null.
extern wxWindow *gMouseCaptureWindow;
void xvt_win_trap_pointer(wxWindow *window);
void xvt_win_release_pointer();

// Each caret call first gives a window without a caret the toolkit's caret of
// 8 by 14 pixels.
void xvt_win_set_caret_pos(wxWindow *window, PNT where);
void xvt_win_set_caret_size(wxWindow *window, int width, int height);
// Shows or hides the caret until its state is the one asked for, however
// often it was shown or hidden before; returns whether it is shown now.
bool xvt_win_set_caret_visible(wxWindow *window, bool show);
void xvt_win_set_cursor(wxWindow *window, int cursor);   // no effect

// ---- Screen ----

void xvt_scr_beep();
// The program's active top-level window (the system's main window), or null.
wxWindow *xvt_scr_get_focus_topwin();
// Adds a level of the busy cursor; each dispatched event removes one.
void xvt_scr_set_busy_cursor();
// Removes the busy cursor, every level of it.
void zq_xvt_reset_busy_cursor();
// Gives the window the keyboard focus; null is ignored.
void xvt_scr_set_focus_vobj(wxWindow *window);

// ---- Memory: the C library's allocation; null when it fails ----

void *xvt_mem_alloc(size_t size);
void *xvt_mem_zalloc(size_t size);
void *xvt_mem_realloc(void *block, size_t size);
void xvt_mem_free(void *block);

// ---- Calls without effect here ----

void *xvt_help_open_helpfile(FILE_SPEC *file, unsigned long flags);   // null
void xvt_help_display_topic(s_XVT_HELP_INFO *help, int topic);
void xvt_help_display_topic(s_XVT_HELP_INFO *help, const char *topic);
void xvt_help_set_menu_assoc(s_XVT_HELP_INFO *help, wxWindow *window, int menu, int topic, long flags);
void xvt_help_set_menu_assoc(s_XVT_HELP_INFO *help, wxWindow *window, int menu, const char *topic, long flags);
void xvt_help_set_win_assoc(s_XVT_HELP_INFO *help, wxWindow *window, int topic, long flags);
void xvt_help_set_win_assoc(s_XVT_HELP_INFO *help, wxWindow *window, const char *topic, long flags);
int xvt_help_get_menu_assoc(s_XVT_HELP_INFO *help, wxWindow *window, int menu);   // 0
int xvt_help_get_win_assoc(s_XVT_HELP_INFO *help, wxWindow *window);             // 0
// Journalling is not built: each issues a reminder for a future version.
void zq_xvtwin_journal_printf(const char *format, ...);
void zq_xvtwin_journal_vprintf(const char *format, va_list args);
int zq_xvtwin_journal_mode(int mode);   // 0
int zq_xvtwin_app_restart();            // 0, after a reminder
