// The document frame window: its handler, and the first empty document.
#pragma once

#include "framework/zqwxXVT.h"

// The handler of a document's frame: destruction (the document leaves the
// open list, a document with a file joins the recent files, the last one
// leaves the menus without a document), focus (the drawing window takes the
// keyboard, the menus are rebuilt for the document) and the first size event
// (the caret goes to its start place), later size events (the child
// windows are laid out) and updates (the frame cleared, the scroll bars
// set). Always 0.
long WIN_MAIN_eh(wxWindow *window, s_event *event);

class zorWindSpecs;

// Lays out the frame's child windows: the translated line as high as one
// line of the document's font, then the frame's sizer, then the scroll bars.
// Nothing until the frame and its drawing window exist.
void zorDocSizeChildWindows(zorWindSpecs *document);
// Scroll-bar events of the frame: kind 1 line back, 2 line on, 3 page
// back, 4 page on, 5 thumb released at position, 6 thumb moving. The
// horizontal view moves by character widths and pages of the drawing
// window; the vertical view by rows that exist, never past the end.
void zorDocHandleHScroll(zorWindSpecs *document, int kind, long position);
void zorDocHandleVScroll(zorWindSpecs *document, int kind, long position);

// The first empty document at start-up: a print document from the template
// of "DefaultTemplate", unless a document record exists already.
void zorDocCreateInitial();
