// The print-image importer: its parameter tables, the engine's life cycle,
// the page reader, the marking of rule characters and the hyphenation
// statistics.
#include "engines/zqpim.h"

#include <cassert>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <thread>

#include "core/zqcini.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqios_text.h"
#include "core/zqmem.h"
#include "core/zqtbl.h"
#include "core/zqutf.h"
#include "engines/zqpim_int.h"

namespace {

int fail(zqerr__s_report *report, int code) {
  zqerr_report_activate(report, "pimbri", code);
  return code;
}

// ---- Parameter tables ----
//
//   line            meaning
//   header          "-pimbri i 1" (factor) or "-pimbri o 1" (style)
//   N value         entry N (0..99) gets the first run of digits after N;
//                   N above 99 is ignored
//   -1              the end; "***" must follow
//
// Comments ("| ") and bar escapes are the line-table reader's.
int read_table(zqpim__s_table *t, zqios__s_stream *stream, const char *header) {
  zqtbl__s_lintbl lt;
  zqtbl_lintbl_create(&lt, t->report);
  if (zqtbl_lintbl_activate(&lt, stream, header) != 0) return fail(t->report, ZQPIM_E_HEADER);
  int values[ZQPIM_VALUES] = {};
  char line[82];
  for (;;) {
    zqtbl_lintbl_read(&lt, line, sizeof line);
    if (!line[0]) {  // the reader skips empty lines: this is the end of the file
      zqtbl_lintbl_destroy(&lt);
      return fail(t->report, ZQPIM_E_EOF);
    }
    const char *p = line;
    bool negative = *p == '-';
    if (negative) ++p;
    long n = 0;
    while (*p >= '0' && *p <= '9') {
      if (n < 1000000) n = n * 10 + (*p - '0');
      ++p;
    }
    while (*p && (*p < '0' || *p > '9')) ++p;
    long v = 0;
    while (*p >= '0' && *p <= '9') {
      if (v < INT_MAX / 10) v = v * 10 + (*p - '0');
      ++p;
    }
    if (negative && n == 1) {
      if (zqtbl_lintbl_deactivate(&lt) != 0) return fail(t->report, ZQPIM_E_NOEND);
      memcpy(t->value, values, sizeof values);
      t->active = 1;
      return 0;
    }
    if (negative && n != 0) {
      zqtbl_lintbl_destroy(&lt);
      return fail(t->report, ZQPIM_E_NEGATIVE);
    }
    if (n < ZQPIM_VALUES) values[n] = static_cast<int>(v);
  }
}

int activate_by_name(zqpim__s_table *t, const char *name, const char *header, int missing) {
  assert(t && name);
  zqios__s_stream *s = zqios_search_open(name, nullptr, 255, ZQIOS_READ_TEXT,
                                         ZQIOS_NAME_THEN_PREFIX);
  if (!s) {
    zqlog_printf(1, "pimbri: table \"%s\" not found\n", name);
    return fail(t->report, missing);
  }
  int rc = read_table(t, s, header);
  zqios_close(s);
  return rc;
}

void create_table(zqpim__s_table *t, zqerr__s_report *report) {
  assert(t);
  memset(t, 0, sizeof *t);
  t->report = report;
}

int deactivate_table(zqpim__s_table *t, int code) {
  assert(t);
  if (!t->active) fail(t->report, code);
  t->active = 0;
  return 0;
}

}  // namespace

void zqpim_style_create(zqpim__s_table *t, zqerr__s_report *r) { create_table(t, r); }
void zqpim_factor_create(zqpim__s_table *t, zqerr__s_report *r) { create_table(t, r); }
int zqpim_style_activate(zqpim__s_table *t, zqios__s_stream *s) {
  assert(t && s);
  return read_table(t, s, "-pimbri o 1");
}
int zqpim_factor_activate(zqpim__s_table *t, zqios__s_stream *s) {
  assert(t && s);
  return read_table(t, s, "-pimbri i 1");
}
int zqpim_style_activate_tablename(zqpim__s_table *t, const char *name) {
  return activate_by_name(t, name, "-pimbri o 1", ZQPIM_E_NOSTYLE);
}
int zqpim_factor_activate_tablename(zqpim__s_table *t, const char *name) {
  return activate_by_name(t, name, "-pimbri i 1", ZQPIM_E_NOFACTOR);
}
int zqpim_style_deactivate(zqpim__s_table *t) {
  return deactivate_table(t, ZQPIM_E_STYLE_INACTIVE);
}
int zqpim_factor_deactivate(zqpim__s_table *t) {
  return deactivate_table(t, ZQPIM_E_FACTOR_INACTIVE);
}
void zqpim_style_destroy(zqpim__s_table *t) { t->active = 0; }
void zqpim_factor_destroy(zqpim__s_table *t) { t->active = 0; }

namespace {

// ---- The character table ----
//
// Printable ASCII keeps its characters; the upper half is code page 437, the
// code of the printers whose output these files are. Mode 0 reduces it to
// ASCII look-alikes (box drawing to "+", "|" and "="), mode 1 keeps the
// accented letters, mode 2 keeps everything.

struct Range {
  int from, to, cls, attr;
  const char *plain;  // mode-0 characters, one per code (a single one for all)
  bool keep1;         // mode 1 keeps the character
};

const Range kAscii[] = {
    {0x30, 0x39, 0x001, 0, nullptr, false}, {0x41, 0x5A, 0x00A, 0, nullptr, false},
    {0x61, 0x7A, 0x006, 0, nullptr, false}, {0x21, 0x21, 0x750, 0, nullptr, false},
    {0x29, 0x29, 0x750, 0, nullptr, false}, {0x22, 0x22, 0xC10, 0, nullptr, false},
    {0x23, 0x23, 0x5E0, 0, nullptr, false}, {0x24, 0x24, 0x100, 0, nullptr, false},
    {0x25, 0x25, 0x700, 0, nullptr, false}, {0x2C, 0x2C, 0x700, 0, nullptr, false},
    {0x3B, 0x3B, 0x700, 0, nullptr, false}, {0x28, 0x28, 0x840, 0, nullptr, false},
    {0x2A, 0x2A, 0xCF0, 0, nullptr, false}, {0x2B, 0x2B, 0xCE0, 0, nullptr, false},
    {0x2D, 0x2D, 0xC20, 0, nullptr, false}, {0x2E, 0x2E, 0x570, 0, nullptr, false},
    {0x2F, 0x2F, 0x200, 0, nullptr, false}, {0x3A, 0x3A, 0x730, 0, nullptr, false},
    {0x3F, 0x3F, 0x710, 0, nullptr, false}, {0x3C, 0x3C, 0x080, 0, nullptr, false},
    {0x3E, 0x3E, 0x080, 0, nullptr, false}, {0x40, 0x40, 0x080, 0, nullptr, false},
    {0x5E, 0x5E, 0x080, 0, nullptr, false}, {0x60, 0x60, 0x080, 0, nullptr, false},
    {0x3D, 0x3D, 0x0A0, 0, nullptr, false}, {0x5F, 0x5F, 0x0A0, 0, nullptr, false},
    {0x7E, 0x7E, 0x0A0, 0, nullptr, false}, {0x5B, 0x5B, 0x880, 0, nullptr, false},
    {0x7B, 0x7B, 0x880, 0, nullptr, false}, {0x5C, 0x5C, 0x0C0, 0, nullptr, false},
    {0x7C, 0x7C, 0x0C0, 0, nullptr, false}, {0x5D, 0x5D, 0x490, 0, nullptr, false},
    {0x7D, 0x7D, 0x490, 0, nullptr, false},
};

const Range kUpper[] = {
    {0x7F, 0x7F, 0, 0x20, "D", false},
    {0x80, 0x80, 0x00A, 0x20, "C", true},
    {0x81, 0x8D, 0x006, 0x20, "ueaaaaceeeiii", true},
    {0x8E, 0x90, 0x00A, 0x20, "AAE", true},
    {0x91, 0x92, 0, 0x20, "aA", false},
    {0x93, 0x98, 0x006, 0x20, "ooouuy", true},
    {0x99, 0x9A, 0x00A, 0x20, "OU", true},
    {0x9B, 0x9F, 0, 0x20, "cLYPf", false},
    {0xA0, 0xA4, 0x006, 0x20, "aioun", true},
    {0xA5, 0xA5, 0x00A, 0x20, "N", true},
    {0xA6, 0xA7, 0, 0x20, "ao", false},
    {0xA8, 0xA8, 0, 0, "?", false},
    {0xAB, 0xAC, 0, 0, "?", false},
    {0xAD, 0xAF, 0, 0, "![]", false},
    {0xA9, 0xAA, 0x060, 0x14, "+", false},
    {0xB0, 0xB2, 0x060, 0x14, "+", false},
    {0xB4, 0xB9, 0x060, 0x14, "+", false},
    {0xBB, 0xC3, 0x060, 0x14, "+", false},
    {0xC5, 0xCC, 0x060, 0x14, "+", false},
    {0xCE, 0xDC, 0x060, 0x14, "+", false},
    {0xB3, 0xB3, 0x040, 0x04, "|", false},
    {0xBA, 0xBA, 0x040, 0x04, "|", false},
    {0xDD, 0xDE, 0x040, 0x04, "|", false},
    {0xC4, 0xC4, 0x020, 0x10, "=", false},
    {0xCD, 0xCD, 0x020, 0x10, "=", false},
    {0xDF, 0xDF, 0x020, 0x10, "=", false},
    {0xE0, 0xEB, 0, 0x20, "abgpSsmtF?Wd", false},
    {0xEC, 0xEC, 0, 0, "?", false},
    {0xED, 0xEE, 0, 0x20, "fe", false},
    {0xEF, 0xF6, 0, 0, "?", false},
    {0xFB, 0xFF, 0, 0, "?", false},
    {0xF7, 0xF7, 0x020, 0, "=", false},
    {0xF8, 0xF8, 0x060, 0, "*", true},
    {0xF9, 0xFA, 0x060, 0, ".", false},
};

// Code page 437's upper half in Unicode: a character that is kept is held
// as what it looks like, so that it reaches the document as that character.
const unsigned short kCp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

void build_chars(zqpim__s_char chars[256]) {
  for (int c = 0; c < 256; ++c) {
    chars[c].cls = chars[c].attr = 0;
    for (int m = 0; m < 3; ++m) chars[c].ch[m] = c;  // the upper half is set below
  }
  for (const Range &r : kAscii)
    for (int c = r.from; c <= r.to; ++c) chars[c].cls = r.cls;
  for (const Range &r : kUpper) {
    for (int c = r.from; c <= r.to; ++c) {
      zqpim__s_char &e = chars[c];
      e.cls = r.cls;
      e.attr = r.attr;
      int plain = static_cast<unsigned char>(r.plain[strlen(r.plain) == 1 ? 0 : c - r.from]);
      e.ch[0] = plain;
      e.ch[1] = r.keep1 ? kCp437[c - 0x80] : plain;
      e.ch[2] = c == 0x7F ? plain : kCp437[c - 0x80];
    }
  }
}

// ---- Reading a page ----

// The next character: a code point of well-formed UTF-8 (line ends mapped),
// -1 at the end. A byte that starts no well-formed sequence is taken as a
// code page 437 byte, the code of the printers these files come from, and
// comes back as kCp437Byte + byte.
constexpr int kCp437Byte = 0x40000000;

int read_char(zqios__s_stream *in) {
  int b = zqios_stream_gcmt(in);
  if (b < 0x80) return b;
  int extra = zqutf_trailing(static_cast<unsigned char>(b));
  if (extra < 1 || extra > 3) return kCp437Byte + b;
  int v = b & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    int c = zqios_stream_getc(in);
    if (c < 0 || (c & 0xC0) != 0x80) {
      // Only the lead byte is taken as a single byte; the rest is read again.
      if (c >= 0) zqios_stream_ungetc(c, in);
      if (i > 0) return 0xFFFD;
      return kCp437Byte + b;
    }
    v = (v << 6) | (c & 0x3F);
  }
  static const int kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (v < kMin[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0xFFFD;
  return v;
}

void clear_row(PimState *s, int line) {
  for (int c = 0; c < s->max_columns; ++c) pim_text(s, line, c) = pim_attr(s, line, c) = 0;
}

bool line_has_text(PimState *s, int line) {
  for (int c = 0; c < s->width; ++c)
    if (!pim_blank(pim_text(s, line, c))) return true;
  return false;
}

void remove_line(PimState *s, int line) {
  for (int l = line; l + 1 < s->depth; ++l)
    for (int c = 0; c < s->max_columns; ++c) {
      pim_text(s, l, c) = pim_text(s, l + 1, c);
      pim_attr(s, l, c) = pim_attr(s, l + 1, c);
    }
  --s->depth;
}

// Double-spaced pages (every text line followed by the same number of blank
// lines) are read as single-spaced, so that their blank lines do not split
// every line into a group of its own.
void compress(PimState *s) {
  int spacing = s->factor[37];
  if (spacing <= 0 || s->depth < s->factor[38]) return;
  int smallest = spacing, gap = 0;
  bool seen = false;
  for (int l = 0; l < s->depth; ++l) {
    if (!line_has_text(s, l)) {
      ++gap;
      continue;
    }
    if (seen && gap == 0) return;  // two text lines touch: single-spaced already
    if (seen && gap < smallest) smallest = gap;
    seen = true;
    gap = 0;
  }
  if (!seen || smallest <= 0) return;
  for (int l = 0; l < s->depth; ++l) {
    if (!line_has_text(s, l)) continue;
    for (int k = 0; k < smallest && l + 1 < s->depth && !line_has_text(s, l + 1); ++k)
      remove_line(s, l + 1);
  }
}

void read_page(PimState *s) {
  zqpim__s_char *table = s->chars;
  s->depth = s->width = 0;
  clear_row(s, 0);
  int line = 0, col = 0;
  for (;;) {
    int c = read_char(s->input);
    if (c < 0 || c == '\f') break;
    if (c == 8) {
      if (col > 0) --col;
      continue;
    }
    if (c == '\n') {
      if (line == s->max_lines - 1) break;
      clear_row(s, ++line);
      col = 0;
      continue;
    }
    if (c == 0x1A) continue;
    if (c < 0x20) {
      s->strange = true;
      continue;
    }
    if (col >= s->max_columns) {
      s->width_exceeded = true;
      continue;
    }
    int &cell = pim_text(s, line, col);
    int &attr = pim_attr(s, line, col);
    if (c == ' ' || c == '_') {
      if (!cell) cell = ' ';
      if (c == '_') attr |= PIM_A_EMPH;
    } else if (c < 0x100 || c >= kCp437Byte) {
      // A code point from 0x80 to 0xFF is Latin-1 and stays itself; the
      // table's upper half is for the bytes of code page 437.
      int mapped, cattr;
      if (c >= kCp437Byte) {
        mapped = table[c - kCp437Byte].ch[s->mapping];
        cattr = table[c - kCp437Byte].attr;
      } else if (c <= 0x7F) {
        mapped = table[c].ch[s->mapping];
        cattr = table[c].attr;
      } else {
        mapped = c;
        cattr = 0;
      }
      if (!pim_blank(cell))
        attr |= cell == mapped ? PIM_A_EMPH : PIM_A_OVER;
      else {
        cell = mapped;
        attr |= cattr;
      }
    } else {
      cell = c;
      attr = 0;
    }
    ++col;
    if (col > s->width) s->width = col;
  }
  s->depth = line + (pim_text(s, line, 0) ? 1 : 0);
  for (int l = 0; l < s->depth; ++l)
    for (int k = 0; k < s->width; ++k)
      if (!pim_text(s, l, k)) pim_text(s, l, k) = ' ';
  while (s->width > 0) {
    bool blank = true;
    for (int l = 0; l < s->depth && blank; ++l) blank = pim_blank(pim_text(s, l, s->width - 1));
    if (!blank) break;
    --s->width;
  }
  while (s->depth > 0 && !line_has_text(s, s->depth - 1)) --s->depth;
  compress(s);
  for (int l = 0; l < s->max_lines; ++l)
    for (int k = 0; k < s->max_columns; ++k) pim_fmt(s, l, k) = 0;
}

// ---- Marking rule characters ----
//
// The matcher keeps its pattern and the current cell in process-wide
// variables: one page at a time, on the main thread (asserted in debug
// builds).

const char *g_pattern[4];  // rows, null after the last
int g_rows;
int g_line, g_col;         // the current cell
int g_mark_c;              // what "c" marks in this pass

#ifndef NDEBUG
bool on_main_thread() {
  static const std::thread::id first = std::this_thread::get_id();
  return std::this_thread::get_id() == first;
}
#endif

bool cell_matches(PimState *s, int p, int line, int col, int current) {
  int c = line >= 0 && line < s->depth && col >= 0 && col < s->width ? pim_text(s, line, col) : 0;
  int cls = pim_class(s, c);
  switch (p) {
    case 'c': return c == current;
    case 'h': return (cls & PIM_HRULE) != 0;
    case 'e': return (cls & PIM_VRULE) != 0;
    case 'r': return (cls & (PIM_HRULE | PIM_VRULE)) == (PIM_HRULE | PIM_VRULE);
    case ' ': return pim_blank(c);
    case 'n': return !pim_blank(c);
    case '?': return true;
    default: return c == p;
  }
}

// Tries the pattern at every placement that puts one of its "c" on the
// current cell; marks the first placement that matches.
bool patm(PimState *s) {
  int current = pim_text(s, g_line, g_col);
  for (int pr = 0; pr < g_rows; ++pr) {
    for (int pc = 0; g_pattern[pr][pc]; ++pc) {
      if (g_pattern[pr][pc] != 'c') continue;
      int top = g_line - pr, left = g_col - pc;
      bool ok = true;
      for (int r = 0; r < g_rows && ok; ++r)
        for (int k = 0; g_pattern[r][k] && ok; ++k)
          ok = cell_matches(s, g_pattern[r][k], top + r, left + k, current);
      if (!ok) continue;
      for (int r = 0; r < g_rows; ++r)
        for (int k = 0; g_pattern[r][k]; ++k) {
          int bits = 0;
          switch (g_pattern[r][k]) {
            case 'c': bits = g_mark_c; break;
            case 'e': bits = PIM_A_VRULE; break;
            case 'h': bits = PIM_A_HRULE; break;
            case 'r': bits = PIM_A_VRULE | PIM_A_HRULE; break;
          }
          if (bits) pim_attr(s, top + r, left + k) |= bits;
        }
      return true;
    }
  }
  return false;
}

bool try_pattern(PimState *s, std::initializer_list<const char *> rows) {
  g_rows = 0;
  for (const char *r : rows) g_pattern[g_rows++] = r;
  return patm(s);
}

void mark_rules(PimState *s) {
  assert(on_main_thread() && "the rule matcher keeps process-wide state");
  g_mark_c = PIM_A_HRULE;
  for (int l = 0; l < s->depth; ++l) {
    for (int k = 0; k < s->width; ++k) {
      int c = pim_text(s, l, k);
      if (c > 0x7F || !(pim_class(s, c) & PIM_HRULE) || (pim_attr(s, l, k) & PIM_A_HRULE)) continue;
      g_line = l;
      g_col = k;
      if (c == '.') {
        try_pattern(s, {"ccccc"}) || try_pattern(s, {"cccc", "cccc"}) || try_pattern(s, {"c c c"});
      } else if (c == '+') {
        try_pattern(s, {"cccc"}) || try_pattern(s, {"ccc", "ccc"}) || try_pattern(s, {"c c c"}) ||
            try_pattern(s, {"chhh"}) || try_pattern(s, {"hhhc"});
      } else {
        try_pattern(s, {"cccc"}) || try_pattern(s, {"ccc", "ccc"}) || try_pattern(s, {"c c c"}) ||
            try_pattern(s, {"cccr"}) || try_pattern(s, {"rccc"});
      }
    }
  }
  g_mark_c = PIM_A_VRULE;
  for (int k = 0; k < s->width; ++k) {
    for (int l = 0; l < s->depth; ++l) {
      int c = pim_text(s, l, k);
      if (c > 0x7F || !(pim_class(s, c) & PIM_VRULE) || (pim_attr(s, l, k) & PIM_A_VRULE)) continue;
      g_line = l;
      g_col = k;
      if (c == '+') {
        try_pattern(s, {"c", "c", "c", "c"}) || try_pattern(s, {"cc", "cc"}) ||
            try_pattern(s, {"e", "e", "e", "c"}) || try_pattern(s, {"c", "e", "e", "e"});
      } else if (c == '.') {
        // A dotted leader counts as a column rule: it parts a table of
        // contents' titles from their page numbers.
        try_pattern(s, {"ccccc"}) || try_pattern(s, {"ccc", "ccc"}) ||
            try_pattern(s, {"cc", "cc", "cc"}) || try_pattern(s, {"c c c"}) ||
            try_pattern(s, {"c c", "c c"});
      } else {
        try_pattern(s, {"c", "c", "c", "c"}) || try_pattern(s, {"cc", "cc"}) ||
            try_pattern(s, {"c", "c", "c", "r"}) || try_pattern(s, {"r", "c", "c", "c"});
      }
    }
  }
}

// ---- Hyphenation statistics ----

void count_hyphens(PimState *s, int b) {
  const PimBox &x = s->box[b];
  if (x.ptch >= 0) {
    for (int c = x.ptch; c >= 0; c = s->box[c].ptyo) count_hyphens(s, c);
    return;
  }
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    for (int k = x.chrt; k >= x.chlf; --k) {
      int c = pim_text(s, l, k);
      if (pim_blank(c)) continue;
      ++s->ended_lines;
      if (c == '-') ++s->hyphen_lines;
      break;
    }
  }
}

// ---- The diagnostic dump ----

void dump_page(PimState *s) {
  for (int l = 0; l < s->depth; ++l) {
    for (int k = 0; k < s->width; ++k) {
      unsigned char bytes[6];
      int n = zqutf_encode(static_cast<uint32_t>(pim_text(s, l, k)), bytes);
      fwrite(bytes, 1, static_cast<size_t>(n), stdout);
    }
    printf("\n");
  }
  printf("(%d deep x %d wide)\n", s->depth, s->width);
}

void dump_boxes(PimState *s) {
  static const char *const kNames[] = {"chlf", "chrt", "lntp", "lnbt", "btyp", "bapa",
                                       "bapb", "bapc", "ptpa", "ptch", "ptol", "ptyo"};
  bool freed[ZQPIM_BOXES] = {};
  for (int b = s->free_box; b >= 0; b = s->box[b].ptyo) freed[b] = true;
  printf("%4s", "#");
  for (const char *n : kNames) printf("%6s", n);
  printf("\n");
  for (int b = 0; b < ZQPIM_BOXES; ++b) {
    if (freed[b]) continue;
    const PimBox &x = s->box[b];
    printf("%4d%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d%6d\n", b, x.chlf, x.chrt, x.lntp, x.lnbt,
           x.btyp, x.bapa, x.bapb, x.bapc, x.ptpa, x.ptch, x.ptol, x.ptyo);
  }
}

void convert_page(PimState *s) {
  zqpim__s_page *spare = s->previous;
  s->previous = s->current;
  s->current = s->spare;
  s->spare = spare;
  s->current->number = s->previous->number < INT_MAX ? s->previous->number + 1 : INT_MAX;
  s->current->columns = 0;
  s->current->hyphenated = false;
  read_page(s);
  mark_rules(s);
  if (s->dump) dump_page(s);
  if (s->depth < 1 || s->width < 1) return;
  PimBox &page = s->box[0];
  page = PimBox{0, s->width - 1, 0, s->depth - 1, PIM_PAGE, 0, 0, 0, -1, -1, -1, -1};
  for (int b = 1; b < ZQPIM_BOXES; ++b) {
    s->box[b] = PimBox{};
    s->box[b].ptyo = b + 1 < ZQPIM_BOXES ? b + 1 : -1;
  }
  s->free_box = 1;
  s->boxes_out = false;
  pim_analyse(s, 0);
  if (s->boxes_out) {
    // A tree cut short would lose the text of the boxes it could not make:
    // the page is written as plain lines instead.
    erm("pmalb", ZQPIM_E_BOXES, 20, nullptr);
    while (page.ptch >= 0) {
      int c = page.ptch;
      pim_box_unlink(s, c);
      pim_box_free_tree(s, c);
    }
    page = PimBox{0, s->width - 1, 0, s->depth - 1, PIM_PAGE, 0, 0, 0, -1, -1, -1, -1};
  }
  if (s->dump) dump_boxes(s);
  s->hyphen_lines = s->ended_lines = 0;
  count_hyphens(s, 0);
  long long share = s->ended_lines ? 10000LL * s->hyphen_lines / s->ended_lines : 0;
  s->current->hyphenated = share >= s->factor[10];
  if (s->dump) printf(s->current->hyphenated ? "page hyphenated\n" : "page not hyphenated\n");
  pim_write_box(s, 0);
}

void release(PimState *s) {
  free(s->text);
  free(s->attr);
  free(s->format);
  free(s->box);
  free(s);
}

}  // namespace

void zqpim_engine_create(zqpim__s_engine *e, zqerr__s_report *report) {
  assert(e);
  memset(e, 0, sizeof *e);
  e->report = report;
}

int zqpim_engine_activate(zqpim__s_engine *e, const zqpim__s_table *factor,
                          const zqpim__s_table *style, zqbte__s_engine *braille, int lines,
                          int columns, int lines_per_page, int cells_per_line, int styles_mode,
                          int mapping_mode) {
  assert(e && factor && style);
  if (e->active) zqpim_engine_deactivate(e);
  if (lines < 1) lines = 1;
  if (lines > ZQPIM_LINES_MAX) lines = ZQPIM_LINES_MAX;
  if (columns < 1) columns = 1;
  if (columns > ZQPIM_COLUMNS_MAX) columns = ZQPIM_COLUMNS_MAX;
  auto *s = static_cast<PimState *>(zqc_alloc(sizeof(PimState)));
  if (!s) return fail(e->report, ZQPIM_E_NOMEM);
  memset(s, 0, sizeof *s);
  size_t cells = size_t(lines) * size_t(columns);
  s->text = static_cast<int *>(zqc_alloc(cells * sizeof(int)));
  s->attr = static_cast<int *>(zqc_alloc(cells * sizeof(int)));
  s->format = static_cast<int *>(zqc_alloc(cells * sizeof(int)));
  s->box = static_cast<PimBox *>(zqc_alloc(ZQPIM_BOXES * sizeof(PimBox)));
  if (!s->text || !s->attr || !s->format || !s->box) {
    release(s);
    return fail(e->report, ZQPIM_E_NOMEM);
  }
  memset(s->text, 0, cells * sizeof(int));
  memset(s->attr, 0, cells * sizeof(int));
  memset(s->format, 0, cells * sizeof(int));
  memset(s->box, 0xFF, ZQPIM_BOXES * sizeof(PimBox));
  s->owner = e;
  s->styles = styles_mode != 0;
  memcpy(s->factor, factor->value, sizeof s->factor);
  memcpy(s->style, style->value, sizeof s->style);
  if (mapping_mode < 0) mapping_mode = s->factor[36];
  s->mapping = mapping_mode >= 0 && mapping_mode <= 2 ? mapping_mode : 0;
  build_chars(s->chars);
  s->dump = prmboo("zq_dbg", 0, 0) != 0;
  s->max_lines = lines;
  s->max_columns = columns;
  s->current = &s->pages[0];
  s->previous = &s->pages[1];
  s->spare = &s->pages[2];
  s->free_box = -1;
  s->last_gap = INT_MAX;
  s->last_ended = true;
  s->lines_per_page = lines_per_page;
  s->cells_per_line = cells_per_line;
  s->braille = braille;
  e->state = s;
  e->active = 1;
  pim_set_language(s, s->style[10]);
  return 0;
}

void zqpim_engine_set_language(zqpim__s_engine *e, int language) {
  assert(e);
  if (e->active) pim_set_language(e->state, language);
}

int zqpim_engine_process(zqpim__s_engine *e, zqios__s_stream *output, zqios__s_stream *input) {
  assert(e && output && input);
  if (!e->active) return fail(e->report, ZQPIM_E_INACTIVE);
  PimState *s = e->state;
  s->input = input;
  s->output = output;
  while (!zqios_stream_eof(input)) convert_page(s);
  s->input = s->output = nullptr;
  return 0;
}

bool zqpim_engine_page_width_exceeded(const zqpim__s_engine *e) {
  return e->active && e->state->width_exceeded;
}
bool zqpim_engine_strange_chars(const zqpim__s_engine *e) {
  return e->active && e->state->strange;
}

int zqpim_engine_deactivate(zqpim__s_engine *e) {
  assert(e);
  if (!e->active) return 0;
  release(e->state);
  e->state = nullptr;
  e->active = 0;
  return 0;
}

void zqpim_engine_destroy(zqpim__s_engine *e) { zqpim_engine_deactivate(e); }
