// The print-image importer's page analysis: the page becomes a tree of
// rectangular boxes (top line, body, bottom line; columns; headings, tables,
// letter parts, blocks and plain lines), each found by measuring the page
// against the entries of the factor table.
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "engines/zqpim_int.h"

// ---- Boxes ----

int pim_box_alloc(PimState *s) {
  int b = s->free_box;
  if (b < 0) {
    s->boxes_out = true;
    return -1;
  }
  s->free_box = s->box[b].ptyo;
  s->box[b] = PimBox{0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1};
  return b;
}

void pim_box_free_tree(PimState *s, int b) {
  for (int c = s->box[b].ptch; c >= 0;) {
    int next = s->box[c].ptyo;
    pim_box_free_tree(s, c);
    c = next;
  }
  s->box[b] = PimBox{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, s->free_box};
  s->free_box = b;
}

void pim_box_link(PimState *s, int b, int parent, int after) {
  PimBox &x = s->box[b];
  x.ptpa = parent;
  x.ptol = after;
  if (after < 0) {
    x.ptyo = s->box[parent].ptch;
    s->box[parent].ptch = b;
  } else {
    x.ptyo = s->box[after].ptyo;
    s->box[after].ptyo = b;
  }
  if (x.ptyo >= 0) s->box[x.ptyo].ptol = b;
}

void pim_box_unlink(PimState *s, int b) {
  PimBox &x = s->box[b];
  if (x.ptol >= 0)
    s->box[x.ptol].ptyo = x.ptyo;
  else if (x.ptpa >= 0)
    s->box[x.ptpa].ptch = x.ptyo;
  if (x.ptyo >= 0) s->box[x.ptyo].ptol = x.ptol;
  x.ptpa = x.ptol = x.ptyo = -1;
}

namespace {

typedef std::vector<std::pair<int, int>> Groups;

bool is_text(PimState *s, int line, int col) { return !pim_blank(pim_text(s, line, col)); }

// A box over the given rectangle, linked under parent after a sibling; -1
// when the page has no box left.
int make_box(PimState *s, int kind, int parent, int after, int left, int right, int top,
             int bottom) {
  int b = pim_box_alloc(s);
  if (b < 0) return -1;
  PimBox &x = s->box[b];
  x.btyp = kind;
  x.chlf = left;
  x.chrt = right;
  x.lntp = top;
  x.lnbt = bottom;
  pim_box_link(s, b, parent, after);
  return b;
}

void drop_box(PimState *s, int b) {
  pim_box_unlink(s, b);
  pim_box_free_tree(s, b);
}

// ---- Measurements ----

bool line_text(PimState *s, int line, int left, int right) {
  for (int k = left; k <= right; ++k)
    if (is_text(s, line, k)) return true;
  return false;
}

bool col_text(PimState *s, int col, int top, int bottom) {
  for (int l = top; l <= bottom; ++l)
    if (is_text(s, l, col)) return true;
  return false;
}

void trim_top_bottom(PimState *s, PimBox &x) {
  int t = x.lntp, b = x.lnbt;
  while (t <= b && !line_text(s, t, x.chlf, x.chrt)) ++t;
  while (b >= t && !line_text(s, b, x.chlf, x.chrt)) --b;
  if (t <= b) x.lntp = t, x.lnbt = b;
}

void trim_left_right(PimState *s, PimBox &x) {
  int l = x.chlf, r = x.chrt;
  while (l <= r && !col_text(s, l, x.lntp, x.lnbt)) ++l;
  while (r >= l && !col_text(s, r, x.lntp, x.lnbt)) --r;
  if (l <= r) x.chlf = l, x.chrt = r;
}

// Runs of lines parted by blank lines and horizontal rules.
Groups line_groups(PimState *s, const PimBox &x) {
  Groups g;
  int start = -1;
  for (int l = x.lntp; l <= x.lnbt + 1; ++l) {
    bool separator = true;
    if (l <= x.lnbt)
      for (int k = x.chlf; k <= x.chrt && separator; ++k)
        if (is_text(s, l, k) && !(pim_attr(s, l, k) & PIM_A_HRULE)) separator = false;
    if (!separator && start < 0) start = l;
    if (separator && start >= 0) {
      g.push_back({start, l - 1});
      start = -1;
    }
  }
  return g;
}

// Runs of columns parted by vertical rules or by gaps wide enough.
Groups column_groups(PimState *s, const PimBox &x) {
  int gap = x.lnbt - x.lntp < s->factor[32] ? s->factor[33] : s->factor[34];
  if (gap < 1) gap = 1;
  Groups g;
  int first = -1, last = -1, empty = 0;
  for (int k = x.chlf; k <= x.chrt; ++k) {
    bool any = false, rule = true;
    for (int l = x.lntp; l <= x.lnbt; ++l) {
      if (!is_text(s, l, k)) continue;
      any = true;
      if (!(pim_attr(s, l, k) & PIM_A_VRULE)) rule = false;
    }
    if (!any) {
      ++empty;
      continue;
    }
    if (rule || (first >= 0 && empty >= gap)) {
      if (first >= 0) g.push_back({first, last});
      first = -1;
    }
    empty = 0;
    if (rule) continue;
    if (first < 0) first = k;
    last = k;
  }
  if (first >= 0) g.push_back({first, last});
  return g;
}

int expected_right(PimState *s, const PimBox &x) {
  int n = s->factor[42];
  if (s->current->columns > 1) n /= s->current->columns;
  int r = x.chlf + n - 1;
  return x.chrt > r ? x.chrt : r;
}

int letters(PimState *s, const PimBox &x, int want) {
  int n = 0;
  for (int l = x.lntp; l <= x.lnbt; ++l)
    for (int k = x.chlf; k <= x.chrt; ++k)
      if (pim_class(s, pim_text(s, l, k)) & want) ++n;
  return n;
}

// Capitals per 10000 letters.
int capital_share(PimState *s, const PimBox &x) {
  int all = letters(s, x, PIM_LETTER);
  return all ? static_cast<int>(10000LL * letters(s, x, PIM_UPPER) / all) : 0;
}

// The first letter of the line (or, for line -1, of the box) is a capital.
bool capital_start(PimState *s, const PimBox &x, int only_line = -1) {
  int top = only_line < 0 ? x.lntp : only_line, bottom = only_line < 0 ? x.lnbt : only_line;
  for (int l = top; l <= bottom; ++l)
    for (int k = x.chlf; k <= x.chrt; ++k) {
      int cls = pim_class(s, pim_text(s, l, k));
      if (cls & PIM_LETTER) return (cls & PIM_UPPER) != 0;
    }
  return false;
}

int first_word(PimState *s, int line, int left, int right) {
  int n = 0;
  while (left + n <= right && is_text(s, line, left + n)) ++n;
  return n;
}

int last_char(PimState *s, int line, int left, int right) {
  for (int k = right; k >= left; --k)
    if (is_text(s, line, k)) return pim_text(s, line, k);
  return 0;
}

bool sentence_end(PimState *s, int line, int left, int right) {
  return (pim_class(s, last_char(s, line, left, right)) & PIM_ENDS) != 0;
}

struct Margins {
  int groups;  // column groups
  int indent;  // left indent
  int gap;     // right gap
};

Margins margins(PimState *s, const PimBox &x) {
  Groups g = column_groups(s, x);
  Margins m{static_cast<int>(g.size()), 0, 0};
  if (!g.empty()) {
    m.indent = g.front().first - x.chlf;
    m.gap = expected_right(s, x) - g.back().second;
  }
  return m;
}

int abs_diff(int a, int b) { return a > b ? a - b : b - a; }

// ---- The tests, one per kind ----

bool page_number(PimState *s, int b) {
  PimBox &x = s->box[b];
  int line = x.lntp;
  trim_left_right(s, x);
  int first = pim_text(s, line, x.chlf), last = pim_text(s, line, x.chrt);
  if (x.chrt > x.chlf && ((first == '(' && last == ')') || (first == '-' && last == '-') ||
                          (first == '[' && last == ']'))) {
    ++x.chlf;
    --x.chrt;
    if (!line_text(s, line, x.chlf, x.chrt)) return false;
    trim_left_right(s, x);
  }
  int blanks = 0, where = -1;
  for (int k = x.chlf; k <= x.chrt; ++k)
    if (!is_text(s, line, k)) ++blanks, where = k;
  if (blanks > 1) return false;
  if (blanks == 1) {
    int c = pim_text(s, line, x.chlf);
    if (where > 4 || (c != 'p' && c != 'P')) return false;
    x.chlf = where + 1;
  }
  for (int k = x.chlf; k <= x.chrt; ++k)
    if (pim_class(s, pim_text(s, line, k)) & PIM_DIGIT) return true;
  return false;
}

bool top_or_bottom(PimState *s, int b) {
  PimBox &x = s->box[b];
  trim_left_right(s, x);
  Groups g = column_groups(s, x);
  if (g.empty() || g.size() > 2) return false;
  for (size_t i = 0; i < g.size(); ++i) {
    int n = make_box(s, PIM_NUMBER, b, -1, g[i].first, g[i].second, x.lntp, x.lntp);
    if (n < 0) return false;
    if (!page_number(s, n)) {
      drop_box(s, n);
      continue;
    }
    if (g.size() == 2) {
      // The other group is the running head or foot, linked in reading order.
      size_t o = 1 - i;
      int kind = x.btyp == PIM_TOP ? PIM_HEAD : PIM_FOOT;
      if (o < i)
        make_box(s, kind, b, -1, g[o].first, g[o].second, x.lntp, x.lnbt);
      else
        make_box(s, kind, b, n, g[o].first, g[o].second, x.lntp, x.lnbt);
    }
    return true;
  }
  return false;
}

bool computer_text(PimState *s, int b) {
  if (s->factor[48] != 0) return false;
  const PimBox &x = s->box[b];
  int chars = 0, symbols = 0;
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    bool word_start = true;  // after a blank, a rule cell or a symbol
    for (int k = x.chlf; k <= x.chrt; ++k) {
      int c = pim_text(s, l, k);
      bool rule = (pim_attr(s, l, k) & (PIM_A_HRULE | PIM_A_VRULE)) != 0;
      if (pim_blank(c) || rule) {
        word_start = true;
        continue;
      }
      ++chars;
      int cls = pim_class(s, c);
      bool symbol = (cls & PIM_SYMBOL) || ((cls & PIM_SYM_START) && word_start);
      if (!symbol && (cls & PIM_SYM_LETTER) && k < x.chrt)
        symbol = (pim_class(s, pim_text(s, l, k + 1)) & PIM_LETTER) != 0;
      if (symbol) ++symbols;
      word_start = symbol;
    }
  }
  int share = chars ? static_cast<int>(10000LL * symbols / chars) : 0;
  bool ok = share >= (chars <= s->factor[27] ? s->factor[28] : s->factor[29]);
  if (s->dump)
    printf("pccptr: box %d: %d / %d = %d pp10k, result %d\n", b, symbols, chars, share, ok);
  return ok;
}

bool centred(PimState *s, int b) {
  PimBox &x = s->box[b];
  Margins m = margins(s, x);
  if (m.groups != 1 || m.indent < s->factor[0] || m.gap < s->factor[1]) return false;
  // A title in capitals may stand further off the centre.
  int diff = abs_diff(m.indent, m.gap);
  if (diff > s->factor[2] && !(capital_share(s, x) >= s->factor[5] && diff <= s->factor[6]))
    return false;
  trim_left_right(s, x);
  return true;
}

bool flush_left(PimState *s, int b) {
  PimBox &x = s->box[b];
  Margins m = margins(s, x);
  if (m.groups != 1 || m.indent > s->factor[3] || m.gap < s->factor[4]) return false;
  if (!capital_start(s, x) || capital_share(s, x) < s->factor[9]) return false;
  trim_left_right(s, x);
  return true;
}

}  // namespace

// The cells hold one short token (a number or letter with its marks, as
// "12.", "b)" or "[3]") and blanks; with start_only, a line that begins with
// such a token and a blank.
bool pim_enumerator(PimState *s, int line, int first, int last, bool start_only) {
  enum { kBefore, kLetter, kDigit, kMarks, kAfter } st = kBefore;
  for (int k = first; k <= last; ++k) {
    int c = pim_text(s, line, k);
    bool blank = pim_blank(c);
    int cls = pim_class(s, c);
    bool letter = (cls & PIM_LETTER) != 0, digit = (cls & PIM_DIGIT) != 0;
    switch (st) {
      case kBefore:
      case kMarks:
        if (blank) {
          if (st == kMarks) return false;
          break;
        }
        st = letter ? kLetter : digit ? kDigit : kMarks;
        break;
      case kLetter:
        if (blank) st = kAfter;
        else if (letter) return false;
        else st = kDigit;
        break;
      case kDigit:
        if (blank) st = kAfter;
        else if (letter) st = kLetter;
        break;
      case kAfter:
        if (!blank) return false;
        break;
    }
    if (start_only && st == kAfter) return true;
  }
  return st == kLetter || st == kDigit || st == kAfter;
}

int pim_leading_blanks(PimState *s, int line, int first, int last) {
  int n = 0;
  while (first + n <= last && !is_text(s, line, first + n)) ++n;
  return n;
}

int pim_trailing_blanks(PimState *s, int line, int first, int last) {
  int n = 0;
  while (last - n >= first && !is_text(s, line, last - n)) ++n;
  return n;
}

namespace {

bool table(PimState *s, int b) {
  PimBox &x = s->box[b];
  trim_top_bottom(s, x);
  trim_left_right(s, x);
  int lines = x.lnbt - x.lntp + 1;
  if (lines < s->factor[26]) return false;
  Groups g = column_groups(s, x);
  if (static_cast<int>(g.size()) < s->factor[31] + 2) return false;
  int with_text = 0, not_enum = 0;
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    if (!line_text(s, l, g[0].first, g[0].second)) continue;
    ++with_text;
    if (g.size() <= 2 && !pim_enumerator(s, l, g[0].first, g[0].second, false)) ++not_enum;
  }
  if (10000LL * with_text / lines < s->factor[30]) return false;
  // Two columns whose first holds only enumerators are a list, not a table.
  if (g.size() <= 2 && (with_text == 0 || 10000LL * not_enum / with_text <= s->factor[35]))
    return false;
  int after = -1;
  for (const auto &c : g) {
    after = make_box(s, PIM_TABLE_COLUMN, b, after, c.first, c.second, x.lntp, x.lnbt);
    if (after < 0) return false;
  }
  return true;
}

bool salutation(PimState *s, int b) {
  PimBox &x = s->box[b];
  Margins m = margins(s, x);
  if (m.groups != 1 || m.gap < s->factor[22] || m.indent > s->factor[21]) return false;
  int last = last_char(s, x.lntp, x.chlf, x.chrt);
  if ((last != ':' && last != ',') || !capital_start(s, x)) return false;
  x.bapb = m.indent;
  x.bapc = m.gap;
  x.bapa = 0;
  trim_left_right(s, x);
  return true;
}

bool close(PimState *s, int b) {
  PimBox &x = s->box[b];
  Margins m = margins(s, x);
  if (m.groups != 1 || (m.indent > m.gap ? m.indent : m.gap) < s->factor[23]) return false;
  if (last_char(s, x.lntp, x.chlf, x.chrt) != ',') return false;
  for (int l = x.lntp + 1; l <= x.lnbt; ++l)
    if (line_text(s, l, x.chlf, x.chrt) && !capital_start(s, x, l)) return false;
  x.bapb = m.indent;
  x.bapc = m.gap;
  x.bapa = 0;
  trim_left_right(s, x);
  return true;
}

bool block(PimState *s, int b) {
  PimBox &x = s->box[b];
  Margins m = margins(s, x);
  int f = m.indent, r = m.gap;
  if (x.lntp == x.lnbt && f <= s->factor[15] && sentence_end(s, x.lntp, x.chlf, x.chrt))
    return false;
  x.bapb = f;
  x.bapc = r;
  x.bapa = 0;
  bool ok = (f > r ? f : r) >= s->factor[14];
  int lines = x.lnbt - x.lntp + 1, indented = 0, seen = -1;
  bool varies = false, later = false;
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    int indent = pim_leading_blanks(s, l, x.chlf, x.chrt) - f;
    if (indent <= 0 || !line_text(s, l, x.chlf, x.chrt)) continue;
    ++indented;
    if (l > x.lntp) later = true;
    if (seen >= 0 && seen != indent) varies = true;
    seen = indent;
  }
  if (varies ||
      (lines >= s->factor[41] && indented >= s->factor[39] &&
       10000LL * indented / lines >= s->factor[40]) ||
      (lines < s->factor[41] && later)) {
    x.bapa = 1;
    ok = true;
  }
  if (ok) trim_left_right(s, x);
  return ok;
}

// Tries a candidate kind over the rectangle; keeps it when its test passes.
int candidate(PimState *s, int kind, int parent, int after, const PimBox &area) {
  int b = make_box(s, kind, parent, after, area.chlf, area.chrt, area.lntp, area.lnbt);
  if (b < 0) return -1;
  if (pim_analyse(s, b)) return b;
  drop_box(s, b);
  return -1;
}

bool column(PimState *s, int b) {
  PimBox x = s->box[b];
  Groups g = line_groups(s, x);
  int after = -1;
  int made = 0;           // boxes made in this column so far
  bool small_only = true; // all of them are short headings or blocks
  for (size_t i = 0; i < g.size(); ++i) {
    PimBox area = x;
    area.lntp = g[i].first;
    area.lnbt = g[i].second;
    bool last_group = i + 1 == g.size();
    int got = candidate(s, PIM_COMPUTER, b, after, area);
    if (got < 0 && !last_group) got = candidate(s, PIM_CENTRED, b, after, area);
    if (got < 0 && !last_group) got = candidate(s, PIM_FLUSH_LEFT, b, after, area);
    if (got < 0) got = candidate(s, PIM_TABLE, b, after, area);
    if (got < 0 && area.lntp == area.lnbt) {
      if (s->salutation_seen) {
        size_t follow = g.size() - i - 1;
        bool short_groups = true;
        for (size_t j = i + 1; j < g.size(); ++j)
          if (g[j].second - g[j].first >= s->factor[20]) short_groups = false;
        if (follow >= 2 && follow <= size_t(s->factor[19]) + 1 && s->factor[20] > 0 &&
            short_groups) {
          PimBox both = area;
          both.lnbt = g[i + 1].second;
          got = candidate(s, PIM_CLOSE, b, after, both);
          if (got >= 0) {
            ++i;
            s->salutation_seen = false;
          }
        }
      } else if (small_only && made <= s->factor[17]) {
        got = candidate(s, PIM_SALUTATION, b, after, area);
        if (got >= 0) s->salutation_seen = true;
      }
    }
    if (got < 0) got = candidate(s, PIM_TEXT_BLOCK, b, after, area);
    if (got < 0) {
      got = make_box(s, PIM_PLAIN, b, after, area.chlf, area.chrt, area.lntp, area.lnbt);
      if (got < 0) return true;  // out of boxes: the page is written plain
      if (i == 0) {
        int word = first_word(s, area.lntp, area.chlf, area.chrt);
        long long need = word + (s->last_ended ? s->factor[7] : s->factor[8]);
        if (word > 0 && need >= s->last_gap) s->box[got].bapa = 1;
      }
    }
    if (got < 0) return true;
    const PimBox &y = s->box[got];
    ++made;
    if (!((y.btyp == PIM_CENTRED || y.btyp == PIM_TEXT_BLOCK) &&
          y.lnbt - y.lntp < s->factor[18]))
      small_only = false;
    after = got;
  }
  if (after >= 0 && s->box[after].btyp == PIM_PLAIN) {
    const PimBox &y = s->box[after];
    s->last_gap = pim_trailing_blanks(s, y.lnbt, y.chlf, y.chrt);
    s->last_ended = sentence_end(s, y.lnbt, y.chlf, y.chrt);
  } else {
    s->last_gap = INT_MAX;
    s->last_ended = true;
  }
  return true;
}

bool body(PimState *s, int b) {
  PimBox x = s->box[b];
  Groups g = column_groups(s, x);
  int widest = 0, narrowest = INT_MAX;
  for (const auto &c : g) {
    int w = c.second - c.first + 1;
    if (w > widest) widest = w;
    if (w < narrowest) narrowest = w;
  }
  int n = static_cast<int>(g.size());
  if (n >= 2 && n <= s->factor[44] && widest - narrowest <= s->factor[45] &&
      static_cast<int>(line_groups(s, x).size()) <= s->factor[43]) {
    s->current->columns = n;
    int after = -1;
    for (const auto &c : g) {
      PimBox area = x;
      area.chlf = c.first;
      area.chrt = c.second;
      after = candidate(s, PIM_COLUMN, b, after, area);
      if (after < 0) return true;
    }
    return true;
  }
  s->current->columns = 1;
  candidate(s, PIM_COLUMN, b, -1, x);
  return true;
}

bool page(PimState *s, int b) {
  PimBox &x = s->box[b];
  trim_top_bottom(s, x);
  trim_left_right(s, x);
  Groups g = line_groups(s, x);
  if (g.empty()) return true;
  int top = -1, bottom = -1;
  PimBox frame = x;
  if (g.size() >= 2) {
    if (s->factor[46] == 0 && g.front().first == g.front().second) {
      PimBox area = frame;
      area.lntp = area.lnbt = g.front().first;
      top = candidate(s, PIM_TOP, b, -1, area);
    }
    if (s->factor[47] == 0 && (top < 0 || g.size() >= 3) && g.back().first == g.back().second) {
      PimBox area = frame;
      area.lntp = area.lnbt = g.back().first;
      bottom = candidate(s, PIM_BOTTOM, b, top, area);
    }
  }
  PimBox area = frame;
  area.lntp = top >= 0 ? g[1].first : g.front().first;
  area.lnbt = bottom >= 0 ? g[g.size() - 2].second : g.back().second;
  candidate(s, PIM_BODY, b, top, area);
  return true;
}

}  // namespace

bool pim_analyse(PimState *s, int b) {
  switch (s->box[b].btyp) {
    case PIM_PAGE: return page(s, b);
    case PIM_TOP:
    case PIM_BOTTOM: return top_or_bottom(s, b);
    case PIM_NUMBER: return page_number(s, b);
    case PIM_BODY: return body(s, b);
    case PIM_COLUMN: return column(s, b);
    case PIM_COMPUTER: return computer_text(s, b);
    case PIM_CENTRED: return centred(s, b);
    case PIM_FLUSH_LEFT: return flush_left(s, b);
    case PIM_TABLE: return table(s, b);
    case PIM_SALUTATION: return salutation(s, b);
    case PIM_CLOSE: return close(s, b);
    case PIM_TEXT_BLOCK: return block(s, b);
    default: return true;
  }
}
