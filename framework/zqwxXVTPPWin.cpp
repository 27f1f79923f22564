// The print window.
#include "framework/zqwxXVTPPWin.h"

#include <wx/dc.h>
#include <wx/filefn.h>

#include <cairo.h>

ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqwxXVTPPWin, wxWindow)

zqwxXVTPPWin::zqwxXVTPPWin() = default;

zqwxXVTPPWin::zqwxXVTPPWin(wxWindow *parent, int id, const wxPoint &pos, const wxSize &size, long style,
                           const wxString &name)
    : wxWindow(parent, id, pos, size, style, name) {}

// A window that goes without its document ended releases the document's
// context and leaves no file behind.
zqwxXVTPPWin::~zqwxXVTPPWin() {
  if (m_cairo) {
    delete m_printerDC;
    cairo_destroy(m_cairo);
    cairo_surface_finish(m_surface);
    cairo_surface_destroy(m_surface);
  }
  if (!m_documentPath.empty()) wxRemoveFile(m_documentPath);
}
