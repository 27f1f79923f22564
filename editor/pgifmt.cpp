// The page loop: one page from the state the page before it saved, with
// restarts for keep blocks, vertical centring, running titles and the
// right margins that side text asks for.
#include "editor/pgifmt.h"

#include <cassert>
#include <climits>
#include <cstring>

#include "editor/pgi.h"
#include "editor/pgifmt_int.h"
#include "editor/pgidt.h"
#include "editor/pgilo.h"
#include "editor/pgimfc.h"
#include "editor/pgipb.h"
#include "editor/pgirp.h"
#include "editor/pgitab.h"
#include "editor/pgiwg.h"

pgiloop pgiloop_g;

namespace {

pgih *page() { return pgixc_g.page; }
int cells() { return page()->cells_per_line; }

// How a pass ended.
enum PassEnd { PASS_RESTART, PASS_PAGE_END, PASS_FINISH, PASS_DOC_END, PASS_BLANK };

pgiretry *find_retry(int64_t offset, int64_t position) {
  pgiloop &L = pgiloop_g;
  for (int i = 0; i < L.retry_count; ++i)
    if (L.retry[i].offset == offset && L.retry[i].position == position) return &L.retry[i];
  return nullptr;
}

// A reference point waiting for its line: recorded in the handle's map.
void record_ref(bool page_ended) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgigh *h = page()->handle;
  if (s.ref_pending != 1) return;
  s.ref_pending = 0;
  if (page_ended) {
    s.ref_page = s.page_number;
    s.ref_roman = s.roman;
    s.ref_mark = 1;
  }
  int k = s.lea_count - 1;
  if (!h || !h->ref_page_map || k < 0 || k >= h->ref_page_map_count) return;
  int *e = h->ref_page_map + 45 * static_cast<int64_t>(k);
  std::memset(e, 0, 45 * sizeof(int));
  e[0] = s.page_index + (page_ended ? 1 : 0);
  unsigned char text[20];
  int n = pgi_set_page_displayed(text, s.ref_page, s.ref_roman);
  for (int i = 0; i < n && i < 20; ++i)
    e[1 + i / 4] |= static_cast<int>(static_cast<unsigned>(text[i]) << (8 * (i % 4)));
  e[43] = n;
  for (int i = 0; i < PGI_PNUM_MAX; ++i) e[6 + i] = i < s.pnum_len ? static_cast<int>(s.pnum_text[i]) : 0;
  e[42] = page_ended ? 0 : x.line;
  e[44] = s.pnum_len;
}

void clear_image() {
  pgih *p = page();
  for (int i = 0; i <= p->alloc_rows; ++i) {
    p->line_len[i] = 0;
    p->line_mark[i] = -1;
    if (i < p->alloc_rows) {
      p->graphic_line_start[i] = 0;
      p->line_aux[i] = 0;
    }
  }
  p->error_count = 0;
  p->bottom_rows = 0;
  p->title_rows = 0;
  for (int &w : p->pnum_width) w = 0;
}

bool write_blanks() {
  pgixfs &s = pgixfs_g;
  while (s.blank_pending > 0) {
    --s.blank_pending;
    if (pginlu()) return true;
  }
  return false;
}

// A helper carried over or met: 0 go on after it, 1 page end at its start,
// 2 restart, 3 keep it and go on.
int helper_page(int64_t *resume) {
  pgiloop &L = pgiloop_g;
  if (!L.helper) return 3;
  if (pgitab_tainted(L.helper)) {
    L.helper = nullptr;
    return 3;
  }
  int r = pgitab_put_page(L.helper);
  int64_t start = 0, end = 0;
  pgitab_range(L.helper, &start, &end);
  if (r == 2) {
    L.helper = nullptr;
    return 2;
  }
  if (r == 1) {
    *resume = start;
    return 1;
  }
  if (r == 0) {
    L.helper = nullptr;
    *resume = end;
    return 0;
  }
  return 3;
}

// Side text: the word captured after a side-text code. False when the pass
// must start again with a wider right margin.
bool capture_side_text() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgiloop &L = pgiloop_g;
  const wordata &w = x.word;
  int n = w.count;
  int target = s.side_target < 0 ? cells() + s.side_target : s.side_target;
  int need = n + 2;
  if (need > cells() - 4) need = cells() - 4;
  if (need < 0) need = 0;
  pgiretry *e = find_retry(L.dp_offset, L.dp_position);
  if (e && e->margin > need) need = e->margin;
  if (x.min_right < need) {
    if (e) {
      e->margin = need;
      return false;
    }
    if (L.retry_count < PGI_RETRIES) {
      L.retry[L.retry_count++] = {L.dp_offset, L.dp_position, need};
      return false;
    }
  }
  x.min_right = need;
  s.eff_margin = need > s.right_margin ? need : s.right_margin;
  int len = n;
  if (len > 36) len = 36;
  if (len > cells() - 1) len = cells() - 1;
  if (len < 0) len = 0;
  int start;
  if (s.side_align == 'L') start = target - 1;
  else if (s.side_align == 'C') start = (target - len + 1) / 2;
  else start = target - len + 1;
  if (start < 0) start = 0;
  for (int i = 0; i < len; ++i) s.side_text[i] = w.cells[i].ch;
  s.side_len = len;
  s.side_start = start;
  // The captured word leaves no pending space of its own; the one the word
  // before it left stays, or the two words around the code would run together.
  s.side_capture = 0;
  return true;
}

// After a word: the pending space and a margin-type line start after side
// text. False when the page filled.
bool after_word() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  const wordata &w = x.word;
  pgiloop &L = pgiloop_g;
  if (L.heading_hold == 2) {
    L.heading_hold = 0;
    if (L.keep_count > 0) --L.keep_count;
  }
  if (w.end_reason == PGIWG_END_SPACE) {
    x.col_adjust = 1;
    x.word_offset2 = w.break_offset;
  }
  if (s.pm_pending) {
    s.pm_pending = 0;
    if (process_pm(s.mt_offset, s.mt_runover) != 0) return false;
  }
  return true;
}

// One pass over the page: how it ended; *end_off/*end_sub where the next page
// starts (for a page end).
PassEnd run_pass(int64_t *end_off, int64_t *end_sub) {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgiloop &L = pgiloop_g;
  pgih *p = page();
  pgigh *h = p->handle;

  int64_t resume = 0;
  // A page that a table goes on to is a page like any other: it takes its
  // number before the table's rows, or every later page would be one low.
  if (L.helper && !pgitab_tainted(L.helper) && !x.page_started && s.mode <= 3) pgibpl();
  switch (helper_page(&resume)) {
    case 0:
      x.pos = s.pos = s.end_pos = resume;
      x.pos_sub = s.pos_sub = -1;
      break;
    case 1:
      *end_off = resume;
      *end_sub = -1;
      return PASS_PAGE_END;
    case 2:
      return PASS_RESTART;
    default:
      break;
  }
  s.blank_pending += L.extra_top;

  // A page that starts inside a style's codes needs that style's strings.
  if (x.pos_sub >= 0 && x.pos > 0 && !(s.style.selected && s.style.selected[0])) {
    wordata before;
    for (int64_t o = x.pos - 1; o >= 1 && !(s.style.selected && s.style.selected[0]); --o) {
      int64_t a, b;
      before.start_mode = s.word_mode;
      pgiwgw(o, -1, &a, &b, &s.style, false, &before);
    }
  }

  for (;;) {
    int64_t off = x.pos, pos = x.pos_sub;
    zqc_style style_before = s.style;
    int mode_before = s.word_mode;
    x.word.start_mode = s.word_mode;
    pgiwgw(off, pos, &L.next_offset, &L.next_position, &s.style, true, &x.word);
    s.word_mode = x.word.end_mode;
    L.item_offset = off;
    L.item_position = pos;
    L.word_next_position = L.next_position;
    auto before = [&]() {
      s.style = style_before;
      s.word_mode = mode_before;
      *end_off = off;
      *end_sub = pos;
    };
    bool skip = false;

    if (L.helper && !pgitab_tainted(L.helper)) {
      if (pgitab_store(L.helper, &x.word)) goto advance;
      switch (helper_page(&resume)) {
        case 0:
          L.next_offset = resume;
          L.next_position = -1;
          goto advance;
        case 1:
          *end_off = resume;
          *end_sub = -1;
          return PASS_PAGE_END;
        case 2:
          return PASS_RESTART;
        default:
          break;
      }
    }

    if (x.word.kind == 2) {
      if (x.word.cursor_index >= 0) setcxy();
      int r = pgicw(off, pos, &L.next_offset, &L.next_position);
      switch (r) {
        case PGICW_GO:
          break;
        case PGICW_SKIP:
          skip = true;
          break;
        case PGICW_AFTER:
          *end_off = L.next_offset;
          *end_sub = L.next_position;
          return PASS_PAGE_END;
        case PGICW_BEFORE:
          before();
          return PASS_PAGE_END;
        case PGICW_FINISH:
          before();
          return PASS_FINISH;
        default:
          return PASS_RESTART;
      }
    } else {
      wordata &w = x.word;
      if (!x.page_started) {
        s.toc_page = s.page_number;
        s.toc_roman = s.roman;
        x.toc_first_line_mark = 1;
      }
      if (s.toc_open && h && h->toc_par) {
        for (int i = 0; i < s.pnum_len && i < 36; ++i) s.toc_levels[i] = static_cast<int>(s.pnum_text[i]);
        s.toc_levels[36] = s.pnum_len;
        if (!s.toc_has_text) {
          s.toc_page_len = pgi_set_page_displayed(s.toc_page_text, s.toc_page, s.toc_roman);
          for (int i = 0; i < s.pnum_len && i < 36; ++i) s.toc_levels2[i] = static_cast<int>(s.pnum_text[i]);
          s.toc_levels2[36] = s.pnum_len;
          s.toc_has_text = 1;
        }
      }
      if (!s.side_capture && !x.page_started && s.mode <= 3) {
        int k = s.linestart_kind;
        bool furniture_kind = s.linestart_pending && (k == 0 || k == 2 || k == 4 || k == 6 || k == 7 || k == 8);
        if (!furniture_kind) {
          pgibpl();
          if (write_blanks()) {
            before();
            return PASS_PAGE_END;
          }
        }
      }
      if (s.side_capture) {
        if (!capture_side_text()) return PASS_RESTART;
      } else if (s.linestart_pending) {
        bool ref_point = s.linestart_kind == 2;
        int r = pgitaw();
        if (r == 2) {
          before();
          return PASS_PAGE_END;
        }
        s.linestart_pending = 0;
        if (r == 0) {
          record_ref(false);
          int keep = s.eff_margin;
          s.eff_margin = 0;
          bool full = pgiwpu();
          s.eff_margin = keep;
          if (full) {
            before();
            if (x.pos != off) *end_off = x.pos, *end_sub = x.pos_sub;
            return PASS_PAGE_END;
          }
          if (ref_point) {
            if (h && h->ref_page_fcn) h->ref_page_fcn(h->ref_page_data, s.page_index, x.line);
            if (s.pind_style == 1) {
              x.newline_pending = 1;
              if (s.pind_break == 1 || (s.pind_break == 2 && x.head_lead == -2)) s.keep_flag = 1;
            } else if (s.pind_break == 0 || (s.pind_break == 2 && x.head_lead == -1)) {
              x.newline_pending = 1;
            }
          }
          if (!after_word()) {
            *end_off = L.next_offset;
            *end_sub = L.next_position;
            return PASS_PAGE_END;
          }
        }
      } else {
        if (write_blanks()) {
          before();
          return PASS_PAGE_END;
        }
        int64_t start = x.pos;
        x.pos = off;
        x.pos_sub = static_cast<int>(pos);
        if (pgiwpu()) {
          if (w.count > 0 || (w.count == 0 && w.start_offset >= 0)) {
            before();
            if (x.pos != off) *end_off = x.pos, *end_sub = x.pos_sub;
            return PASS_PAGE_END;
          }
        }
        x.pos = start;
        if (!after_word()) {
          *end_off = L.next_offset;
          *end_sub = L.next_position;
          return PASS_PAGE_END;
        }
      }
    }

  advance:
    if (skip) {
      // The item after a skip code is read and passed over.
      wordata skipped;
      int64_t a = L.next_offset, b = L.next_position;
      skipped.start_mode = s.word_mode;
      zqc_style style = s.style;
      pgiwgw(a, b, &L.next_offset, &L.next_position, &style, false, &skipped);
    }
    x.pos = s.pos = L.next_offset;
    x.pos_sub = s.pos_sub = static_cast<int>(L.next_position);
    if (L.next_offset < 0 && L.next_position < 0) {
      pginli();
      *end_off = -1;
      *end_sub = -1;
      return PASS_DOC_END;
    }
  }
}

}  // namespace

void pgifmt(pgih *pg) {
  pgi_assert_main_thread();
  assert(pg && pg->handle && "a page of a handle");

  pgiloop &L = pgiloop_g;
  pgixc &x = pgixc_g;
  pgixfs &s = pgixfs_g;
  pgigh *h = pg->handle;
  std::memset(&L, 0, sizeof L);
  L.restarts = PGI_MAX_RESTARTS;
  std::memset(&x, 0, sizeof x);
  x.page = pg;
  x.keep_reserve = 0;
  x.title_rows_saved = -1;
  x.mode_change_pending = 0;
  x.min_end = 0;
  x.found_row = -1;
  const pgixfs &start = pg->state;

  int64_t end_off = -1, end_sub = -1;
  PassEnd how = PASS_PAGE_END;
  for (;;) {
    if (L.restarts <= 0) {
      pgifer(PGI_E_PASSES, 0, 0, 0, 0);
      break;
    }
    x.page_started = 0;
    s = start;
    x.pos = s.pos;
    x.pos_sub = s.pos_sub;
    L.dp_offset = s.pos;
    L.dp_position = s.pos_sub;
    L.helper = s.table_carry;
    L.keep_count = 0;
    L.heading_hold = 0;
    L.keep_no_start_before = 0;
    L.keep_retry = L.keep_retry_next;
    L.keep_retry_hold = L.keep_hold_next;
    x.keep_reserve = L.keep_retry ? L.keep_hold_next : 0;

    x.min_right = s.right_hang;
    pgiretry *e = find_retry(s.pos, s.pos_sub);
    if (e && e->margin > x.min_right) x.min_right = e->margin;
    s.eff_margin = s.right_margin > x.min_right ? s.right_margin : x.min_right;

    clear_image();
    x.line = 0;
    x.break_kind = -1;
    x.prev_break_kind = 0;
    x.has_text = 0;
    x.newline_pending = 0;
    x.col_adjust = 0;
    x.indent_first = 0;
    pgislw();
    x.saved_col = 0;
    x.saved_has_text = 0;
    x.col_adjust = 0;

    if (s.graphics_page == 3) {
      s.graphics_page = 0;
      ++s.page_number;
      x.pos = start.pos;
      x.pos_sub = start.pos_sub;
      how = PASS_BLANK;
      --L.restarts;
      break;
    }
    if (s.margin > 0 && x.col < s.margin) pgicwk(s.margin);
    if (s.clip_blank) {
      int left = pg->rows - s.foot_reserve - pg->bottom_rows - pg->title_rows;
      if (s.blank_pending > left) s.blank_pending = left;
      s.graphics_page = 1;
      s.clip_blank = 0;
    }
    x.found_row = -1;
    x.found_page = s.page_index;
    h->cursor_hier_level = -1;
    if (s.page_index == 0) zqbte_state_reset(&s.translator);
    --L.restarts;

    how = run_pass(&end_off, &end_sub);
    if (how == PASS_RESTART) continue;

    if (how == PASS_PAGE_END || how == PASS_FINISH) {
      record_ref(true);
      x.pos = end_off;
      x.pos_sub = static_cast<int>(end_sub);
      if (x.pos >= 0) {
        int64_t raised = x.pos;
        if (raised < x.min_end) raised = x.min_end;
        if (raised < start.end_pos) raised = start.end_pos;
        s.end_pos = raised;
      }
      if (how == PASS_PAGE_END) {
        if (L.keep_count > 0 && !(L.keep_retry && L.keep_retry_hold >= L.keep_hold)) {
          L.keep_retry_next = true;
          L.keep_hold_next = L.keep_hold;
          continue;
        }
        if (!L.extra_top_done && s.vcentre_a > 0) {
          int free = pg->rows - s.foot_reserve - pg->bottom_rows - (x.line + 1);
          if (free > 0) {
            L.extra_top_done = true;
            int extra = free * s.vcentre_b / s.vcentre_a;
            if (extra >= 1) {
              L.extra_top = extra;
              continue;
            }
          }
        }
      }
    } else {
      s.end_pos = -1;
      x.pos = -1;
      x.pos_sub = -1;
    }
    if (x.page_started && pgibpm() == 0) continue;
    break;
  }

  // No progress: the page array must always move on.
  if (how != PASS_BLANK && x.pos != -1) {
    bool moved = x.pos > start.pos ||
                 (x.pos == start.pos && (x.pos_sub > start.pos_sub || s.blank_pending > start.blank_pending));
    bool helper_here = pgifhg(h, start.pos) != nullptr;
    if (!moved && !helper_here) {
      pgifer(PGI_E_NO_PROGRESS, 0, 0, 0, 0);
      if (L.next_offset > start.pos) {
        x.pos = L.next_offset;
        x.pos_sub = static_cast<int>(L.next_position);
      } else if (L.next_offset < 0 && L.next_position < 0) {
        x.pos = -1;  // the item that could not be placed was the last
        x.pos_sub = -1;
      } else {
        x.pos = start.pos + 1;
        x.pos_sub = -1;
      }
      // Never past the end of the text: the document ends there.
      if (x.pos >= 0 && h->get_length && x.pos >= h->get_length(h->read_data)) x.pos = -1;
    }
  }

  if (x.mode_change_pending) {
    s.mode = x.mode_after;
    x.mode_change_pending = 0;
  }
  pg->last_page = x.pos == -1 ? 1 : 0;
  pg->formatted = 1;
  pg->end_offset = x.pos;
  if (pg->next_state) {
    pgixfs &n = *pg->next_state;
    n = s;
    ++n.page_index;
    n.parity = s.parity == 1 ? 2 : 1;
    n.graphics_page = (s.graphics_page == 1 || s.graphics_page == 2) && h->double_sided ? 3 : 0;
    n.table_carry = L.helper;
    if (n.title_string_pages < 1) std::memset(n.title_string, 0, sizeof n.title_string);
    if (L.keep_retry) n.keep_flag = s.keep_flag_next;
    n.pos = pg->end_offset;
    n.pos_sub = x.pos_sub;
    n.blank_pending = s.blank_pending;
  }

  if (x.found_row >= 0 && x.found_row < pg->rows) {
    h->cursor_row = x.found_row;
    h->cursor_col = x.found_col;
    h->cursor_indent = x.found_indent;
    h->cursor_page = x.found_page;
    h->cursor_state = 1;
  } else if (x.found_row == -2) {
    h->cursor_state = 2;
  } else {
    x.found_row = -1;
    h->cursor_state = h->cursor_offset >= 0 && pg->end_offset == h->cursor_offset ? 2 : 0;
  }
}

zqwxFormatHelper *pgifhg(pgigh *handle, int64_t offset) {
  if (!handle) return nullptr;
  return pgitab_find(handle, offset, 0);
}

zqwxFormatHelper *pgifhgt(pgigh *handle, int64_t offset) {
  if (!handle) return nullptr;
  return pgitab_find(handle, offset, 1);
}

unsigned pgifhd(pgigh *handle, int64_t offset, int64_t *min_start, int after) {
  if (!handle) return UINT_MAX;
  if (after) pgi_keep_deferred_text_invalidate(handle, offset);
  return pgitab_delete(handle, offset, min_start, after);
}
