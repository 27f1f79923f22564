// Delivery of a dialog's events to its handlers, and the notices of its controls.
#include "framework/zqwxXVTHandlerMap.h"

#include "framework/zqwxXVTMaps.h"

#include <wx/checkbox.h>
#include <wx/event.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <cstring>

int zqwxXVTResolveEntry(wxWindow *source, wxWindow *dialog) {
  wxWindow *parent = source ? source->GetParent() : nullptr;
  if (!parent) return 0;
  if (!dynamic_cast<wxPanel *>(parent)) return 0;
  auto *book = dynamic_cast<wxNotebook *>(parent->GetParent());
  if (!book || !dialog || book->GetParent() != dialog) return -1;
  for (size_t n = 0; n < book->GetPageCount(); n++)
    if (book->GetPage(n) == parent) return static_cast<int>(n) + 1;
  return -1;
}

long zqwxXVTDeliver(zqwxXVTHandlerMap &entry, wxWindow *dialog, s_event *ev) {
  if (entry.depth > 1 || !entry.handler) return 0;
  entry.depth++;
  long rc = entry.handler(dialog, ev);
  entry.depth--;
  return rc;
}

long zqwxXVTDeliverFrom(const zqwxXVTHandlerMaps &maps, wxWindow *dialog, wxWindow *source, s_event *ev) {
  int index = zqwxXVTResolveEntry(source, dialog);
  if (index < 0 || static_cast<size_t>(index) >= maps.size() || !maps[index]) return 0;
  return zqwxXVTDeliver(*maps[index], dialog, ev);
}

void zqwxXVTSendToAll(const zqwxXVTHandlerMaps &maps, EVENT_TYPE type) {
  for (size_t i = maps.size(); i-- > 0;) {
    zqwxXVTHandlerMap *entry = maps[i];
    if (!entry || !entry->handler) continue;
    s_event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = type;
    entry->handler(entry->window, &ev);
  }
}

bool zqwxXVTMakeControlNotice(wxCommandEvent &event, s_event *ev) {
  auto *control = dynamic_cast<wxWindow *>(event.GetEventObject());
  if (!control) return false;
  memset(ev, 0, sizeof *ev);
  wxEventType t = event.GetEventType();
  WIN_TYPE kind;
  if (t == wxEVT_BUTTON) kind = WC_PUSHBUTTON;
  else if (t == wxEVT_RADIOBUTTON) kind = WC_RADIOBUTTON;
  else if (t == wxEVT_CHECKBOX) kind = WC_CHECKBOX;
  else if (t == wxEVT_TEXT) kind = WC_EDIT;
  else if (t == wxEVT_LISTBOX || t == wxEVT_LISTBOX_DCLICK) kind = WC_LBOX;
  else if (t == wxEVT_COMBOBOX || t == wxEVT_CHOICE) kind = WC_LISTBUTTON;
  else return false;
  if (t == wxEVT_CHECKBOX) {
    // wx has already toggled the box; the XVT handler decides its state.
    if (auto *box = dynamic_cast<wxCheckBox *>(control)) box->SetValue(!box->GetValue());
  }
  ev->type = XVT_EV_CONTROL;
  ev->v.ctl.id = static_cast<uint16_t>(zqwxXVTControlNumber(control->GetId()));
  ev->v.ctl.ci.type = kind;
  ev->v.ctl.ci.win = control;
  ev->v.ctl.ci.v.lbox.dbl_click = t == wxEVT_LISTBOX_DCLICK;
  return true;
}

bool zqwxXVTTakesFocusNotice(wxWindow *control) {
  if (!control || control == NULL_WIN_MARKER) return false;
  return xvt_vobj_get_type(control) == WC_EDIT;
}

void zqwxXVTMakeFocusNotice(wxWindow *control, bool gained, s_event *ev) {
  memset(ev, 0, sizeof *ev);
  ev->type = XVT_EV_CONTROL;
  ev->v.ctl.id = static_cast<uint16_t>(zqwxXVTControlNumber(control ? control->GetId() : 0));
  ev->v.ctl.ci.type = W_NONE;
  ev->v.ctl.ci.win = nullptr;
  ev->v.ctl.ci.v.edit.focus_change = true;
  ev->v.ctl.ci.v.edit.active = gained;
}
