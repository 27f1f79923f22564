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

namespace {

// Sets the bar to these values when any of them differs from what it has.
// A bar set anew, even to what it shows, makes the toolkit measure the
// window again: answered from a size event, the window would be sized
// without end.
void SetBar(wxWindow *window, int orient, int position, int thumb, int range) {
  if (window->GetScrollPos(orient) == position && window->GetScrollThumb(orient) == thumb &&
      window->GetScrollRange(orient) == range)
    return;
  window->SetScrollbar(orient, position, thumb, range, true);
}

}  // namespace

void xvt_sbar_set_pos(wxWindow *window, SCROLL_TYPE type, int position) {
  if (int orient = Orientation(window, type))
    if (window->GetScrollPos(orient) != position) window->SetScrollPos(orient, position, true);
}

void xvt_sbar_set_proportion(wxWindow *window, SCROLL_TYPE type, int thumb) {
  if (int orient = Orientation(window, type))
    SetBar(window, orient, window->GetScrollPos(orient), thumb, window->GetScrollRange(orient));
}

void xvt_sbar_set_range(wxWindow *window, SCROLL_TYPE type, int minimum, int maximum) {
  int orient = Orientation(window, type);
  if (!orient) return;
  if (minimum == 0 && maximum == 0) {
    // No range: the bar goes. The toolkit keeps an empty bar as a range
    // of 1 under a thumb of 1.
    if (window->GetScrollRange(orient) <= 1 && window->GetScrollPos(orient) == 0) return;
    window->SetScrollbar(orient, 0, 0, -1, true);
    return;
  }
  SetBar(window, orient, minimum, window->GetScrollThumb(orient), maximum - minimum);
}

void zqwxXVTSetScrollBar(wxWindow *window, SCROLL_TYPE type, int range, int thumb, int position) {
  int orient = Orientation(window, type);
  if (!orient) return;
  if (range <= 0) {
    xvt_sbar_set_range(window, type, 0, 0);
    return;
  }
  SetBar(window, orient, position, thumb, range);
}
