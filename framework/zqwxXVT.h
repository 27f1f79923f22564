// The XVT-style window layer over wx: the event record that handlers
// receive, window and control kinds, the task window configuration and the
// application-level calls.
#pragma once

#include <cstdarg>
#include <cstdint>

class wxWindow;
class wxKeyEvent;
class wxMouseEvent;
class wxScrollWinEvent;
class wxCommandEvent;
struct PRINT_RCD;
struct DRAW_CTOOLS;

// The window layer's rectangle (right and bottom inclusive) and point.
struct RCT {
  int32_t left, top, right, bottom;
};
struct PNT {
  int32_t h, v;   // x and y in client coordinates
};

typedef int EVENT_TYPE;
enum {
  XVT_EV_CREATE = 0,
  XVT_EV_DESTROY = 1,
  XVT_EV_FOCUS = 2,
  XVT_EV_SIZE = 3,
  XVT_EV_UPDATE = 4,
  XVT_EV_CLOSE = 5,
  XVT_EV_MOUSE_DOWN = 6,
  XVT_EV_MOUSE_UP = 7,
  XVT_EV_MOUSE_MOVE = 8,
  XVT_EV_MOUSE_DBL = 9,
  XVT_EV_CHAR = 10,
  XVT_EV_VSCROLL = 11,
  XVT_EV_HSCROLL = 12,
  XVT_EV_COMMAND = 13,
  XVT_EV_CONTROL = 15,
  XVT_EV_QUIT = 17,
  XVT_EV_PAGE_CHANGE = 19,
};

// Window and control kinds.
typedef int WIN_TYPE;
enum {
  W_NONE = 0,
  W_DOC = 1,          // document window, a frame of its own
  W_DBL = 2,          // drawing window
  W_NO_BORDER = 7,    // drawing window without border; made as W_DBL
  W_MODAL = 10,
  W_MODELESS = 11,
  WC_PUSHBUTTON = 12,
  WC_RADIOBUTTON = 13,
  WC_CHECKBOX = 14,
  WC_EDIT = 17,
  WC_LBOX = 19,
  WC_LISTBUTTON = 20,
};

// Scroll codes of XVT_EV_VSCROLL and XVT_EV_HSCROLL.
typedef int SCROLL_CONTROL;
enum { SC_NONE = 0, SC_LINE_UP = 1, SC_LINE_DOWN = 2, SC_PAGE_UP = 3, SC_PAGE_DOWN = 4, SC_THUMB = 5, SC_THUMBTRACK = 6 };

// What a control notice says about its control.
struct CONTROL_INFO {
  WIN_TYPE type;      // kind of control; 0 for a focus notice
  wxWindow *win;      // the control; null for a focus notice
  union {
    struct { bool dbl_click; } lbox;               // list box double click
    struct { bool focus_change; bool active; } edit;  // focus notice: changed, gained
  } v;
};

// The event record given to handlers: cleared to zero, then filled. It lives
// on the caller's stack for the duration of the call only.
struct s_event {
  EVENT_TYPE type;
  union {
    bool active;                                           // XVT_EV_FOCUS
    struct { int16_t height, width; } size;                // XVT_EV_SIZE
    struct { RCT rct; } update;                            // XVT_EV_UPDATE
    struct { PNT where; } mouse;                           // XVT_EV_MOUSE_*
    struct { int ch; bool shift, control, virtual_key; } chr;   // XVT_EV_CHAR
    struct { SCROLL_CONTROL what; int16_t pos; } scroll;   // XVT_EV_VSCROLL, _HSCROLL
    struct { uint16_t tag; } cmd;                          // XVT_EV_COMMAND: menu item number
    struct { uint16_t id; CONTROL_INFO ci; } ctl;          // XVT_EV_CONTROL
    struct { bool query; } query;                          // XVT_EV_QUIT (never produced)
    struct { int changing; wxWindow *left, *entered; } page;   // XVT_EV_PAGE_CHANGE
  } v;
};
static_assert(sizeof(s_event) == 40, "handlers of the application rely on a 40-byte event record");

// A handler of the application. The result counts only for a page-changing
// event (non-zero refuses the change) and for xvt_win_dispatch_event.
typedef long (*EVENT_HANDLER)(wxWindow *win, s_event *ev);

// A window argument with all bits set means "no window".
#define NULL_WIN_MARKER (reinterpret_cast<wxWindow *>(~static_cast<uintptr_t>(0)))

// The task window configuration. It belongs to the application and must
// outlive the task window, which keeps a pointer to it.
struct XVT_CONFIG {
  int16_t menu_bar_ID;       // menu bar id of the task window
  int16_t about_box_ID;      // carried, not read
  const char *base_appl_name;   // carried, not read
  const char *appl_name;        // carried, not read
  const char *taskwin_title;    // task window title, in the local code page
  int reserved1, reserved2;     // carried, not read
};

// Key codes that the translation marks with 0x20000 for its Ctrl and Alt variants.
enum { ZQ_XVT_KEY_VARIANT = 0x20000 };

// ---- Application ----

// Creates the hidden task window with handler and config, stores it in the
// application object and sends it XVT_EV_CREATE. Nothing without an application.
void xvt_app_create(int argc, const wchar_t **argv, unsigned long flags, EVENT_HANDLER handler,
                    XVT_CONFIG *config);
// Sends XVT_EV_DESTROY to the task handler, clears the run flag, ends the
// equation-editor bridge and asks wx to leave its main loop.
void xvt_app_destroy();
// Ends the main loop at once with code; no event is sent.
void zq_xvt_terminate(int code);
void xvt_app_allow_quit();
void xvt_app_process_pending_events();
// Code 0 (page information): args PRINT_RCD*, long* height, long* width,
// long* vertical and long* horizontal resolution; 1 from a printer context,
// else 0 with 1150, 850, 100, 100. Any other code: 0, nothing written.
long xvt_app_escape(int code, ...);
// Fills tools with the default pens, brushes, mode and colours; returns it.
DRAW_CTOOLS *xvt_app_get_default_ctools(DRAW_CTOOLS *tools);
void xvt_debug_printf(const char *format, ...);
// Reloads the menu bar of the task window's configuration into frame.
void zq_xvt_reload_menu(wxWindow *frame);
void zq_xvt_reload_accel();

// ---- Events ----

wxWindow *xvt_scr_get_focus_vobj();
// WC_LISTBUTTON for a combo box or choice, WC_EDIT for a text control,
// W_DOC for a document window, W_NONE for anything else.
WIN_TYPE xvt_vobj_get_type(wxWindow *window);
// The control number registered for a toolkit id; 0 when unregistered.
int xvt_ctl_from_wx(int id);

// The design's Command and Option keys are Ctrl and Alt on Linux; every
// reader of modifiers asks these two.
class wxKeyboardState;
bool zqwxXVTCommandDown(const wxKeyboardState &keys);
bool zqwxXVTOptionDown(const wxKeyboardState &keys);
// The design's Control key, distinct from Command, is the Super key: the one
// modifier that Command and Option leave free.
bool zqwxXVTControlDown(const wxKeyboardState &keys);

// Translations of drawing-window events, for the window classes. Each fills
// ev (cleared first) and tells how to go on.
enum zqwxXVTCharAction { ZQ_CHAR_SEND, ZQ_CHAR_PASS_ON };
// A character: sent, or passed on to wx (menu shortcuts: Ctrl here is the
// Command key of the design, Alt its Option key).
zqwxXVTCharAction zqwxXVTTranslateChar(wxKeyEvent &key, s_event *ev);
// A wheel event: ev once per line (vertical) or column (horizontal) of the
// event; returns how many times to send it.
int zqwxXVTTranslateWheel(const wxMouseEvent &wheel, s_event *ev);
// Calls handler with window once per line or column of the wheel event, all
// with the same record; returns the number of calls (none without a handler).
int zqwxXVTDeliverWheel(EVENT_HANDLER handler, wxWindow *window, const wxMouseEvent &wheel);
// A scroll-bar event.
void zqwxXVTTranslateScroll(const wxScrollWinEvent &scroll, s_event *ev);
SCROLL_CONTROL MapWxEventToScrollControl(int wxEventType);

// ---- Dialogs ----

// The dialog of the resource registered for dialogId, with its handler and
// application data word. For W_MODAL the call returns once the dialog's
// modal loop has ended. Null when there is no such resource (28000 has a
// built-in form) or when a handler destroyed the dialog during its create
// event.
wxWindow *xvt_dlg_create_res(WIN_TYPE kind, int dialogId, unsigned long eventMask, EVENT_HANDLER handler,
                             long appData, wxWindow *parent);
// The tabbed form: pageCount pages follow, each as four arguments: dialog id
// (int), event mask (unsigned long), handler (EVENT_HANDLER), data (long).
wxWindow *xvt_dlg_create_tabbed_res(WIN_TYPE kind, wxWindow *parent, int dialogId, unsigned long eventMask,
                                    EVENT_HANDLER handler, long appData, int unused, int pageCount, ...);
// The common body of both; pages holds the page arguments.
wxWindow *xvt_dlg_create(WIN_TYPE kind, wxWindow *parent, int dialogId, unsigned long eventMask,
                         EVENT_HANDLER handler, long appData, int pageCount, va_list pages);
// The index of the page shown in a tabbed dialog; -1 for any other window.
int zq_xvtwin_tabdialog_get_active_pane_index(wxWindow *dialog);

// The control's toolkit id.
int xvt_ctl_get_id(wxWindow *control);
// Whether a check box or radio button is checked; 0 for any other window.
int xvt_ctl_is_checked(wxWindow *control);
// Checks or unchecks a check box or radio button; nothing for other windows.
void xvt_ctl_set_checked(wxWindow *control, unsigned char checked);
// Selects characters from..to of a text control; nothing for other windows.
void xvt_ctl_set_text_sel(wxWindow *control, int from, int to);
