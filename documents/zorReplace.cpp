// Replace: the run with its confirmation and Replace All, one replacement
// segment by segment, skipping a match, and replacing a string everywhere.
#include "documents/zorReplace.h"

#include <wx/defs.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/zorVersion.h"
#include "docdata/zorDocUtil.h"
#include "core/zqchi.h"
#include "core/zqebw.h"
#include "documents/zorChangeFlags.h"
#include "docdata/zorEditBuffer.h"
#include "documents/zorFind.h"
#include "documents/zorSelection.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "documents/zorWindowUpdate.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTWin.h"

namespace {

enum { kCodeStart = 28, kCodeEnd = 31, kAssistedHyphen = 29 };
enum { kAutoReplaceNoChange = 33554431 };

// The bytes of the code that starts at offset, its 28 and 31 included; 0
// when no code starts there.
int64_t CodeLength(zorWindSpecs *doc, int64_t offset) {
  doeh *m = doc->m_Editor;
  int64_t end = ebwgel(doc->m_EditBuffer);
  if (offset >= end || doe_byte(m, offset) != kCodeStart) return 0;
  for (int64_t p = offset + 1; p < end; ++p)
    if (doe_byte(m, p) == kCodeEnd) return p - offset + 1;
  return 0;
}

// Offsets behind a change at offset move with it.
void Shift(zorFindCore *core, int64_t offset, int64_t delta) {
  if (core->startOffset > offset) core->startOffset += delta;
  if (core->anchorOffset > offset) core->anchorOffset += delta;
}

// The replacement in lower case, two-byte aware, for braille documents,
// whose text has no capitals.
void LowerCase(char *text) {
  char out[sizeof(zorReplace::replacement) * 2];
  size_t n = 0;
  unsigned acc = 0;
  int k = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
    if (chdsdi(*p, k, &acc) && p[1]) {
      k++;
      continue;
    }
    k = 0;
    unsigned c = chlwc(acc);
    for (int i = 0; n + 1 < sizeof out; ++i) {
      int more = chdids(c, i, &out[n++]);
      if (!more) break;
    }
  }
  // Cut to the field, never inside a two-byte character.
  size_t keep = 0;
  for (size_t i = 0; i < n;) {
    size_t w = (_vemsi[static_cast<unsigned char>(out[i])].flags & ZQCHI_LEAD) && i + 1 < n ? 2 : 1;
    if (i + w > sizeof(zorReplace::replacement) - 1) break;
    i += w;
    keep = i;
  }
  std::memcpy(text, out, keep);
  text[keep] = '\0';
}

// Style mode: both codes of the found style get the replacement's name.
int64_t RenameStyle(zorReplace *r, int64_t *caret) {
  zorWindSpecs *doc = r->document;
  doeh *m = doc->m_Editor;
  zorFindCore &c = r->core;
  char endCode[sizeof r->replacement + 8] = "", startCode[sizeof r->replacement + 8] = "";
  if (r->replacement[0]) {
    std::snprintf(endCode, sizeof endCode, "%cee~%s%c", kCodeStart, r->replacement, kCodeEnd);
    std::snprintf(startCode, sizeof startCode, "%ces~%s%c", kCodeStart, r->replacement, kCodeEnd);
  }
  // The caret stands behind the end code the search found.
  doe_move_unit_left(m);
  int64_t endAt = m->cursor.offset, total = 0, delta = 0;
  zorReplaceString(doc, endAt, static_cast<size_t>(CodeLength(doc, endAt)), endCode, std::strlen(endCode), &delta);
  Shift(&c, endAt, delta);
  total += delta;
  int64_t endCodeLength = static_cast<int64_t>(std::strlen(endCode));
  delta = 0;
  zorReplaceString(doc, c.matchStart, static_cast<size_t>(CodeLength(doc, c.matchStart)), startCode,
                   std::strlen(startCode), &delta);
  Shift(&c, c.matchStart, delta);
  total += delta;
  // Forward searches go on behind the new end code, backward ones before the start.
  *caret = c.backward ? c.matchStart : endAt + delta + endCodeLength;
  return total;
}

// A text match, replaced segment by segment from the last, so that the
// offsets of the earlier segments stay valid: each literal segment by the
// next piece of the replacement, each wildcard's text kept while the
// replacement has that many wildcards.
int64_t ReplaceText(zorReplace *r, int64_t *caret) {
  zorWindSpecs *doc = r->document;
  zorFindCore &c = r->core;
  char text[sizeof r->replacement];
  std::snprintf(text, sizeof text, "%s", r->replacement);
  if (doc->m_Kind == ZOR_WDT_BRAILLE) LowerCase(text);
  const char *pieces[sizeof text / 2 + 2];
  size_t lengths[sizeof text / 2 + 2];
  int npieces = 0;
  for (const char *p = text;; ++npieces) {
    const char *esc = std::strchr(p, ZOR_FIND_ESCAPE);
    pieces[npieces] = p;
    lengths[npieces] = esc ? static_cast<size_t>(esc - p) : std::strlen(p);
    if (!esc) {
      npieces++;
      break;
    }
    p = esc + 1;
  }
  zorInvalidateAtOffset(doc, static_cast<long>(c.matchStart));
  DOE_SEARCH_SEGMENTS &s = r->segments;
  int64_t oldEnd = s.count > 0 ? s.segments[s.count - 1].end : c.matchStart;
  int64_t total = 0;
  for (int64_t k = s.count - 1; k >= 0; --k) {
    const doeSearchSegment &seg = s.segments[k];
    size_t count = static_cast<size_t>(std::max<int64_t>(0, seg.end - seg.start));
    if (k % 2 == 0) {
      int64_t piece = k / 2;
      const char *t = piece < npieces ? pieces[piece] : "";
      size_t len = piece < npieces ? lengths[piece] : 0;
      zorReplaceString(doc, seg.start, count, t, len, &total);
    } else if ((k + 1) / 2 > r->wildcards && count > 0) {
      zorReplaceString(doc, seg.start, count, "", 0, &total);
    }
  }
  Shift(&c, c.matchStart, total);
  *caret = c.backward ? c.matchStart : oldEnd + total;
  return total;
}

}  // namespace

void zorDoReplace(zorReplace *r) {
  zorWindSpecs *doc = r->document;
  doeh *m = doc ? doc->m_Editor : nullptr;
  if (!m || !zorSetChangeFlag(doc, ZOR_CHANGE_STRUCTURE)) return;
  if (!r->replaceAll) {
    zorUndoChainEnd(doc);
    zorUndoChainStart(doc, 0, "(Make single replacement)");
  }
  zorFindCore &c = r->core;
  bool startedAtStart = c.matchStart == c.startOffset;
  int64_t caret = c.matchStart;
  int64_t delta = c.styleSearch ? RenameStyle(r, &caret) : ReplaceText(r, &caret);
  if (startedAtStart) c.startAdjustment = static_cast<int32_t>(delta);
  r->lowestChanged = std::min(r->lowestChanged, c.matchStart);
  doeUpdateToLoc(m, caret);
  // Backward searches go on one unit before the replacement.
  if (c.backward) {
    if (r->replaceAll) doe_move_unit_left(m);
    else zorUpdateAndMove(doc, 1, 1, c.skipAssistedHyphens != 0);
  }
  c.replacementCount++;
}

void zorAdjustCursorAfterNoReplace(zorReplace *r) {
  int n = zorFindTextUnits(r->core.text);
  int count = r->core.backward ? n + 1 : n - 1;
  if (count > 0) zorUpdateAndMove(r->document, 1, count, r->core.skipAssistedHyphens != 0);
}

void zorDoAutoReplace(zorWindSpecs *doc, const char *from, const char *to, bool notBeforeDigit) {
  if (!doc || !doc->m_EditBuffer || !from || !from[0] || !to) return;
  ebwh *h = doc->m_EditBuffer;
  size_t fromLength = std::strlen(from), toLength = std::strlen(to);
  int64_t lowest = kAutoReplaceNoChange;
  for (int64_t p = 0; ebwfsr(h, from, 0, p, ebwgel(h));) {
    int64_t at = ebwgl(h);
    if (notBeforeDigit) {
      unsigned char next = 0;
      int64_t after = at + static_cast<int64_t>(fromLength);
      if (after < ebwgel(h) && ebwget(h, after, &next, 1) == 0 && next >= '0' && next <= '9') {
        p = at + 1;
        continue;
      }
    }
    zorReplaceString(doc, at, fromLength, to, toLength, nullptr);
    lowest = std::min(lowest, at);
    p = at + static_cast<int64_t>(toLength);
  }
  if (lowest != kAutoReplaceNoChange) zorInvalidateAtOffset(doc, static_cast<long>(lowest));
}

void zorReplaceAllMatches(zorReplace *r) {
  zorWindSpecs *doc = r->document;
  if (!zorSetChangeFlag(doc, ZOR_CHANGE_STRUCTURE)) return;
  xvt_scr_set_busy_cursor();
  doeh *m = doc->m_Editor;
  r->replaceAll = 1;
  r->lowestChanged = ZOR_REPLACE_NO_CHANGE;
  doeSuspendPGI(m);
  while (zorDoFind(doc, &r->segments, &r->core, ZOR_FIND_REPLACE_ALL)) {
    int32_t before = r->core.replacementCount;
    zorDoReplace(r);
    if (r->core.replacementCount == before) break;  // refused: the same match would come again
  }
  zorInvalidateAtOffset(doc, static_cast<long>(r->lowestChanged != ZOR_REPLACE_NO_CHANGE ? r->lowestChanged : 0));
  doeResumePGI(m);
}

void zorCallReplaceDialog(zorWindSpecs *doc) {
  if (!doc || !doc->m_Editor) return;
  zorReplace r{};
  r.document = doc;
  r.lowestChanged = ZOR_REPLACE_NO_CHANGE;
  const zorFindCore &stored = doc->m_Find.replace;
  if (stored.text[0]) {
    zorFindPrepareText(doc, stored.text, r.core.text);
    zorFindPrepareText(doc, doc->m_Find.replacement, r.replacement);
    r.core.matchCase = stored.matchCase;
    r.core.backward = stored.backward;
    r.core.wholeWord = stored.wholeWord;
    r.core.styleMode = stored.styleMode;
    r.core.wildcardMode = stored.wildcardMode;
    r.core.styleSearch = stored.styleSearch;
  }
  if (!zorSetChangeFlag(doc, ZOR_CHANGE_CARET)) return;
  if (!zorRunFindDialog(doc, DLG_REPLACE, &r) || r.result == ZOR_REPLACE_CANCELLED) return;

  zorFindCore &c = r.core;
  c.skipAssistedHyphens = std::strchr(c.text, kAssistedHyphen) == nullptr;
  if (c.wildcardMode) {
    zorFindRewriteWildcards(c.text);
    r.wildcards = zorFindRewriteWildcards(r.replacement);
  }
  if (!doeInitSearchSegments(&r.segments, c.text)) return;
  c.withinSelection = doc->m_SelectionActive;
  c.startOffset = zorDocCaret(doc);
  c.anchorOffset = zorDocAnchor(doc);
  bool selected = c.withinSelection != 0;

  if (!zorDoFind(doc, &r.segments, &c, ZOR_FIND_SELECT)) {
    zorFindShowError(ERRSTR_FIND_NOT_FOUND);
  } else {
    zorUpdateDocWindow(doc);
    r.result = ZOR_REPLACE_DONE;
    if (zorRunFindDialog(doc, DLG_REPLACE_CONFIRM, &r) &&
        r.result == ZOR_REPLACE_ALL)
      zorReplaceAllMatches(&r);
  }

  doeh *m = doc->m_Editor;
  // Stop clears the within-selection flag: the selection is not restored then.
  if (selected && c.withinSelection) {
    doeUpdateToLoc(m, c.anchorOffset);
    zorStartSel(doc);
  } else {
    doeUpdateToLoc(m, c.startOffset);
    zorStartSel(doc);
    zorEndSel(doc);
  }
  doeUpdateToLoc(m, c.startOffset);
  zorUpdateDocWindow(doc);
  zqwxMutableMessageBox(gPackageNameW, L"Mutable", L"Replacements", wxOK | wxICON_INFORMATION, ERRSTR_REPLACE_COUNT,
                        static_cast<int>(c.replacementCount));
  doeFreeSearchSegments(&r.segments);
}
