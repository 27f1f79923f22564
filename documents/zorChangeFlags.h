// The one gate through which every change of a document, or of what its
// window shows, is recorded before it is made.
#pragma once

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
  ZOR_CHANGE_REFUSED = 0x100,    // in the document's state: edits refused for it
};

// 1 when the change is accepted (the caller then makes it), 0 when it is
// refused or there is no document. A content change is refused while
// "DisallowEdits" is on, or edits are refused for the document, with the
// message ERRSTR_WRITE_PROTECTED; the first unsaved change enables the
// menus that need one (Save). Every bit waits for the next window update.
int zorSetChangeFlag(zorWindSpecs *document, int bits);
