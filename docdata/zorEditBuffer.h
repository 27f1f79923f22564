// Edit-buffer primitives and code insertion. Every change that an editing
// command makes to a document's coded text goes through the primitives,
// which record the undo entry first and then make the edit at the edit
// buffer's position (callers first set it, usually to the caret). Above
// them: inserting a menu's text with a mode that says what becomes of a
// selection, lists of codes, strings stepped over, and paragraph breaks that
// repeat the style in effect.
//
// Insertions leave the caret at the start of what they inserted, so that
// successive insertions at one place come out in reverse order; callers that
// insert several pieces step over each piece or insert from the end.
#pragma once

#include <cstddef>
#include <cstdint>

class zorWindSpecs;

// Special single bytes of coded text, and their display form as codes.
enum {
  ZOR_ASSISTED_HYPHEN = 29,  // shown as the code "-"
  ZOR_HARD_SPACE = 30,       // shown as the code "'"
};

// Modes of zorMenuInsertText. The low nibble applies without a selection,
// the value shifted right by 4 (the substitution bit left out) with one.
enum {
  ZOR_INSERT_SUBSTITUTE = 0x8000,    // "[" and "]" become 28 and 31
  ZOR_INSERT_STEP_PAST = 1,          // no selection: the caret ends past the text
  ZOR_INSERT_KEEP_CARET = 2,         // no selection: the caret stays before it
  ZOR_INSERT_SEL_BEFORE = 1,         // selection: before it; the selection moves right
  ZOR_INSERT_SEL_AFTER = 2,          // after it
  ZOR_INSERT_SEL_EACH_WORD = 4,      // before each word of it
  ZOR_INSERT_SEL_ASK_REPLACE = 8,    // ask, then replace it
  ZOR_INSERT_SEL_REPLACE = 16,       // replace it without asking
};

// Substituted menu texts go into the buffer in pieces of this many bytes.
enum { ZOR_SUBSTITUTE_PIECE = 40 };

// ---- Primitives, at the edit buffer's position ----

// One byte; the position stays on it.
void zorInsertChar(zorWindSpecs *doc, int byte);
// A string; the position stays at its start.
void zorInsertString(zorWindSpecs *doc, const char *text);
void zorDeleteChar(zorWindSpecs *doc);
void zorDeleteString(zorWindSpecs *doc, int64_t count);
// Replaces count bytes by text; the layout is invalid from the position on.
void zorReplaceString(zorWindSpecs *doc, int64_t count, const char *text);
// Replaces count bytes at offset by the length bytes of text, stepping over
// each; adds length - count to *adjust when given.
void zorReplaceString(zorWindSpecs *doc, int64_t offset, size_t count, const char *text,
                      size_t length, int64_t *adjust);
// Moves the caret count units in direction (0 right, 1 left); with
// skip_hyphens a step onto an assisted hyphen does not count. False when the
// caret cannot be located.
bool zorUpdateAndMove(zorWindSpecs *doc, int direction, int count, bool skip_hyphens);
// The position and the caret to the next byte 28 on the right.
void zorGotoNextCodeBeg(zorWindSpecs *doc);
// Puts 28 text 31 at the position; with step_over the position ends after
// the 31, otherwise on the 28.
void zorInsertStringAsCode(zorWindSpecs *doc, const char *text, int step_over);

// ---- Insertions at the caret ----

// codes: code texts separated by blanks (cut apart in place). Each goes in
// front of the ones before it, and the caret ends after them all. True.
bool zorInsertCodeIntoDoc(zorWindSpecs *doc, char *codes);
// As zorInsertCodeIntoDoc, replacing the selection, when the structural
// change is accepted (refused: nothing changes). True.
bool zorHandleInsertCodes(zorWindSpecs *doc, char *codes);
// Replaces the selection by text and steps over it, when the structural
// change is accepted. True.
bool zorHandleInsertString(zorWindSpecs *doc, const char *text);
// A menu's text by mode (ZOR_INSERT_*). A mode that matches no case inserts
// nothing; asking with ZOR_INSERT_SEL_ASK_REPLACE and any answer but the
// positive one changes nothing. The caller asks the change gate.
void zorMenuInsertText(zorWindSpecs *doc, const char *text, int mode);
// Inserts the named shortcut's text at the caret as a point code (a
// selection is replaced after the question); false when the text is empty.
bool zorInsertShortcut(zorWindSpecs *doc, const char *name);
// length bytes of text at the position with "[" as 28 and "]" as 31, in
// pieces of ZOR_SUBSTITUTE_PIECE inserted from the end, so that they read in
// order; the position stays at the start.
void zorEBWInsertSubstitutedText(zorWindSpecs *doc, const char *text, size_t length);
// A paragraph break at each end of a non-empty selection (end first), else
// at the caret, when the structural change is accepted; the selection ends.
void zorMenuInsertParagraphBreak(zorWindSpecs *doc);
// At offset: the end and start codes of the paragraph style in effect there,
// or the code "p" outside any; the caret ends after them.
void zorInsertNewParagraph(zorWindSpecs *doc, int64_t offset);

// In place: the display forms 28 "'" 31 and 28 "-" 31 become the bytes 30
// and 29.
void zorConvertSpecialCodesFromDisplay(char *text);
void zorConvertSpecialCodesFromDisplayW(wchar_t *text);
