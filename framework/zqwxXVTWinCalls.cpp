// Control lookup, mouse capture, the caret, the screen, memory, and the
// calls without effect on this platform.
#include "framework/zqwxXVTWin.h"

#include "framework/zqwxApp.h"
#include "framework/zqwxCodesTextCtrl.h"
#include "framework/zqwxXVTDraw.h"
#include "framework/zqwxXVTMDIdwin.h"
#include "framework/zqwxXVTMaps.h"

#include <wx/window.h>
#include <wx/caret.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>

wxWindow *gMouseCaptureWindow = nullptr;

static bool IsWindow(wxWindow *window) { return window && window != NULL_WIN_MARKER; }

wxWindow *xvt_win_get_ctl(wxWindow *window, int control) {
  if (!IsWindow(window)) return nullptr;
  auto dialog = gZQWXXVTReverseDialogMap.find(window->GetId());
  if (dialog == gZQWXXVTReverseDialogMap.end() || dialog->second == 0) {
    for (wxWindow *child : window->GetChildren())
      if (child->GetId() == control) return child;
    return nullptr;
  }
  auto name = gZQWXXVTDialogMap.find(zqwxXVTControlKey(dialog->second, control));
  if (name == gZQWXXVTDialogMap.end() || name->second.empty()) return nullptr;
  return window->FindWindow(name->second);
}

void xvt_win_trap_pointer(wxWindow *window) {
  if (!IsWindow(window)) return;
  gMouseCaptureWindow = window;
  window->CaptureMouse();
}

void xvt_win_release_pointer() {
  if (!gMouseCaptureWindow) return;
  if (gMouseCaptureWindow->HasCapture()) gMouseCaptureWindow->ReleaseMouse();
  gMouseCaptureWindow = nullptr;
}

// The window's caret, made first when it has none.
static wxCaret *CaretOf(wxWindow *window) {
  wxCaret *caret = window->GetCaret();
  if (!caret) {
    caret = new wxCaret(window, 8, 14);
    window->SetCaret(caret);
  }
  return caret;
}

void xvt_win_set_caret_pos(wxWindow *window, PNT where) {
  if (IsWindow(window)) CaretOf(window)->Move(where.h, where.v);
}

void xvt_win_set_caret_size(wxWindow *window, int width, int height) {
  if (IsWindow(window)) CaretOf(window)->SetSize(width, height);
}

bool xvt_win_set_caret_visible(wxWindow *window, bool show) {
  if (!IsWindow(window)) return false;
  // Showing the toolkit's caret draws it: on a screen not drawn the caret
  // is taken to be as asked and left hidden.
  if (!zqwxXVTScreenDrawn()) return show;
  wxCaret *caret = CaretOf(window);
  // wx counts shows and hides; the application means one state.
  while (caret->IsVisible() != show) caret->Show(show);
  return caret->IsVisible();
}

void xvt_win_set_cursor(wxWindow *, int) {}

void xvt_scr_beep() { wxBell(); }

wxWindow *xvt_scr_get_focus_topwin() { return zqwxCocoaFindMainWindow(); }

// A run that shows no window has no pointer to change: making the watch
// cursor would read the cursor theme from disk for nothing.
void xvt_scr_set_busy_cursor() {
  if (!zqwxXVTMDIdwin::IsUnseen()) wxBeginBusyCursor();
}

void zq_xvt_reset_busy_cursor() {
  while (wxIsBusy()) wxEndBusyCursor();
}

void xvt_scr_set_focus_vobj(wxWindow *window) {
  if (IsWindow(window)) window->SetFocus();
}

void *xvt_mem_alloc(size_t size) { return malloc(size); }
void *xvt_mem_zalloc(size_t size) { return calloc(1, size); }
void *xvt_mem_realloc(void *block, size_t size) { return realloc(block, size); }
void xvt_mem_free(void *block) { free(block); }

// The help book is HTML pages opened by the application itself; these calls
// only give its older calls a target.
void *xvt_help_open_helpfile(FILE_SPEC *, unsigned long) { return nullptr; }
void xvt_help_display_topic(s_XVT_HELP_INFO *, int) {}
void xvt_help_display_topic(s_XVT_HELP_INFO *, const char *) {}
void xvt_help_set_menu_assoc(s_XVT_HELP_INFO *, wxWindow *, int, int, long) {}
void xvt_help_set_menu_assoc(s_XVT_HELP_INFO *, wxWindow *, int, const char *, long) {}
void xvt_help_set_win_assoc(s_XVT_HELP_INFO *, wxWindow *, int, long) {}
void xvt_help_set_win_assoc(s_XVT_HELP_INFO *, wxWindow *, const char *, long) {}
int xvt_help_get_menu_assoc(s_XVT_HELP_INFO *, wxWindow *, int) { return 0; }
int xvt_help_get_win_assoc(s_XVT_HELP_INFO *, wxWindow *) { return 0; }

void zq_xvtwin_journal_printf(const char *, ...) { zqwxApp::TODO_ForAFutureVersion(L"zq_xvtwin_journal_printf"); }
void zq_xvtwin_journal_vprintf(const char *, va_list) {
  zqwxApp::TODO_ForAFutureVersion(L"zq_xvtwin_journal_vprintf");
}
int zq_xvtwin_journal_mode(int) {
  zqwxApp::TODO_ForAFutureVersion(L"zq_xvtwin_journal_mode");
  return 0;
}
int zq_xvtwin_app_restart() {
  zqwxApp::TODO_BeforeBeta(L"Write zq_xvtwin_app_restart, if needed");
  return 0;
}
