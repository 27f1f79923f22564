// Page ranges: reading range texts, building raw ranges against the
// internal page map, and walking raw ranges.
#include "devices/zorPageRange.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/zqtxt.h"
#include "editor/pgi.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Digits at *cursor; a value beyond 32 bits reads as beyond every page, so
// that it is clamped like any other number past the end.
int32_t ReadDigits(const char **cursor) {
  int64_t v = 0;
  const char *c = *cursor;
  for (; IsDigit(*c); c++) {
    if (v < ZOR_PAGE_BEYOND) v = v * 10 + (*c - '0');
  }
  *cursor = c;
  return v >= ZOR_PAGE_BEYOND ? ZOR_PAGE_BEYOND : static_cast<int32_t>(v);
}

// A map entry's prefix letter; a space (or nothing) is none.
char PrefixOf(const PGI_INT_PAGE_MAP &e) { return e.num_suffix == ' ' ? 0 : e.num_suffix; }
bool RomanOf(int roman) { return roman == 1; }

// The 1-based position of the entry that stands for a printed page number,
// 0 when no entry has its prefix and numeral style. An inexact match is the
// nearest entry, ties broken by side: at the start of a piece interpretation
// A prefers the lower page, at its end the higher one; B the reverse.
int FindPrinted(const PGI_INT_PAGE_MAP *map, int count, const zorPageRangePage &page, bool start,
                bool interpretationB, bool *inexact) {
  const bool aboveWins = start ? interpretationB : !interpretationB;
  int best = 0;
  int64_t bestWeight = INT64_MAX;
  for (int i = 0; i < count; i++) {
    const PGI_INT_PAGE_MAP &e = map[i];
    if (PrefixOf(e) != page.prefix || RomanOf(e.roman) != RomanOf(page.roman)) continue;
    if (e.page_number == page.number) {
      *inexact = false;
      return i + 1;
    }
    const bool above = e.page_number > page.number;
    const int64_t d = above ? int64_t(e.page_number) - page.number
                            : int64_t(page.number) - e.page_number;
    const int64_t weight = (above == aboveWins) ? 2 * d - 1 : 2 * d;
    if (weight < bestWeight) {
      bestWeight = weight;
      best = i + 1;
    }
  }
  *inexact = best != 0;
  return best;
}

bool CopyOut(char *raw, const std::string &text) {
  if (text.size() >= ZOR_PAGE_RANGE_RAW_SIZE) return false;
  memcpy(raw, text.c_str(), text.size() + 1);
  return true;
}

// Walks the pieces of a raw range: the number listed, and the page at
// place n (0 blank, -1 when fewer are listed).
int64_t Walk(const char *raw, int64_t n, int *page) {
  *page = -1;
  if (!raw) return 0;
  zorPageRangePiece p{};
  int64_t listed = 0;
  while (zorPageRangeGetPiece(&p, raw, 1) == ZOR_PIECE_READ) {
    int64_t size = 1;
    if (!p.blank) {
      size = int64_t(p.to.number) - p.from.number;
      if (size < 0) size = -size;
      size += 1;
    }
    if (n > 0 && listed + size >= n) {
      *page = p.blank ? 0 : static_cast<int>(p.from.number + p.step * (n - listed - 1));
      return listed + size;
    }
    listed += size;
  }
  return listed;
}

}  // namespace

int is_number(const char **cursor, int prefixAllowed, int romanAllowed, zorPageRangePage *page) {
  const char *c = *cursor;
  page->number = 0;
  page->roman = 0;
  page->prefix = 0;
  if (prefixAllowed && IsAsciiLetter(c[0]) && IsDigit(c[1])) {
    page->prefix = c[0];
    c++;
    page->number = ReadDigits(&c);
    *cursor = c;
    return 1;
  }
  if (!IsDigit(*c)) {
    if (!romanAllowed) return 0;
    int n = roman_len(c);
    if (n <= 0) return 0;
    std::string numeral(c, static_cast<size_t>(n));
    int value = romann(numeral.c_str());
    page->number = value < 0 ? ZOR_PAGE_BEYOND : value;   // negative: past 32 bits
    page->roman = 1;
    *cursor = c + n;
    return 1;
  }
  page->number = ReadDigits(&c);
  *cursor = c;
  return 1;
}

int zorPageRangeGetPiece(zorPageRangePiece *piece, const char *text, int raw) {
  int pos = piece->cursor;
  while (text[pos] == ',') pos++;
  piece->start = pos;
  piece->cursor = pos;
  piece->blank = 0;
  piece->from = zorPageRangePage{};
  piece->to = zorPageRangePage{};
  piece->step = 0;
  if (!text[pos]) return ZOR_PIECE_END;
  const char *c = text + pos;
  const int allowed = raw ? 0 : 1;
  if (*c == '-') {
    piece->from.number = ZOR_PAGE_OPEN;
    c++;
    if (!is_number(&c, allowed, allowed, &piece->to)) piece->to.number = ZOR_PAGE_OPEN;
  } else if (is_number(&c, allowed, allowed, &piece->from)) {
    if (*c == '-') {
      c++;
      if (!is_number(&c, allowed, allowed, &piece->to)) piece->to.number = ZOR_PAGE_OPEN;
    } else {
      piece->to = piece->from;
    }
  } else if (*c == 'b' || *c == 'B') {
    c++;
    piece->blank = 1;
  }
  if (raw) piece->step = piece->to.number >= piece->from.number ? 1 : -1;
  piece->cursor = static_cast<int>(c - text);
  return (*c == ',' || *c == '\0') ? ZOR_PIECE_READ : ZOR_PIECE_SYNTAX;
}

int zorPageRangeSet(zorPageRangeRaw raw, const char *text, const PGI_INT_PAGE_MAP *map,
                    int pageCount, int kind, int *warning) {
  int unused = 0;
  if (!warning) warning = &unused;
  *warning = 0;
  raw[0] = '\0';
  if (!text || !*text) return ERRSTR_PAGE_RANGE_BLANK;
  std::vector<char> marked(pageCount > 0 ? static_cast<size_t>(pageCount) : 0, 0);
  std::string out;
  zorPageRangePiece p{};
  for (bool first = true;; first = false) {
    int rc = zorPageRangeGetPiece(&p, text, 0);
    if (rc == ZOR_PIECE_END) return 0;
    if (rc == ZOR_PIECE_SYNTAX) return ERRSTR_PAGE_RANGE_SYNTAX;
    std::string piece = first ? "" : ",";
    if (p.blank) {
      piece += "b";
    } else {
      int64_t from = p.from.number, to = p.to.number;
      bool fromOpen = from == ZOR_PAGE_OPEN, toOpen = to == ZOR_PAGE_OPEN;
      if (fromOpen && toOpen) {
        from = pageCount;
        to = 1;
        fromOpen = toOpen = false;
      } else if (kind == ZOR_PAGE_RANGE_PRINTED) {
        // Both readings of an inexact number; B only where it spans more.
        int64_t f[2] = {from, from}, t[2] = {to, to};
        bool inexact[2] = {false, false};
        for (int b = 0; b < 2; b++) {
          bool miss = false;
          if (!fromOpen) {
            f[b] = FindPrinted(map, map ? pageCount : 0, p.from, true, b == 1, &miss);
            if (f[b] == 0) return ERRSTR_PAGE_RANGE_RANGE_NOT_FOUND;
            inexact[b] = inexact[b] || miss;
          }
          if (!toOpen) {
            t[b] = FindPrinted(map, map ? pageCount : 0, p.to, false, b == 1, &miss);
            if (t[b] == 0) return ERRSTR_PAGE_RANGE_RANGE_NOT_FOUND;
            inexact[b] = inexact[b] || miss;
          }
        }
        auto span = [](int64_t a, int64_t z) { return a > z ? a - z : z - a; };
        int use = span(f[1], t[1]) > span(f[0], t[0]) ? 1 : 0;
        from = f[use];
        to = t[use];
        if (inexact[use]) *warning = ERRSTR_PAGE_RANGE_ADJUSTED;
      }
      if ((from > pageCount && to > pageCount) || pageCount < 1)
        return ERRSTR_PAGE_RANGE_RANGE_NOT_FOUND;
      if (from <= 0 && to <= 0) return ERRSTR_PAGE_RANGE_RANGE_NOT_FOUND;
      if (from <= 0) {
        from = 1;
        *warning = ERRSTR_PAGE_RANGE_ADJUSTED;
      } else if (from > pageCount) {
        from = pageCount;
        if (!fromOpen) *warning = ERRSTR_PAGE_RANGE_ADJUSTED;
      }
      if (to <= 0) {
        to = 1;
        *warning = ERRSTR_PAGE_RANGE_ADJUSTED;
      } else if (to > pageCount) {
        to = pageCount;
        if (!toOpen) *warning = ERRSTR_PAGE_RANGE_ADJUSTED;
      }
      char numbers[32];
      snprintf(numbers, sizeof numbers, "%d-%d", static_cast<int>(from), static_cast<int>(to));
      piece += numbers;
      if (*warning == 0) {
        const int64_t step = to >= from ? 1 : -1;
        for (int64_t page = from;; page += step) {
          char &mark = marked[static_cast<size_t>(page - 1)];
          if (mark) {
            *warning = ERRSTR_PAGE_RANGE_DUPLICATES;
            break;
          }
          mark = 1;
          if (page == to) break;
        }
      }
    }
    // The whole piece or nothing: a piece cut short would list other pages.
    if (!CopyOut(raw, out + piece)) return ERRSTR_PAGE_RANGE_INTERNAL_ERROR;
    out += piece;
  }
}

int zorPageRangeSetFromTo(zorPageRangeRaw raw, int from, int to, int pageCount, int *warning) {
  int unused = 0;
  if (!warning) warning = &unused;
  *warning = 0;
  if (from <= 0) {
    from = 1;
    *warning = ERRSTR_PAGE_RANGE_ADJUSTED;
  } else if (from > pageCount) {
    if (from != ZOR_PAGE_OPEN) *warning = ERRSTR_PAGE_RANGE_ADJUSTED;
    from = pageCount;
  }
  if (to <= 0) {
    to = 1;
    *warning = ERRSTR_PAGE_RANGE_ADJUSTED;
  } else if (to > pageCount) {
    if (to != ZOR_PAGE_OPEN) *warning = ERRSTR_PAGE_RANGE_ADJUSTED;
    to = pageCount;
  }
  snprintf(raw, ZOR_PAGE_RANGE_RAW_SIZE, "%d-%d", from, to);
  return 0;
}

int zorPageRangeGetDocPageCount(const char *raw) {
  int page;
  int64_t n = Walk(raw, 0, &page);
  return n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
}

int zorPageRangeGetDocPageIndex(const char *raw, int n) {
  int page = -1;
  if (n < 1) return -1;
  Walk(raw, n, &page);
  return page;
}

bool zorDocHasDuplicateInternalPages(const PGI_INT_PAGE_MAP *map, int pageCount) {
  if (!map) return false;
  std::set<std::tuple<int, char, bool>> seen;
  for (int i = 0; i < pageCount; i++) {
    if (!seen.insert({map[i].page_number, PrefixOf(map[i]), RomanOf(map[i].roman)}).second)
      return true;
  }
  return false;
}
