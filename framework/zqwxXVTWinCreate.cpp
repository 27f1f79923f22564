// Windows of the window layer made, dispatched to and destroyed: document
// frames, drawing windows and dialogs.
#include "framework/zqwxXVTWin.h"

#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTDialog.h"
#include "framework/zqwxXVTMDIdwin.h"
#include "framework/zqwxXVTPPWin.h"
#include "framework/zqwxXVTPrint.h"
#include "framework/zqwxXVTTaskWin.h"
#include "framework/zqwxXVTText.h"
#include "framework/zqwxXVTdwin.h"

#include <wx/frame.h>
#include <wx/utils.h>

#include <cstring>

wxWindow *xvt_win_create(WIN_TYPE kind, RCT *rct, const char *title, int, wxWindow *parent, long winFlags, long,
                         EVENT_HANDLER handler, long appData) {
  wxPoint pos(0, 0);
  wxSize size(0, 0);
  if (rct) {
    pos = wxPoint(rct->left, rct->top);
    size = wxSize(rct->right - rct->left, rct->bottom - rct->top);
  }
  long style = (winFlags & ~ZQ_XVT_WIN_FLAG_BITS) | wxDEFAULT_FRAME_STYLE;
  wxString name = zqwxXVTFromNarrow(title);
  if (parent == NULL_WIN_MARKER) parent = nullptr;
  wxWindow *window = nullptr;
  if (kind == W_DOC) {
    auto *task = dynamic_cast<zqwxXVTTaskWin *>(parent);
    window = new zqwxXVTMDIdwin(task, wxID_ANY, name, handler, pos, size, style, name);
  } else if (kind == W_DBL || kind == W_NO_BORDER) {
    if (!parent) return nullptr;   // wx makes no child window without a parent
    window = new zqwxXVTdwin(parent, wxID_ANY, handler, pos, size, style, name);
  } else {
    return nullptr;
  }
  xvt_vobj_set_data(window, appData);
  if (winFlags & ZQ_XVT_WIN_DISABLED) window->Disable();
  if (kind == W_DOC && (winFlags & ZQ_XVT_WIN_MAXIMIZED)) static_cast<wxFrame *>(window)->Maximize();
  // Frames start hidden and children shown: each ends as the flag says.
  window->Show(!(winFlags & ZQ_XVT_WIN_HIDDEN));
  if (handler) {
    s_event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = XVT_EV_CREATE;
    handler(window, &ev);
  }
  return window;
}

long xvt_win_dispatch_event(wxWindow *window, s_event *ev) {
  // Each event the application hands on takes one level of the busy cursor.
  if (wxIsBusy()) wxEndBusyCursor();
  if (!window || window == NULL_WIN_MARKER) return 0;
  EVENT_HANDLER handler = nullptr;
  wxWindow *target = window;
  if (auto *doc = dynamic_cast<zqwxXVTMDIdwin *>(window)) {
    handler = doc->GetHandler();
  } else if (auto *drawing = dynamic_cast<zqwxXVTdwin *>(window)) {
    handler = drawing->GetHandler();
  } else if (auto *task = dynamic_cast<zqwxXVTTaskWin *>(window)) {
    handler = task->GetHandler();
  } else if (auto *dialog = dynamic_cast<zqwxXVTDialog *>(window)) {
    const zqwxXVTHandlerMaps &maps = dialog->GetHandlerMaps();
    if (!maps.empty() && maps[0]) {
      handler = maps[0]->handler;
      target = maps[0]->window;
    }
  }
  return handler ? handler(target, ev) : 0;
}

void xvt_vobj_destroy(wxWindow *window) {
  if (!window || window == NULL_WIN_MARKER) return;
  if (auto *dialog = dynamic_cast<zqwxXVTDialog *>(window)) {
    dialog->DestroyXVT();
  } else if (auto *doc = dynamic_cast<zqwxXVTMDIdwin *>(window)) {
    if (EVENT_HANDLER handler = doc->GetHandler()) {
      s_event ev;
      memset(&ev, 0, sizeof ev);
      ev.type = XVT_EV_DESTROY;
      handler(doc, &ev);
    }
    doc->Destroy();
  } else if (auto *print = dynamic_cast<zqwxXVTPPWin *>(window)) {
    // Its document goes to the printer; the window has no other use, and
    // would otherwise stay under the task window for the rest of the run.
    zqwxXVTEndPrintDocument(print);
    print->Destroy();
  }
}
