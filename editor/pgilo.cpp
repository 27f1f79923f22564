// Line output: ending lines in every line mode, and starting them.
#include "editor/pgilo.h"

#include <cassert>
#include <cstring>

#include "editor/pgi.h"
#include "editor/pgibox.h"
#include "editor/pgipb.h"


namespace {

pgih *page() { return pgixc_g.page; }
int cells() { return page()->cells_per_line; }
int rows() { return page()->rows; }

bool on_side(int parity_setting) {
  return parity_setting == 3 || parity_setting == pgixfs_g.parity;
}

void copy_text(pgibtext &to, const pgibtext &from) {
  std::memcpy(to.text, from.text, from.count * sizeof from.text[0]);
  to.count = from.count;
}

// Copies the scratch line into page line `line` from column shift on.
void place_scratch(int shift) {
  pgih *p = page();
  pgixc &x = pgixc_g;
  int s = p->rows, line = x.line;
  if (line < 0 || line >= p->rows) return;
  if (shift < 0) shift = 0;
  int len = p->line_len[s];
  if (len <= 0) return;
  for (int c = p->line_len[line]; c < shift && c < cells(); ++c) {
    p->cells[line][c] = {' ', 0};
    if (p->cell_offsets) p->cell_offsets[line][c] = PGI_NO_SOURCE;
  }
  int end = shift;
  for (int i = 0; i < len && shift + i < cells(); ++i) {
    p->cells[line][shift + i] = p->cells[s][i];
    if (p->cell_offsets) {
      int64_t off = p->cell_offsets[s][i];
      p->cell_offsets[line][shift + i] = off == -1 ? PGI_NO_SOURCE : off;  // generators write -1
    }
    end = shift + i + 1;
  }
  if (end > p->line_len[line]) p->line_len[line] = end;
  if (p->line_len[line] > cells()) p->line_len[line] = cells();
}

// The cells of the current row as a text of at most limit cells.
int row_text(uint32_t *out, int limit) {
  pgih *p = page();
  int row = pgixc_g.row;
  int n = p->line_len[row];
  if (n > limit) n = limit;
  for (int i = 0; i < n; ++i) out[i] = p->cells[row][i].ch;
  return n;
}

// Separator lines of ruled pages; true when the page is full.
bool ruled_lines() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  int n = s.rule_count, k = s.rule_spacing;
  if (n <= 0 || k <= 0) return false;
  int reserve = p->bottom_rows > x.keep_reserve ? p->bottom_rows : x.keep_reserve;
  int h = rows() - s.foot_reserve - reserve;
  int w = (h + k) / (n + 1), r = (h + k) % (n + 1);
  int start = -((k + 2) / 2);
  for (int c = 0; c < n && c < 10; ++c) {
    int base = s.rule_lines[c] != 0 ? s.rule_lines[c] - 1 : start;
    start = base + w + (c >= n + 1 - r ? 1 : 0);  // the last r sections take the extra lines
    if (x.line != start) continue;
    int section = h / (n + 1);
    if (section > 0 && (x.line + 1) / section == n + 1) return true;
    uint32_t rule = s.rule_chars[c < 9 ? c : 8] ? s.rule_chars[c < 9 ? c : 8] : s.rule_chars[0];
    for (int j = 0; j < k && x.line < rows(); ++j, ++x.line) {
      for (int col = 0; col < cells(); ++col) {
        p->cells[x.line][col] = {rule, 0};
        if (p->cell_offsets) p->cell_offsets[x.line][col] = PGI_NO_SOURCE;
      }
      p->line_len[x.line] = cells();
    }
    break;
  }
  return false;
}

}  // namespace

void pgi_write_pending_space() {
  pgixc &x = pgixc_g;
  pgih *p = page();
  if (x.col_adjust <= 0) return;
  if (x.row >= 0 && x.row <= p->alloc_rows && x.col >= 0 && x.col < p->alloc_cells) {
    p->cells[x.row][x.col] = {' ', 0};
    if (p->cell_offsets) {
      int64_t off = x.word_offset2 == -1 ? PGI_NO_SOURCE : x.word_offset2;
      p->cell_offsets[x.row][x.col] = off;
    }
    if (p->line_len[x.row] < x.col + 1) p->line_len[x.row] = x.col + 1;
  }
  pgigh *h = p->handle;
  if (x.word.cursor_index >= 0 && x.found_row == -1 && h && h->cursor_offset >= 0 &&
      h->cursor_offset <= x.word_offset2) {
    x.found_col = x.col;
    x.found_row = x.row;
    x.found_indent = pgixfs_g.extra_indent;
  }
  ++x.col;
  x.col_adjust = 0;
}

void pgi_cancel_pending_space(int write) {
  pgixc &x = pgixc_g;
  if (x.col_adjust == 0) return;
  pgih *p = page();
  pgigh *h = p->handle;
  if (write && h && h->cpsic && x.row >= 0 && x.row <= p->alloc_rows && x.col >= 0 &&
      x.col < p->alloc_cells)
    pgi_write_pending_space();
  x.col_adjust = 0;
}

void pgislw() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  assert(p && "a page is being formatted");
  if (x.mode_change_pending) {
    s.mode = x.mode_after;
    x.mode_change_pending = 0;
  }
  int last = rows() - 1 - s.foot_reserve;
  if (s.mode == 0 || s.mode == 1) {
    x.row = s.mode == 1 ? x.line : rows();
    if (x.row < 0) x.row = 0;
    if (x.row > rows()) x.row = rows();
    if (s.mode == 0) p->line_len[x.row] = 0;
    if (p->line_mark[x.row] == -1) p->line_mark[x.row] = s.margin;
    x.col = 0;
    int indent = s.margin + (s.keep_flag ? s.runover_delta : 0);
    if (indent > cells()) indent = cells();
    if (indent < 0) indent = 0;
    int target = indent;
    if (x.line == 0 || x.line == last) {
      int first = x.line == 0 ? 0 : 2;
      x.left_reserve = p->pnum_width[first];
      x.lwrsr = p->pnum_width[first + 1];
      if (x.left_reserve > target) target = x.left_reserve;
    } else {
      x.left_reserve = 0;
      x.lwrsr = 0;
    }
    if (target > 0) pgicwk(target);
  } else {
    x.row = rows();
    p->line_len[x.row] = 0;
    x.col = 0;
    x.left_reserve = 0;
    int reserve = 0;
    if (s.mode <= 3) {
      if (x.line == 0 || x.line == last) {
        int first = x.line == 0 ? 0 : 2;
        int wide = p->pnum_width[first] > p->pnum_width[first + 1] ? p->pnum_width[first]
                                                                   : p->pnum_width[first + 1];
        reserve = 2 * wide;
      }
    } else if (s.mode == 4) {
      reserve = s.title_side.left + s.title_side.right;
    } else {
      reserve = s.bottom_side.left + s.bottom_side.right;
    }
    x.lwrsr = reserve < cells() - 1 ? reserve : cells() - 1;
  }
  x.has_text = 0;
  x.newline_pending = 0;
}

bool pginlu() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  assert(p && "a page is being formatted");
  pgi_cancel_pending_space(s.mode != 2);
  if (x.row >= 0 && x.row <= p->alloc_rows && p->line_len[x.row] < x.col)
    p->line_len[x.row] = x.col < p->alloc_cells ? x.col : p->alloc_cells;
  int room = rows() - s.foot_reserve;

  bool advance = true;
  switch (s.mode) {
    case 5:
      advance = false;
      if (s.bottom_count == 0 && s.bottom_count + s.title_count < room) {
        s.bottom_len = row_text(s.bottom_text, PGI_MAX_CELLS);
        s.bottom_count = 1;
        s.bottom_compose = 0;
      } else if (s.bottom_count == 0) {
        pgifer(PGI_E_BOTTOM_ROOM, s.title_count, s.bottom_count, room, 0);
      } else {
        pgifer(PGI_E_NO_ROOM, s.bottom_count, 0, 0, 0);
      }
      break;
    case 4:
      advance = false;
      if (s.title_count < PGI_TITLE_LINES && s.title_count + s.bottom_count < room) {
        s.title_len[s.title_count] = row_text(s.title_text[s.title_count], PGI_MAX_CELLS);
        ++s.title_count;
      } else if (s.title_count >= PGI_TITLE_LINES) {
        pgifer(PGI_E_THIRD_TITLE, s.title_count, 0, 0, 0);
      } else {
        pgifer(PGI_E_NO_ROOM, s.title_count, s.bottom_count, room, 0);
      }
      break;
    case 3:
      pginlu_box_line();
      s.mode = 1;
      break;
    case 0:
    case 2: {
      int len = p->line_len[rows()];
      int shift;
      if (s.mode == 0) {
        bool trailing_space = len > 0 && p->cells[rows()][len - 1].ch == ' ';
        shift = cells() - len + (trailing_space ? 1 : 0) - x.lwrsr;
      } else {
        shift = (cells() - len) / 2;
      }
      if (x.found_row == rows()) {
        x.found_row = x.line;
        x.found_col += shift;
      }
      place_scratch(shift);
      break;
    }
    default:
      break;
  }

  if (advance) {
    if (s.bottom_new.count > 0) {
      s.bottom_count = 1;
      if (s.bottom_compose < 2) {
        copy_text(s.bottom_c, s.bottom_new);
        copy_text(s.bottom_d, s.bottom_new);
        s.bottom_compose = 2;
      } else {
        copy_text(s.bottom_d, s.bottom_new);
        s.bottom_compose = 3;
      }
      s.bottom_new.count = 0;
      int larger = s.bottom_count > p->bottom_rows ? s.bottom_count : p->bottom_rows;
      if (s.bottom_count != p->bottom_rows && on_side(s.bottom_parity) && x.line < room - 1 - larger)
        p->bottom_rows = s.bottom_count;
    }
    if (s.line_spacing <= 0) {
      ++x.line;
      x.prev_break_kind = x.break_kind >= 0 ? x.break_kind : (x.has_text ? 100 : 0);
    } else {
      x.line = x.line + s.line_spacing + 1 < room ? x.line + s.line_spacing + 1 : room;
      x.prev_break_kind = 0;
    }
    x.break_kind = -1;
    int reserve = p->bottom_rows > x.keep_reserve ? p->bottom_rows : x.keep_reserve;
    if (x.line >= room - reserve) return true;
  }

  if (ruled_lines()) return true;
  pgislw();
  x.saved_col = 0;
  return false;
}

bool pginli() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  x.newline_pending = 0;
  // A box line is drawn even without text (a rule of fill across the page);
  // left open, it would take in the next paragraph's words.
  if (x.has_text || s.mode == 3) return pginlu();
  if (x.indent_first) pgislw();
  if (x.found_row == rows()) {
    if (s.mode == 0) x.found_col += cells();
    if (s.mode == 2) x.found_col += cells() / 2;
    x.found_row = x.line;
  }
  return false;
}

bool pginlg(int64_t offset) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  // A picture goes on a front page; the back of a double-sided sheet stays free of it.
  if (p->handle && p->handle->double_sided && (s.page_index & 1)) return true;
  if (x.line >= 0 && x.line < p->rows) p->graphic_line_start[x.line] = offset ? offset - p->state.pos : 0;
  return pginlu();
}
