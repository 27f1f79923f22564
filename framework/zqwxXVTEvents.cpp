// Translation of toolkit events into s_event records.
#include "framework/zqwxXVT.h"

#include "framework/zqwxXVTMDIdwin.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <cstring>

wxWindow *xvt_scr_get_focus_vobj() { return wxWindow::FindFocus(); }

WIN_TYPE xvt_vobj_get_type(wxWindow *window) {
  if (!window || window == NULL_WIN_MARKER) return W_NONE;
  if (dynamic_cast<wxComboBox *>(window) || dynamic_cast<wxChoice *>(window)) return WC_LISTBUTTON;
  if (dynamic_cast<wxTextCtrl *>(window)) return WC_EDIT;
  if (dynamic_cast<zqwxXVTMDIdwin *>(window)) return W_DOC;
  return W_NONE;
}

// The design's Command and Option keys are Ctrl and Alt here. This is the one
// place that says so.
bool zqwxXVTCommandDown(const wxKeyboardState &keys) { return keys.RawControlDown(); }
bool zqwxXVTOptionDown(const wxKeyboardState &keys) { return keys.AltDown(); }
// wx reports no Super key on GTK, so the state of the key event being
// handled is asked of GTK itself. Where Super is reported as Meta (alone,
// not with Alt, as Meta often comes with Alt on X), that counts too.
bool zqwxXVTControlDown(const wxKeyboardState &keys) {
  GdkModifierType state;
  if (gtk_get_current_event_state(&state) && (state & GDK_SUPER_MASK)) return true;
  return keys.MetaDown() && !keys.AltDown();
}
static bool CommandDown(const wxKeyEvent &key) { return zqwxXVTCommandDown(key); }
static bool OptionDown(const wxKeyEvent &key) { return zqwxXVTOptionDown(key); }

zqwxXVTCharAction zqwxXVTTranslateChar(wxKeyEvent &key, s_event *ev) {
  memset(ev, 0, sizeof *ev);
  ev->type = XVT_EV_CHAR;
  int code = key.GetKeyCode();
  ev->v.chr.shift = key.ShiftDown();
  // The control flag reports the design's Control key, distinct from Command.
  ev->v.chr.control = zqwxXVTControlDown(key);
  if (code < WXK_START) {
    if (CommandDown(key)) return ZQ_CHAR_PASS_ON;   // menu shortcuts
    // Alt with a letter is a menu's mnemonic, which the menu bar answers.
    if (OptionDown(key)) return ZQ_CHAR_PASS_ON;
    ev->v.chr.ch = (code == WXK_BACK || code == WXK_DELETE) ? code : static_cast<int>(key.GetUnicodeKey());
    // Control letters come as capitals, as the dispatcher's keys are written.
    if (ev->v.chr.control && ev->v.chr.ch >= 'a' && ev->v.chr.ch <= 'z') ev->v.chr.ch -= 'a' - 'A';
    return ZQ_CHAR_SEND;
  }
  // F10 opens the menu bar and F1 is Help's shortcut: the menu bar answers
  // them.
  if ((code == WXK_F10 || code == WXK_F1) && !key.HasAnyModifiers()) return ZQ_CHAR_PASS_ON;
  ev->v.chr.virtual_key = true;
  if (CommandDown(key)) {
    // The cursor keys as Linux moves with Ctrl: the document's ends, words,
    // paragraphs (the dispatcher's Control moves). With Alt too they are
    // menu shortcuts.
    if (OptionDown(key)) return ZQ_CHAR_PASS_ON;
    switch (code) {
      case WXK_HOME: case WXK_END: case WXK_LEFT: case WXK_RIGHT:
        ev->v.chr.ch = ZQ_XVT_KEY_VARIANT | code;
        break;
      case WXK_UP: case WXK_DOWN:
        ev->v.chr.ch = code;
        ev->v.chr.control = true;
        break;
      default: return ZQ_CHAR_PASS_ON;
    }
    return ZQ_CHAR_SEND;
  }
  ev->v.chr.ch = code;
  if (OptionDown(key) && (code == WXK_RIGHT || code == WXK_LEFT)) {
    ev->v.chr.ch = ZQ_XVT_KEY_VARIANT | code;
    key.SetAltDown(false);
  }
  return ZQ_CHAR_SEND;
}

SCROLL_CONTROL MapWxEventToScrollControl(int type) {
  struct Entry { wxEventType wx; SCROLL_CONTROL xvt; };
  static const Entry kTable[] = {
      {wxEVT_SCROLLWIN_LINEUP, SC_LINE_UP},     {wxEVT_SCROLLWIN_LINEDOWN, SC_LINE_DOWN},
      {wxEVT_SCROLLWIN_PAGEUP, SC_PAGE_UP},     {wxEVT_SCROLLWIN_PAGEDOWN, SC_PAGE_DOWN},
      {wxEVT_SCROLLWIN_THUMBRELEASE, SC_THUMB}, {wxEVT_SCROLLWIN_THUMBTRACK, SC_THUMBTRACK},
  };
  for (const Entry &e : kTable)
    if (e.wx == type) return e.xvt;
  return SC_NONE;
}

void zqwxXVTTranslateScroll(const wxScrollWinEvent &scroll, s_event *ev) {
  memset(ev, 0, sizeof *ev);
  ev->type = scroll.GetOrientation() == wxHORIZONTAL ? XVT_EV_HSCROLL : XVT_EV_VSCROLL;
  ev->v.scroll.what = MapWxEventToScrollControl(scroll.GetEventType());
  ev->v.scroll.pos = static_cast<int16_t>(scroll.GetPosition());
}

int zqwxXVTTranslateWheel(const wxMouseEvent &wheel, s_event *ev) {
  memset(ev, 0, sizeof *ev);
  bool horizontal = wheel.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
  ev->type = horizontal ? XVT_EV_HSCROLL : XVT_EV_VSCROLL;
  ev->v.scroll.what = wheel.GetWheelRotation() < 0 ? SC_LINE_DOWN : SC_LINE_UP;
  ev->v.scroll.pos = 0;
  int count = horizontal ? wheel.GetColumnsPerAction() : wheel.GetLinesPerAction();
  return count > 0 ? count : 0;
}

int zqwxXVTDeliverWheel(EVENT_HANDLER handler, wxWindow *window, const wxMouseEvent &wheel) {
  if (!handler) return 0;
  s_event ev;
  int count = zqwxXVTTranslateWheel(wheel, &ev);
  for (int i = 0; i < count; i++) handler(window, &ev);
  return count;
}
