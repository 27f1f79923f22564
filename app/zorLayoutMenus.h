// The code items of the Layout menu's eight code submenus: for each item
// the codes it inserts and how each is placed against the caret or the
// selection.
#pragma once

#include <cstdint>

class zorWindSpecs;

// Placement values of an insertion. Bit 0x8000 turns every bracketed name
// into a code.
enum {
  ZOR_PLACE_POINT = 0x8081,   // at the caret, caret behind; a selection is replaced after a question
  ZOR_PLACE_PLAIN = 0x81,     // the same, the text taken literally
  ZOR_PLACE_START = 0x8011,   // in front of the selection, or at the caret with the caret behind
  ZOR_PLACE_END = 0x8022,     // behind the selection, or at the caret with the caret in front
  ZOR_PLACE_WORD = 0x8041,    // in front of every word of the selection
};

enum zorLayoutCodeAction {
  ZOR_CODE_INSERT,      // the insertions in order
  ZOR_CODE_SHORTCUT,    // the user's shortcut of that name
  ZOR_CODE_TERMSIGN,    // ",'" in a braille document, "&@" in a print one, literally
  ZOR_CODE_HARDSPACE,   // the hard space, through the simple-change rule
  ZOR_CODE_PARAGRAPH,   // a paragraph break, which checks the change itself
};

struct zorCodeInsertion {
  const char *text;   // null: none
  int placement;
};

struct zorLayoutCodeItem {
  int16_t id;
  zorLayoutCodeAction action;
  zorCodeInsertion insert[2];
  const char *shortcut;       // ZOR_CODE_SHORTCUT: the shortcut's name
  bool endSelectionAfter;     // a selection is ended and the caret moved one step right
};

// The row of a code item, or null.
const zorLayoutCodeItem *zorLayoutCodeItemFor(int id);
// All rows and their number.
const zorLayoutCodeItem *zorLayoutCodeItems(int *count);

// What a code item reaches to insert: text with a placement (1 inserted),
// a named shortcut (false when its text is empty), a paragraph break, and
// the end of a selection.
struct zorCodeInserter {
  int (*insert_text)(zorWindSpecs *document, const char *text, int placement);
  bool (*insert_shortcut)(zorWindSpecs *document, const char *name);
  void (*insert_paragraph_break)(zorWindSpecs *document);
  void (*end_selection)(zorWindSpecs *document);
};

// Runs code item id on the document through inserter: the change gate of
// the item (structural, or the simple-change rule for the hard space), the
// insertions in order, then the selection step. False when the item is
// unknown or its change was refused.
bool zorRunLayoutCodeItemWith(zorWindSpecs *document, int id, const zorCodeInserter &inserter);
// The same through the program's insertions, with the update after it;
// nothing while the program has no code insertion.
bool zorRunLayoutCodeItem(zorWindSpecs *&document, int id);
// Whether the program's insertions are in place for the item.
bool zorLayoutCodeItemIsWired(int id);
