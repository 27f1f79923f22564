// Find, Find Again and Go To of a document: searching its coded text
// forward or backward, with or without case, for whole words, for a style
// by name or with wildcards inside codes, within a selection and around
// the document's end; and moving the caret to a page, line and cell or to a
// print page label. The dialogs that ask for the settings belong to the
// dialogs layer, which installs their handlers by dialog number.
#pragma once

#include <cstdint>

#include "base/zorres_ids.h"
#include "docdata/zorFindCore.h"
#include "framework/zqwxXVT.h"

class zorWindSpecs;
struct DOE_SEARCH_SEGMENTS;

// Dialog and string numbers of searching and moving.
using zorres::ASK_GOTO_CLOSEST;
using zorres::ASK_RESPONSE_CANCEL;
using zorres::ASK_RESPONSE_NEGATIVE;
using zorres::ASK_RESPONSE_POSITIVE;
using zorres::DLG_FIND;
using zorres::DLG_GOTO;
using zorres::DLG_REPLACE;
using zorres::DLG_REPLACE_CONFIRM;
using zorres::DLG_SPELL_OPTIONS;
using zorres::ERRSTR_FINDAGAIN_NOT_FOUND;
using zorres::ERRSTR_FIND_NOT_FOUND;
using zorres::ERRSTR_GOTO_CLOSEST_FAILED;
using zorres::ERRSTR_GOTO_REF_PAGE;
using zorres::ERRSTR_REPLACE_COUNT;
using zorres::ERRSTR_SEARCH_NOT_IN_SELECTION;
using zorres::ERRSTR_SEARCH_REST_OF_DOCUMENT;
using zorres::ERRSTR_SEARCH_WRAP_TO_BOTTOM;
using zorres::ERRSTR_SEARCH_WRAP_TO_TOP;

enum {
  ZOR_FIND_TEXT_CHARS = 100,  // longest search or replacement text, in bytes
  // The upper-cased pattern: a letter without an 8-bit capital becomes two
  // bytes (lead byte 0x9C), so twice the text and the terminator.
  ZOR_FIND_PATTERN_BYTES = 2 * ZOR_FIND_TEXT_CHARS + 1,
  ZOR_FIND_ESCAPE = 0x1B,     // in a pattern: matches up to the next character
};

// Modes of zorDoFind.
enum {
  ZOR_FIND_GO = 0,          // the caret goes to the match
  ZOR_FIND_SELECT = 1,      // the match is selected (Replace)
  ZOR_FIND_REPLACE_ALL = 2, // Replace All: no busy cursor, no move over the match
};

// The record of the Find dialog.
struct zorFindData {
  zorWindSpecs *document;
  int32_t result;    // 1 when the user confirmed
  zorFindCore core;  // the settings shown and chosen
};

// The record of the Go To dialog; places count from 1.
struct zorGotoData {
  zorWindSpecs *document;
  int32_t page, line, column;           // the caret's place in, the chosen one out
  char useRefPage;                      // 1: go to the print page numbered page
  int32_t maxPage, maxLine, maxColumn;  // the limits the dialog checks
  int32_t result;                       // 1 when the user confirmed
};

// Runs dialog modally over data (zorFindData, zorReplace, zorGotoData,
// zorSpellCheckData) with the handler the dialogs layer installed for its
// number (zorSetCodeDialogHandler): false when there is none or the dialog
// could not be made, after showing ERRSTR_DLG_FAILED.
bool zorRunFindDialog(zorWindSpecs *document, int dialog, void *data);

// ---- Preparing texts ----

// The stored text as a dialog shows it: in the formatted view without its
// codes (28 through 31 dropped), in the coded view unchanged; at most
// ZOR_FIND_TEXT_CHARS bytes, never a two-byte character cut in two.
void zorFindPrepareText(const zorWindSpecs *document, const char *text, char *out);
// Rewrites every "*" that closes a code (0x2A 0x1F) as 0x1B 0x1F in place;
// the number rewritten.
int zorFindRewriteWildcards(char *text);
// text with every lower-case letter upper-cased, two-byte aware, into
// out[ZOR_FIND_PATTERN_BYTES]; a text that would not fit is cut at a
// character.
void zorFindUpperPattern(const char *text, char *out);
// Units of a search text as the caret moves over them: a character outside
// codes, a whole code, and a two-byte character each count 1.
int zorFindTextUnits(const char *text);

// ---- Searching ----

void zorCallFindDialog(zorWindSpecs *document);
void zorFindAgain(zorWindSpecs *document);
// 1 when a match was found (mode ZOR_FIND_*); 0 leaves the caret where it
// was, also when the user declined to go on (the core's stop flag).
int zorDoFind(zorWindSpecs *document, DOE_SEARCH_SEGMENTS *segments, zorFindCore *core, int mode);
// Whether a match lies between the caret and limit (-1: the end); the caret
// is on it, or back where it was.
bool find_text(zorWindSpecs *document, DOE_SEARCH_SEGMENTS *segments, const char *pattern, zorFindCore *core,
               int64_t limit);
bool zorSelectionIsWholeWord(zorWindSpecs *document, int64_t start, int64_t end);
// Asks message with the positive button first, page formatting running
// meanwhile: whether the positive one was pressed.
bool askWrap(zorWindSpecs *document, int message);

// ---- Go To ----

void zorGotoDialog(zorWindSpecs *document);
// Puts the caret on page, line and cell (from 1), asking to take the
// closest character when none is shown there.
void zorGotoPage(zorWindSpecs *document, int page, int line, int cell);
// The print page label of number: "%d" in a print document, "#" and the
// digits as the letters "a" to "j" in a braille one.
void zorGotoRefPageLabel(const zorWindSpecs *document, int number, char *out, int size);

// ---- Messages, through the document layer's hooks when installed ----

void zorFindShowError(int id);
void zorFindShowErrorNumber(int id, long number);
void zorFindShowNote(int id);
