// The progress window of the program's print and emboss loops.
#include "framework/zqwxXVTPrint.h"

#include "framework/zqwxXVTRes.h"
#include "framework/zqwxXVTText.h"
#include "framework/zqwxXVTWin.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <glib.h>

#include <cstring>
#include <memory>
#include <string>

wxWindow *gPrintProgressDialog = nullptr;

namespace {

// The other windows, disabled once for as long as the progress window is
// open: disabling and enabling every window at each check for Cancel would
// repaint them all each time, and with many documents open the loop would
// never be quiet.
std::unique_ptr<wxWindowDisabler> gOthersDisabled;

// The string numbers of progress texts.
enum { kFirstProgressText = 28000, kLastProgressText = 28004 };

// The room of the count text and of the finished text.
enum { kCountTextSize = 100, kProgressTextSize = 112 };

// The dialog's Cancel: control 5101 of a dialog resource, or the button the
// built-in progress window gives control number 16, which carries no
// registered number of its own and so reaches the handler as control 0.
bool IsCancel(wxWindow *dialog, const s_event *ev) {
  if (ev->v.ctl.id == 5101) return true;
  wxWindow *control = ev->v.ctl.ci.win;
  return control && ev->v.ctl.ci.type == WC_PUSHBUTTON && control == xvt_win_get_ctl(dialog, 16);
}

}  // namespace

long cb_progress_dialog(wxWindow *window, s_event *ev) {
  auto *record = reinterpret_cast<s_qws_print_rcd *>(xvt_vobj_get_data(window));
  bool cancel = false;
  switch (ev->type) {
    case XVT_EV_CREATE:
      window->Centre(wxBOTH);
      window->Show();
      gPrintProgressDialog = window;
      gOthersDisabled.reset(new wxWindowDisabler(window));
      break;
    case XVT_EV_DESTROY:
      if (gPrintProgressDialog == window) {
        gPrintProgressDialog = nullptr;
        gOthersDisabled.reset();
      }
      break;
    case XVT_EV_CLOSE: cancel = true; break;
    case XVT_EV_CHAR: {
      int ch = ev->v.chr.ch;
      cancel = ch == 10 || ch == 13 || ch == 27 || ch == 32;
      break;
    }
    case XVT_EV_CONTROL: cancel = IsCancel(window, ev); break;
    default: break;
  }
  // The loop reads cancel and ends the job; the window stays until then.
  if (cancel && record) record->cancel = 1;
  return 0;
}

wxWindow *qws_print_progress_create(s_qws_print_rcd *record, const char *title, int dialogId) {
  if (!record) return nullptr;
  record->cancel = 0;
  wxWindow *dialog = xvt_dlg_create_res(W_MODELESS, dialogId, ~0ul, cb_progress_dialog,
                                        reinterpret_cast<long>(record), nullptr);
  if (!dialog) return nullptr;
  if (wxWindow *label = xvt_win_get_ctl(dialog, 11)) xvt_vobj_set_title(label, title ? title : "");
  return dialog;
}

void qws_print_progress_update(s_qws_print_rcd *record, wxWindow *window, int stringNumber) {
  if (!record) return;
  wxWindow *dialog = window && window != NULL_WIN_MARKER ? window : record->fallback_window;
  if (!dialog || dialog == NULL_WIN_MARKER) return;
  char format[50] = "";
  if (stringNumber >= kFirstProgressText && stringNumber <= kLastProgressText)
    xvt_res_get_str(stringNumber, format, sizeof format);
  // The text is a catalogue text, not a format: its one "%d" is the count
  // and every other "%" stands as it is, so that no text can make the count
  // be read as some other kind of value.
  std::string text = format;
  size_t at = text.find("%d");
  if (at != std::string::npos) {
    std::string count;
    if (record->count_text) {
      char buffer[kCountTextSize] = "";
      record->count_text(record, buffer, sizeof buffer);
      buffer[sizeof buffer - 1] = '\0';
      count = buffer;
    } else {
      count = std::to_string(record->count);
    }
    text.replace(at, 2, count);
  }
  char shown[kProgressTextSize];
  zqwxXVTCopyNarrow(zqwxXVTFromNarrow(text.c_str()), shown, sizeof shown);
  if (wxWindow *label = xvt_win_get_ctl(dialog, 12)) xvt_vobj_set_title(label, shown);
}

void qws_print_progress_yield(int ms) {
  static bool inside = false;
  if (inside || !wxTheApp) return;
  inside = true;
  const wxLongLong end = wxGetUTCTimeMillis() + ms;
  while (g_main_context_pending(nullptr)) {
    g_main_context_iteration(nullptr, FALSE);
    if (wxGetUTCTimeMillis() >= end) break;
  }
  wxTheApp->ProcessPendingEvents();
  inside = false;
}
