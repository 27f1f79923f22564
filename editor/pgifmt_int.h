// Internals shared by the page loop, the code words, the line filler and
// positioned words. Included from editor/pgifmt*.cpp and editor/pgiwp.cpp,
// editor/pgitaw.cpp and editor/pgicw.cpp only.
#pragma once

#include <cstdint>

#include "editor/pgi.h"

class zqwxFormatHelper;

enum {
  PGI_MAX_RESTARTS = 30000,  // passes over one page before error 18
  PGI_RETRIES = 40,          // side-text decision points remembered per page
};

// Outcomes of a code word.
enum {
  PGICW_GO = 0,       // continue with the next item
  PGICW_AFTER = 1,    // the page ends after the code
  PGICW_BEFORE = 2,   // the page ends before the code (it is read again)
  PGICW_FINISH = 3,   // the page ends before the code, without keep and centring checks
  PGICW_RESTART = 4,  // format the page again from its top
  PGICW_SKIP = 5,     // skip the next item
};

struct pgiretry {
  int64_t offset;  // decision point: a page start or a right-margin code
  int64_t position;
  int margin;      // the right margin wanted from that point on
};

// What one call of pgifmt keeps across its passes.
struct pgiloop {
  int restarts;                    // passes left
  pgiretry retry[PGI_RETRIES];
  int retry_count;
  int64_t dp_offset, dp_position;  // current decision point
  // Keep blocks.
  int keep_count;                  // nesting counter
  int64_t keep_offset, keep_position;  // where the open block started
  int keep_line;                   // the line it started on
  int keep_hold;                   // lines to hold back at the bottom
  int keep_no_start_before;        // no block start is recorded before this line
  bool keep_retry;                 // this pass is a keep retry
  int keep_retry_hold;             // lines it holds back
  bool keep_retry_next;            // the next pass is one
  int keep_hold_next;
  // A heading holds a keep open from its start until a word of the text
  // after it is placed, so that it never ends a page: 1 inside the heading,
  // 2 after its end, 0 none.
  int heading_hold;
  int extra_top;                   // blank lines of vertical centring
  bool extra_top_done;             // centring has been worked out for this page
  zqwxFormatHelper *helper;        // the format helper placing its page, or null
  int64_t item_offset, item_position;  // the item being acted on
  int64_t next_offset, next_position;  // the item after it
  int64_t word_next_position;      // position after the word being placed
};
extern pgiloop pgiloop_g;

// Line filling.
bool pgiwpu();
void put_chunk(int first, int count);
// Lines left below the current one: rows less the foot reserve, the bottom
// line and line + 1.
int pgi_lines_left();

// Positioned words: 0 place the word at col, 1 consumed, 2 the page is full.
int pgitaw();

// Code words: the outcome of the context's code item.
int pgicw(int64_t offset, int64_t position, int64_t *next_offset, int64_t *next_position);
void setcxy();
int process_pm(int offset_cells, int runover);
// Records an unknown code (error 1) with the type and parameters 1 to 3.
void pgicw_unknown(const wordata &w);
// Fills a running-title or bottom-line placement from the code's parameters.
void setup_sideroom(const wordata &w, pgiside *side);
