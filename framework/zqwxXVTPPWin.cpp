// The print window.
#include "framework/zqwxXVTPPWin.h"

ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqwxXVTPPWin, wxWindow)

zqwxXVTPPWin::zqwxXVTPPWin() = default;

zqwxXVTPPWin::zqwxXVTPPWin(wxWindow *parent, int id, const wxPoint &pos, const wxSize &size, long style,
                           const wxString &name)
    : wxWindow(parent, id, pos, size, style, name) {}
