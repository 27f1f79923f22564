// The translated-line window: a strip at the bottom of a document frame
// that shows the other form of the caret's line (the document's
// m_TranslatedLine) on a coloured background.
#pragma once

#include "framework/zqwxXVTDraw.h"

class wxWindow;
class zorWindSpecs;
struct s_event;

// The background of translated-line windows, chosen when one is created:
// 0x00FFFF on a colour display, else white.
extern COLOR TLWIN_BACKGROUND_COLOR;

// How far below the frame's area a hidden translated line is kept.
enum { ZOR_TLWIN_HIDDEN_OFFSET = 3000 };

// A new translated-line window of the document's frame, hidden when shown
// is 0; null, with ERRSTR_WINDOW_FAILED shown, when it cannot be made.
wxWindow *tlwin_create(zorWindSpecs *document, int shown);
// The window's handler: colours at creation, the focus handed to the
// drawing window, the line drawn run by run at an update.
long tlwin_eh(wxWindow *window, s_event *event);
// Places window as the frame's bottom strip, above below when that is a
// window other than the frame, one translated-line font line high; moved
// out of sight when the document does not show its translated line.
void tlwin_autosize(zorWindSpecs *document, wxWindow *window, wxWindow *below);
