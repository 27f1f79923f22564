
#include "base/zorres_ids.h"
// Styles in the coded text. A style covers text between its start code
// (28, the start prefix "es~", the name, 31) and its end code (the end
// prefix "ee~"); a linear style (its name ends with ".") covers whole lines
// and re-balances the paragraph codes around it when applied. Also the
// hierarchy levels of lines inside a linear style and the letter-case
// cycle of Change Case.
#pragma once

class zorWindSpecs;

// String numbers of the two prefixes; zorCodeIsStyle answers with them.
using zorres::CURSOR_INFO_STYLE_NONE;
using zorres::STYLE_PREFIX_END;
using zorres::STYLE_PREFIX_START;

// Room for a style name or a style code's text (without 28 and 31).
enum { ZOR_STYLE_TEXT_SIZE = 512 };

// The prefix text of STYLE_PREFIX_START or STYLE_PREFIX_END: the
// catalogue's, or "es~" and "ee~" before the texts are read.
const char *zorStylePrefix(int stringId);

// For the code whose 28 is at offset: STYLE_PREFIX_START or
// STYLE_PREFIX_END when its three bytes after 28 are that prefix (case
// counts), else 0. The edit buffer's position is the same afterwards.
int zorCodeIsStyle(zorWindSpecs *doc, long offset);
// The name of the style code at the edit buffer's position (the bytes after
// the prefix up to 31) into out[ZOR_STYLE_TEXT_SIZE]; the position stays.
void zorGetStyleNameNoPrefix(zorWindSpecs *doc, char *out);
// The code at the edit buffer's position is a style code of a linear style;
// its name goes into out[ZOR_STYLE_TEXT_SIZE] either way.
bool zorCodeIsLinearStyle(zorWindSpecs *doc, char *out);
// The selection's ends in text order (both the caret without a selection).
void zorSetStyleEnds(zorWindSpecs *doc, long *low, long *high);
// out[ZOR_STYLE_TEXT_SIZE] = the text of string stringId followed by name.
void zorGetStyleString(char *out, const char *name, int stringId);

// Wrap the selection (or the caret) in the codes of the style at index in
// the style names list, or of the style named name. False, changing
// nothing, when the structural change and repaint are refused or there is
// no such style.
bool zorInsertStyle(zorWindSpecs *doc, int index);
bool zorInsertStyleByName(zorWindSpecs *doc, const char *name);
// start and end are the two codes' texts. A linear style extends to whole
// lines and its inside is cleaned of paragraph codes.
void zorInsertStyleCodes(zorWindSpecs *doc, const char *start, const char *end, int linear);
// After a linear style's start code at start and before end (just after its
// end code): line breaks before the end code go, paragraph codes and
// linear style codes inside become "<" where text precedes them, and a
// linear style around the range is closed before and opened again after.
// The caret ends after the end code.
void zorCleanupForLinearStyleInsert(zorWindSpecs *doc, long start, long end);
// Whether offset lies inside a linear style, looking at the nearest linear
// style code before it (backwards) or after it; its name goes into
// name[ZOR_STYLE_TEXT_SIZE] when one is found (name may be null).
bool zorInLinearStyle(zorWindSpecs *doc, long offset, int backwards, char *name);
// The linear style in effect at the caret and the hierarchy level there
// (level may be null). No style: null, or the no-style text with wantText.
// The text stays valid until the next call on the same thread.
const char *zorGetStyleName(zorWindSpecs *doc, int *level, int wantText);
// The linear style at the selection's anchor (else at the caret) over the
// selection's whole lines, joining its paragraphs into one; nothing without
// such a style.
void zorJoinStyles(zorWindSpecs *doc);
// zorJoinStyles, then every line-breaking code in the selection becomes a
// single blank.
void zorJoinLines(zorWindSpecs *doc);
// Every lookup count of the style codes list to 0; the rebuild formats the
// whole document again, which counts each style used.
void zorClearStyleLookupCounts(zorWindSpecs *doc);
void zorRebuildStyleLookupCounts(zorWindSpecs *doc);

// ---- Hierarchy levels and letter case ----

// The level of the nearest level code ("hl" and digits) between to and
// from, searching backwards from from; fallback without one.
int find_level(zorWindSpecs *doc, long from, long to, int fallback);
// Raises (+1) or lowers (-1) the level of the caret's line, or of every line
// of the selection, inside the linear style there; beeps where the level
// would leave 1 to the row's limit, and outside any linear style.
void zorModifyHierarchyLevel(zorWindSpecs *doc, int change);
// The work of zorModifyHierarchyLevel from just after a style's start code;
// the marks are edit-buffer marks of the selection's first end (or the
// caret) and of its last end (-1 without a selection).
void modify_hierarchy_level(zorWindSpecs *doc, long from, int change, int firstMark, int lastMark);
// Lower case, title case, upper case, lower case again: the selection, or
// the word around the caret. The caret stays.
void zorChangeCase(zorWindSpecs *doc);

// The beep of the style commands: the keystroke layer's (a test may catch
// it there).
void zorStyleBeep();
