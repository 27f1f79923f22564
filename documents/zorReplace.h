// Replace of a document: one match at a time from the confirmation dialog,
// or all at once with page formatting suspended; wildcards keep or drop
// what they matched, style mode renames both codes of a style; and the
// replacement of a string everywhere that renaming styles and files needs.
#pragma once

#include <cstdint>

#include "docdata/zorFindCore.h"
#include "editor/doe.h"

class zorWindSpecs;

// Results of the Replace dialogs.
enum {
  ZOR_REPLACE_CANCELLED = 0,
  ZOR_REPLACE_OK = 1,
  ZOR_REPLACE_ALL = 2,   // the confirmation: replace every remaining match
  ZOR_REPLACE_DONE = 3,  // the confirmation: no further match, or stopped
};

// No offset was changed yet.
enum { ZOR_REPLACE_NO_CHANGE = 2147483647 };

// The data of one Replace run, shared with its dialogs.
struct zorReplace {
  zorWindSpecs *document;
  int32_t result;                 // ZOR_REPLACE_*
  zorFindCore core;               // the search, with the replacement count and start adjustment
  DOE_SEARCH_SEGMENTS segments;   // the pieces of the current match
  char replacement[101];          // 8-bit coded text, at most 100 bytes
  int32_t wildcards;              // wildcards in the replacement
  char replaceAll;                // Replace All is running
  int64_t lowestChanged;          // lowest offset changed; ZOR_REPLACE_NO_CHANGE for none
  doeMark stopMark;               // the selection mark when the user stopped
};

void zorCallReplaceDialog(zorWindSpecs *document);
// Replaces the current match (nothing when the document refuses the change).
void zorDoReplace(zorReplace *replace);
// Replace All from the caret: every remaining match with page formatting
// suspended and one invalidation at the end; nothing when the document
// refuses the change.
void zorReplaceAllMatches(zorReplace *replace);
// Moves the caret past a match the user skipped.
void zorAdjustCursorAfterNoReplace(zorReplace *replace);
// Replaces every occurrence of from (without case) in the whole text by to;
// with notBeforeDigit an occurrence that a digit follows is left, so that a
// number's replacement does not reach the longer numbers it begins.
void zorDoAutoReplace(zorWindSpecs *document, const char *from, const char *to, bool notBeforeDigit = false);
