// Undo and redo of a document's coded text and style lists. Editing
// operations record each elementary change before they make it; every user
// action runs inside a chain, and undo and redo work on whole units: the
// newest entry not undone plus the older entries marked as continuing it.
// Typing chains stay open across keystrokes, so that a run of typed
// characters is one entry and one step.
//
// A change that cannot be recorded for lack of memory empties the list:
// older entries replayed over a text that holds an unrecorded change would
// put their bytes in the wrong places.
#pragma once

#include <cstdint>

struct s_zq_slistr_sl_def;
class zorWindSpecs;

enum {
  ZOR_UNDO_INSERTED = 0,   // text was inserted: undo removes it
  ZOR_UNDO_REMOVED = 1,    // text was removed: undo puts it back
  ZOR_UNDO_STYLES = 2,     // the style lists changed: undo swaps them
  ZOR_UNDO_UNSAVED = 3,    // inserted text whose removal could not be saved: nothing to redo
};

// Chain flags: what is open, and whether the open chain removed text. An
// entry whose flags hold ZOR_CHAIN_CONTINUES belongs to the unit of the
// entry before it (newer).
enum {
  ZOR_CHAIN_NONE = 0,
  ZOR_CHAIN_TYPING = 1,
  ZOR_CHAIN_OTHER = 2,
  ZOR_CHAIN_CONTINUES = 2,
};

// Closed units kept; older ones are freed as new ones close.
enum { ZOR_UNDO_MAX_UNITS = 100 };

// One elementary change, newest first from the document's m_UndoHead.
struct ZOR_UNDO_INFO {
  int32_t m_Kind;                    // ZOR_UNDO_*
  int64_t m_Offset;                  // inserted, removed, unsaved: text offset in bytes
  int64_t m_Length;                  // and length in bytes
  s_zq_slistr_sl_def *m_StyleNames;  // styles: the saved names list, owned
  s_zq_slistr_sl_def *m_StyleCodes;  // styles: the saved codes list, owned
  char *m_Text;                      // removed: the removed bytes, zero-terminated, owned
  int32_t m_ChainFlags;              // chain flags when made; 0 marks the newest entry of a closed unit
  int64_t m_Caret;                   // caret at its chain's start; after an undo or redo, before it
  int64_t m_Anchor;                  // selection anchor (or caret), likewise
  bool m_Undone;                     // the entry is redo history
  ZOR_UNDO_INFO *m_Next;             // the next older entry
};

// Both do nothing for a null document. The label (printf-style) is for the journal.
void zorUndoChainStart(zorWindSpecs *document, char typing, const char *label, ...)
    __attribute__((format(printf, 3, 4)));
void zorUndoChainEnd(zorWindSpecs *document);

// The recorders, each called before its change is made. They return 0 when
// nothing could be recorded for lack of memory (the list is then empty), else
// a non-zero value (the offset recorded, or 1).
long zorUndoInsertChar(zorWindSpecs *document);
long zorUndoInsertString(zorWindSpecs *document, const char *text);
long zorUndoInsertStringByLen(zorWindSpecs *document, int64_t length);
long zorUndoInsertStringByOffsetAndLen(zorWindSpecs *document, int64_t offset, int64_t length);
long zorUndoDeleteStringAtOffset(zorWindSpecs *document, int64_t offset, int64_t length);
long zorUndoDeleteString(zorWindSpecs *document, int64_t length);
void zorUndoStyleChange(zorWindSpecs *document);

void zorUndo(zorWindSpecs *document);
void zorRedo(zorWindSpecs *document);
// Frees every entry; the list is empty afterwards.
void zorUndoDestroy(zorWindSpecs *document);
// The document check's error signal: nothing.
void zorErrorBuzz();
