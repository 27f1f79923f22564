// The page formatter's handle and page records, and the initial format state.
#include "editor/pgi.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "core/zqedc.h"
#include "editor/pgibox.h"
#include "editor/pgidt.h"
#include "editor/pgilo.h"
#include "editor/pgimfc.h"
#include "editor/pgiobj.h"
#include "editor/pgitab.h"

// The editor model lays its page map out in these entries.
static_assert(sizeof(PGI_INT_PAGE_MAP) == 24, "internal page map entries are 24 bytes");

pgixfs pgixfs_g;
pgixc pgixc_g;

void pgi_assert_main_thread() {
#ifndef NDEBUG
  // The format state is one global record: a second thread would corrupt it.
  static const std::thread::id first = std::this_thread::get_id();
  assert(first == std::this_thread::get_id() && "the page formatter runs on the main thread only");
#endif
}

pgigh *pgigin(pgi__read_char_fn read_char, void *read_data, pgi__style_lookup_fn style_lookup,
              void *doc, pgi__option_string_fn option_string, pgi__table_lookup_fn table_lookup,
              pghtab *hyph_table, int want_store) {
  pgi_assert_main_thread();
  pgigh *h = static_cast<pgigh *>(std::calloc(1, sizeof(pgigh)));
  if (!h) return nullptr;
  h->read_char = read_char;
  h->read_data = read_data;
  h->style_lookup = style_lookup;
  h->option_doc = doc;
  h->style_doc = doc;
  h->style_code_end = -1;
  h->option_string = option_string;
  h->table_lookup = table_lookup;
  h->hyph_table = hyph_table;
  h->cursor_offset = -1;
  h->cursor_hier_level = -1;
  // The store is scratch space for the formatter's helpers; without one they
  // keep their data in memory, so a failure here is not the handle's.
  if (want_store) h->scratch_store = edcopn(nullptr, 0, nullptr);
  pgi_major_format_context_init(h);
  if (!pgi_keep_deferred_text_init(h)) {
    h->hyph_table = nullptr;  // still the caller's
    pgigfi(h);
    return nullptr;
  }
  return h;
}

void pgigin_set_cpsic(pgigh *handle) { handle->cpsic = 1; }

void pgigeo(pgigh *handle, pgi__get_length_fn get_length) { handle->get_length = get_length; }

void pgi_set_ref_page_fcn(pgigh *handle, pgi__ref_page_fn fcn, void *data) {
  handle->ref_page_fcn = fcn;
  handle->ref_page_data = data;
}

void pgi_set_ref_page_map(pgigh *handle, int *map) {
  handle->ref_page_map = map;
  handle->ref_page_map_count = 0;
}

void pgi_set_ref_page_map_count(pgigh *handle, int count) {
  handle->ref_page_map_count = handle->ref_page_map && count > 0 ? count : 0;
}

void pgi_set_int_page_map(pgigh *handle, PGI_INT_PAGE_MAP *map, int count) {
  handle->int_page_map = map;
  handle->int_page_count = map ? count : 0;
}

void pgi_set_toc_par(pgigh *handle, void *parameters) { handle->toc_par = parameters; }

pghtab *pgigfi(pgigh *handle) {
  if (!handle) return nullptr;
  pgi_keep_deferred_text_finish(handle);
  pgi_major_format_context_finish(handle);
  pgitab_free(handle);
  if (handle->scratch_store) edccla(handle->scratch_store);
  pgiobj_release(handle);
  pghtab *table = handle->hyph_table;
  std::free(handle);
  return table;
}

pgih *pgiini(pgigh *handle, int rows, int cells_per_line, int alloc_rows, int alloc_cells) {
  pgih *p = static_cast<pgih *>(std::calloc(1, sizeof(pgih)));
  if (!p) return nullptr;
  if (rows < 1) rows = 1;
  if (cells_per_line < 1) cells_per_line = 1;
  p->handle = handle;
  p->rows = rows;
  p->cells_per_line = cells_per_line;
  p->alloc_rows = alloc_rows > rows ? alloc_rows : rows;
  p->alloc_cells = alloc_cells > cells_per_line ? alloc_cells : cells_per_line;
  size_t lines = static_cast<size_t>(p->alloc_rows) + 1;
  p->line_len = static_cast<int *>(std::calloc(lines, sizeof(int)));
  p->cells = static_cast<pgich **>(std::calloc(lines, sizeof(pgich *)));
  p->cell_offsets = static_cast<int64_t **>(std::calloc(lines, sizeof(int64_t *)));
  p->first_mapped = static_cast<int *>(std::calloc(lines, sizeof(int)));
  p->line_aux = static_cast<int *>(std::calloc(lines, sizeof(int)));
  p->line_mark = static_cast<int *>(std::calloc(lines, sizeof(int)));
  p->graphic_line_start = static_cast<int64_t *>(std::calloc(lines, sizeof(int64_t)));
  bool ok = p->line_len && p->cells && p->cell_offsets && p->first_mapped && p->line_aux &&
            p->line_mark && p->graphic_line_start;
  for (size_t i = 0; ok && i < lines; ++i) {
    p->cells[i] = static_cast<pgich *>(std::calloc(p->alloc_cells, sizeof(pgich)));
    p->cell_offsets[i] = static_cast<int64_t *>(std::malloc(p->alloc_cells * sizeof(int64_t)));
    ok = p->cells[i] && p->cell_offsets[i];
    for (int c = 0; ok && c < p->alloc_cells; ++c) p->cell_offsets[i][c] = PGI_NO_SOURCE;
  }
  if (!ok) {
    pgifin(p);
    return nullptr;
  }
  p->formatted = 0;
  p->end_offset = -1;
  p->state.pos = -1;
  return p;
}

void pgifin(pgih *page) {
  if (!page) return;
  size_t lines = static_cast<size_t>(page->alloc_rows) + 1;
  for (size_t i = 0; i < lines; ++i) {
    if (page->cells) std::free(page->cells[i]);
    if (page->cell_offsets) std::free(page->cell_offsets[i]);
  }
  std::free(page->cells);
  std::free(page->cell_offsets);
  std::free(page->line_len);
  std::free(page->first_mapped);
  std::free(page->line_aux);
  std::free(page->line_mark);
  std::free(page->graphic_line_start);
  std::free(page->line_model_offsets);
  std::free(page);
}

void pgiins(pgih *page) {
  assert(page && page->handle && "a page of a handle");
  pgigh *h = page->handle;
  pgixfs &s = page->state;
  std::memset(&s, 0, sizeof s);

  s.parity = 1;
  s.num_suffix = ' ';
  std::memcpy(s.digit_letters, h->digit_letters, sizeof s.digit_letters);
  s.letter_sign = h->letter_sign;
  s.number_sign = h->number_sign;
  s.first_numbered_page = h->first_numbered_page;
  s.page_number = 1;
  s.bnum_pos[0] = s.bnum_pos[1] = 4;

  if (h->style_lookup) h->style_lookup(&s.style, h->style_doc, "initial", 0, nullptr);
  s.pos = 0;
  s.pos_sub = (s.style.selected && s.style.selected[0]) ? 0 : -1;

  s.bottom_b.text[0] = '-';
  s.bottom_b.text[1] = '-';
  s.bottom_b.count = 2;
  s.bottom_side = {'d', 8, 8};
  s.bottom_parity = 3;

  s.first_limit = s.level_limit = s.right_limit = s.runover_limit = -1;
  s.mode = 1;

  s.pind_mode = h->pind_mode;
  s.pind_style = h->pind_style;
  s.no_cont_letter = h->no_cont_letter;
  s.pind_break = h->pind_break;
  s.pnum_pos[0] = s.pnum_pos[1] = 2;
  s.cont_letter = ' ';

  s.para_indent_def = s.para_indent_cur = h->para_indent;
  s.para_blank_def = s.para_blank_cur = h->para_blank_lines;
  s.para_relative_def = s.para_relative_cur = h->para_indent_relative ? 1 : 0;

  for (int k = 1; k <= 8; ++k) s.tabs[k - 1] = {2 * k + 1, 'L', ' ', 32};
  s.tabs[8] = {160, 'R', ' ', 32};
  s.leader_char = h->cont_char;
  s.tab_base = 1;

  s.title_side = {'d', 8, 8};
  s.title_parity = 3;
  s.target_col = 1;
  s.lead_style = ' ';
  s.linestart_kind = 1;
  s.lead_char = 32;
  s.align = 'L';
  s.decimal_char = '.';  // decimal tab stops align on the full stop
  s.fill_style = 'A';
  s.break_chars[0] = '_';
  s.break_chars[1] = '&';
  s.break_count = 2;
  s.hyphen_char = -1;
  s.hyph_min = -1;
  s.mt_offset = 3;
  s.mt_runover = -3;
  zqbte_state_reset(&s.translator);
}

void pgigis(pgigh *h) {
  assert(h && "no handle");
  h->title_gap = 0;
  h->first_numbered_page = 2;
  h->keep_lines = 1;
  h->blank_lines = 0;
  h->cont_char = '.';
  std::memcpy(h->digit_letters, "JABCDEFGHI", 10);
  h->heading_keep = 1;
  h->heading_blank = 0;
  h->letter_sign = ';';
  h->number_sign = '#';
  h->pind_mode = 2;
  h->pind_style = 0;
  h->no_cont_letter = 0;
  h->pind_break = 0;
  h->para_indent = 3;
  h->para_blank_lines = 0;
  h->para_indent_relative = 0;
  h->roman_case = 'U';
  h->print_kind = 0;
}
