// Hierarchy levels of the lines in a linear style, and Change Case.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "docdata/zorDocUtil.h"
#include "core/zqchi.h"
#include "core/zqebw.h"
#include "docdata/zorCodePairs.h"
#include "docdata/zorEditBuffer.h"
#include "docdata/zorDocObserver.h"
#include "docdata/zorStyleLinear.h"
#include "docdata/zorStyleText.h"
#include "docdata/zorStyles.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "editor/doe.h"

using namespace zorstyletext;

namespace {

// Levels above this are never written: the formatter keeps its steps below.
constexpr int kDeepestLevel = 256;

bool HasSelection(zorWindSpecs *doc) {
  return doc->m_SelectionActive && zorDocAnchor(doc) != zorDocCaret(doc);
}

// A level code "hl" followed by digits (or none): its number, 0 without
// digits; -1 for any other code text.
int LevelOf(const std::string &code) {
  if (code.size() < 2 || strncasecmp(code.c_str(), "hl", 2) != 0) return -1;
  for (size_t i = 2; i < code.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(code[i]))) return -1;
  return code.size() > 2 ? std::atoi(code.c_str() + 2) : 0;
}

bool IsLineBreak(const std::string &code) { return code == "<" || LevelOf(code) >= 0; }

std::string LevelCode(int level) {
  char text[16];
  std::snprintf(text, sizeof text, "%chl%d%c", ZOR_CODE_START, level, ZOR_CODE_END);
  return text;
}

std::string Coded(const std::string &code) {
  return std::string(1, static_cast<char>(ZOR_CODE_START)) + code + static_cast<char>(ZOR_CODE_END);
}

// Replaces count bytes at p by text through the primitive that records undo
// and invalidates the layout.
void ReplaceAt(zorWindSpecs *doc, int64_t p, int64_t count, const std::string &text) {
  ebwmca(doc->m_EditBuffer, p);
  zorReplaceString(doc, count, text.c_str());
}

// The deepest level the caret's row allows: the formatter's row limit, else
// the page's level limit, else no limit of the page's own.
int RowLimit(zorWindSpecs *doc) {
  doeh *m = doc->m_Editor;
  const s__doeLocator kept = m->cursor;
  doe_locate_cursor_mode(m, DOE_VIEW_FORMATTED);
  pgih *page = doePagesGetPageAtCursor(m);
  int row = m->cursor.row;
  if (m->view == DOE_VIEW_CODES) m->cursor = kept;
  if (!page) return kDeepestLevel;
  if (page->line_aux && row >= 0 && row < page->rows && page->line_aux[row] > 0) return page->line_aux[row];
  if (page->state.level_limit > 0) return page->state.level_limit;
  return kDeepestLevel;
}

// The linear style's start code at or before from, down to floor: its
// offset and length; -1 without one.
int64_t LinearStartBefore(zorWindSpecs *doc, int64_t from, int64_t floor, std::string *name, int64_t *length) {
  for (int64_t p = from - 1; p >= floor; --p) {
    if (ByteAt(doc, p) != ZOR_CODE_START) continue;
    std::string text;
    int64_t n = CodeAt(doc, p, &text);
    if (!n || !StyleName(text, STYLE_PREFIX_START, true, name) || !zorStyleIsLinear(name->c_str())) continue;
    *length = n;
    return p;
  }
  return -1;
}

bool EndCodeOf(zorWindSpecs *doc, int64_t from, int64_t to, const std::string &name) {
  for (int64_t p = from; p < to; ++p) {
    if (ByteAt(doc, p) != ZOR_CODE_START) continue;
    std::string text, other;
    if (CodeAt(doc, p, &text) && StyleName(text, STYLE_PREFIX_END, true, &other) &&
        strcasecmp(other.c_str(), name.c_str()) == 0)
      return true;
  }
  return false;
}

// ---- Letters ----

bool IsLetter(unsigned c) { return chalu(c) || chall(c); }
bool IsWordPart(unsigned c) { return IsLetter(c) || chcmb(c); }

// The character at p and its bytes; 0 bytes outside the text.
unsigned CharAt(zorWindSpecs *doc, int64_t p, int *bytes) {
  unsigned c = 0;
  int n = 0;
  for (;;) {
    int b = ByteAt(doc, p + n);
    if (b < 0) {
      *bytes = 0;
      return 0;
    }
    int more = chdsdi(b, n, &c);
    ++n;
    if (!more) break;
  }
  *bytes = n;
  return c;
}

// The character that ends just before p (a two-byte one whole); 0 at the start.
unsigned CharBefore(zorWindSpecs *doc, int64_t p, int64_t *start) {
  *start = p;
  if (p <= 0) return 0;
  int64_t s = p - 1;
  int lead = ByteAt(doc, p - 2);
  if (p >= 2 && lead >= 0 && (_vemsi[lead].flags & ZQCHI_LEAD)) s = p - 2;
  int bytes = 0;
  unsigned c = CharAt(doc, s, &bytes);
  *start = s;
  return c;
}

void AppendChar(std::string *out, unsigned c) {
  char byte;
  for (int i = 0, more = 1; more; ++i) {
    more = chdids(c, i, &byte);
    *out += byte;
  }
}

}  // namespace

int find_level(zorWindSpecs *doc, long from, long to, int fallback) {
  if (!doc || !doc->m_EditBuffer) return fallback;
  for (int64_t p = from - 1; p >= to && p >= 0; --p) {
    if (ByteAt(doc, p) != ZOR_CODE_START) continue;
    std::string text;
    if (!CodeAt(doc, p, &text) || text.size() < 3 || strncasecmp(text.c_str(), "hl", 2) != 0) continue;
    if (!std::isdigit(static_cast<unsigned char>(text[2]))) continue;
    return std::atoi(text.c_str() + 2);
  }
  return fallback;
}

void modify_hierarchy_level(zorWindSpecs *doc, long from, int change, int firstMark, int lastMark) {
  if (!doc || !doc->m_Editor) return;
  ebwh *h = doc->m_EditBuffer;
  const int limit = RowLimit(doc);
  const int64_t first = ebwgml(h, firstMark);
  int level = 1;
  int64_t lastBreak = -1, lastBreakLength = 0;
  for (int64_t p = from; p < first;) {
    std::string text;
    int64_t n = ByteAt(doc, p) == ZOR_CODE_START ? CodeAt(doc, p, &text) : 0;
    if (!n) {
      ++p;
      continue;
    }
    int l = LevelOf(text);
    if (l > 0) level = l;
    if (IsLineBreak(text)) {
      lastBreak = p;
      lastBreakLength = n;
    }
    p += n;
  }
  const int wanted = level + change;
  if (wanted <= 0 || wanted > limit) zorStyleBeep();
  else if (lastBreak >= 0) ReplaceAt(doc, lastBreak, lastBreakLength, LevelCode(wanted));
  else ReplaceAt(doc, from, 0, LevelCode(wanted));
  if (lastMark < 0) return;

  for (int64_t p = ebwgml(h, firstMark); p < ebwgml(h, lastMark);) {
    std::string text;
    int64_t n = ByteAt(doc, p) == ZOR_CODE_START ? CodeAt(doc, p, &text) : 0;
    if (!n) {
      ++p;
      continue;
    }
    if (!IsLineBreak(text)) {
      p += n;
      continue;
    }
    // A run of adjacent line breaks becomes one code.
    int64_t q = p;
    for (;;) {
      std::string code;
      int64_t m = CodeAt(doc, q, &code);
      if (!m || !IsLineBreak(code)) break;
      int l = LevelOf(code);
      if (l > 0) level = l;
      q += m;
    }
    const int runLevel = level + change;
    std::string code = runLevel > 0 && runLevel <= limit ? LevelCode(runLevel) : Coded("<");
    if (code == Coded("<")) zorStyleBeep();
    ReplaceAt(doc, p, q - p, code);
    p += static_cast<int64_t>(code.size());
  }
}

void zorModifyHierarchyLevel(zorWindSpecs *doc, int change) {
  if (!doc || !doc->m_Editor) return;
  doeh *m = doc->m_Editor;
  const bool selection = HasSelection(doc);
  const int64_t caret = zorDocCaret(doc), anchor = zorDocAnchor(doc);
  Mark caretMark(doc, caret);
  Mark anchorMark(doc, anchor);
  Mark firstMark(doc, caret < anchor ? caret : anchor);
  Mark lastMark(doc, caret < anchor ? anchor : caret);
  int64_t floor = m->startOffset, from = caret;
  pgih *page = nullptr;
  {
    const s__doeLocator kept = m->cursor;
    doe_locate_cursor_mode(m, DOE_VIEW_FORMATTED);
    page = doePagesGetPageAtCursor(m);
    if (m->view == DOE_VIEW_CODES) m->cursor = kept;
  }
  if (selection) {
    from = caret < anchor ? caret : anchor;
  } else if (page) {
    floor = page->state.pos;
  }
  const int last = selection ? lastMark.Index() : -1;

  std::string name;
  int64_t length = 0;
  int64_t start = LinearStartBefore(doc, from, floor, &name, &length);
  if (start >= 0) {
    if (EndCodeOf(doc, start + length, caret, name)) zorStyleBeep();
    else modify_hierarchy_level(doc, static_cast<long>(start + length), change, firstMark.Index(), last);
  } else if (page && page->state.style_name[0] && page->state.style_offset >= 0) {
    int64_t n = CodeAt(doc, page->state.style_offset, nullptr);
    modify_hierarchy_level(doc, static_cast<long>(page->state.style_offset + n), change, firstMark.Index(), last);
  } else {
    zorStyleBeep();
  }

  if (selection) {
    zorDocSetCaret(doc, anchorMark.Position());
    zorDropMark(doc, &doc->m_SelectionMark, ZOR_MARK_CODED);
    zorDropMark(doc, &doc->m_SecondMark, ZOR_MARK_FORMATTED);
  }
  zorDocSetCaret(doc, caretMark.Position());
}

void zorChangeCase(zorWindSpecs *doc) {
  if (!doc || !doc->m_Editor || !doc->m_EditBuffer) return;
  const int64_t caret = zorDocCaret(doc);
  int64_t low = caret, high = caret;
  if (HasSelection(doc)) {
    int64_t anchor = zorDocAnchor(doc);
    low = caret < anchor ? caret : anchor;
    high = caret < anchor ? anchor : caret;
  } else {
    for (;;) {
      int64_t s;
      unsigned c = CharBefore(doc, low, &s);
      if (s >= low || !IsWordPart(c) || ByteAt(doc, s) == ZOR_CODE_END) break;
      low = s;
    }
    for (;;) {
      int bytes = 0;
      unsigned c = CharAt(doc, high, &bytes);
      if (!bytes || ByteAt(doc, high) == ZOR_CODE_START || !IsWordPart(c)) break;
      high += bytes;
    }
  }
  if (low >= high) return;

  // What the range holds, codes left out.
  bool upper = false, lower = false, other = false;
  for (int64_t p = low; p < high;) {
    if (ByteAt(doc, p) == ZOR_CODE_START) {
      int64_t n = CodeAt(doc, p, nullptr);
      p += n ? n : 1;
      continue;
    }
    int bytes = 0;
    unsigned c = CharAt(doc, p, &bytes);
    if (!bytes) break;
    upper |= chalu(c) != 0;
    lower |= chall(c) != 0;
    other |= !IsWordPart(c);
    p += bytes;
  }
  if (!upper && !lower) return;
  int64_t s;
  unsigned before = CharBefore(doc, low, &s);
  const bool startsWord = s >= low || !IsLetter(before);
  enum { kLower, kTitle, kUpper } mode;
  if (!lower) mode = kLower;
  else if (!upper && (startsWord || other)) mode = kTitle;
  else mode = kUpper;

  std::string rewritten;
  int64_t newCaret = caret;
  bool afterLetter = !startsWord;
  for (int64_t p = low; p < high;) {
    if (p == caret) newCaret = low + static_cast<int64_t>(rewritten.size());
    if (ByteAt(doc, p) == ZOR_CODE_START) {
      std::string text;
      int64_t n = CodeAt(doc, p, &text);
      if (n) {
        rewritten += static_cast<char>(ZOR_CODE_START) + text + static_cast<char>(ZOR_CODE_END);
        p += n;
        continue;
      }
    }
    int bytes = 0;
    unsigned c = CharAt(doc, p, &bytes);
    if (!bytes) break;
    unsigned changed = c;
    if (mode == kLower) changed = chlwc(c);
    else if (mode == kUpper) changed = chupc(c);
    else if (IsLetter(c) && !afterLetter) changed = chupc(c);
    afterLetter = IsWordPart(c);
    AppendChar(&rewritten, changed);
    p += bytes;
  }
  if (caret >= high) newCaret = caret + static_cast<int64_t>(rewritten.size()) - (high - low);

  zorUndoDeleteStringAtOffset(doc, low, high - low);
  ebwmca(doc->m_EditBuffer, low);
  ebwdis(doc->m_EditBuffer, high - low, rewritten.c_str());
  zorUndoInsertStringByOffsetAndLen(doc, low, static_cast<int64_t>(rewritten.size()));
  zorInvalidateAtOffset(doc, static_cast<long>(low));
  zorDocSetCaret(doc, newCaret);
  doc->m_Observer->update(doc);
}
