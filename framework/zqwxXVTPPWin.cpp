// The print window.
#include "framework/zqwxXVTPPWin.h"

#include <wx/filefn.h>

ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqwxXVTPPWin, wxWindow)

zqwxXVTPPWin::zqwxXVTPPWin() = default;

zqwxXVTPPWin::zqwxXVTPPWin(wxWindow *parent, int id, const wxPoint &pos, const wxSize &size, long style,
                           const wxString &name)
    : wxWindow(parent, id, pos, size, style, name) {}

// A window that goes without its document ended leaves no file behind.
zqwxXVTPPWin::~zqwxXVTPPWin() {
  if (!m_documentPath.empty()) wxRemoveFile(m_documentPath);
}
