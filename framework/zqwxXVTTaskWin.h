// The hidden task window: it owns the menu bar, receives menu commands and
// stands as the parent of document windows.
#pragma once

#include "framework/zqwxApp.h"
#include "framework/zqwxXVT.h"

#include <wx/frame.h>

// On GTK there is no MDI parent whose children are separate windows, so the
// task window is a plain frame; document windows are frames of their own,
// each with its own menu bar.
class zqwxXVTTaskWin : public wxFrame {
 public:
  zqwxXVTTaskWin();
  zqwxXVTTaskWin(EVENT_HANDLER handler, XVT_CONFIG *config);

  // The task window is never shown by the toolkit's calls.
  bool Show(bool show = true) override;
  // Shows the frame for real: with the menu bar when no document is open.
  bool ShowMenuFrame(bool show);
  // Remembers and installs menuBar, deleting the one it replaces.
  void SetMenuBar(wxMenuBar *menuBar) override;
  wxMenuBar *GetMenuBar() const override { return m_menuBar; }

  EVENT_HANDLER GetHandler() const { return m_handler; }
  XVT_CONFIG *GetConfig() const { return m_config; }

  void OnSize(wxSizeEvent &event);
  void OnMenu(wxCommandEvent &event);
  void OnClose(wxCloseEvent &event);

 private:
  EVENT_HANDLER m_handler = nullptr;   // the task handler; null when default-constructed
  XVT_CONFIG *m_config = nullptr;      // the application's record, not owned
  wxMenuBar *m_menuBar = nullptr;      // last installed, owned by the frame

  wxDECLARE_EVENT_TABLE();
  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxXVTTaskWin);
};

// Where the task frame stands; the toolkit's defaults.
extern wxPoint gTaskWinPos;
extern wxSize gTaskWinSize;
