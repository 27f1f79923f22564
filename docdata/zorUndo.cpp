// Undo and redo chains over a document's edit buffer and style lists.
#include "docdata/zorUndo.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/zqebw.h"
#include "core/zqmem.h"
#include "core/zqslistr.h"
#include "docdata/zorDocHooks.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "framework/zqwxXVTWin.h"

namespace {

void free_entry(ZOR_UNDO_INFO *e) {
  zq_xvtr_slist_destroy(e->m_StyleNames);
  zq_xvtr_slist_destroy(e->m_StyleCodes);
  std::free(e->m_Text);
  std::free(e);
}

void free_from(ZOR_UNDO_INFO *e) {
  while (e) {
    ZOR_UNDO_INFO *next = e->m_Next;
    free_entry(e);
    e = next;
  }
}

// At most ZOR_UNDO_MAX_UNITS closed units stay: the newest entry of the
// next older one and everything after it go.
void prune(zorWindSpecs *d) {
  int closed = 0;
  for (ZOR_UNDO_INFO **link = &d->m_UndoHead; *link; link = &(*link)->m_Next) {
    if ((*link)->m_ChainFlags == 0 && ++closed > ZOR_UNDO_MAX_UNITS) {
      free_from(*link);
      *link = nullptr;
      return;
    }
  }
}

// A change goes unrecorded: the entries left would be replayed at offsets
// that no longer hold their text, so none is kept.
long unrecorded(zorWindSpecs *d) {
  zorUndoDestroy(d);
  return 0;
}

// A new entry at the head: not undone, with the open chain's flags, caret
// and anchor. Redo history dies with it.
ZOR_UNDO_INFO *add_entry(zorWindSpecs *d, int kind) {
  auto *e = static_cast<ZOR_UNDO_INFO *>(zqc_alloc(sizeof(ZOR_UNDO_INFO)));
  if (!e) return nullptr;
  std::memset(e, 0, sizeof *e);
  e->m_Kind = kind;
  e->m_ChainFlags = d->m_UndoChainFlags;
  e->m_Caret = d->m_UndoChainCaret;
  e->m_Anchor = d->m_UndoChainAnchor;
  e->m_Undone = false;
  // Redo history is the newest entries (undo marks units from the head
  // down, redo clears them from the oldest up): it is taken from the head,
  // so that a long chain (Replace All) is not walked at every entry.
  while (d->m_UndoHead && d->m_UndoHead->m_Undone) {
    ZOR_UNDO_INFO *dead = d->m_UndoHead;
    d->m_UndoHead = dead->m_Next;
    free_entry(dead);
  }
  e->m_Next = d->m_UndoHead;
  d->m_UndoHead = e;
  // An entry of an open chain closes no unit: the count of closed units
  // only grows when a chain ends, which prunes then.
  if (e->m_ChainFlags == 0) prune(d);
  return e;
}

long add_insertion(zorWindSpecs *d, int64_t offset, int64_t length) {
  ZOR_UNDO_INFO *e = add_entry(d, ZOR_UNDO_INSERTED);
  if (!e) return unrecorded(d);
  e->m_Offset = offset;
  e->m_Length = length;
  return offset > 0 ? static_cast<long>(offset) : 1;
}

// The newest entry continues when it is an open insertion ending at the cursor.
ZOR_UNDO_INFO *continued_insertion(zorWindSpecs *d, int64_t cursor) {
  ZOR_UNDO_INFO *e = d->m_UndoHead;
  if (!e || e->m_Undone || e->m_Kind != ZOR_UNDO_INSERTED || e->m_ChainFlags == 0) return nullptr;
  return e->m_Offset + e->m_Length == cursor ? e : nullptr;
}

// Copies length bytes at offset; null without memory or when they cannot be read.
char *copy_text(ebwh *h, int64_t offset, int64_t length) {
  if (length < 0) return nullptr;
  auto *t = static_cast<char *>(zqc_alloc(static_cast<size_t>(length) + 1));
  if (!t) return nullptr;
  if (ebwget(h, offset, t, static_cast<size_t>(length)) != 0) {
    std::free(t);
    return nullptr;
  }
  t[length] = 0;
  return t;
}

struct Undoing {
  zorWindSpecs *d;
  int64_t caret;          // the caret as the entries are applied
  int64_t anchor;
  int64_t lowest;         // smallest offset affected; -1 none
  bool lost_redo;         // an entry could not keep what redo needs
};

// Applies an entry's inverse and flips it: what undo does, and what redo
// does to an undone entry. The entry keeps the caret and anchor from before.
void apply(Undoing &u, ZOR_UNDO_INFO *e) {
  zorWindSpecs *d = u.d;
  ebwh *h = d->m_EditBuffer;
  int64_t caret_before = u.caret, anchor_before = u.anchor;
  switch (e->m_Kind) {
    case ZOR_UNDO_STYLES: {
      s_zq_slistr_sl_def *names = d->m_StyleNames, *codes = d->m_StyleCodes;
      d->m_StyleNames = e->m_StyleNames;
      d->m_StyleCodes = e->m_StyleCodes;
      e->m_StyleNames = names;
      e->m_StyleCodes = codes;
      u.lowest = 0;
      break;
    }
    case ZOR_UNDO_REMOVED: {
      ebwmca(h, e->m_Offset);
      ebwis(h, e->m_Text ? e->m_Text : "");
      if (u.caret >= e->m_Offset) u.caret += e->m_Length;
      std::free(e->m_Text);
      e->m_Text = nullptr;
      e->m_Kind = ZOR_UNDO_INSERTED;
      if (u.lowest < 0 || e->m_Offset < u.lowest) u.lowest = e->m_Offset;
      break;
    }
    case ZOR_UNDO_INSERTED: {
      char *copy = copy_text(h, e->m_Offset, e->m_Length);
      ebwmca(h, e->m_Offset);
      ebwds(h, e->m_Length);
      if (u.caret >= e->m_Offset) {
        u.caret -= e->m_Length;
        if (u.caret < e->m_Offset) u.caret = e->m_Offset;
      }
      e->m_Text = copy;
      e->m_Kind = copy ? ZOR_UNDO_REMOVED : ZOR_UNDO_UNSAVED;
      if (!copy) u.lost_redo = true;
      if (u.lowest < 0 || e->m_Offset < u.lowest) u.lowest = e->m_Offset;
      break;
    }
    default:  // unsaved: nothing to put back
      break;
  }
  e->m_Caret = caret_before;
  e->m_Anchor = anchor_before;
  e->m_Undone = !e->m_Undone;
}

// Invalidates from the lowest offset and puts the selection back as it was.
void finish(Undoing &u, int64_t caret, int64_t anchor) {
  zorWindSpecs *d = u.d;
  if (u.lowest >= 0) {
    if (d->m_Editor) doeInvalidatePGIInfo(d->m_Editor, u.lowest);
  }
  if (caret != anchor) {
    zorDocSetCaret(d, anchor);
    d->m_Observer->selection(d, true);
    zorDocSetCaret(d, caret);
  } else {
    d->m_Observer->selection(d, false);
    zorDocSetCaret(d, caret);
  }
}

// Redo would replay a unit that lost an entry's text over the wrong bytes.
void drop_redo_history(zorWindSpecs *d) {
  ZOR_UNDO_INFO **link = &d->m_UndoHead;
  while (*link) {
    if ((*link)->m_Undone) {
      ZOR_UNDO_INFO *dead = *link;
      *link = dead->m_Next;
      free_entry(dead);
    } else {
      link = &(*link)->m_Next;
    }
  }
}

}  // namespace

void zorUndoChainStart(zorWindSpecs *d, char typing, const char *label, ...) {
  if (!d) return;
  ++d->m_UndoChainCount;
  ZOR_UNDO_INFO *head = d->m_UndoHead;
  if (head && head->m_ChainFlags != 0) {
    bool head_typing = (head->m_ChainFlags & ZOR_CHAIN_TYPING) != 0;
    if ((typing && !head_typing) || (!typing && head_typing)) head->m_ChainFlags = 0;
  }
  d->m_UndoChainFlags = typing ? ZOR_CHAIN_TYPING : ZOR_CHAIN_OTHER;
  d->m_UndoChainCaret = zorDocCaret(d);
  d->m_UndoChainAnchor = zorDocAnchor(d);
  if ((zorJournalMode() & 0x0F) == 1) {
    zorJournal("Recording Undo sequence %d (%d.%d), %6ld -> %6ld: ", d->m_UndoChainCount,
               head ? static_cast<int>(d->m_UndoHead->m_ChainFlags) : 32,
               static_cast<int>(d->m_UndoChainFlags), static_cast<long>(d->m_UndoChainAnchor),
               static_cast<long>(d->m_UndoChainCaret));
    zorJournal("viewCodes = %d\n", d->m_CodesView ? 1 : 0);
    zorJournal("Cursor = %ld; marks = %ld, %ld, %ld, %ld\n", static_cast<long>(zorDocCaret(d)),
               static_cast<long>(d->m_SelectionMark.start.offset),
               static_cast<long>(d->m_SelectionMark.end.offset),
               static_cast<long>(d->m_SecondMark.start.offset),
               static_cast<long>(d->m_SecondMark.end.offset));
    if (label) {
      va_list args;
      va_start(args, label);
      zq_xvtwin_journal_vprintf(label, args);
      va_end(args);
    }
    zorJournal("\n");
  }
  d->CheckDocument(true, false);
  d->AddEBWDebugCallbacks(false);
}

void zorUndoChainEnd(zorWindSpecs *d) {
  if (!d) return;
  d->m_UndoChainFlags = 0;
  ZOR_UNDO_INFO *head = d->m_UndoHead;
  if (head && !(head->m_ChainFlags & ZOR_CHAIN_TYPING)) {
    head->m_ChainFlags = 0;
    prune(d);
  }
  d->CheckDocument(true, true);
}

long zorUndoInsertChar(zorWindSpecs *d) {
  if (!d || !d->m_EditBuffer) return 0;
  int64_t cursor = ebwgl(d->m_EditBuffer);
  if (ZOR_UNDO_INFO *e = continued_insertion(d, cursor)) {
    e->m_Length += 1;
    return cursor > 0 ? static_cast<long>(cursor) : 1;
  }
  return add_insertion(d, cursor, 1);
}

// One character: a single byte, or a lead byte and its follower.
static bool is_single_character(const char *t, size_t n) {
  if (n == 1) return true;
  return n == 2 && static_cast<unsigned char>(t[0]) >= 0x80;
}

// One code: 0x1C up to and including the first 0x1F, nothing after.
static bool is_single_code(const char *t, size_t n) {
  if (n < 2 || t[0] != 0x1C) return false;
  const char *end = static_cast<const char *>(std::memchr(t, 0x1F, n));
  return end && static_cast<size_t>(end - t) == n - 1;
}

long zorUndoInsertString(zorWindSpecs *d, const char *text) {
  if (!d || !d->m_EditBuffer || !text) return 0;
  int64_t cursor = ebwgl(d->m_EditBuffer);
  size_t n = std::strlen(text);
  if (d->m_UndoChainFlags & ZOR_CHAIN_TYPING) {
    if (is_single_character(text, n) || is_single_code(text, n)) {
      if (ZOR_UNDO_INFO *e = continued_insertion(d, cursor)) {
        e->m_Length += static_cast<int64_t>(n);
        return cursor > 0 ? static_cast<long>(cursor) : 1;
      }
    } else {
      // Pasted or inserted text is a step of its own.
      if (d->m_UndoHead) d->m_UndoHead->m_ChainFlags = 0;
      d->m_UndoChainFlags = 0;
    }
  }
  return add_insertion(d, cursor, static_cast<int64_t>(n));
}

long zorUndoInsertStringByLen(zorWindSpecs *d, int64_t length) {
  if (!d || !d->m_EditBuffer) return 0;
  return add_insertion(d, ebwgl(d->m_EditBuffer), length);
}

long zorUndoInsertStringByOffsetAndLen(zorWindSpecs *d, int64_t offset, int64_t length) {
  if (!d) return 0;
  return add_insertion(d, offset, length);
}

long zorUndoDeleteStringAtOffset(zorWindSpecs *d, int64_t offset, int64_t length) {
  if (!d || !d->m_EditBuffer) return 0;
  if (d->m_UndoChainFlags != 0) d->m_UndoChainFlags |= ZOR_CHAIN_CONTINUES;
  char *copy = copy_text(d->m_EditBuffer, offset, length);  // reads without moving the cursor
  if (!copy) return unrecorded(d);
  ZOR_UNDO_INFO *e = add_entry(d, ZOR_UNDO_REMOVED);
  if (!e) {
    std::free(copy);
    return unrecorded(d);
  }
  e->m_Offset = offset;
  e->m_Length = length;
  e->m_Text = copy;
  return offset > 0 ? static_cast<long>(offset) : 1;
}

long zorUndoDeleteString(zorWindSpecs *d, int64_t length) {
  if (!d || !d->m_EditBuffer) return 0;
  return zorUndoDeleteStringAtOffset(d, ebwgl(d->m_EditBuffer), length);
}

static s_zq_slistr_sl_def *clone_list(const s_zq_slistr_sl_def *source, int data_size) {
  auto *l = static_cast<s_zq_slistr_sl_def *>(zqc_alloc(sizeof(s_zq_slistr_sl_def)));
  if (!l) return nullptr;
  zq_xvtr_slist_init(l, ZQ_SLIST_OWNED | data_size);
  if (source && !zq_xvtr_slist_clone(l, source)) {
    zq_xvtr_slist_destroy(l);
    return nullptr;
  }
  return l;
}

void zorUndoStyleChange(zorWindSpecs *d) {
  if (!d) return;
  s_zq_slistr_sl_def *names = clone_list(d->m_StyleNames, 8);
  s_zq_slistr_sl_def *codes = names ? clone_list(d->m_StyleCodes, 8) : nullptr;  // with the lookup counts
  ZOR_UNDO_INFO *e = codes ? add_entry(d, ZOR_UNDO_STYLES) : nullptr;
  if (!e) {
    zq_xvtr_slist_destroy(names);
    zq_xvtr_slist_destroy(codes);
    unrecorded(d);
    return;
  }
  e->m_StyleNames = names;
  e->m_StyleCodes = codes;
}

void zorUndo(zorWindSpecs *d) {
  if (!d || !d->m_EditBuffer) return;
  ZOR_UNDO_INFO *e = d->m_UndoHead;
  while (e && e->m_Undone) e = e->m_Next;
  if (!e) return;
  Undoing u{d, zorDocCaret(d), zorDocAnchor(d), -1, false};
  int64_t caret = 0, anchor = 0;
  for (bool first = true; e && (first || (e->m_ChainFlags & ZOR_CHAIN_CONTINUES)); e = e->m_Next) {
    first = false;
    caret = e->m_Caret;  // the state when the unit began
    anchor = e->m_Anchor;
    apply(u, e);
  }
  if (u.lost_redo) drop_redo_history(d);
  finish(u, caret, anchor);
}

void zorRedo(zorWindSpecs *d) {
  if (!d || !d->m_EditBuffer || !d->m_UndoHead || !d->m_UndoHead->m_Undone) return;
  // Undone units are the newest ones; the most recently undone is the
  // oldest of them. A unit is its newest entry and the entries after it
  // that continue it.
  ZOR_UNDO_INFO *unit = d->m_UndoHead;
  for (;;) {
    ZOR_UNDO_INFO *e = unit->m_Next;
    while (e && (e->m_ChainFlags & ZOR_CHAIN_CONTINUES)) e = e->m_Next;
    if (!e || !e->m_Undone) break;
    unit = e;
  }
  std::vector<ZOR_UNDO_INFO *> entries{unit};
  for (ZOR_UNDO_INFO *e = unit->m_Next; e && (e->m_ChainFlags & ZOR_CHAIN_CONTINUES); e = e->m_Next)
    entries.push_back(e);
  Undoing u{d, zorDocCaret(d), zorDocAnchor(d), -1, false};
  int64_t caret = unit->m_Caret, anchor = unit->m_Anchor;  // the state when the undo began
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)  // oldest first
    if ((*it)->m_Undone) apply(u, *it);
  finish(u, caret, anchor);
}

void zorUndoDestroy(zorWindSpecs *d) {
  if (!d) return;
  free_from(d->m_UndoHead);
  d->m_UndoHead = nullptr;
}

void zorErrorBuzz() {}
