// The simple-change rule, bringing the caret into view, and the record's
// change gate (docdata/zorDocObserver.h), through which every change of a
// document, or of what its window shows, is recorded before it is made.
#pragma once

#include <cstdint>

#include "docdata/zorDocObserver.h"

class zorScrollTracker;
class zorWindSpecs;


// No caret-row request is pending.
enum { ZOR_NO_CARET_ROW = 2147483647 };


// The same gate for the character about to be typed (127: a forward
// delete): a simple change within the line, or a structural one (with a
// selection, in a table, after a code's end, deleting a code's start). The
// caret line's length follows an accepted change.
int zorCheckSimpleChangeAndSetFlag(zorWindSpecs *document, wchar_t ch);

// Scrolls the view so that the caret's row is on the screen, on the row of
// a pending caret-row request where the text allows it.
void zorSetCursorPosition(zorWindSpecs *document);

// The vertical step of zorSetCursorPosition over a tracker of `rows`
// screen rows: the caret's absolute row brought onto the screen, then to
// screen row `request` (ZOR_NO_CARET_ROW: none). row_exists tells whether
// the text has a row there; the request never scrolls past the text.
void zorScrollRowsToCaret(zorScrollTracker &rows_tracker, int64_t rows, int64_t caret_row, int32_t request,
                          bool (*row_exists)(void *data, int64_t row), void *data);
// The horizontal step over a tracker in pixels: caret_x is the caret's
// place within the view. Steps of five characters (at least one pixel),
// never further right than the page width on the screen allows.
void zorScrollColumnsToCaret(zorScrollTracker &columns, int64_t caret_x, int64_t view_width,
                             int64_t page_width, int char_width);

// The error hook of paged files: errors are reported by their callers.
void zorHandleDocumentEDCError(void *);
