// Positioned words: the word after a tab, alignment or print page code goes
// to the column its line start asks for, or is stored as a text.
#include <cstring>

#include "editor/pgi.h"
#include "editor/pgifmt_int.h"
#include "editor/pgilo.h"
#include "editor/pgipb.h"

namespace {

pgih *page() { return pgixc_g.page; }
int cells() { return page()->cells_per_line; }

int stored_length() {
  int n = pgixc_g.word.count;
  if (n > PGI_PNUM_MAX) n = PGI_PNUM_MAX;
  if (n > cells() - 1) n = cells() - 1;
  return n < 0 ? 0 : n;
}

void store_text(pgibtext &to, bool dash_pairs) {
  const wordata &w = pgixc_g.word;
  int n = stored_length(), k = 0;
  for (int i = 0; i < n; ++i) {
    if (dash_pairs && i + 1 < n && w.cells[i].ch == 0xEC && w.cells[i + 1].ch == 'A') {
      to.text[k++] = '-';
      ++i;
      continue;
    }
    to.text[k++] = w.cells[i].ch;
  }
  to.count = k;
}

void put_cell(int col, uint32_t ch) {
  pgixc &x = pgixc_g;
  pgih *p = page();
  if (col < 0 || col >= cells() || col >= p->alloc_cells || x.row < 0 || x.row > p->alloc_rows) return;
  p->cells[x.row][col] = {ch, 0};
  if (p->cell_offsets) p->cell_offsets[x.row][col] = PGI_NO_SOURCE;
  if (p->line_len[x.row] < col + 1) p->line_len[x.row] = col + 1;
}

// Fills guide characters from col up to last (inclusive).
void guide(int last) {
  pgixc &x = pgixc_g;
  for (; x.col <= last && x.col < cells(); ++x.col) put_cell(x.col, static_cast<uint32_t>(pgixfs_g.lead_char));
}

bool side_text_collides() {
  const pgixfs &s = pgixfs_g;
  const pgih *p = page();
  int row = pgixc_g.row;
  if (s.side_len <= 0 || s.side_start < 0) return false;
  for (int k = 0; k < s.side_len; ++k) {
    int c = s.side_start + k;
    if (c < cells() && c < p->line_len[row] && p->cells[row][c].ch != ' ') return true;
  }
  return false;
}

// The print page indicator: 1 when it is shown in the furniture, 2 when the
// page filled, -1 to go on with the positioning.
int print_page_indicator() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  const wordata &w = x.word;
  int other = s.parity == 2 ? 0 : 1, self = 1 - other;
  bool other_top = s.pnum_pos[other] == 1 || s.pnum_pos[other] == 2;
  bool self_top = s.pnum_pos[self] == 1 || s.pnum_pos[self] == 2;

  if (x.has_text && pginli()) return 2;
  int bottom = p->rows - s.foot_reserve - p->bottom_rows;
  if (x.line >= bottom - s.pind_mode && other_top) {
    // The new print page begins on the next braille page, under its indicator.
    while (x.line <= bottom - 2)
      if (pginlu()) return 2;
  }
  int n = stored_length();
  for (int i = 0; i < n; ++i) s.pnum_text[i] = w.cells[i].ch;
  s.pnum_len = n;
  s.cont_letter = ' ';
  s.pnum_next[PGI_PNUM_MAX] = 0;
  if (s.pind_style == 1) return -1;

  int last = p->rows - 1 - s.foot_reserve - p->bottom_rows;
  if (x.line == 0 && self_top) return 1;
  if (x.line >= last && other_top) {
    if (x.line == last && pginlu()) return 2;
    return 1;
  }
  if (s.no_cont_letter == 1 || (s.furniture_at_end & 2)) s.cont_letter = ' ';
  else s.cont_letter = (s.mode >= 4 || x.page_started) ? 'A' : ' ';
  x.col = 0;
  s.target_col = cells();
  x.break_kind = 101;
  return -1;
}

// True when the current line holds a cell other than a space from column
// from on.
bool text_from(int from) {
  const pgih *p = page();
  int row = pgixc_g.row;
  if (row < 0 || row > p->alloc_rows) return false;
  if (from < 0) from = 0;
  for (int c = from; c < p->line_len[row] && c < p->alloc_cells; ++c)
    if (p->cells[row][c].ch != ' ') return true;
  return false;
}

}  // namespace

int pgitaw() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  const wordata &w = x.word;
  int kind = s.linestart_kind;

  switch (kind) {
    case 0:
      return 1;
    case 4: {
      int n = stored_length();
      for (int i = 0; i < n; ++i) s.pnum_next[i] = w.cells[i].ch;
      s.pnum_next[PGI_PNUM_MAX] = static_cast<uint32_t>(n);
      return 1;
    }
    case 6:
      store_text(s.bottom_a, false);
      return 1;
    case 7:
      if (w.end_reason == 5) x.col_adjust = 0;
      store_text(s.bottom_new, false);
      return 1;
    case 8:
      store_text(s.bottom_b, true);
      return 1;
    case 2: {
      int r = print_page_indicator();
      if (r >= 0) return r;
      break;
    }
    default:
      break;
  }

  if (!x.page_started && s.mode <= 3) pgibpl();
  int T = s.target_col, n = w.count, t;
  switch (s.align) {
    case 'R':
      t = T - n + 1;
      break;
    case 'D': {
      int i = 0;
      while (i < n && static_cast<int>(w.cells[i].ch) != s.decimal_char) ++i;
      t = T - i;
      break;
    }
    case 'C':
      t = T - (n + 1) / 2 + 1;
      break;
    case 'M': {
      int widest = s.eff_margin > x.lwrsr ? s.eff_margin : x.lwrsr;
      if (side_text_collides() || T + n - 1 > cells() - widest) {
        T = s.fallback_col;
        if (x.has_text && pginli()) return 2;
      }
      t = T;
      break;
    }
    default:
      t = T;
  }
  if (t > cells() - n + 1) t = cells() - n + 1;
  if (t < 1) t = 1;

  int g = 0;
  if (kind == 5) {
    // Words never touch: at least one blank parts the word from earlier text.
    g = x.has_text ? (s.min_gap > 1 ? s.min_gap : 1) : 0;
    if (t < x.col + g + 1 && n + x.col + g + 1 <= cells() - x.lwrsr) t = x.col + g + 1;
  }
  if (kind != 3 && s.align != 'M' && t < x.col + g + 1)
    if (pginlu()) return 2;
  int last = p->rows - 1 - s.foot_reserve;
  if ((x.line == 0 || x.line == last) && (t <= x.left_reserve || t + n - 1 > cells() - x.lwrsr))
    if (pginlu()) return 2;
  // A tab that keeps the line, or a column alignment, whose target lies left
  // of text already on the line would write over that text: the word goes
  // to its column on the next line, as a transcriber sets it.
  int first_cell = s.lead_style == 'R' && t >= 3 ? t - 3 : t - 1;
  if (first_cell < x.col && text_from(first_cell))
    if (pginlu()) return 2;

  switch (s.lead_style) {
    case ' ':
      break;
    case 'P': {
      if (x.col < t - 1 && x.col < cells() - 2) {
        put_cell(x.col++, ' ');
        if (x.col == t - 3) put_cell(x.col++, ' ');
      }
      int end = (t - 1 < cells() - x.lwrsr ? t - 1 : cells() - x.lwrsr) - 2;
      guide(end);
      break;
    }
    case 'R':
      if (t >= 3 && t < cells() + 2) {
        pgicwk(t - 3);
        put_cell(t - 3, 0x22);
        put_cell(t - 2, 0x33);
        x.col = t - 1;
      }
      break;
    default: {
      int end = (t < cells() - x.lwrsr ? t : cells() - x.lwrsr) - 2;
      guide(end);
    }
  }
  if (x.col < t - 1 || p->line_len[x.row] < t - 1) pgicwk(t - 1);
  else x.col = t - 1;
  return 0;
}
