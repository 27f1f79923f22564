// Code words: what every code type does to the format state and the page.
#include <cstring>

#include "editor/pgi.h"
#include "editor/pgidr.h"
#include "editor/pgidt.h"
#include "editor/pgifmt.h"
#include "editor/pgifmt_int.h"
#include "editor/pgiimg.h"
#include "editor/pgilo.h"
#include "editor/pgimfc.h"
#include "editor/pgiobj.h"
#include "editor/pgipb.h"
#include "editor/pgisk.h"
#include "editor/pgitab.h"

namespace {

pgih *page() { return pgixc_g.page; }
int cells() { return page()->cells_per_line; }
int rows() { return page()->rows; }
pgigh *handle() { return page()->handle; }
wordata &item() { return pgixc_g.word; }

bool has(int i) { return item().present[i - 1] != 0; }
int P(int i, int def) { return has(i) ? item().params[i - 1] : def; }
int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
int PU(int i, int def) { return upper(P(i, def)); }
// Character k of the code's text; def when it has none there.
int text_char(int k, int def) { return item().count > k ? static_cast<int>(item().cells[k].ch) : def; }
int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
bool print_doc() { return handle() && handle()->print_kind == 1; }
bool top_pending() { return !pgixc_g.page_started && pgixfs_g.mode <= 3; }
bool on_side(int setting) { return setting == 3 || setting == pgixfs_g.parity; }

// ---- Common steps; each true when the page filled ----

bool close_line() {
  if (!pgixc_g.newline_pending) return false;
  return pginli();
}

bool write_blanks() {
  pgixfs &s = pgixfs_g;
  while (s.blank_pending > 0) {
    --s.blank_pending;
    if (pginlu()) return true;
  }
  return false;
}

bool flush() {
  if (top_pending()) pgibpl();
  return write_blanks();
}

void drop_space(bool keep = false) { pgi_cancel_pending_space(keep ? 0 : 1); }

bool block_check(int above = 0) {
  if (pgixfs_g.open_block <= above) return false;
  return pgiico() != 0;
}

void line_start(int target, int align, int lead, int kind, int ch) {
  pgixfs &s = pgixfs_g;
  s.target_col = target;
  s.align = static_cast<unsigned char>(align);
  s.lead_style = static_cast<unsigned char>(lead);
  s.linestart_kind = kind;
  s.lead_char = ch;
  s.linestart_pending = 1;
}

bool end_line() { return pginli(); }

int blank_cap(int n) {
  int most = 3 * rows();
  return n > most ? most : n;
}

void add_blanks(int n) {
  pgixfs &s = pgixfs_g;
  s.blank_pending += n;
  if (s.blank_pending < 0) s.blank_pending = 0;
}

void set_eff_margin() {
  pgixfs &s = pgixfs_g;
  int m = pgixc_g.min_right;
  s.eff_margin = m > s.right_margin ? m : s.right_margin;
}

int middle_col() { return (cells() + 1) / 2; }

// The lead character of a tab stop or flush right from the code's text.
int lead_from_text(int def) {
  int n = item().count;
  if (n == 0) return def;
  if (n > 1 && print_doc()) return text_char(1, def);
  return text_char(0, def);
}

int stop_index(int k) {
  if (k < 1) return 0;
  if (k > 9) return 8;
  return k - 1;
}

// ---- Keep blocks ----

int keep_open(int type, int64_t offset, int64_t position) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgiloop &L = pgiloop_g;
  if (!(x.line > page()->title_rows || x.has_text)) return PGICW_GO;
  if (L.keep_count > 0) {
    ++L.keep_count;
    return PGICW_GO;
  }
  s.keep_flag_next = x.has_text;
  if (L.keep_retry) {
    if (L.keep_retry_hold > 0) {
      L.keep_count = 1;
    } else if (offset == L.keep_offset && position == L.keep_position) {
      // The block that did not fit begins the next page.
      pginli();
      return PGICW_FINISH;
    } else {
      L.keep_count = 1;
    }
    return PGICW_GO;
  }
  if (type == 142 && P(1, 0) != 0) {
    int limit = rows() - s.foot_reserve;
    if (x.line > 0 && x.line < limit) {
      L.keep_count = 1;
      L.keep_offset = offset;
      L.keep_position = position;
      L.keep_line = x.line;
      L.keep_hold = limit - x.line;
    }
    return PGICW_GO;
  }
  L.keep_count = 1;
  if (x.line >= L.keep_no_start_before) {
    L.keep_offset = offset;
    L.keep_position = position;
    L.keep_line = x.line;
    L.keep_hold = 0;
  }
  return PGICW_GO;
}

int keep_close(int type) {
  pgixc &x = pgixc_g;
  pgiloop &L = pgiloop_g;
  if (L.keep_count == 1 || (type == 141 && L.keep_count > 0)) {
    int p1 = P(1, 0);
    int less = p1 > 0 && !x.has_text ? 1 : 0;
    int w = p1 - less;
    if (w >= 1 && pgi_lines_left() < w) {
      pginli();
      L.keep_count = 1;
      return PGICW_AFTER;  // the page end moves the block
    }
    L.keep_count = 0;
    int p2 = P(2, 0);
    int m = (p1 < p2 ? p1 : p2) - less;
    if (m >= 1) L.keep_no_start_before = x.line + m + 1;
  } else if (L.keep_count > 0) {
    --L.keep_count;
  }
  return PGICW_GO;
}

void keep_lower() {
  if (pgixfs_g.hier_keep && pgiloop_g.keep_count > 0) --pgiloop_g.keep_count;
}

// ---- Graphics ----

int graphics(int type) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgigh *h = handle();
  wordata &w = item();
  bool letters = type == 163;
  if (!letters) {
    if (h->double_sided && (s.page_index & 1)) return PGICW_BEFORE;
    int ok = pgiobj_update_graphics_use(h, w.cells, w.count, top_pending() ? 1 : 0,
                                        &s.graphics_page, type == 112 ? 1 : 0);
    if (!ok) return PGICW_BEFORE;
    if (pginli()) return PGICW_BEFORE;
    if (x.page_started && (h->graphics_flags & 1)) return PGICW_BEFORE;
  }
  int64_t picture = w.start_offset;
  int n;
  if (letters) {
    picture = w.start_offset + 1;
    n = pgi_lettergraph_count_page_lines(h, picture);
  } else if (type == 112) {
    static int counter = 0;
    n = pgiobj_count_lines(h, &counter, w.cells, w.count);
  } else {
    n = pgi_image_count_lines(h, &picture, h->graphics_line_slop);
  }

  if (top_pending()) {
    int top = 0;
    int body = pgi_precount_rows(&top);
    if (s.graphics_page == 2 || body < n) {
      // A picture taller than the room under the furniture takes the page alone.
      int most = rows() - s.foot_reserve;
      if (n > most) n = most;
    } else {
      pgibplf((h->graphics_flags & 3) == 3 ? 0 : 3);
      if (write_blanks()) return PGICW_BEFORE;
    }
  }
  drop_space();
  s.linestart_pending = 0;
  if (n > 0 && pgiloop_g.keep_count == 0 && pgi_lines_left() < n) {
    pginli();
    return PGICW_BEFORE;
  }
  if (pginli()) return PGICW_BEFORE;
  pgih *p = page();
  bool clear = !letters && x.page_started && (h->graphics_flags & 2);
  if (clear)
    for (int r = x.line; r < p->rows; ++r) p->line_len[r] = 0;
  for (int i = 0; i < n; ++i) {
    if (pginlg(picture)) return PGICW_AFTER;
  }
  if (clear) return PGICW_AFTER;
  return PGICW_GO;
}

// ---- Table of contents ----

void toc_end() {
  pgixfs &s = pgixfs_g;
  pgigh *h = handle();
  if (s.toc_open && (!s.toc_take_page || s.toc_has_text) && h->toc_par) {
    pgitoc *toc = static_cast<pgitoc *>(h->toc_par);
    if (toc->entries && s.toc_index >= 0 && s.toc_index < toc->capacity) {
      pgitoc_entry &e = toc->entries[s.toc_index];
      std::memset(&e, 0, sizeof e);
      e.start = s.toc_offset;
      e.level = s.toc_level;
      e.end = pgiloop_g.next_offset;
      e.pnum_len = clamp(s.toc_levels[36], 0, 36);
      for (int i = 0; i < e.pnum_len; ++i) e.pnum[i] = static_cast<uint32_t>(s.toc_levels[i]);
      e.pnum_first_len = clamp(s.toc_levels2[36], 0, 36);
      for (int i = 0; i < e.pnum_first_len; ++i) e.pnum_first[i] = static_cast<uint32_t>(s.toc_levels2[i]);
      e.page_len = clamp(s.toc_page_len, 0, 20);
      std::memcpy(e.page_text, s.toc_page_text, e.page_len);
      unsigned char buf[20];
      int n = pgi_set_page_displayed(buf, s.toc_page, s.toc_roman);
      for (int i = 0; i < n; ++i) e.displayed[i] = buf[n - 1 - i];
      e.displayed_len = n;
    }
    ++s.toc_index;
  }
  s.toc_open = s.toc_first_line = s.toc_has_text = s.toc_take_page = 0;
}

// ---- Blank line rules ----

void blank_rules() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  s.linestart_pending = 0;
  drop_space();
  x.newline_pending = 1;
  if (s.blank_pending > 0) return;
  int a = P(1, 1), b = P(2, a), c = P(3, a), d = P(4, 0);
  bool title_here = s.title_count > 0 && on_side(s.title_parity);
  int count;
  if (x.page_started || s.mode > 3) {
    if (x.has_text) {
      bool room = x.line < rows() - s.foot_reserve - p->bottom_rows - 1;
      if (room) count = x.break_kind == 102 ? c : x.break_kind == 101 ? b : a;
      else count = (s.title_count == 0 || (title_here && s.title_parity != 3)) ? d : c;
      if (count > 0) ++count;
    } else {
      int k = x.prev_break_kind;
      count = k == 101 ? b : k == 102 ? c : k < 100 ? d : a;
    }
    count = blank_cap(count);
  } else {
    count = title_here ? c : d;
  }
  if (count < 0) count = count + rows() - s.foot_reserve - p->bottom_rows - x.line - (x.has_text ? 1 : 0);
  add_blanks(count);
}

void blank_reduction() {
  pgixfs &s = pgixfs_g;
  int a = P(1, 1), b = P(2, 0);
  wordata &w = item();
  if (w.count > 0 && s.style.name && s.style.name[0] && s.style.selected &&
      s.style.selected == s.style.start) {
    wxString skin;
    for (int i = 0; i < w.count; ++i) skin += static_cast<wchar_t>(w.cells[i].ch);
    pgiDocReader reader(handle());
    if (!pgiSknDefs::Get()->Match(skin.Lower(), reader.StyleNameBefore(s.style_offset))) return;
  }
  int v = s.blank_pending - a;
  s.blank_pending = (v > 0 ? v : 0) - b;
  if (s.blank_pending < 0) s.blank_pending = 0;
}

// ---- Hierarchy ----

int limited(int v, int limit, int step) {
  if (limit <= 0) return v;
  if (step < 1) return v < limit - 1 ? limit - 1 : v;
  return v > limit - 1 ? limit - 1 : v;
}

int hierarchy(int64_t offset, int64_t position) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  if (flush()) return PGICW_BEFORE;
  drop_space();
  s.linestart_pending = 0;
  // hier_level holds the step (level - 1): a level code without a level
  // stays at the level of the one before.
  int level = has(1) ? P(1, 1) : s.hier_level + 1;
  int step = level - 1;
  if (s.level_limit > 0 && level > s.level_limit) step = s.level_limit - 1;
  step = clamp(step, 0, 255);
  int first = limited(s.hier_first + step * s.first_step, s.first_limit, s.first_step);
  s.margin = clamp(first, 0, cells() - 1);
  int runover = limited(s.hier_runover + step * s.runover_step, s.runover_limit, s.runover_step);
  s.runover_delta = runover - s.margin;
  s.margin = clamp(s.margin + s.extra_indent, 0, cells() - 1);
  int right = s.hier_right + step * s.right_step;
  if (s.right_limit > 0) right = s.right_step < 1 ? (right < s.right_limit ? s.right_limit : right)
                                                  : (right > s.right_limit ? s.right_limit : right);
  s.right_margin = clamp(right, 0, 159);
  set_eff_margin();
  s.hier_level = static_cast<unsigned char>(step);
  s.hier_offset = pgixfs_g.pos;
  keep_lower();
  if (end_line()) return PGICW_AFTER;
  if (!x.has_text) pgislw();
  if (s.hier_keep) return keep_open(150, offset, position);
  return PGICW_GO;
}

}  // namespace

void pgicw_unknown(const wordata &w) {
  pgifer(PGI_E_UNKNOWN_CODE, w.code_type, w.params[0], w.params[1], w.params[2]);
}

void setup_sideroom(const wordata &w, pgiside *side) {
  (void)w;
  int left = P(1, 8);
  int right = P(2, left);
  int kind = P(3, 'd');
  if (kind >= 'A' && kind <= 'Z') kind = kind - 'A' + 'a';
  if (kind != 'c' && kind != 'l' && kind != 'r') kind = 'd';
  if (kind == 'd') {
    int l = clamp((left + right) / 2, 0, cells() - 1);
    int r = clamp((l + right + 1) / 2, 0, cells() - 1);
    left = l;
    right = r;
  } else {
    left = clamp(left, 0, cells() / 2);
    right = clamp(right, 0, cells() - left - 1);
  }
  side->kind = kind;
  side->left = left;
  side->right = right;
}

void setcxy() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  wordata &w = item();
  if (w.cursor_index < 0 || x.found_row != -1) return;
  x.found_indent = s.extra_indent;
  if (s.mode > 3) {
    x.found_row = -1;
    return;
  }
  int row = x.row;
  int col = x.col;
  if (w.kind == 1) col += w.cursor_index - w.count;
  else col += x.col_adjust + (w.code_type == 0 ? w.cursor_index : 0);
  if (col < 0) col = 0;
  if ((x.newline_pending && x.has_text) || col > cells()) {
    int limit = rows() - s.foot_reserve - p->bottom_rows - 1;
    if (row == rows()) {
      if (x.line < limit) {
        row = s.mode == 0 ? x.line + 1 : x.line;
        col = s.mode == 0 ? cells() : cells() / 2;
      } else {
        row = -2;
      }
    } else if (row < limit) {
      ++row;
      col = s.margin;
    } else {
      row = -2;
    }
  }
  if (x.indent_first) col = s.margin;
  else if (s.linestart_pending) col = s.target_col - 1;
  x.found_row = row;
  x.found_col = col;
}

int process_pm(int offset_cells, int runover) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  if (close_line()) return 100;
  if (flush()) return 100;
  drop_space();
  if (block_check()) return 99;
  int target = x.col + offset_cells + (x.has_text ? 1 : 0);
  int pm;
  switch (runover) {
    case -3: pm = s.margin + s.runover_delta + 1; break;
    case -2: pm = s.margin + 1; break;
    case -1: pm = s.para_indent_cur + (s.para_relative_cur ? s.margin : 0); break;
    default: pm = runover;
  }
  s.pm_col = clamp(pm, 1, cells());
  s.fallback_col = s.pm_col;
  line_start(target, 'M', ' ', 1, 32);
  return 0;
}

void pgifmt_finish_lea(pgih *pg) {
  pgixfs &s = pgixfs_g;
  pgih *p = pg ? pg : page();
  int n = p->cells_per_line;
  s.linestart_pending = 1;
  s.linestart_kind = 2;
  if (s.pind_style == 1) {
    if (s.mode == 1) {
      s.target_col = (n - 1) / 2 + 2;
      s.align = 'C';
    } else {
      s.target_col = n % 2 == 0 ? 3 : 4;
      s.align = 'L';
    }
    s.lead_style = 'R';
  } else {
    s.target_col = n;
    s.align = 'R';
    if (p->handle && p->handle->ref_page_map) s.ref_pending = 1;
    ++s.lea_count;
    if (s.lead_style == 'N') {
      s.lead_style = ' ';
      s.lead_char = 32;
    } else {
      s.lead_char = 45;
    }
  }
}

int pgifmt_initialize_hierarchy(int first, int runover, int right, int first_step, int runover_step,
                                int right_step, int level_limit, int first_limit, int runover_limit,
                                int right_limit, int relative, int para_indent, int para_blank,
                                int para_relative) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  s.pm_pending = 0;
  if (s.blank_pending > 0) {
    if (flush()) return 2;
  } else if (s.mode == 3 || x.newline_pending) {
    if (pginli()) return 2;
  }
  drop_space();
  s.linestart_pending = 0;
  if (block_check()) return 1;
  int n = cells();
  if (relative != 0) {
    int t = 0;
    for (int r = x.line - 1; r >= 0; --r) {
      if (p->line_len[r] > 0) {
        int c = 0;
        while (c < p->line_len[r] && p->cells[r][c].ch == ' ') ++c;
        t = c < p->line_len[r] ? c : 0;
        break;
      }
      if (relative != 1) break;
    }
    first = first + t < n - 1 ? first + t : n - 1;
    runover = runover + t < n - 1 ? runover + t : n - 1;
  } else {
    first = first > n ? n - 1 : first - 1;
    runover = runover > n ? n - 1 : runover - 1;
  }
  if (first < 0) first = 0;
  if (runover < 0) runover = 0;
  s.hier_first = first;
  s.hier_runover = runover;
  s.hier_right = clamp(right, 0, 159);
  s.first_step = first_step;
  s.runover_step = runover_step;
  s.right_step = right_step;
  s.level_limit = level_limit;
  s.first_limit = first_limit;
  s.runover_limit = runover_limit;
  s.right_limit = right_limit;
  s.margin = first;
  s.runover_delta = runover - first;
  if (!relative) s.margin += s.extra_indent;
  s.margin = clamp(s.margin, 0, n - 1);
  s.right_margin = s.hier_right;
  set_eff_margin();
  s.hier_offset = 0;
  s.hier_level = 0;
  x.indent_first = 1;
  x.newline_pending = 1;
  s.para_indent_cur = para_indent;
  s.para_blank_cur = para_blank;
  s.para_relative_cur = para_relative ? 1 : 0;
  return 0;
}

int pgifmt_process_command_word(int64_t offset, int64_t position, int64_t *next_offset,
                                int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  switch (item().code_type) {
    case 149: {
      int r = pgifmt_initialize_hierarchy(P(1, 1), P(2, 1), P(3, 0), P(4, 0), P(5, 0), P(6, 0),
                                          P(7, -1), P(8, -1), P(9, -1), P(10, -1), P(11, 0),
                                          P(12, s.para_indent_def), P(13, s.para_blank_def),
                                          P(14, s.para_relative_def));
      return r;
    }
    case 177:
      return pgi_major_format_context_start(offset, position);
    case 178:
      return pgi_major_format_context_end();
    case 179:
      return pgi_keep_deferred_text_start(offset, position, next_offset, next_position);
    case 180:
      return pgi_keep_deferred_text_end(offset, position, next_offset, next_position);
    case 181:
      return pgi_keep_deferred_text_place(offset, position, next_offset, next_position);
    default:
      return PGICW_GO;
  }
}

// The code words by family: each family handles its own code types, so
// that a code is followed from its name (data/dolcn.txt) through the
// dispatch below to its effect.
#define CLOSE() if (close_line()) return PGICW_BEFORE
#define FLUSH() if (flush()) return PGICW_BEFORE
#define BLOCK(a) if (block_check(a)) return PGICW_AFTER

namespace {

// ---- Line breaks, paragraphs, indents and line starts ----

int cw_lines(int type, int64_t offset, int64_t position, int64_t *next_offset,
    int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  const int n = cells();
  switch (type) {
    case 0:
    case 157:
      return PGICW_GO;

    case 65:
      s.pm_pending = 0;
      s.linestart_pending = 0;
      drop_space();
      x.newline_pending = 1;
      return PGICW_GO;

    case 67:
      s.pm_pending = 0;
      FLUSH();
      drop_space();
      BLOCK(0);
      line_start(s.para_indent_cur + (s.para_relative_cur ? s.margin : 0), 'L', ' ', 1, 32);
      if (end_line()) return PGICW_AFTER;
      for (int i = 0; i < s.para_blank_cur; ++i)
        if (pginlu()) return PGICW_AFTER;
      return PGICW_GO;

    case 68:
    case 114:
    case 123: {
      CLOSE();
      FLUSH();
      drop_space(true);
      int col = P(1, 1);
      if (col == -1) col = middle_col();
      line_start(col, PU(2, 'L'), PU(3, ' '), type == 68 ? 1 : type == 114 ? 3 : 5, text_char(0, 32));
      return PGICW_GO;
    }

    case 100:
      // Running text resumes: a pending line start is dropped, and the word
      // after the code is placed as any other (a line start of its own
      // would take that word away, as after a page break in a paragraph).
      CLOSE();
      s.linestart_pending = 0;
      return PGICW_GO;

    case 113: {
      int r = process_pm(P(1, 3), P(2, -1));
      return r == 100 ? PGICW_BEFORE : r == 99 ? PGICW_AFTER : PGICW_GO;
    }

    case 116:
      CLOSE();
      FLUSH();
      s.linestart_pending = 0;
      x.saved_col = x.col;
      x.saved_has_text = x.has_text;
      x.saved_col_adjust = x.col_adjust;
      return PGICW_GO;

    case 117:
      CLOSE();
      FLUSH();
      s.linestart_pending = 0;
      x.has_text = x.saved_has_text;
      if (x.saved_col > x.col) pgicwk(x.saved_col);
      x.col_adjust = x.saved_col_adjust;
      return PGICW_GO;

    case 120:
    case 130:
    case 131:
    case 184:
      CLOSE();
      line_start(s.target_col, s.align, s.lead_style,
                 type == 120 ? 4 : type == 130 ? 6 : type == 131 ? 7 : 8, s.lead_char);
      return PGICW_GO;

    case 153: {
      FLUSH();
      drop_space();
      s.linestart_pending = 0;
      if (end_line()) return PGICW_BEFORE;
      int v = P(1, 1);
      if (v > rows()) v = rows();
      if (v < 1) v = 1;
      s.blank_pending = v - (x.line + 1);
      if (s.blank_pending < 0) s.blank_pending = 0;
      return PGICW_GO;
    }

    case 164: {
      CLOSE();
      FLUSH();
      drop_space(true);
      int col = s.margin + s.runover_delta + 1;
      line_start(col < n ? col : n, 'L', ' ', 3, 32);
      return PGICW_GO;
    }

    case 182:
      s.extra_indent = P(2, 0) == 1 ? s.extra_indent + P(1, 0) : P(1, 0);
      return PGICW_GO;

    case 183:
      s.mt_offset = P(1, 3);
      s.mt_runover = P(2, -3);
      return PGICW_GO;

    default:
      pgicw_unknown(item());
      return PGICW_GO;
  }
}

// ---- Tab stops, flush right and leaders ----

int cw_tabs(int type, int64_t offset, int64_t position, int64_t *next_offset,
    int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  wordata &w = item();
  const int n = cells();
  switch (type) {
    case 72: {
      CLOSE();
      FLUSH();
      drop_space(true);
      const pgitab &t = s.tabs[stop_index(P(1, 0))];
      line_start(t.col, t.align, has(2) ? PU(2, ' ') : t.lead_style, 1, text_char(0, t.lead_char));
      return PGICW_GO;
    }

    case 73: {
      CLOSE();
      FLUSH();
      if (s.mode == 3) {
        int c = x.col + x.col_adjust;
        if (c > n - 1) c = n - 1;
        // Only two texts can follow the first; later separators are ignored.
        if (s.box_counts[0] < 2) s.box_cols[s.box_counts[0]++] = c;
        return PGICW_GO;
      }
      drop_space(true);
      int want = s.tab_base + ((s.linestart_pending && s.linestart_kind == 1 &&
                                s.target_col > x.col + 1)
                                   ? s.target_col
                                   : x.col + 1);
      const pgitab *best = nullptr;
      for (const pgitab &t : s.tabs)
        if (t.col >= want && (!best || t.col < best->col)) best = &t;
      if (best) {
        line_start(best->col, best->align, best->lead_style, 1, best->lead_char);
      } else {
        int wide = s.eff_margin > x.lwrsr ? s.eff_margin : x.lwrsr;
        line_start(n - wide, 'R', ' ', 1, 32);
      }
      return PGICW_GO;
    }

    case 74: {
      CLOSE();
      FLUSH();
      x.col_adjust = 0;
      line_start(n - x.lwrsr, 'R', PU(1, ' '), 1, lead_from_text(32));
      return PGICW_GO;
    }

    case 76:
      for (pgitab &t : s.tabs) t = {n, 'R', ' ', 32};
      return PGICW_GO;

    case 93: {
      pgitab &t = s.tabs[stop_index(P(1, 1))];
      t.align = static_cast<unsigned char>(PU(2, 'L'));
      int col = P(3, 1);
      if (col == -1) col = middle_col();
      t.col = clamp(col, 1, n);
      t.lead_style = static_cast<unsigned char>(PU(4, ' '));
      t.lead_char = w.count == 0 ? 32 : w.count == 1 ? text_char(0, 32)
                                   : (print_doc() ? text_char(1, 32) : text_char(0, 32));
      return PGICW_GO;
    }

    case 125:
      s.tab_base = clamp(P(1, 1), 0, n - 1);
      return PGICW_GO;
    case 126:
      s.leader_char = static_cast<unsigned char>(text_char(0, s.leader_char));
      return PGICW_GO;
    default:
      pgicw_unknown(item());
      return PGICW_GO;
  }
}

// ---- Margins, runovers, side text, line modes and word division ----

int cw_margins(int type, int64_t offset, int64_t position, int64_t *next_offset,
    int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  wordata &w = item();
  const int n = cells();
  switch (type) {
    case 75:
    case 115: {
      if (type == 75) FLUSH();
      drop_space();
      s.linestart_pending = 0;
      if (type == 75) BLOCK(0);
      int mode = P(2, 0);
      int q = P(1, 1);
      if (mode == 0 || mode == 1) q += s.extra_indent;
      if (mode == 1 || mode == 3) q += s.margin + 1;
      s.margin = clamp((q < n ? q : n) - 1, 0, n);
      if (type == 75) {
        x.indent_first = 1;
        x.newline_pending = 1;
      }
      int letter = PU(3, 0);
      int want = letter == 'C' ? 2 : letter == 'L' ? 1 : letter == 'R' ? 0 : -1;
      if (want >= 0) {
        x.mode_after = want;
        x.mode_change_pending = 1;
      }
      return PGICW_GO;
    }

    case 95:
    case 96:
      FLUSH();
      drop_space();
      s.linestart_pending = 0;
      BLOCK(0);
      s.runover_delta = type == 95 ? P(1, 2) : 0;
      x.newline_pending = 1;
      return PGICW_GO;

    case 102:
      s.right_margin = clamp(P(1, 0), 0, 159);
      if (has(2) && P(2, 0) >= 0) {
        s.right_hang = clamp(P(2, 0), 0, n - 4 > 0 ? n - 4 : 0);
        pgiloop &L = pgiloop_g;
        L.dp_offset = offset;
        L.dp_position = position;
        int m = s.right_hang;
        for (int i = 0; i < L.retry_count; ++i)
          if (L.retry[i].offset == offset && L.retry[i].position == position && L.retry[i].margin > m)
            m = L.retry[i].margin;
        x.min_right = m;
      }
      set_eff_margin();
      return PGICW_GO;

    case 169: {
      int v = P(1, 0);
      if (v == 0 || v == 2) {
        s.break_count = w.count < PGI_BREAK_CHARS ? w.count : PGI_BREAK_CHARS;
        for (int i = 0; i < s.break_count; ++i) s.break_chars[i] = w.cells[i].ch;
      }
      if ((v == 1 || v == 2) && w.count > 0 && w.cells[0].ch >= 32 && w.cells[0].ch <= 127)
        s.hyphen_char = static_cast<int>(w.cells[0].ch);
      if (v == 3) s.hyphen_char = -1;
      return PGICW_GO;
    }

    case 170:
      CLOSE();
      s.side_capture = 1;
      s.side_target = P(1, -1);
      s.side_align = static_cast<unsigned char>(PU(2, 'R'));
      return PGICW_GO;

    default:
      pgicw_unknown(item());
      return PGICW_GO;
  }
}

// ---- Hierarchies and the areas that take over whole stretches ----

int cw_hierarchy(int type, int64_t offset, int64_t position, int64_t *next_offset,
    int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  switch (type) {
    case 70:
      CLOSE();
      s.hier_offset = s.pos;
      FLUSH();
      drop_space();
      s.linestart_pending = 0;
      keep_lower();
      if (end_line()) return PGICW_AFTER;
      if (s.hier_keep) return keep_open(150, offset, position);
      return PGICW_GO;

    case 149:
    case 177:
    case 178:
    case 179:
    case 180:
    case 181: {
      int r = pgifmt_process_command_word(offset, position, next_offset, next_position);
      return r >= PGICW_GO && r <= PGICW_RESTART ? r : PGICW_GO;
    }

    case 150:
      return hierarchy(offset, position);

    case 151:
      s.hier_keep = has(1) && P(1, 0) != 0 ? 1 : 0;
      return PGICW_GO;

    default:
      pgicw_unknown(item());
      return PGICW_GO;
  }
}

// ---- Page breaks, blank lines, vertical centring, ruled lines and line spacing ----

int cw_pages(int type, int64_t offset, int64_t position, int64_t *next_offset,
    int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  wordata &w = item();
  switch (type) {
    case 69:
    case 152:
      if (type == 152 && top_pending()) return PGICW_GO;
      s.pm_pending = 0;
      if (type == 69 && top_pending()) {
        pgibpl();
        if (write_blanks()) return PGICW_BEFORE;
      }
      drop_space();
      s.linestart_pending = 0;
      BLOCK(1);
      if (type == 69) {
        if (has(1)) s.page_number = P(1, 1);
        if (w.has_text) s.num_suffix = static_cast<unsigned char>(text_char(0, ' '));
      }
      if (write_blanks()) return PGICW_AFTER;
      end_line();
      pgiloop_g.keep_count = 0;
      return PGICW_AFTER;

    case 71:
    case 124: {
      CLOSE();
      if (write_blanks()) return PGICW_BEFORE;
      drop_space();
      s.linestart_pending = 0;
      int v = blank_cap(P(1, 0));
      if (type == 124 && pginli()) {
        add_blanks(v);
        return PGICW_AFTER;
      }
      if (v < 0) v = v + pgi_lines_left() + 1;
      add_blanks(v);
      return PGICW_GO;
    }

    case 103: {
      if (write_blanks()) return PGICW_BEFORE;
      drop_space();
      s.linestart_pending = 0;
      BLOCK(1);
      if (end_line()) return PGICW_BEFORE;
      int want = has(1) && P(1, 0) != 0 ? 1 : 2;
      if (want != s.parity) {
        if (top_pending()) pgibpl();
        return PGICW_AFTER;
      }
      return PGICW_GO;
    }

    case 104:
      return print_doc() ? PGICW_GO : PGICW_SKIP;
    case 105:
      return print_doc() ? PGICW_SKIP : PGICW_GO;

    case 136: {
      BLOCK(0);
      int most = (rows() - s.foot_reserve - 4) / 2;
      s.line_spacing = clamp(P(1, 1), 0, most > 0 ? most : 0);
      return PGICW_GO;
    }
    case 140:
      blank_rules();
      return PGICW_GO;

    case 160:
      blank_reduction();
      return PGICW_GO;

    case 165: {
      int most = (rows() - 4) / 2;
      s.rule_count = clamp(P(1, 2), 0, most > 0 ? most : 0);
      if (s.rule_count > 0) {
        int sp = (rows() - 4) / s.rule_count;
        s.rule_spacing = clamp(P(2, 1), 0, sp > 0 ? sp : 0);
      }
      for (int i = 0; i < 10; ++i) s.rule_lines[i] = static_cast<short>(P(3 + i, 0));
      if (has(13)) s.rule_spacing = (P(14, 0) << 16) | (P(13, 0) & 0xFFFF);
      for (int i = 0; i < 9; ++i) s.rule_chars[i] = static_cast<unsigned char>(text_char(i, 0));
      return PGICW_GO;
    }

    case 166:
      if (top_pending()) pgibpl();
      [[fallthrough]];
    case 167:
      CLOSE();
      s.vcentre_a = s.vcentre_b = 0;
      return PGICW_GO;
    case 168: {
      CLOSE();
      int a = P(1, 2) < 1 ? 1 : P(1, 2);
      s.vcentre_a = a;
      s.vcentre_b = clamp(P(2, 1), 1, a);
      return PGICW_GO;
    }

    case 171: {
      int most = rows() - s.title_count - s.bottom_count - 1;
      s.foot_reserve = clamp(P(1, 0), 0, most > 0 ? most : 0);
      if (x.line >= rows() - s.foot_reserve) return PGICW_AFTER;
      return PGICW_GO;
    }

    default:
      pgicw_unknown(item());
      return PGICW_GO;
  }
}

// ---- Centred blocks, running titles, bottom lines and box lines ----

int cw_blocks(int type, int64_t offset, int64_t position, int64_t *next_offset,
    int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  wordata &w = item();
  switch (type) {
    case 81: {
      if (s.blank_pending > 0) FLUSH();
      drop_space();
      s.linestart_pending = 0;
      BLOCK(0);
      s.open_block = 1;
      if (end_line()) return PGICW_AFTER;
      s.mode = 2;
      pgislw();
      int need = P(1, handle()->heading_keep);
      if (need > 0 && pgiloop_g.keep_count == 0 && pgi_lines_left() < need) {
        return PGICW_AFTER;
      }
      add_blanks(blank_cap(P(2, handle()->heading_blank)));
      return PGICW_GO;
    }

    case 82:
      if (!(x.page_started || s.mode > 3 || !x.has_text)) {
        pgibpl();
        if (write_blanks()) return PGICW_BEFORE;
      }
      x.col_adjust = 0;
      s.linestart_pending = 0;
      if (s.open_block == 1) {
        s.open_block = 0;
        if (end_line()) {
          s.mode = 1;
          return PGICW_AFTER;
        }
        s.mode = 1;
        pgislw();
        x.break_kind = 102;
        x.prev_break_kind = 102;
      } else if (s.open_block > 0) {
        BLOCK(0);
        pgifer(PGI_E_CENTRE_END, 0, 0, 0, 0);
      } else {
        pgifer(PGI_E_CENTRE_END, 0, 0, 0, 0);
      }
      return PGICW_GO;

    case 88:
      drop_space(true);
      s.linestart_pending = 0;
      BLOCK(0);
      if (end_line()) return PGICW_BEFORE;
      s.open_block = 2;
      s.title_count = 0;
      s.mode = 4;
      pgislw();
      return PGICW_GO;

    case 89:
      drop_space();
      if (s.open_block == 2) {
        s.open_block = 0;
        pginlu();
        s.mode = 1;
        pgislw();
      } else if (s.open_block > 0) {
        BLOCK(0);
      } else {
        pgifer(PGI_E_TITLE_END, 0, 0, 0, 0);
      }
      return PGICW_GO;

    case 121:
      drop_space(true);
      s.linestart_pending = 0;
      BLOCK(0);
      s.open_block = 3;
      s.bottom_count = 0;
      if (end_line()) {
        s.mode = 5;
        pgislw();
        return PGICW_AFTER;
      }
      s.mode = 5;
      pgislw();
      return PGICW_GO;

    case 122:
      drop_space();
      if (s.open_block == 3) {
        s.open_block = 0;
        pginlu();
        s.mode = 1;
        pgislw();
        int larger = s.bottom_count > p->bottom_rows ? s.bottom_count : p->bottom_rows;
        if (s.bottom_count != p->bottom_rows && on_side(s.bottom_parity) &&
            x.line < rows() - s.foot_reserve - larger - 1)
          p->bottom_rows = s.bottom_count;
      } else if (s.open_block > 0) {
        BLOCK(0);
      } else {
        pgifer(PGI_E_BOTTOM_END, 0, 0, 0, 0);
      }
      return PGICW_GO;

    case 127:
      BLOCK(0);
      s.pnum_len = 0;
      return PGICW_GO;
    case 128:
      BLOCK(0);
      s.title_count = 0;
      return PGICW_GO;
    case 129:
      BLOCK(0);
      s.bottom_count = 0;
      if (p->bottom_rows > 0 && on_side(s.bottom_parity) &&
          x.line < rows() - s.foot_reserve - p->bottom_rows - 1)
        p->bottom_rows = 0;
      return PGICW_GO;

    case 133:
      BLOCK(0);
      s.title_parity = clamp(P(1, 3), 0, 3);
      return PGICW_GO;
    case 134:
      BLOCK(0);
      s.bottom_parity = clamp(P(1, 3), 0, 3);
      return PGICW_GO;
    case 144:
    case 145:
      BLOCK(0);
      setup_sideroom(w, type == 144 ? &s.title_side : &s.bottom_side);
      return PGICW_GO;

    case 186: {
      if (end_line()) return PGICW_BEFORE;
      if (write_blanks()) return PGICW_BEFORE;
      if (top_pending()) pgibpl();
      s.mode = 3;
      s.box_cols[0] = s.box_cols[1] = -1;
      s.box_counts[0] = s.box_counts[1] = 0;
      s.box_len = w.count < 20 ? w.count : 20;
      for (int i = 0; i < s.box_len; ++i) s.box_pattern[i] = w.cells[i].ch;
      pgislw();
      return PGICW_GO;
    }

    default:
      pgicw_unknown(item());
      return PGICW_GO;
  }
}

// ---- Page numbers and print page indicators ----

int cw_numbers(int type, int64_t offset, int64_t position, int64_t *next_offset,
    int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = page();
  wordata &w = item();
  switch (type) {
    case 99: {
      CLOSE();
      if (write_blanks()) return PGICW_BEFORE;
      x.head_lead = s.pind_break < 2 ? 0 : (x.has_text ? -2 : -1);
      drop_space(true);
      BLOCK(1);
      s.lead_style = static_cast<unsigned char>(PU(1, 'F'));
      s.fill_increment = upper(P(2, 0));
      if (has(3)) s.fill_style = static_cast<unsigned char>(upper(P(3, 'A')));
      s.lead_char = text_char(0, 0);
      if (!s.dt_current) {
        int64_t no = *next_offset, np = *next_position;
        pgi_keep_deferred_text_autoplace_at_lea(offset, position, &no, &np);
        if (s.dt_current) {
          *next_offset = no;
          *next_position = np;
          return PGICW_GO;
        }
      }
      pgifmt_finish_lea(p);
      return PGICW_GO;
    }

    case 118:
    case 119:
      s.roman = type == 119 ? 1 : 0;
      return PGICW_GO;

    case 132:
      BLOCK(0);
      if (has(1)) {
        s.bnum_pos[0] = clamp(P(1, 0), 0, 4);
        s.bnum_pos[1] = clamp(P(2, 0), 0, 4);
        s.pnum_pos[0] = clamp(P(3, 0), 0, 4);
        s.pnum_pos[1] = clamp(P(4, 0), 0, 4);
        for (int i = 0; i < 2; ++i)
          if (s.pnum_pos[i] == s.bnum_pos[i]) s.pnum_pos[i] = 0;
      } else {
        s.bnum_pos[0] = s.bnum_pos[1] = 4;
        s.pnum_pos[0] = s.pnum_pos[1] = 2;
      }
      return PGICW_GO;
    case 135:
      BLOCK(0);
      s.first_numbered_page = P(1, 1) < 1 ? 1 : P(1, 1);
      return PGICW_GO;
    case 137:
      if (has(1)) s.page_number = P(1, 1);
      if (w.has_text) s.num_suffix = static_cast<unsigned char>(text_char(0, ' '));
      return PGICW_GO;
    case 138:
      BLOCK(0);
      if (w.param_count > 0) {
        if (has(1)) s.pind_style = clamp(P(1, 0), 0, 1);
        if (has(2)) s.no_cont_letter = clamp(P(2, 0), 0, 1);
        if (has(3)) s.pind_mode = clamp(P(3, 0), 0, 4);
        if (has(4)) s.pind_break = clamp(P(4, 0), 0, 2);
      } else {
        s.pind_style = handle()->pind_style;
        s.no_cont_letter = handle()->no_cont_letter;
        s.pind_mode = handle()->pind_mode;
        s.pind_break = handle()->pind_break;
      }
      return PGICW_GO;
    case 139:
      if (has(1) || has(2) || has(3)) {
        if (has(1)) s.para_indent_cur = P(1, 1) < 1 ? 1 : P(1, 1);
        if (has(2)) s.para_blank_cur = clamp(P(2, 0), 0, 50);
        if (has(3)) s.para_relative_cur = P(3, 0) ? 1 : 0;
      } else {
        s.para_indent_cur = handle()->para_indent;
        s.para_blank_cur = handle()->para_blank_lines;
        s.para_relative_cur = handle()->para_indent_relative ? 1 : 0;
      }
      s.para_indent_def = s.para_indent_cur;
      s.para_blank_def = s.para_blank_cur;
      s.para_relative_def = s.para_relative_cur;
      return PGICW_GO;

    case 148:
      BLOCK(0);
      s.furniture_at_end = clamp(P(1, 0), 0, 3);
      return PGICW_GO;

    case 161: {
      int c = text_char(0, -1);
      if (c >= 0) s.number_sign = static_cast<unsigned char>(c == '{' ? ' ' : c);
      for (int i = 1; i < w.count && i <= 10; ++i)
        s.digit_letters[i - 1] = static_cast<unsigned char>(w.cells[i].ch);
      return PGICW_GO;
    }
    case 162: {
      s.double_sign = P(1, 0);
      int c = text_char(0, -1);
      if (c >= 0) s.letter_sign = static_cast<unsigned char>(c == '{' ? ' ' : c);
      return PGICW_GO;
    }

    default:
      pgicw_unknown(item());
      return PGICW_GO;
  }
}

// ---- Keep blocks ----

int cw_keeps(int type, int64_t offset, int64_t position, int64_t *next_offset,
    int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  switch (type) {
    case 101: {
      if (s.blank_pending > 0 && flush()) return PGICW_BEFORE;
      drop_space();
      s.linestart_pending = 0;
      BLOCK(1);
      if (end_line()) return PGICW_AFTER;
      int need = P(1, handle()->keep_lines);
      if (need > 0 && pgiloop_g.keep_count == 0 && pgi_lines_left() < need) {
        if (top_pending()) pgibpl();
        return PGICW_AFTER;
      }
      int v = blank_cap(P(2, handle()->blank_lines));
      if (v >= 1) s.blank_pending = v;
      return PGICW_GO;
    }

    case 109:
    case 142:
      if (type == 109) {
        drop_space();
        if (end_line()) return PGICW_BEFORE;
      }
      if (write_blanks()) return PGICW_BEFORE;
      s.linestart_pending = 0;
      BLOCK(1);
      return keep_open(type, offset, position);

    case 110:
    case 141:
    case 143:
      if (type != 143) {
        drop_space(true);
        if (end_line()) return PGICW_AFTER;
      } else {
        CLOSE();
      }
      FLUSH();
      s.linestart_pending = 0;
      BLOCK(1);
      return keep_close(type);

    default:
      pgicw_unknown(item());
      return PGICW_GO;
  }
}

// ---- Pictures, tables and table-of-contents entries ----

int cw_pictures(int type, int64_t offset, int64_t position, int64_t *next_offset,
    int64_t *next_position) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  wordata &w = item();
  switch (type) {
    case 112:
    case 154:
    case 163:
      return graphics(type);

    case 155:
      if (!s.toc_open) {
        s.toc_open = 1;
        s.toc_take_page = 1;
        s.toc_has_text = 0;
        s.toc_first_line = 0;
        s.toc_offset = *next_offset;
        s.toc_level = P(1, 0);
        s.toc_levels[36] = 0;
        s.toc_levels2[36] = 0;
        s.toc_page_len = 0;
      }
      if (pgiloop_g.heading_hold == 0) {
        int held = pgiloop_g.keep_count;
        int r = keep_open(type, offset, position);
        if (r != PGICW_GO) return r;
        if (pgiloop_g.keep_count > held) pgiloop_g.heading_hold = 1;
      }
      return PGICW_GO;
    case 156:
      toc_end();
      if (pgiloop_g.heading_hold == 1) pgiloop_g.heading_hold = 2;
      return PGICW_GO;

    case 172: {
      if (top_pending()) pgibpl();
      if (end_line()) return PGICW_BEFORE;
      zqwxFormatHelper *helper = nullptr;
      int r = pgitab_start(handle(), w.start_offset, s.table_type, s.table_letters, &helper);
      if (r == 0 && helper) {
        pgiloop_g.helper = helper;
      } else {
        s.pm_pending = 0;
        s.linestart_pending = 0;
        drop_space();
        x.newline_pending = 1;
      }
      return PGICW_GO;
    }

    // A table end reaches here only when its table is formatted as text (a
    // table laid out by its helper takes its end code): it ends that text as
    // the table's start began it, so what follows starts on a new line.
    case 173:
      s.pm_pending = 0;
      s.linestart_pending = 0;
      drop_space();
      x.newline_pending = 1;
      return PGICW_GO;

    case 176: {
      s.table_type = w.param_count > 0 ? P(1, 0) : 0;
      int k = 0;
      for (int i = 2; i <= w.param_count && k < 7; ++i)
        if (has(i)) s.table_letters[k++] = static_cast<char>(P(i, 0) & 0xFF);
      s.table_letters[k] = 0;
      return PGICW_GO;
    }

    default:
      pgicw_unknown(item());
      return PGICW_GO;
  }
}

}  // namespace

#undef CLOSE
#undef FLUSH
#undef BLOCK

int pgicw(int64_t offset, int64_t position, int64_t *next_offset, int64_t *next_position) {
  const int type = item().code_type;
  int (*family)(int, int64_t, int64_t, int64_t *, int64_t *) = nullptr;
  switch (type) {
    case 0:
    case 157:
    case 65:
    case 67:
    case 68:
    case 114:
    case 123:
    case 100:
    case 113:
    case 116:
    case 117:
    case 120:
    case 130:
    case 131:
    case 184:
    case 153:
    case 164:
    case 182:
    case 183:
      family = cw_lines;
      break;
    case 72:
    case 73:
    case 74:
    case 76:
    case 93:
    case 125:
    case 126:
      family = cw_tabs;
      break;
    case 75:
    case 115:
    case 95:
    case 96:
    case 102:
    case 169:
    case 170:
      family = cw_margins;
      break;
    case 70:
    case 149:
    case 150:
    case 151:
    case 177:
    case 178:
    case 179:
    case 180:
    case 181:
      family = cw_hierarchy;
      break;
    case 69:
    case 152:
    case 71:
    case 124:
    case 103:
    case 104:
    case 105:
    case 136:
    case 140:
    case 160:
    case 165:
    case 166:
    case 167:
    case 168:
    case 171:
      family = cw_pages;
      break;
    case 81:
    case 82:
    case 88:
    case 89:
    case 121:
    case 122:
    case 127:
    case 128:
    case 129:
    case 133:
    case 134:
    case 144:
    case 145:
    case 186:
      family = cw_blocks;
      break;
    case 99:
    case 118:
    case 119:
    case 132:
    case 135:
    case 137:
    case 138:
    case 139:
    case 148:
    case 161:
    case 162:
      family = cw_numbers;
      break;
    case 101:
    case 109:
    case 142:
    case 110:
    case 141:
    case 143:
      family = cw_keeps;
      break;
    case 112:
    case 154:
    case 163:
    case 172:
    case 173:
    case 176:
    case 155:
    case 156:
      family = cw_pictures;
      break;
    default:
      pgicw_unknown(item());
      return PGICW_GO;
  }
  return family(type, offset, position, next_offset, next_position);
}
