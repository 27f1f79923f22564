// A document's selection: the text between the anchor mark and the caret.
// Starting and ending selections (with the Edit and Layout items that need
// one), words and the whole text, mouse presses and drags in the drawing
// window, and the conversions between window coordinates and screen rows.
#pragma once

#include "base/zorres_ids.h"
#include "docdata/zorDocObserver.h"
#include "framework/zqwxXVT.h"

class wxWindow;
class zorWindSpecs;
struct doeMark;

// The items that follow the selection: enabled while one exists.
using zorres::EDITING_MB_EDIT_CLEAR;
using zorres::EDITING_MB_EDIT_COPY;
using zorres::EDITING_MB_EDIT_CUT;
using zorres::EDITING_MB_LAYOUT_JOIN_LINES;
using zorres::EDITING_MB_LAYOUT_JOIN_STYLES;

// Ends an active selection first, then drops the anchor (coded view) and
// the mouse mark (formatted view) at the caret, sets the selection flag and
// enables the five items. A document without an editor model only gets the
// flag and the items.
void zorStartSel(zorWindSpecs *doc);
// Records a caret move, clears the selection flag and disables the five
// items; the text is not touched.
void zorEndSel(zorWindSpecs *doc);
// The whole text from its start to the end of the document, when the caret
// move is accepted; the menus follow.
void zorSelectAll(zorWindSpecs *doc);
// The word at the caret, without the blanks after it; from a blank, the
// next word. Codes bound words.
void zorSelectWord(zorWindSpecs *doc);

// One mouse event of the drawing window (its data is the document): a press
// or double click moves the caret to point (unless extend) and starts a
// selection there, a move drags the caret, a release ends an empty
// selection or, after a double click, selects the word and opens the
// embedded object at the caret. Nothing for a window without a document.
void do_mouse(wxWindow *window, EVENT_TYPE type, PNT point, int extend);
// Puts the caret at the character nearest point in the current view; a
// point above or below the client area moves it one row up or down.
void zor_bring_cursor_to_mouse(zorWindSpecs *doc, PNT point);

// Screen rows: y / row height, with y mod row height in *remainder (when
// given). A row height below 1 counts as 1.
long zorScreenRowFromPNT(const zorWindSpecs *doc, PNT point, int *remainder = nullptr);
long zorScreenRowFromCoord(const zorWindSpecs *doc, int y, int *remainder = nullptr);
// The top of an absolute row in the window, and its baseline (the bottom
// less the text font's descent).
int zorScreenYTop(const zorWindSpecs *doc, long row);
int zorScreenY(const zorWindSpecs *doc, long row);
