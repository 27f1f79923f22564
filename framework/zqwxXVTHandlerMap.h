// The handlers of a dialog and how a dialog's events reach them: entry 0 is
// the dialog's own handler, entry n + 1 that of notebook page n. A handler
// runs at most twice at once (one nested re-entry); a third nested event
// for it is dropped.
#pragma once

#include "framework/zqwxXVT.h"

#include <wx/object.h>

#include <vector>

class wxCommandEvent;

class zqwxXVTHandlerMap : public wxObject {
 public:
  zqwxXVTHandlerMap(wxWindow *window, unsigned long mask, EVENT_HANDLER handler)
      : window(window), mask(mask), handler(handler) {}

  wxWindow *window;       // the dialog for entry 0, the page panel for the others
  unsigned long mask;     // stored, never consulted
  EVENT_HANDLER handler;  // the application's handler
  int depth = 0;          // handler calls now running through the delivery rule
};

// Entries are owned by the dialog that holds the array.
typedef std::vector<zqwxXVTHandlerMap *> zqwxXVTHandlerMaps;

// The entry that an event of source belongs to: 0 when source has no
// parent or its parent is not a panel; n + 1 when its parent is page n of a
// notebook whose parent is dialog; -1 (dropped) for any other panel.
int zqwxXVTResolveEntry(wxWindow *source, wxWindow *dialog);

// Calls entry's handler with dialog and ev unless it is already entered
// twice; 0 when dropped, else the handler's result.
long zqwxXVTDeliver(zqwxXVTHandlerMap &entry, wxWindow *dialog, s_event *ev);

// The delivery rule: resolve the entry of source, then deliver to it.
long zqwxXVTDeliverFrom(const zqwxXVTHandlerMaps &maps, wxWindow *dialog, wxWindow *source, s_event *ev);

// Sends an event of type (create or destroy) to every entry, last to first,
// each with its own window; the re-entry depth is not counted.
void zqwxXVTSendToAll(const zqwxXVTHandlerMaps &maps, EVENT_TYPE type);

// A control notice for a control event of a dialog (button, radio button,
// check box, text, list box, combo box, choice); false for other events or
// when the event's object is not a window. A check box is first set back to
// the state it had before the click: its handler sets the new state itself.
bool zqwxXVTMakeControlNotice(wxCommandEvent &event, s_event *ev);

// Focus notices are sent for text controls only.
bool zqwxXVTTakesFocusNotice(wxWindow *control);
// A focus notice (lost or gained) for control.
void zqwxXVTMakeFocusNotice(wxWindow *control, bool gained, s_event *ev);
