// Word gathering: the formatter's reader of coded text. A token is either a
// word (cells with their attributes and source offsets) or one parsed code.
#pragma once

#include <cstdint>

struct zqc_style;
struct wordata;

// Why a token or piece ended (wordata::end_reason).
enum {
  PGIWG_END_TEXT = 1,    // end of the document text
  PGIWG_END_SPACE = 2,   // a space ended it (consumed)
  PGIWG_END_FULL = 3,    // the token is full
  PGIWG_END_CODE = 4,    // a code follows (not consumed)
  PGIWG_END_GROUP = 5,   // a group end, or the end of a code (consumed)
};

// Gathers the next token into word, reading from offset (document) and
// position (expansion string, -1 for none). On return *out_offset and
// *out_position say where the next token begins. live is true only for the
// page loop, which passes the format state's style as expansion; only then do
// typeface codes, styles in force and the cursor report change any state.
// Never fails: bad input is recorded in the page's error list, or cut.
void pgiwgw(int64_t offset, int64_t position, int64_t *out_offset, int64_t *out_position,
            zqc_style *expansion, bool live, wordata *word);

// Reads one piece (text up to the next space or code, or one code) into the
// context's piece record. limit: cells the piece may take.
void pgiwge(int limit, bool in_group, bool word_empty, int64_t offset, int64_t position,
            int64_t *out_offset, int64_t *out_position, const char *expansion, bool live);

// Appends the context's piece to word.
void appwd(wordata *word);
