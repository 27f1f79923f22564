// Screen zoom. The desktop's magnifier follows the focus on its own, so a
// request to move the zoom is only recorded; whether zoom is on is the
// desktop's magnifier setting.
#pragma once

#include <wx/gdicmn.h>

enum { UAZoomFocusTypeOther = 0, UAZoomFocusTypeInsertionPoint = 1 };

struct zqZoomRequest {
  wxRect window;  // screen coordinates
  wxRect focus;
  int type;
};

// The magnifier setting "screen-magnifier-enabled", asked afresh; false
// without that setting.
bool UAZoomEnabled();
// Records the request; 0 (no error).
int UAZoomChangeFocus(const wxRect &window, const wxRect &focus, int type);
// The last request, and how many were made since the start.
const zqZoomRequest &zqZoomLastRequest();
int zqZoomRequestCount();
