// The print window: the window object behind a print job, which carries the
// job's printer context for the drawing calls.
#pragma once

#include "framework/zqwxApp.h"

#include <wx/window.h>

class wxPrinterDC;

class zqwxXVTPPWin : public wxWindow {
 public:
  // No window and no printer context.
  zqwxXVTPPWin();
  // The window; the printing calls make the printer context and hand it over.
  zqwxXVTPPWin(wxWindow *parent, int id, const wxPoint &pos, const wxSize &size, long style,
               const wxString &name);

  // The printing calls start and end their documents on it. The window does
  // not delete it: the printing calls own its lifetime.
  wxPrinterDC *m_printerDC = nullptr;

  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxXVTPPWin);
};
