// Page furniture, page numbers, padding and the page's error list.
#include "editor/pgipb.h"

#include <cassert>
#include <cstring>

#include "core/zqtxt.h"
#include "editor/pgi.h"
#include "editor/pgilo.h"

namespace {

pgih *page() { return pgixc_g.page; }
int cells() { return page()->cells_per_line; }
int rows() { return page()->rows; }

bool on_side(int parity_setting) {
  return parity_setting == 3 || parity_setting == pgixfs_g.parity;
}

// Writes a furniture cell: attribute 0, no source.
void put(int row, int col, uint32_t ch) {
  pgih *p = page();
  if (row < 0 || row > p->alloc_rows || col < 0 || col >= p->alloc_cells || col >= cells()) return;
  p->cells[row][col] = {ch, 0};
  if (p->cell_offsets && p->cell_offsets[row] && row < p->rows) p->cell_offsets[row][col] = PGI_NO_SOURCE;
  if (p->line_len[row] < col + 1) p->line_len[row] = col + 1;
}

// Spaces from the row's end up to col.
void pad_to(int row, int col) {
  pgih *p = page();
  if (row < 0 || row > p->alloc_rows) return;
  if (col > cells()) col = cells();
  for (int c = p->line_len[row]; c < col; ++c) put(row, c, ' ');
}

int position_row(int pos) { return pos <= 2 ? 0 : rows() - pgixfs_g.foot_reserve - 1; }

int side_col(const pgiside &side, int length) {
  if (side.kind == 'l') return side.left;
  if (side.kind == 'r') return cells() - length - side.right;
  return (cells() - length) / 2;
}

// Appends up to n cells of text to the composed bottom line; false when cut.
bool compose(const uint32_t *text, int n, int width) {
  pgixfs &s = pgixfs_g;
  for (int i = 0; i < n; ++i) {
    if (s.bottom_len >= width || s.bottom_len >= PGI_MAX_CELLS) return false;
    s.bottom_text[s.bottom_len++] = text[i];
  }
  return true;
}

}  // namespace

int pgifer(int code, int a, int b, int c, int d) {
  pgih *p = page();
  assert(p && "errors belong to a page");
  int k = p->error_count;
  if (k < PGI_MAX_ERRORS) {
    p->err_col[k] = pgixc_g.col + 1;
    p->err_line[k] = pgixc_g.line + 1;
    p->err_offset[k] = pgixfs_g.pos;
    int *info = p->err_info[k];
    info[0] = code;
    info[1] = a;
    info[2] = b;
    info[3] = c;
    info[4] = d;
  }
  if (p->error_count < 0x7FFFFFFF) ++p->error_count;
  return p->error_count;
}

int pgi_set_page_displayed(unsigned char *buffer, int number, int roman) {
  const pgixfs &s = pgixfs_g;
  const int size = 20;
  int n = 0;
  auto add = [&](unsigned char ch) {
    if (n < size) buffer[n++] = ch;
  };
  if (!roman) {
    unsigned v = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
      add(s.digit_letters[v % 10]);
      v /= 10;
    } while (v);
    if (s.number_sign != ' ') add(s.number_sign);
  } else {
    char numeral[16];
    nroman(number, numeral);
    int len = static_cast<int>(std::strlen(numeral));
    bool lower = page() && page()->handle && page()->handle->roman_case == 'L';
    for (int i = len - 1; i >= 0; --i) {
      unsigned char ch = static_cast<unsigned char>(numeral[i]);
      add(lower && ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    if (s.letter_sign == '}') {
      // This sign marks only the numerals that could be read as words.
      static const int marked[] = {5, 10, 50, 100, 400, 500, 605, 650, 1000};
      for (int m : marked)
        if (m == number) add(';');
    } else if (s.letter_sign != ' ') {
      add(s.letter_sign);
      if (s.double_sign && len > 1) add(s.letter_sign);
    }
  }
  if (s.num_suffix != ' ') add(s.num_suffix);
  return n;
}

void pgibpl() { pgibplf(3); }

void pgibplf(int show) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  assert(p && "a page is being formatted");
  int side = s.parity == 2 ? 1 : 0;

  if (s.title_string[0]) {
    int n = static_cast<int>(std::strlen(s.title_string));
    if (n > PGI_MAX_CELLS) n = PGI_MAX_CELLS;
    for (int t = 0; t < PGI_TITLE_LINES; ++t) {
      for (int i = 0; i < n; ++i) s.title_text[t][i] = static_cast<unsigned char>(s.title_string[i]);
      s.title_len[t] = n;
    }
    s.title_count = 1;
  }

  x.bnum_pos = s.bnum_pos[side];
  x.pnum_pos = s.pnum_pos[side];
  x.bottom_parity = s.bottom_parity;
  x.title_parity = s.title_parity;
  x.pnum_at_end = (s.furniture_at_end & 2) != 0;
  x.title_at_end = (s.furniture_at_end & 1) != 0;
  x.title_rows = x.title_rows_saved >= 0 ? x.title_rows_saved : s.title_count;

  if (x.toc_first_line_mark) {
    x.toc_first_line_mark = 0;
  } else {
    s.toc_page = s.page_number;
    s.toc_roman = s.roman;
  }
  if (s.ref_mark) {
    s.ref_mark = 0;
  } else {
    s.ref_page = s.page_number;
    s.ref_roman = s.roman;
  }

  if (x.bnum_pos > 0 && x.bnum_pos <= 4 && s.page_number >= s.first_numbered_page) {
    unsigned char text[20];
    int len = pgi_set_page_displayed(text, s.page_number, s.roman);
    int w = len < cells() ? len : cells();
    p->pnum_width[x.bnum_pos - 1] = w + 3;
    int row = position_row(x.bnum_pos);
    int col = (x.bnum_pos == 1 || x.bnum_pos == 3) ? 0 : cells() - w;
    pad_to(row, col);
    for (int i = 0; i < w; ++i) put(row, col + i, show ? text[len - 1 - i] : ' ');
  }

  if (!x.pnum_at_end) pgibpp(1, show);
  if (!x.title_at_end) pgibpt(1, show);

  if (s.bottom_count > 0 && on_side(s.bottom_parity)) p->bottom_rows = s.bottom_count;

  ++s.page_number;
  x.page_started = 1;

  if (s.pnum_len > 0 && s.no_cont_letter != 1)
    s.cont_letter = (s.cont_letter == ' ' || s.cont_letter >= 'Z') ? 'A' : s.cont_letter + 1;

  if (p->title_rows > 0) {
    int line = x.line + p->title_rows + s.line_spacing;
    int most = rows() - 1 - s.foot_reserve - p->bottom_rows;
    if (line > most) line = most;
    x.line = line < 0 ? 0 : line;
  }

  pgislw();

  pgigh *h = p->handle;
  if (h && h->int_page_map && s.page_index >= 0 && s.page_index < h->int_page_count) {
    PGI_INT_PAGE_MAP &e = h->int_page_map[s.page_index];
    std::memset(&e, 0, sizeof e);
    e.page_number = s.page_number - 1;
    e.num_suffix = static_cast<char>(s.num_suffix);
    e.roman = s.roman;
  }
}

void pgibpp(int place, int show) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  if (s.pnum_len <= 0 || x.pnum_pos <= 0 || x.pnum_pos > 4) return;
  int n;
  if (place) {
    int waiting = static_cast<int>(s.pnum_next[PGI_PNUM_MAX]);
    if (s.cont_letter != ' ' && waiting > 0) {
      std::memcpy(s.pnum_text, s.pnum_next, waiting * sizeof s.pnum_text[0]);
      s.pnum_len = waiting;
      s.pnum_next[PGI_PNUM_MAX] = 0;
    }
    n = s.pnum_len + (s.cont_letter != ' ' ? 1 : 0);
  } else {
    n = (s.title_side.left + s.title_side.right) / 2 - 3;
    if (n > cells() / 2) n = cells() / 2;
    if (n < 1) n = 1;
  }
  p->pnum_width[x.pnum_pos - 1] = n + 3;
  int row = position_row(x.pnum_pos);
  int col = (x.pnum_pos == 1 || x.pnum_pos == 3) ? 0 : cells() - n;
  if (col < 0) col = 0;
  pad_to(row, col);
  if (place) {
    int c = col;
    if (s.cont_letter != ' ') put(row, c++, show ? s.cont_letter : ' ');
    for (int i = 0; i < s.pnum_len; ++i) put(row, c++, show ? s.pnum_text[i] : ' ');
  } else {
    for (int i = 0; i < n; ++i) put(row, col + i, ' ');
  }
}

void pgibpt(int place, int show) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  if (x.title_rows <= 0 || !(x.title_parity == 3 || x.title_parity == s.parity)) return;
  int written = 0;
  for (int i = 0; i < x.title_rows && i < PGI_TITLE_LINES; ++i, ++written) {
    int d = place ? s.title_len[i] : 0;
    if (d > cells()) d = cells();
    int col = side_col(s.title_side, d);
    if (col < 0) col = 0;
    pad_to(i, col);
    if (place)
      for (int k = 0; k < d; ++k) put(i, col + k, show ? s.title_text[i][k] : ' ');
  }
  int gap = p->handle ? p->handle->title_gap : 0;
  p->title_rows = written + gap;
  x.prev_break_kind = gap <= 0 ? 102 : 0;
}

int pgibpm() { return pgibpmf(3); }

int pgibpmf(int show) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  if (x.pnum_at_end) pgibpp(1, show);
  if (x.title_at_end) {
    if (x.title_rows == s.title_count) {
      pgibpt(1, show);
    } else if (x.title_rows_saved < 0) {
      x.title_rows_saved = s.title_count;  // format again with the captured lines reserved
      return 0;
    } else {
      pgifer(PGI_E_TITLE_ROWS, x.title_rows, s.title_count, 0, 0);
    }
  }
  if (s.bottom_count <= 0 || !on_side(x.bottom_parity) || p->bottom_rows < s.bottom_count) return 1;

  if (s.bottom_compose > 0) {
    int width = cells() - s.bottom_side.left - s.bottom_side.right;
    if (width < 0) width = 0;
    s.bottom_len = 0;
    bool whole = true;
    static const uint32_t space = ' ';
    if (s.bottom_compose >= 3) {
      whole = compose(s.bottom_c.text, s.bottom_c.count, width) &&
              compose(s.bottom_b.text, s.bottom_b.count, width) &&
              compose(s.bottom_d.text, s.bottom_d.count, width);
    } else if (s.bottom_compose == 2) {
      whole = compose(s.bottom_c.text, s.bottom_c.count, width);
    } else {
      whole = compose(s.bottom_d.text, s.bottom_d.count, width) && compose(&space, 1, width) &&
              compose(s.bottom_a.text, s.bottom_a.count, width);
    }
    if (!whole) pgifer(PGI_E_BOTTOM_CUT, s.bottom_len, 0, 0, 0);
    s.bottom_compose = 1;
  }

  for (int i = 0; i < s.bottom_count; ++i) {
    int row = rows() - s.bottom_count - s.foot_reserve + i;
    int len = s.bottom_len < cells() ? s.bottom_len : cells();
    int col = side_col(s.bottom_side, len);
    if (col < 0) col = 0;
    pad_to(row, col);
    for (int k = 0; k < len; ++k) put(row, col + k, show ? s.bottom_text[k] : ' ');
  }
  return 1;
}

int pgi_precount_rows(int *top_out) {
  const pgixfs &s = pgixfs_g;
  const pgixc &x = pgixc_g;
  int side = s.parity == 2 ? 1 : 0;
  bool shown = s.page_number >= s.first_numbered_page;
  int b = s.bnum_pos[side], pp = s.pnum_pos[side];
  bool indicator = s.pnum_len > 0;
  int top = ((shown && (b == 1 || b == 2)) || (indicator && (pp == 1 || pp == 2))) ? 1 : 0;
  int bottom = ((shown && (b == 3 || b == 4)) || (indicator && (pp == 3 || pp == 4))) ? 1 : 0;
  if (on_side(s.title_parity)) {
    if (x.title_rows > top) top = x.title_rows;
    if (s.title_count > top) top = s.title_count;
  }
  if (on_side(s.bottom_parity) && s.bottom_count > bottom) bottom = s.bottom_count;
  if (top_out) *top_out = top;
  int body = rows() - s.foot_reserve - top - bottom;
  return body < 0 ? 0 : body;
}

void pgicwk(int end) {
  pgixc &x = pgixc_g;
  pgih *p = page();
  int row = x.row;
  if (row < 0 || row > rows()) {
    pgifer(PGI_E_ROW, x.col, row, row, (row >= 0 && row <= p->alloc_rows) ? p->line_len[row] : 0);
    row = x.row = rows() - pgixfs_g.foot_reserve;
  }
  int len = p->line_len[row];
  if (x.col < 0 || x.col > cells()) {
    pgifer(PGI_E_COLUMN, x.col, end, row, len);
    x.col = x.col < 0 ? 0 : len;
  }
  if (end < 0 || end > cells() - 1) {
    pgifer(PGI_E_PAD_END, x.col, end, row, len);
    end = end < 0 ? 0 : cells() - 1;
  }
  // From the row's end, not from the column: cells between the two were never
  // written, and a line must not claim cells it does not hold.
  for (int c = len; c < end && c < p->alloc_cells; ++c) {
    p->cells[row][c] = {' ', 0};
    if (p->cell_offsets && row < p->rows) p->cell_offsets[row][c] = PGI_NO_SOURCE;
  }
  if (end > p->line_len[row]) p->line_len[row] = end;
  x.col = end;
}

int pgiico() {
  pgixfs &s = pgixfs_g;
  pgifer(PGI_E_IN_BLOCK, pgixc_g.word.code_type, s.open_block, 0, 0);
  s.open_block = 0;
  bool full = pginlu();
  s.mode = 1;
  if (!full) pgislw();
  return full ? 1 : 0;
}
