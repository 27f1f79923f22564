// Hyphenation: the table reader and the division search.
#include "editor/pgh.h"

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqtbl.h"
#include "editor/pgi.h"
#include "editor/pgilt.h"

// A hyphenation table is a line table (class and state lines start with a
// marker character, dropped, so that trailing blanks of a row survive):
//   LINE  CONTENT
//   1     "-hinit 1"
//   2     hy_mode, 0 to 3
//   3     two characters: the dash; two more: a second dash
//   4     one character: the hyphen
//   5     min_word, 2 or more
//   6-8   integers 1 or more: dash_min - 1, min_before + 1, min_prefix + 1
//   9,10  up to four characters each, not used
//   11    one character (of up to two): no_auto_char
//   12    marker + lead_class
//   13    state_count, 2 to 16
//   14-   state_count lines: marker + state row
//   next  marker + edge_class
//   last  "***"
namespace {

const char kHeader[] = "-hinit 1";

// Whether the word's cells hold a web or mail address, in print ("://",
// "www.") or in braille ("_/_/" is two slashes, "www4" the dotted start).
bool IsAddress(const wordata &w) {
  std::string text;
  for (int i = 0; i < w.count; ++i) {
    unsigned c = w.cells[i].ch;
    text += c < 128 ? static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : '?';
  }
  return text.find("://") != std::string::npos || text.find("_/_/") != std::string::npos ||
         text.compare(0, 4, "www.") == 0 || text.compare(0, 4, "www4") == 0;
}


// A marker and a row of up to 224 entries; the marker is dropped.
int read_row(zqtbl__s_lintbl *t, zqerr__s_report *report, char *row) {
  char line[PGH_ROW + 1];
  int rc = pgilt_read_line(t, report, line, sizeof line);
  if (rc) return rc;
  std::strcpy(row, line + 1);
  return 0;
}

int read_table(zqtbl__s_lintbl *t, zqerr__s_report *report, pghtab *h) {
  char line[300];
  int rc, v;
  if ((rc = pgilt_read_int(t, report, 0, 3, &h->hy_mode))) return rc;
  if ((rc = pgilt_read_line(t, report, line, 5))) return rc;
  h->dash_first = static_cast<unsigned char>(line[0]);
  h->dash_second = static_cast<unsigned char>(line[1]);
  // The line may name a second dash after the first (UEB writes ",-" where
  // print and other codes write "--").
  if (line[1] && line[2] && line[3]) {
    h->dash_first2 = static_cast<unsigned char>(line[2]);
    h->dash_second2 = static_cast<unsigned char>(line[3]);
  }
  if ((rc = pgilt_read_line(t, report, line, 2))) return rc;
  h->hyphen_char = static_cast<unsigned char>(line[0]);
  if ((rc = pgilt_read_int(t, report, 2, INT_MAX, &h->min_word))) return rc;
  if ((rc = pgilt_read_int(t, report, 1, INT_MAX - 1, &v))) return rc;
  h->dash_min = v + 1;
  if ((rc = pgilt_read_int(t, report, 1, INT_MAX, &v))) return rc;
  h->min_before = v - 1;
  if ((rc = pgilt_read_int(t, report, 1, INT_MAX, &v))) return rc;
  h->min_prefix = v - 1;
  for (int i = 0; i < 2; ++i)
    if ((rc = pgilt_read_line(t, report, line, 5))) return rc;
  if ((rc = pgilt_read_line(t, report, line, 3))) return rc;
  h->no_auto_char = static_cast<unsigned char>(line[0]);
  if ((rc = read_row(t, report, h->lead_class))) return rc;
  if ((rc = pgilt_read_int(t, report, 2, PGH_STATES, &h->state_count))) return rc;
  for (int s = 0; s < h->state_count; ++s)
    if ((rc = read_row(t, report, h->states[s]))) return rc;
  return read_row(t, report, h->edge_class);
}

// The entry of a row for a character; NUL beyond the row's end.
char entry(const char *row, unsigned c) {
  if (c < 32 || c > 255) return 0;
  size_t i = c - 32;
  return i < std::strlen(row) ? row[i] : 0;
}

bool in_class(const char *row, unsigned c) { return entry(row, c) == '1'; }

// The offset just after a cell's source character, or -2.
int64_t offset_after(int64_t offset) {
  pgih *p = pgixc_g.page;
  if (offset < 0 || !p || !p->handle || !p->handle->read_char) return PGI_NO_SOURCE;
  int64_t next = -1;
  p->handle->read_char(p->handle->read_data, offset, &next);
  return next < 0 ? PGI_NO_SOURCE : next;
}

}  // namespace

pghtab *pghini_stream(zqerr__s_report *report, zqios__s_stream *stream) {
  if (!stream) return nullptr;
  pghtab *h = new (std::nothrow) pghtab();
  if (!h) return nullptr;
  zqtbl__s_lintbl t;
  zqtbl_lintbl_create(&t, report);
  int rc = zqtbl_lintbl_activate(&t, stream, kHeader);
  if (rc == 0) rc = read_table(&t, report, h);
  if (rc == 0) rc = zqtbl_lintbl_deactivate(&t);  // a table without its end line is cut short
  zqtbl_lintbl_destroy(&t);
  if (rc != 0) {
    delete h;
    return nullptr;
  }
  return h;
}

pghtab *pghini(zqerr__s_report *report, const char *name) {
  zqios__s_stream s;
  if (pgilt_open(&s, report, name) != 0) return nullptr;
  pghtab *h = pghini_stream(report, &s);
  zqios_stream_deactivate(&s, nullptr);
  zqios_stream_destroy(&s);
  return h;
}

void pghfin(pghtab *table) { delete table; }

int pghyp(pghtab *ht, int from, int room, int width) {
  wordata &w = pgixc_g.word;
  const int wl = w.count;
  if (from < 0) from = 0;
  if (room < 1 || from + 1 >= wl) return 0;
  // A division at position p puts cells [from, p) on this line: p - from of
  // them, and one more for an inserted hyphen. Every step counts from `from`,
  // so a part carried to a new line is divided within that line's room.
  auto fits = [&](int p, bool hyphen) { return p > from && p - from + (hyphen ? 1 : 0) <= room; };
  int found = 0;  // division position, 0 none
  bool insert = false;
  int64_t hyphen_offset = PGI_NO_SOURCE;

  // 1. Points the text marks (assisted hyphens).
  for (int i = (from + room - 1 < wl - 1 ? from + room - 1 : wl - 1); i >= from + 1; --i)
    if (w.flags[i - 1] & 1) {
      found = i;
      insert = true;
      hyphen_offset = offset_after(w.offsets[i - 1]);
      break;
    }

  if (ht && wl >= ht->min_word && ht->hy_mode != 0) {
    // 2. Dash pairs: after the dash, or before it when only that fits.
    int lo = ht->dash_min > 2 ? ht->dash_min : 2;
    for (int l = wl; l >= lo; --l) {
      unsigned a = w.cells[l - 2].ch, b = w.cells[l - 1].ch;
      bool dash = (a == static_cast<unsigned>(ht->dash_first) && b == static_cast<unsigned>(ht->dash_second)) ||
                  (ht->dash_first2 && a == static_cast<unsigned>(ht->dash_first2) &&
                   b == static_cast<unsigned>(ht->dash_second2));
      if (!dash) continue;
      if (fits(l, false) && l < wl && l > found) {
        found = l;
        insert = false;
        break;
      }
      if (fits(l - 2, false) && l - 2 > found) {
        found = l - 2;
        insert = false;
        break;
      }
    }

    if (ht->hy_mode >= 2) {
      // 3. Edges: trailing punctuation and leading marks take no part.
      int end = wl;
      while (end > 0 && entry(ht->states[1], w.cells[end - 1].ch) == '1') --end;
      while (end > 0 && in_class(ht->edge_class, w.cells[end - 1].ch)) --end;
      int start = 0;
      while (start < end && in_class(ht->lead_class, w.cells[start].ch)) ++start;
      int lead_end = start;
      while (start < end && in_class(ht->edge_class, w.cells[start].ch)) ++start;
      int core = start;

      // 4. Hyphens already in the word.
      int lo4 = lead_end + ht->min_before;
      if (core > lo4) lo4 = core;
      if (found > lo4) lo4 = found;
      for (int p = end - 1; p >= lo4 && p >= 0; --p)
        if (w.cells[p].ch == static_cast<unsigned>(ht->hyphen_char) && fits(p + 1, false) &&
            p + 1 < wl && p + 1 > found) {
          found = p + 1;
          insert = false;
          break;
        }

      // 5. The automaton, from the word's end towards its start. Its rules
      // are for print letters: braille cells stand for contractions, so a
      // braille page is divided only where the braille holds a hyphen or dash.
      const pgih *page = pgixc_g.page;
      bool braille = page && page->handle && page->handle->print_kind == 0;
      if (ht->hy_mode == 3 && !braille && wl <= PGH_AUTO_MAX && core < end &&
          w.cells[core].ch != static_cast<unsigned>(ht->no_auto_char)) {
        int m = pgixfs_g.hyph_min >= 0 ? pgixfs_g.hyph_min : ht->min_prefix;
        int least = lead_end + m;
        if (core > least) least = core;
        if (found > least) least = found;
        int state = 1;
        for (int i = end - 1; i >= 0 && i + 1 >= least; --i) {
          unsigned c = w.cells[i].ch;
          char e = state < ht->state_count ? entry(ht->states[state], c) : 0;
          int p = i + 1;
          bool allowed = p >= least && p > found && p < end && fits(p, true);
          if (e >= ' ' && e <= '/') {
            if (allowed && i + 1 < wl && w.cells[i + 1].ch == c) {
              found = p;
              insert = true;
              hyphen_offset = PGI_NO_SOURCE;
              break;
            }
            state = e - ' ';
          } else if (e >= '0' && e <= '?') {
            state = e - '0';
          } else if (e >= '@' && e <= 'O') {
            if (allowed) {
              found = p;
              insert = true;
              hyphen_offset = PGI_NO_SOURCE;
              break;
            }
            state = e - '@';
          } else {
            state = 0;
          }
        }
      }
    }
  }

  // 6. A word longer than the line is divided where it must be. An address
  // takes no hyphen of its own, which would read as part of it, and is
  // divided after a slash when one fits.
  if (found == 0 && wl > width && width >= 2) {
    static const char kNoBreakAfter[] = "\"#,.;@^_";
    const int last = from + room - 1 < wl - 1 ? from + room - 1 : wl - 1;
    if (IsAddress(w)) {
      const int most = from + room < wl - 1 ? from + room : wl - 1;  // no hyphen takes a cell
      // Not between the two slashes of "//" ("_/_/" in braille).
      auto slashAt = [&](int i) {
        return i < wl && (w.cells[i].ch == '/' || (w.cells[i].ch == '_' && i + 1 < wl && w.cells[i + 1].ch == '/'));
      };
      for (int pass = 0; pass < 3 && !found; ++pass)
        for (int p = most; p >= from + 1 && !found; --p) {
          unsigned c = w.cells[p - 1].ch;
          if (pass == 0 ? c == '/' && !slashAt(p)
                        : pass == 1 ? c == '/' : !(c < 128 && c && std::strchr(kNoBreakAfter, static_cast<int>(c))))
            found = p;
        }
      return found ? found : most;
    }
    for (int p = last; p >= from + 1; --p) {
      unsigned c = w.cells[p - 1].ch;
      if (c < 128 && c && std::strchr(kNoBreakAfter, static_cast<int>(c))) continue;
      // An inserted hyphen right before the word's own would double it.
      if (w.cells[p].ch == static_cast<unsigned>(ht ? ht->hyphen_char : '-')) continue;
      found = p;
      insert = true;
      hyphen_offset = PGI_NO_SOURCE;
      break;
    }
  }

  if (found <= 0 || !insert) return found;
  // 7. Insert the hyphen as a cell of its own.
  if (w.count >= PGI_MAX_CELLS) return found;  // no room for it: divide without
  std::memmove(w.cells + found + 1, w.cells + found, (w.count - found) * sizeof w.cells[0]);
  std::memmove(w.offsets + found + 1, w.offsets + found, (w.count - found) * sizeof w.offsets[0]);
  std::memmove(w.flags + found + 1, w.flags + found, (w.count - found) * sizeof w.flags[0]);
  int hc = pgixfs_g.hyphen_char >= 0 ? pgixfs_g.hyphen_char : (ht ? ht->hyphen_char : '-');
  w.cells[found] = {static_cast<uint32_t>(hc), 0};
  w.offsets[found] = hyphen_offset;
  w.flags[found] = 0;
  ++w.count;
  if (w.cursor_index > found) ++w.cursor_index;
  return found + 1;
}

int pghcbc(int limit, const wordata *word) {
  int n = word->count - 3;
  if (limit < n) n = limit;
  if (n <= 0) return 0;
  int r = 0, last = 0;
  for (int i = 0; i < n; ++i) {
    unsigned c = word->cells[i].ch;
    if (i >= 3) {
      last = i;
      bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (c < 128 && !alnum) r = c == '_' ? i : i + 1;
    }
    if (c == '_') ++i;  // the cell after an underscore belongs to it
  }
  return r > 0 ? r : -last;
}
