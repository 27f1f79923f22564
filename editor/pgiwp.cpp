// Line filling: laying a word's cells into the line, ending lines where a
// word does not fit, and the three word-division modes.
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "core/zqerr.h"
#include "editor/pgh.h"
#include "editor/pgifmt.h"
#include "editor/pgi.h"
#include "editor/pgifmt_int.h"
#include "editor/pgilo.h"
#include "editor/pgimfc.h"
#include "editor/pgipb.h"
#include "editor/pgiwg.h"

namespace {

pgih *page() { return pgixc_g.page; }
int cells() { return page()->cells_per_line; }

int wide_eff(int m) {
  int r = m > pgixc_g.lwrsr ? m : pgixc_g.lwrsr;
  return cells() - r;
}

// One line of the decision of continuation division.
struct Geometry {
  int line;
  bool current;  // on the page being formatted
  int page_index;
  int parity;
  int room;
  int col;
};

// Deeper look-aheads than this are cut: each level may try the next word
// and this word on the next line, and a run of long words would otherwise
// cost time that doubles with every word.
const int kTreatDepth = 12;

// The item after a word, gathered without side effects on the format state.
void look_ahead(int64_t offset, int64_t position, wordata *out, int64_t *out_off, int64_t *out_pos,
                int mode) {
  zqc_style style = pgixfs_g.style;
  int fill = pgixfs_g.fill_increment;
  pgixfs_g.fill_increment = 0;  // a print page number is filled only when it is read
  out->start_mode = mode;
  pgiwgw(offset, position, out_off, out_pos, &style, false, out);
  pgixfs_g.fill_increment = fill;
}

int get_treat(int *chunk, wordata word, int64_t next_pos, Geometry g, int depth) {
  const pgixfs &s = pgixfs_g;
  pgih *p = page();
  int L = s.break_count;
  int count = word.count;
  int room = g.room - g.col - (g.col > 0 ? 1 : 0);
  *chunk = 0;
  int dummy;

  if (room >= count) {
    if (!(word.end_reason == PGIWG_END_SPACE && word.end_mode == 2)) return 1;
    if (depth >= kTreatDepth || word.next_offset < 0) return 1;
    wordata next;
    int64_t noff, npos;
    look_ahead(word.next_offset, next_pos, &next, &noff, &npos, word.end_mode);
    if (next.kind != 1 || room >= next.count + L + count + 2) return 1;
    Geometry a = g;
    a.col = g.col + count + (g.col > 0 ? 1 : 0);
    int r = get_treat(&dummy, next, npos, a, depth + 1);
    if (r == 1 || r == 2 || r == 4) return 1;
    if (room > L + count) {
      Geometry b = g;
      b.col = g.col + L + (g.col > 0 ? 1 : 0) + count + 1;
      int r2 = get_treat(&dummy, next, npos, b, depth + 1);
      if (r2 == 3 || r2 == 5) return 2;
    }
  }

  // The next line, perhaps on a later page.
  int nl = g.line + 1;
  bool cur = g.current;
  int pidx = g.page_index, par = g.parity;
  int kept = cur ? p->bottom_rows
                 : ((s.bottom_parity == 3 || s.bottom_parity == par) ? s.bottom_count : 0);
  if (nl >= p->rows - kept - s.foot_reserve) {
    cur = false;
    ++pidx;
    par = par == 1 ? 2 : 1;
    nl = (s.title_count > 0 && (s.title_parity == 3 || s.title_parity == par)) ? s.title_count : 0;
  }
  int left = s.margin + s.runover_delta;
  if (left > cells()) left = cells();
  int right = s.eff_margin;
  int last = p->rows - 1 - s.foot_reserve;
  if (nl == 0 || nl == last) {
    int first = nl == 0 ? 0 : 2;
    if (cur) {
      if (p->pnum_width[first] > left) left = p->pnum_width[first];
      if (p->pnum_width[first + 1] > right) right = p->pnum_width[first + 1];
    } else {
      int side = par == 2 ? 1 : 0;
      int b = pidx + 1 >= s.first_numbered_page ? s.bnum_pos[side] : 0;
      int pp = s.pnum_len > 0 ? s.pnum_pos[side] : 0;
      const pgiside &ps = nl == 0 ? s.title_side : s.bottom_side;
      if ((b == first + 1 || pp == first + 1) && ps.left > left) left = ps.left;
      if ((b == first + 2 || pp == first + 2) && ps.right > right) right = ps.right;
    }
  }
  int next_room = cells() - right - left;
  if (next_room < 1) next_room = 1;

  if (g.col > 0 && depth < kTreatDepth) {
    Geometry n = {nl, cur, pidx, par, next_room, 0};
    int r = get_treat(&dummy, word, next_pos, n, depth + 1);
    if (r == 1 || r == 2) return 3;
  }
  int h = pghcbc(room - L, &word);
  if (h > 0 && count - h + L < next_room) {
    *chunk = h;
    return 4;
  }
  if (g.col > 0) {
    *chunk = std::abs(pghcbc(next_room - L, &word));
    return 5;
  }
  *chunk = h != 0 ? std::abs(h) : room - L;
  return 4;
}

void put_break_chars() {
  pgixc &x = pgixc_g;
  pgih *p = page();
  for (int i = 0; i < pgixfs_g.break_count && x.col < cells() && x.col < p->alloc_cells; ++i) {
    p->cells[x.row][x.col] = {pgixfs_g.break_chars[i], 0};
    if (p->cell_offsets) p->cell_offsets[x.row][x.col] = PGI_NO_SOURCE;
    ++x.col;
    if (p->line_len[x.row] < x.col) p->line_len[x.row] = x.col;
  }
}

// Moves the cells from n on to the front of the context's word.
void drop_front(int n) {
  wordata &w = pgixc_g.word;
  if (n <= 0) return;
  if (n > w.count) n = w.count;
  int rest = w.count - n;
  std::memmove(w.cells, w.cells + n, rest * sizeof w.cells[0]);
  std::memmove(w.offsets, w.offsets + n, rest * sizeof w.offsets[0]);
  std::memmove(w.flags, w.flags + n, rest * sizeof w.flags[0]);
  w.count = rest;
  if (w.cursor_index >= 0) {
    w.cursor_index -= n;
    if (w.cursor_index < 0) w.cursor_index = -1;
  }
}

// The page has filled while the word was being placed: the next page begins
// at its first unplaced cell when that cell has a place in the document.
void resume_at(int first_unplaced) {
  pgixc &x = pgixc_g;
  const wordata &w = x.word;
  if (first_unplaced <= 0 || first_unplaced >= w.count) return;
  int64_t off = w.offsets[first_unplaced];
  if (off < 0) return;  // generated cells: the word is read again whole
  x.pos = off;
  x.pos_sub = -1;
  pgiloop_g.next_offset = off;
  pgiloop_g.next_position = -1;
}

// In a major format context the right margin of 6 makes room for a page
// number after a tab or flush-right code: a shorter number needs less.
int right_reserve_for_number(int m) {
  const wordata &w = pgixc_g.word;
  if (w.next_offset < 0) return m;
  wordata code, number;
  int64_t o1, p1, o2, p2;
  look_ahead(w.next_offset, pgiloop_g.word_next_position, &code, &o1, &p1, w.end_mode);
  if (code.kind != 2 || (code.code_type != 73 && code.code_type != 74)) return m;
  if (o1 < 0 && p1 < 0) return m;
  look_ahead(o1, p1, &number, &o2, &p2, code.end_mode);
  if (number.kind == 1 && number.count >= 1) return number.count + 1;
  return m;
}

bool finish() {
  pgixc_g.has_text = 1;
  pgixfs_g.keep_flag = 0;
  return false;
}

bool continuation(int m) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  // Capture lines do not advance the page: a decision that keeps asking for
  // a new line there would never end, so after this many the rest is put.
  int rounds = 0;
  for (;;) {
    wordata &w = x.word;
    if (++rounds > PGI_MAX_CELLS + 2) {
      pgi_write_pending_space();
      put_chunk(0, w.count);
      return finish();
    }
    int wideff = wide_eff(m);
    Geometry g;
    g.line = x.line;
    g.current = true;
    g.page_index = s.page_number - 1;
    g.parity = s.parity;
    if (x.col_adjust > 0) {
      g.room = wideff + 1;
      g.col = x.col + 1;
    } else {
      g.room = wideff - x.col;
      g.col = 0;
    }
    int chunk = 0;
    int r = get_treat(&chunk, w, pgiloop_g.word_next_position, g, 0);
    if (r == 1 || r == 2) {
      pgi_write_pending_space();
      put_chunk(0, w.count);
      if (r == 2 && x.col < cells()) {
        pgih *p = page();
        p->cells[x.row][x.col] = {' ', 0};
        if (p->cell_offsets)
          p->cell_offsets[x.row][x.col] = w.break_offset == -1 ? PGI_NO_SOURCE : w.break_offset;
        ++x.col;
        if (p->line_len[x.row] < x.col) p->line_len[x.row] = x.col;
        put_break_chars();
      }
      return finish();
    }
    if (r == 3 || r == 5) {
      s.keep_flag = 1;
      if (pginlu()) return true;  // the page loop's pos, the word's start, stays
      continue;
    }
    pgi_write_pending_space();
    int q = wideff - s.break_count - x.col;
    if (q < 0) q = 0;
    if (q > w.count) q = w.count;
    int a = std::abs(chunk);
    int n = a >= 1 && a <= q ? a : q;
    put_chunk(0, n);
    put_break_chars();
    s.keep_flag = 1;
    if (pginlu()) {
      resume_at(n);
      return true;
    }
    drop_front(n);
    if (w.count <= 0) return finish();
  }
}

}  // namespace

int pgi_lines_left() {
  const pgih *p = page();
  return p->rows - pgixfs_g.foot_reserve - p->bottom_rows - (pgixc_g.line + 1);
}

void put_chunk(int first, int count) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  wordata &w = x.word;
  pgigh *h = p->handle;
  int row = x.row;
  if (row < 0 || row > p->alloc_rows) return;
  for (int i = first; i < first + count && i < w.count; ++i) {
    int64_t off = w.offsets[i];
    if (x.col >= 0 && x.col < p->alloc_cells && x.col < cells()) {
      p->cells[row][x.col] = w.cells[i];
      if (p->cell_offsets) p->cell_offsets[row][x.col] = off == -1 ? PGI_NO_SOURCE : off;
      if (p->line_len[row] < x.col + 1) p->line_len[row] = x.col + 1;
    }
    if (w.cursor_index >= 0 && h && h->cursor_offset >= 0 && off >= h->cursor_offset) {
      w.cursor_index = -1;  // the search ends here
      if (s.mode <= 3 && x.found_row == -1) {
        x.found_col = x.col;
        x.found_row = row;
        x.found_indent = s.extra_indent;
      }
    }
    ++x.col;
  }

  if (s.side_len > 0 && s.side_start >= 0) {
    int c = s.side_start < cells() ? s.side_start : cells();
    // Side text that would start at or before the words already on the line
    // goes after them: it must never overwrite text that is there.
    if (c <= x.col && p->line_len[row] > 0) c = x.col + 1;
    for (int k = p->line_len[row]; k < c && k < cells(); ++k) {
      p->cells[row][k] = {' ', 0};
      if (p->cell_offsets) p->cell_offsets[row][k] = PGI_NO_SOURCE;
    }
    if (p->line_len[row] < c) p->line_len[row] = c < cells() ? c : cells();
    for (int k = 0; k < s.side_len && c + k < cells(); ++k) {
      p->cells[row][c + k] = {s.side_text[k], 0};
      if (p->cell_offsets) p->cell_offsets[row][c + k] = PGI_NO_SOURCE;
      if (p->line_len[row] < c + k + 1) p->line_len[row] = c + k + 1;
    }
    s.side_start = -1;
    s.side_len = 0;
    s.pm_pending = 1;
  }
  s.margin_text_mark = 1;
}

bool pgiwpu() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  assert(p && "a page is being formatted");
  wordata &w = x.word;
  int m = s.eff_margin;
  if (m == 6 && pgi_major_format_context_active())
    m = right_reserve_for_number(m);

  if (x.newline_pending) {
    if (pginli()) return true;
    x.newline_pending = 0;
  }
  if (w.start_mode >= 2) return continuation(m);

  if (s.keep_flag && !x.has_text && w.count > 0 && w.cells[0].ch == ' ') drop_front(1);

  int wideff = wide_eff(m);
  zqlog_printf(10, "  effective_lrmgn = %d, pgixc.lwrsr = %d, wideff = %d\n", m, x.lwrsr, wideff);
  if (x.col + x.col_adjust + w.count <= wideff) {
    pgi_write_pending_space();
    put_chunk(0, w.count);
    return finish();
  }

  int placed = 0;
  bool divided = false;
  if (w.start_mode == 0) {
    int hy = pghyp(p->handle ? p->handle->hyph_table : nullptr, 0, wideff - x.col - x.col_adjust,
                   wideff);
    if (hy > 0) {
      pgi_write_pending_space();
      int n = wideff - x.col < hy ? wideff - x.col : hy;
      if (n < 0) n = 0;
      put_chunk(0, n);
      placed = n;
      divided = true;
    }
  }
  if (!divided && w.count > wideff && x.col + x.col_adjust < wideff) {
    pgi_write_pending_space();
    int n = wideff - x.col > 0 ? wideff - x.col : 0;
    put_chunk(0, n);
    placed = n;
  }
  if (placed > 0) x.has_text = 1;

  while (placed < w.count) {
    s.keep_flag = 1;
    if (pginlu()) {
      resume_at(placed);
      return true;
    }
    if (placed > 0 && w.cells[placed].ch == ' ') ++placed;  // the space at the break
    wideff = wide_eff(m);
    int room = wideff - x.col;
    int rest = w.count - placed;
    int chunk = room < rest ? room : rest;
    if (chunk < 0) chunk = 0;
    if (rest + x.col + x.col_adjust > wideff) {
      int hy = pghyp(p->handle ? p->handle->hyph_table : nullptr, placed, room - x.col_adjust,
                     wideff);
      if (hy > placed) chunk = hy - placed;
    }
    // A line too narrow for any cell still takes one, so that the word ends
    // even on capture lines, which do not advance the page.
    if (chunk <= 0) chunk = 1;
    pgi_write_pending_space();
    put_chunk(placed, chunk);
    placed += chunk;
    if (chunk > 0) x.has_text = 1;
  }
  return finish();
}
