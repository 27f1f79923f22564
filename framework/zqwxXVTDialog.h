// Dialogs of the window layer: a dialog resource with the application's
// handler, optionally with further resources as notebook pages, each with
// its own handler. See xvt_dlg_create in framework/zqwxXVT.h.
#pragma once

#include "framework/zqwxDialog.h"
#include "framework/zqwxXVTHandlerMap.h"

class wxBookCtrlEvent;
class wxChildFocusEvent;
class wxNotebook;

class zqwxXVTDialog : public zqwxDialog {
 public:
  zqwxXVTDialog();
  ~zqwxXVTDialog() override;

  // Delivers ev by the delivery rule: to the handler of the notebook page
  // that holds source, else to the dialog's own handler.
  void OnXVTEvent(wxWindow *source, wxEvent &event, s_event *ev);
  // The same with the event's object as the source; nothing when that is
  // not a window.
  void OnXVTEvent(wxEvent &event, s_event *ev);
  // Delivers ev to handler entry index under the re-entry rule, with the
  // dialog as the window.
  void OnResolvedXVTEvent(wxEvent &event, s_event *ev, int index);
  // One focus notice (lost or gained) for control.
  void SendChildFocusXVTEvent(wxChildFocusEvent &event, wxWindow *control, bool gained);

  // What xvt_vobj_destroy does to a dialog: XVT_EV_DESTROY to every handler,
  // last to first; then, while the create events are still being sent, the
  // dialog is only marked (its creation deletes it); a dialog in its modal
  // loop ends the loop with 0; any other dialog is destroyed.
  void DestroyXVT();
  void SendDestroyEvents() { zqwxXVTSendToAll(m_handlerMaps, XVT_EV_DESTROY); }

  bool IsCreating() const { return m_creating; }
  bool IsDestroyRequested() const { return m_destroyRequested; }
  wxNotebook *GetNotebook() const { return m_notebook; }
  const zqwxXVTHandlerMaps &GetHandlerMaps() const { return m_handlerMaps; }

  void OnButtonPressed(wxCommandEvent &event);
  void OnCheckBox(wxCommandEvent &event);
  void OnChildFocus(wxChildFocusEvent &event);
  void OnClose(wxCloseEvent &event);
  void OnComboBox(wxCommandEvent &event);
  void OnListBox(wxCommandEvent &event);
  void OnChoice(wxCommandEvent &event);
  void OnListBoxDouble(wxCommandEvent &event);
  void OnPageChanged(wxBookCtrlEvent &event);
  void OnPageChanging(wxBookCtrlEvent &event);
  void OnRadioButton(wxCommandEvent &event);
  void OnTextChanged(wxCommandEvent &event);
  void OnSize(wxSizeEvent &event);

 private:
  friend wxWindow *xvt_dlg_create(WIN_TYPE, wxWindow *, int, unsigned long, EVENT_HANDLER, long, int, va_list);

  void OnControl(wxCommandEvent &event);
  void OnPage(wxBookCtrlEvent &event, bool changing);
  void BuildProgressDialog(wxWindow *parent);

  bool m_creating = false;            // until the create events have been sent
  bool m_destroyRequested = false;    // destroyed while m_creating
  bool m_modalEnded = false;          // destroyed while modal: ended, deleted by its creator
  wxNotebook *m_notebook = nullptr;   // the tabbed form's notebook, a child
  zqwxXVTHandlerMaps m_handlerMaps;   // owned; 0 the dialog, n + 1 page n

  wxDECLARE_EVENT_TABLE();
  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxXVTDialog);
};

// The dialog id of the built-in progress window of embossing and printing.
enum { ZQ_XVT_PROGRESS_DIALOG = 28000 };
