// The window update of a document: all change bits of an event turned into
// one update (caret, scrolling, scroll bars, status bar, translated line,
// accessibility), the switch between the coded and the formatted view, and
// the preferred caret row kept while the view is laid out again.
#pragma once

#include <climits>
#include <cstddef>

class wxWindow;
class zorWindSpecs;

// What the display needs of the areas that draw, select, translate and
// speak. Each entry is null until its area installs it; what is done
// without it is said beside it.
struct zor__display_hooks {
  // Scrolls the trackers so that the caret is visible (null: the view
  // stays where it is).
  void (*set_cursor_position)(zorWindSpecs *document);
  // Places the screen caret, hiding it off screen or during a selection
  // (null: the caret is not moved).
  void (*set_screen_cursor)(zorWindSpecs *document);
  // The caret's x in the view, relative to the horizontal scroll position
  // (null: 0, the caret counts as horizontally visible).
  int (*caret_hpos)(zorWindSpecs *document, int codedView);
  // Paints what is pending in the window now (null: xvt_dwin_update).
  void (*force_update)(wxWindow *window);
  // Lays out the scroll and drawing windows above below (null: the
  // frame's sizer lays the windows out).
  void (*docwin_autosize)(zorWindSpecs *document, wxWindow *below);
  // Sizes the translated-line window above the status bar (null: the
  // frame's sizer does).
  void (*tlwin_autosize)(zorWindSpecs *document, wxWindow *statusBar);
  // Starts the back-translation of the caret's line, the text marked as
  // changed or not (null: none is started).
  void (*back_translate)(zorWindSpecs *document, int textChanged);
  // The style at the caret as 8-bit text (or the no-style text) and its
  // count (null: no style, count 0).
  const char *(*style_name)(zorWindSpecs *document, int *count);
  // The status text of the table at the caret, at most size characters
  // with the terminator; false when the caret is in no table (null: the
  // caret is never taken to be in a table).
  bool (*table_status_line)(zorWindSpecs *document, wchar_t *out, size_t size);
  // Whether the chording typewriter is connected (null: it is not).
  int (*velloc_connected)();
  // Accessibility: the view's cached text is dropped and value (1) or
  // selection (0) changes are posted, the zoom focus follows; then the
  // status bar and the translated line post value changes. The view
  // object follows the view mode. Null: no accessible objects.
  void (*view_changed)(zorWindSpecs *document, int valueChanged);
  void (*status_and_line_changed)(zorWindSpecs *document);
  void (*set_view_helper)(zorWindSpecs *document);
  // The picture items of the menus for the caret (null: left as they are).
  void (*set_picture_menus)(zorWindSpecs *document);
};
extern zor__display_hooks zor_display_hooks;

// No preferred caret row.
enum { ZOR_NO_PREFERRED_ROW = INT_MAX };

// The end of every event of a document: one update for all bits pending,
// or, inside a running update, the bits folded into it. When the document
// was closed during the event, *document becomes null.
void zorMoreEventsOrUpdateWindow(zorWindSpecs **document);
// One update from the pending bits; nothing for a null document or one
// without a frame or drawing window.
void zorUpdateDocWindow(zorWindSpecs *document);
// 1 when document is still in the open-document chain (by address).
int zorAdIsValid(const zorWindSpecs *document);
// The bits a command asks a redraw with: 0x60 while the view is scrolled
// away from the caret, else 0x21.
int zorRedrawFlags(zorWindSpecs *document);
// Mode 1 coded view, 0 formatted view.
void zorSetViewMode(zorWindSpecs *document, int mode);
// Lays out the current view again, keeping the caret's screen row.
void zorChangeViewCodesMode(zorWindSpecs *document);
void zorSetPrefCaretRow(zorWindSpecs *document);
// 1 when the caret lies outside the visible rows or columns.
int zorCaretOffScreen(zorWindSpecs *document);
// Brings the caret into view and places the screen caret.
void zorPlaceCursor(zorWindSpecs *document);
// The update hook's form: the end of an event for the document.
void zorUpdateWindow(zorWindSpecs *document);
