// The one gate through which every change of a document, or of what its
// window shows, is recorded before it is made.
#pragma once

#include <cstdint>

class zorScrollTracker;
class zorWindSpecs;

// Change bits.
enum {
  ZOR_CHANGE_CARET = 0x01,       // the caret moved
  ZOR_CHANGE_TEXT = 0x04,        // simple text change
  ZOR_CHANGE_STRUCTURE = 0x08,   // codes, line breaks, several lines
  ZOR_CHANGE_SETTINGS = 0x10,    // document settings
  ZOR_CHANGE_UNSAVED = 0x1C,     // the three content bits
  ZOR_CHANGE_REPAINT = 0x20,
  ZOR_CHANGE_REDRAW = 0x40,      // full redraw
  ZOR_CHANGE_HSCROLL = 0x80,
};

// No caret-row request is pending.
enum { ZOR_NO_CARET_ROW = 2147483647 };

// 1 when the change is accepted (the caller then makes it), 0 when it is
// refused or there is no document. A content change is refused while
// "DisallowEdits" is on, with the message ERRSTR_WRITE_PROTECTED; the first
// unsaved change enables the menus that need one (Save). Every bit waits
// for the next window update.
int zorSetChangeFlag(zorWindSpecs *document, int bits);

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
