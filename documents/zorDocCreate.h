// Document creation: the display defaults of a new document's kind, the
// numbers of untitled documents, the frame's place and status fields, and
// the one way to get rid of a document record.
#pragma once

#include "framework/zqwxXVT.h"

#include <cstdint>

class zorWindSpecs;

// The untitled documents made so far, per kind: set to 0 at start-up and
// never lowered, so that numbers are not reused within a run.
extern int cnt_ubd;   // braille
extern int cnt_upd;   // print

// The display settings of the document's kind (group Display): full page
// always; font, codes view, translated line and six-key entry when the
// record carries no screen font of its own. hideTranslatedLine keeps the
// translated line off whatever the setting says.
void zorApplyDisplayDefaults(zorWindSpecs *document, bool hideTranslatedLine);
// Gives an untitled document (empty file name) the next number of its kind;
// a titled one keeps 0. Returns the number.
int zorTakeUntitledNumber(zorWindSpecs *document);

// The frame of the document with index n: (72, 30, 825, 550) moved 20 pixels
// right and down per index, so that windows cascade.
RCT zorDocFrameRect(int index);

// One field of a document's status bar.
struct zorStatusField {
  int label;    // string number of its label (0: the text "Offset:", -1: none)
  int width;    // pixels
  int style1, style2;
};
enum { ZOR_STATUS_CURSOR_PAGE = 1736, ZOR_STATUS_CURSOR_LINE = 1734, ZOR_STATUS_CURSOR_COLUMN = 1730,
       ZOR_STATUS_KEYMODE = 1732 };
// The fields in order: with "ShowOffsetOnStatus" the offset first, then
// page, line, column, an empty field and the key mode, whose second style
// is 6 in six-key entry. The number of fields (5 or 6).
int zorDocStatusFields(bool showOffset, bool sixKey, zorStatusField fields[6]);

// Takes the record out of the open-document chain and deletes it (deferred
// while back-translations refer to it). Null does nothing.
void zorDestroyDocument(zorWindSpecs *document);
