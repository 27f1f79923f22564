// The settings and running state of one search of a document (Find, or
// Replace). The record is copied whole, so its layout is fixed at 160 bytes.
#pragma once

#include <cstdint>

struct zorFindCore {
  char text[101];           // 8-bit braille-code text with codes, at most 100 characters
  char matchCase;           // compare with case (print documents only)
  char backward;            // search toward the start
  char wholeWord;
  char styleMode;           // the text is a style name
  char wildcardMode;        // "*" at the end of a code matches the rest of that code
  char styleSearch;         // style mode, unless the text is one whole style code
  char skipAssistedHyphens; // pass over assisted hyphens (byte 29)
  char stop;                // the user declined to go on
  char withinSelection;     // limited to the selection it started with
  int64_t startOffset;      // caret offset when the search started
  int64_t anchorOffset;     // selection anchor when the search started
  int32_t wrapped;          // the search has wrapped around the document
  char asked;               // the user was asked whether to leave the selection
  char found;               // at least one match was found
  int64_t matchStart;
  int64_t matchEnd;
  int32_t replacementCount; // used by the Replace dialogs
  int32_t startAdjustment;  // length change of a replacement made at the start offset
};
static_assert(sizeof(zorFindCore) == 160, "find settings are copied as 160-byte records");

// A document's find and replace state.
struct zorFindState {
  zorFindCore find;          // the Find settings
  zorFindCore replace;       // the Replace settings
  char replacement[101];     // the replacement text
};
