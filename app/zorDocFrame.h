// The document frame window: its handler, and the first empty document.
#pragma once

#include "framework/zqwxXVT.h"

// The handler of a document's frame: destruction (the document leaves the
// open list, a document with a file joins the recent files, the last one
// leaves the menus without a document), focus (the drawing window takes the
// keyboard, the menus are rebuilt for the document) and the first size event
// (the caret goes to its start place). Always 0.
long WIN_MAIN_eh(wxWindow *window, s_event *event);
