// Deleting a selection with its pairs kept balanced.
#include "docdata/zorClipboard.h"

#include "docdata/zorDocUtil.h"
#include "core/zqebw.h"
#include "core/zqios_ebw.h"
#include "docdata/zorCodePairs.h"
#include "docdata/zorEditBuffer.h"
#include "docdata/zorDocObserver.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "editor/doe.h"

namespace {

// The edit buffer deletes at most this much in one call.
constexpr int64_t kMaxDelete = 0x7FFFFFFF;

void DeleteRange(zorWindSpecs *doc, int64_t from, int64_t to) {
  ebwh *h = doc->m_EditBuffer;
  while (to > from) {
    int64_t n = to - from < kMaxDelete ? to - from : kMaxDelete;
    ebwmca(h, from);
    zorDeleteString(doc, n);
    to -= n;
  }
}

}  // namespace

void zor_cb_adjust_sel(zorWindSpecs *doc, zorClipSelection *sel) {
  sel->m_Unpaired.clear();
  int64_t caret = zorDocCaret(doc), anchor = zorDocAnchor(doc);
  sel->m_Low = caret < anchor ? caret : anchor;
  sel->m_High = caret < anchor ? anchor : caret;
  if (!doc->m_SelectionActive) sel->m_Low = sel->m_High = caret;
  ebwh *h = doc->m_EditBuffer;
  unsigned char block[1024];
  for (int64_t base = sel->m_Low; base < sel->m_High;) {
    int64_t n = sel->m_High - base < static_cast<int64_t>(sizeof block) ? sel->m_High - base
                                                                         : static_cast<int64_t>(sizeof block);
    if (ebwget(h, base, block, static_cast<size_t>(n)) != 0) return;
    int64_t next = base + n;
    for (int64_t i = 0; i < n; ++i) {
      if (block[i] != ZOR_CODE_START) continue;
      int64_t at = base + i;
      zorCodeMatchStatus status;
      zorGetCodeMatchStatus(doc, at, sel->m_Low, sel->m_High - 1, &status);
      // The code's length: to its 31, found from the buffer.
      int64_t end = at + 1;
      unsigned char b = 0;
      while (end < sel->m_High && ebwget(h, end, &b, 1) == 0 && b != ZOR_CODE_END) ++end;
      int64_t length = (end < ebwgel(h) && b == ZOR_CODE_END ? end + 1 : end) - at;
      if (status.m_IsPair && !status.m_Found) sel->m_Unpaired.push_back({at, length});
      // Go on after the code's text.
      if (at + length > base + n) {
        next = at + length;
        break;
      }
      i += length - 1;
    }
    base = next;
  }
}

bool zorSelectionHasPair(zorWindSpecs *doc) {
  if (!doc->m_SelectionActive) return false;
  int64_t caret = zorDocCaret(doc), anchor = zorDocAnchor(doc);
  int64_t low = caret < anchor ? caret : anchor, high = caret < anchor ? anchor : caret;
  if (high - low < 2) return false;
  ebwh *h = doc->m_EditBuffer;
  unsigned char b;
  if (ebwget(h, low, &b, 1) != 0 || b != ZOR_CODE_START) return false;
  for (int64_t p = low + 1; p < high - 1; ++p)
    if (ebwget(h, p, &b, 1) != 0 || b == ZOR_CODE_END) return false;
  zorCodeMatchStatus status;
  zorGetCodeMatchStatus(doc, low, 0, ZQIOS_TO_END, &status);
  return status.m_Found;
}

void zor_cb_clear(zorWindSpecs *doc) {
  if (!doc || !doc->m_EditBuffer) return;
  zorClipSelection sel;
  zor_cb_adjust_sel(doc, &sel);
  const bool onePair = zorSelectionHasPair(doc);
  zorDocSetCaret(doc, sel.m_Low);
  zorInvalidateAtOffset(doc, static_cast<long>(sel.m_Low));
  if (onePair) {
    // The caret stays where the removal leaves it.
    if (!zorRemoveMatchingCodes(doc)) {
      DeleteRange(doc, sel.m_Low, sel.m_High);
      zorDocSetCaret(doc, sel.m_Low);
    }
    return;
  }
  // From the last unpaired code back, so that offsets still to come hold.
  int64_t upper = sel.m_High;
  for (auto it = sel.m_Unpaired.rbegin(); it != sel.m_Unpaired.rend(); ++it) {
    DeleteRange(doc, it->m_Offset + it->m_Length, upper);
    upper = it->m_Offset;
  }
  DeleteRange(doc, sel.m_Low, upper);
  zorDocSetCaret(doc, sel.m_Low);
}

void zorDoClear(zorWindSpecs *doc) {
  if (!doc || !doc->m_SelectionActive) return;
  zor_cb_clear(doc);
  // Highlight mode keeps a selection alive while the caret moves; a deleted
  // selection leaves it.
  doc->m_Observer->leave_highlight(doc);
  doc->m_Observer->selection(doc, false);
  if (doc->m_Editor) doe_locate_cursor(doc->m_Editor);
}
