// Document windows (kind 1): the frame of one document, holding its drawing
// windows.
#pragma once

#include "framework/zqwxApp.h"
#include "framework/zqwxXVT.h"

#include <wx/frame.h>

class zqwxXVTTaskWin;

// GTK has no MDI children that are windows of their own, so a document
// window is a top-level frame whose parent is the task window. It carries
// its own copy of the task window's menu bar, whose commands reach the task
// handler. While any document frame exists the task frame stays hidden; when
// the last one goes, the task frame shows itself with its menu bar.
class zqwxXVTMDIdwin : public wxFrame {
 public:
  zqwxXVTMDIdwin();
  zqwxXVTMDIdwin(zqwxXVTTaskWin *parent, int id, const wxString &title, EVENT_HANDLER handler,
                 const wxPoint &pos, const wxSize &size, long style, const wxString &name);
  ~zqwxXVTMDIdwin() override;

  // Like a drawing window: the font of another window's paint changes too.
  bool SetFont(const wxFont &font) override;

  EVENT_HANDLER GetHandler() const { return m_handler; }

  // A run that shows no window (one that puts files through an action and
  // ends) leaves its document frames without menu bars and hidden: nobody
  // reaches their menus, and building them is most of a frame's cost.
  static void SetUnseen(bool unseen) { ms_unseen = unseen; }
  static bool IsUnseen() { return ms_unseen; }

  void OnSize(wxSizeEvent &event);
  void OnSizing(wxSizeEvent &event);
  void OnClose(wxCloseEvent &event);
  void OnActivate(wxActivateEvent &event);

  PNT m_currentPos = {0, 0};   // current drawing position

 private:
  void Send(s_event &ev);

  EVENT_HANDLER m_handler = nullptr;   // fixed at construction
  static bool ms_unseen;

  wxDECLARE_EVENT_TABLE();
  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxXVTMDIdwin);
};

// Hides the caret of window and of every window below it.
void HideCaret(wxWindow *window);
