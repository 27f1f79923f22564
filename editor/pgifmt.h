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
