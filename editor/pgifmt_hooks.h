// The page loop's calls into the editor's own formatters of the later code
// types: major format contexts (pgimfc_fmt.cpp), deferred text (pgidt.cpp)
// and tables (pgitab.cpp). Kept apart from editor/pgifmt.h so that code
// which must not see the name pgifmt (the tests' fixture namespace) can
// reach them.
#pragma once

#include <cstdint>

struct pgigh;
struct wordata;
class zqwxFormatHelper;

// Initialised with those functions (editor/pgicw.cpp), which is all the
// program ever uses: no upward call goes through here and nothing installs
// them at start-up (its check only confirms that none has been emptied).
// Tests replace a member to give the loop an answer the formatters give
// only in rare layouts. A code whose entry point is null is recorded as an
// unknown code (error 1), never passed over in silence.
struct pgi__fmt_hooks {
  // Major format contexts (types 177, 178): 0 go on, 1 end the page after
  // the code, 2 before it, 4 format the page again. The program's are
  // pgi_major_format_context_start and _end, set by the initialiser and
  // never emptied; the page-loop tests put in answers 2 and 4 (a context that
  // never lets the page progress, one that asks for pass after pass) to reach
  // the loop's own guards, and null to show that a table without them
  // records the code as unknown.
  int (*major_context_start)(int64_t offset, int64_t position);
  int (*major_context_end)();
  // 1 while a major format context is open; null counts as none. The
  // program's is pgi_major_format_context_active; a line test puts in an
  // open context to see the narrower margin without building one.
  int (*major_context_active)();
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
  // *helper), 1 when the table is to be formatted as ordinary text. The
  // program's is pgitab_start; a test empties it only to see the unknown
  // code recorded.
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
