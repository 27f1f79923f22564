// The scroll bars of a window.
#include "framework/zqwxXVTList.h"

#include "framework/zqwxXVT.h"

#include <wx/window.h>

// The wx orientation of a scroll bar the window has, or 0. wx asserts on a
// bar the window was made without, and any type but the two names none.
static int Orientation(wxWindow *window, SCROLL_TYPE type) {
  if (!window || window == NULL_WIN_MARKER) return 0;
  int orient = type == HSCROLL ? wxHORIZONTAL : type == VSCROLL ? wxVERTICAL : 0;
  return orient && window->CanScroll(orient) ? orient : 0;
}

int xvt_sbar_get_pos(wxWindow *window, SCROLL_TYPE type) {
  int orient = Orientation(window, type);
  return orient ? window->GetScrollPos(orient) : 0;
}

void xvt_sbar_set_pos(wxWindow *window, SCROLL_TYPE type, int position) {
  if (int orient = Orientation(window, type)) window->SetScrollPos(orient, position, true);
}

void xvt_sbar_set_proportion(wxWindow *window, SCROLL_TYPE type, int thumb) {
  if (int orient = Orientation(window, type))
    window->SetScrollbar(orient, window->GetScrollPos(orient), thumb, window->GetScrollRange(orient), true);
}

void xvt_sbar_set_range(wxWindow *window, SCROLL_TYPE type, int minimum, int maximum) {
  int orient = Orientation(window, type);
  if (!orient) return;
  if (minimum == 0 && maximum == 0) {
    window->SetScrollbar(orient, 0, 0, -1, true);   // no range: the bar goes
    return;
  }
  window->SetScrollbar(orient, minimum, window->GetScrollThumb(orient), maximum - minimum, true);
}
