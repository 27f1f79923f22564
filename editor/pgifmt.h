// The page loop: formats one page from the state the page before it saved,
// and the format-helper lookups around an offset.
//
// The page array formats pages strictly in order: set up page 0 with pgiins,
// give every page a next_state (the state block of the page after it) and
// call pgifmt for each; page n + 1 starts at page n's end_offset with the
// state page n saved. Reformatting from page k needs only page k's state.
#pragma once

#include <cstdint>

struct pgigh;
struct pgih;
struct wordata;
class zqwxFormatHelper;

// Formats the page. Afterwards page->formatted is 1, page->end_offset is
// where the next page starts (-1 when the document ended here, last_page
// then set), the page image and its errors are filled in, next_state (when
// given) holds the state for the next page, and the handle's cursor fields
// say whether its cursor_offset lies on this page. Never fails: problems are
// recorded as page errors.
void pgifmt(pgih *page);

// The format helper whose range holds offset (start inclusive, end
// exclusive), or null; pgifhgt only a table formatter.
zqwxFormatHelper *pgifhg(pgigh *handle, int64_t offset);
zqwxFormatHelper *pgifhgt(pgigh *handle, int64_t offset);
// Deletes the helpers that start at offset and, with after set, those that
// end beyond it (deferred text from offset on is dropped first). Each
// lowers *min_start (when given) to its start and the handle's reformat mark
// to 1. Returns the smallest first page of a removed helper, else the
// largest unsigned value.
unsigned pgifhd(pgigh *handle, int64_t offset, int64_t *min_start, int after);

// Entry points of the areas that own the later code types. Each is null
// until its area installs it; a code whose entry point is missing is
// recorded as an unknown code (error 1), never passed over in silence.
struct pgi__fmt_hooks {
  // Major format contexts (types 177, 178): 0 go on, 1 end the page after
  // the code, 2 before it, 4 format the page again.
  int (*major_context_start)(int64_t offset, int64_t position);
  int (*major_context_end)();
  // Deferred text (types 179 to 181); they may replace where reading goes on.
  int (*deferred_start)(int64_t offset, int64_t position, int64_t *next_offset,
                        int64_t *next_position);
  int (*deferred_end)(int64_t offset, int64_t position, int64_t *next_offset,
                      int64_t *next_position);
  int (*deferred_place)(int64_t offset, int64_t position, int64_t *next_offset,
                        int64_t *next_position);
  // Automatic placement at a print page indicator; when it starts one (the
  // format state's dt_current is set afterwards) the code is read again.
  int (*deferred_autoplace_at_lea)(int64_t offset, int64_t position, int64_t *next_offset,
                                   int64_t *next_position);
  void (*deferred_invalidate)(pgigh *handle, int64_t offset);

  // Format helpers (tables). table_start handles code type 172 for the
  // current item at offset: 0 when a helper became current (returned in
  // *helper), 1 when the table is to be formatted as ordinary text.
  int (*table_start)(pgigh *handle, int64_t offset, int type, const char *letters,
                     zqwxFormatHelper **helper);
  // 1 when the helper's layout failed and it is not to be used.
  int (*helper_tainted)(zqwxFormatHelper *helper);
  // Places the helper's page top is done by the loop; then: 0 its stretch
  // is complete (reading goes on at its end), 1 its page filled this page,
  // 2 it failed (now tainted), other values go on.
  int (*helper_put_page)(zqwxFormatHelper *helper);
  // 1 when the helper takes the item.
  int (*helper_store)(zqwxFormatHelper *helper, const wordata *item);
  void (*helper_range)(zqwxFormatHelper *helper, int64_t *start, int64_t *end);
  // The helper around offset (tables_only: a table formatter only).
  zqwxFormatHelper *(*helper_find)(pgigh *handle, int64_t offset, int tables_only);
  // As pgifhd without the deferred text.
  unsigned (*helper_delete)(pgigh *handle, int64_t offset, int64_t *min_start, int after);
};
extern pgi__fmt_hooks pgi_fmt_hooks;

// Code words the page loop hands to the areas above, and the hierarchy
// set-up and print page line start they call back.
// Returns 0 go on, 1 end the page after the code, 2 before it, 3 finish the
// page here, 4 format the page again.
int pgifmt_process_command_word(int64_t offset, int64_t position, int64_t *next_offset,
                                int64_t *next_position);
int pgifmt_initialize_hierarchy(int first, int runover, int right, int first_step,
                                int runover_step, int right_step, int level_limit,
                                int first_limit, int runover_limit, int right_limit,
                                int relative, int para_indent, int para_blank, int para_relative);
void pgifmt_finish_lea(pgih *page);

// The table-of-contents collection that toc_par points to while the editor
// model gathers one: entry i is filled by the i-th entry-end code.
struct pgitoc_entry {
  int64_t start;               // offset after the entry-start code
  int level;                   // the entry-start code's first parameter
  int64_t end;                 // offset after the entry-end code
  uint32_t pnum[36];           // print page indicator at the entry's start
  int pnum_len;
  uint32_t pnum_first[36];     // the copy taken at the entry's first line
  int pnum_first_len;
  unsigned char page_text[20]; // braille page number text
  int page_len;
  unsigned char displayed[20]; // displayed braille page number, in reading order
  int displayed_len;
};
struct pgitoc {
  pgitoc_entry *entries;  // owned by the editor model
  int capacity;           // entries beyond it are not filled
};
