// The editor model: one document's cursor, its codes view and formatted view
// over the coded text of an edit buffer, and the edits and searches that go
// through it.
//
// Both views are lazy: the formatted view is a page array formatted in order
// only as far as a caller asks, the codes view breaks the text into lines
// only up to the row or offset asked for. Every edit invalidates both from
// the first page or line it touches. Functions return 1 for success and 0 for
// failure unless said otherwise. Main thread only: the page formatter keeps
// its state in globals.
#pragma once

#include <cstdint>

#include "editor/pgi.h"
#include "editor/pgifmt.h"

struct ebwh;
struct pghtab;
struct zqerr__s_report;
struct zqios__s_stream;
struct doeh;
class doePageArray;
class doeCodesModel;
class zqwxFormatHelper;

// Text of a view as UTF-16 units, for accessibility.
struct doeModelText {
  uint16_t *text;    // malloc'ed; null while empty
  int64_t capacity;  // units allocated
};

// A place in a view.
struct s__doeLocator {
  int64_t offset;  // file offset in the edit buffer
  int page;        // page from 0; 0 in the codes view
  int row;         // row on the page, or line of the codes view
  int column;
};

typedef void (*doe__error_fn)(doeh *model, void *data, const char *message);

enum { DOE_VIEW_FORMATTED = 1, DOE_VIEW_CODES = 2 };

enum {
  DOE_MAX_CODES_WIDTH = 120,  // widest codes-view line: the drawing code's line buffers
  DOE_MARK_SLOTS = 7,         // marks an edit buffer under a model must have
};

// The model. Allocated and zeroed by doedci; callers read the cursor and the
// geometry directly.
struct doeh {
  ebwh *ebw;                   // the document's text; not owned; its cursor moves freely
  doeModelText modelText;      // formatted view's text for accessibility
  doePageArray *pages;         // formatted view; owned
  doeCodesModel *codes;        // codes view; owned
  doe__error_fn errorHandler;  // gets the model's error messages; may be null
  void *errorData;             // handed to errorHandler
  int suspended;               // 1 while page formatting is suspended
  int rowsPerPage;             // rows of a formatted page
  int cellsPerLine;            // cells of a formatted row
  pgigh *formatter;            // page formatter handle; owned, with its hyphenation table
  int view;                    // DOE_VIEW_FORMATTED or DOE_VIEW_CODES
  s__doeLocator cursor;        // the cursor
  int64_t startOffset;         // first offset of the document text
  int goalColumn;              // column + 1 that vertical moves aim for; 0 none
  int codesLineWidth;          // characters of a codes-view line (at most 120)
};

// ---- The page loop, reached through hooks ----
//
// The model calls the page formatter's page loop and its format-helper
// lookups through these (pgifmt and pgifhd), so that tests can put a page
// loop of known layout in their place. With no format function no page is
// ever formatted (lookups find no page). helper_span gives the grid pages
// of the table around an offset, for the page count estimate.
struct doe__page_loop {
  void (*format)(pgih *page);  // formats one page from its saved state
  // Drops the helpers (tables) and deferred text that a change at offset
  // affects; lowers *min_start to the first dropped helper's start. The
  // lowest first page of the dropped helpers, or UINT32_MAX for none.
  uint32_t (*drop_helpers)(pgigh *handle, int64_t offset, int64_t *min_start, int after);
  // The untainted helper whose range holds offset: 1 with its range, first
  // page and page count, else 0.
  int (*helper_span)(pgigh *handle, int64_t offset, int64_t *start, int64_t *end,
                     int *first_page, int *page_count);
};
extern doe__page_loop doe_page_loop;

// ---- Life cycle ----

// Callbacks handed on to the formatter unchanged.
struct doe__callbacks {
  pgi__style_lookup_fn style_lookup;
  pgi__option_string_fn option_string;
  pgi__table_lookup_fn table_lookup;
};

// A new model, or null (nothing left allocated) for a codes line width over
// 120, no memory, a hyphenation table that cannot be loaded or a formatter
// handle that cannot be made. Parameters 1 and 3 to 8 are not used.
doeh *doedci(int window_rows, int codes_width, int u3, int u4, int u5, int u6, int u7, int u8,
             zqerr__s_report *report, ebwh *ebw, int64_t start_offset, int rows_per_page,
             int cells_per_line, int start_in_codes, pgi__style_lookup_fn style_lookup,
             void *doc, pgi__option_string_fn option_string, pgi__table_lookup_fn table_lookup,
             const char *hyphen_table, int kind, int interpoint);
void doedcf(doeh *model);
// Mark slots a model's edit buffer must have: always 7.
int doemls(int kind, int window_rows, int min_depth);
void doeSetApplicationErrorHandler(doeh *model, doe__error_fn handler, void *data);
// Sends message to the error handler (dropped without one).
void doeReportError(doeh *model, const char *message);

// The formatter's read callback: the character at offset (two-byte
// characters combined), *next the following offset; a space and -1 at the end.
int doenxc(void *ebw, int64_t offset, int64_t *next);
// The character before offset; *start its first byte, or -1 and a space at
// the window's start.
int doepvc(void *ebw, int64_t offset, int64_t *start);
// The byte at offset, 0 outside the window. Never moves the cursor.
int doe_byte(const doeh *model, int64_t offset);

// ---- Views and locating ----

void doe_view_codes(doeh *model);
void doe_view_formatted(doeh *model);
int doe_locate_cursor(doeh *model);
int doe_locate_cursor_mode(doeh *model, int view);
int doeUpdateToLoc(doeh *model, int64_t offset);
int doeGotoBegOfDoc(doeh *model);
int doeGotoEndOfDoc(doeh *model);
void doeInvalidatePGIInfo(doeh *model, int64_t offset);
void doeInvalidateAll(doeh *model);
void doeSuspendPGI(doeh *model);
void doeResumePGI(doeh *model);
// 1 when the geometry changed (all pages dropped), 0 when it was the same.
int doeResizePages(doeh *model, int rows_per_page, int cells_per_line, int interpoint);
// 1 when the new table loaded; 0 leaves the formatter without one.
int doeChangeHyphenTable(doeh *model, zqerr__s_report *report, const char *name);
int64_t doeGetDocumentRows(doeh *model, int separators, int *estimated);
int64_t doeGetDocumentRowsMode(doeh *model, int view, int separators, int *estimated);
int64_t doeAbsoluteRowPgiFmt(doeh *model, int page, int row);
int64_t doellf(const doeh *model);

// ---- Cursor moves ----

enum {
  DOE_RIGHT = 0, DOE_LEFT = 1, DOE_UP = 2, DOE_DOWN = 3,
  DOE_RIGHT_KEEP = 4, DOE_LEFT_KEEP = 5, DOE_NEXT_CELL = 6, DOE_PREV_CELL = 7,
};

int doe_move(doeh *model, int type);
int doe_move_unit_right(doeh *model);
int doe_move_unit_left(doeh *model);
int64_t doe_previous_valid_offset(doeh *model, int64_t offset);
void doeMoveToFirstNonCodeChar(doeh *model);
int doe_home(doeh *model);
int doe_end(doeh *model);
int doe_move_by_word(doeh *model, int direction);
void doe_select_all_start(doeh *model);
int64_t doe_select_all_end(doeh *model);
int doeGotoPosition(doeh *model, int page, int row, int column);
int doeGotoClosestChar(doeh *model, int page, int row, int column);
int doeGotoClosestCharToPageRowCol(doeh *model, pgih *page, int64_t abs_row, int column);
int doeIsValidPageLoc(doeh *model, pgih *page, int row, int column);
// Locates offset in a formatted table; 0 when no table covers it or its
// layout failed (it is then ordinary text).
int doeLocateOffsetInTable(doeh *model, int64_t offset, s__doeLocator *locator);

// The table under the cursor; each is 0 (or -1 for the column) when the
// cursor is in no table or in one formatted as ordinary text.
int doeCursorInTable(doeh *model, int anywhere);
// direction 0 next cell, 1 previous cell, 2 up, 3 down; with stay set, a
// move that would leave the table fails.
int doe_move_in_table(doeh *model, int direction, int stay);
int doeGetTableBounds(doeh *model, int *rows, int *cols);
int doeGetTableRange(doeh *model, int64_t *first, int64_t *end);
// 0 outside the cells (in a fence or out of the table).
int doeGetTableCell(doeh *model, int64_t offset, int *row, int *col);
int doeGetTableCellColumn(doeh *model, int64_t offset, int x);

// ---- Edits ----

// Told about bytes before they go: the edit buffer's cursor is on the first.
typedef void (*doe__undo_fn)(void *data, int64_t count);

void doe_insert_char(doeh *model, int byte);
void doe_delete_char(doeh *model, int64_t count, doe__undo_fn undo, void *data);
enum { DOE_WORD_BACK = 1, DOE_WORD_FORWARD = 2 };
void doe_delete_word(doeh *model, int type, doe__undo_fn undo, void *data);

int doeIsPrintableCharacterAtOffset(doeh *model, int64_t offset, int hyphens);
int doeCharacterAt(doeh *model, int64_t offset);
void doeSetCharacterAt(doeh *model, int64_t offset, int byte);
// 1 when position lies inside a code as seen from reference.
int doeCodeParity(doeh *model, int64_t reference, int64_t position);
int64_t doe_scan_to_line_start(doeh *model, int64_t offset, int *has_text);
int64_t doe_scan_to_line_end(doeh *model, int64_t offset, int has_text);
// Codes-view break class of the code at offset (0 for none) and its bytes.
int code_type_here(doeh *model, int64_t offset, int *length);

// ---- Search ----

struct doeSearchSegment {
  int64_t start, end;
};
// Pieces of a match: even ones the literal parts, odd ones what the
// wildcard items matched.
struct DOE_SEARCH_SEGMENTS {
  int64_t count;
  doeSearchSegment *segments;
};

// 2n + 1 zeroed segments for a find string with n wildcard items; 0 without memory.
int doeInitSearchSegments(DOE_SEARCH_SEGMENTS *segments, const char *find);
void doeFreeSearchSegments(DOE_SEARCH_SEGMENTS *segments);
// Searches from the cursor (backwards when stop lies before it); on success
// the cursor moves to the match.
int doeFindText(doeh *model, const char *find, int match_case, int skip_hyphens,
                int64_t stop, DOE_SEARCH_SEGMENTS *segments);

struct doeMarkPlace {
  int64_t offset;
  int page;
  int row;  // absolute row in the formatted view, line in the codes view
  int column;
};
struct doeMark {
  doeMarkPlace start, end;
};
void doeDropMark(doeh *model, doeMark *mark, int view);

// ---- Whole-document passes ----

// Number of entries (array malloc'ed into *entries, the caller frees), -1
// without memory.
int doe_tableOfcontents(doeh *model, pgitoc_entry **entries);
int doe_tocgen(doeh *model, int max_level, int join_lines, const uint32_t *level1_template,
               const uint32_t *template_, zqios__s_stream *out, int *highest);
// Number of pages (map malloc'ed into *map), -1 without memory.
int doe_create_internal_page_map(doeh *model, PGI_INT_PAGE_MAP **map);
void doe_destroy_internal_page_map(PGI_INT_PAGE_MAP **map);
int doeGotoRefPage(doeh *model, const uint32_t *label);
// The reference-page callback, called by the page loop after each print page
// indicator: records where the page goes on when the indicator in the format
// state equals the wanted label.
int doeRefPageCallback(void *data, int page, int line);
enum { DOE_REF_LABEL = 35 };  // characters of a print page label that are compared
void zqios_stream_insert_chics(const uint32_t *chars, int n, zqios__s_stream *stream);

// ---- Character-set conversions ----

void doeUnicodeToVemsi(unsigned u, unsigned *out1, unsigned *out2);
void doeMacRomanToVemsi(int byte, unsigned *out1, unsigned *out2);
void doeWinAnsiToVemsi(int byte, unsigned *out1, unsigned *out2);
void doeMacRomanToVemsiM(char *out, const char *in, int size, int pass_codes, int drop_open);
void doeWinAnsiToVemsiM(char *out, const char *in, int size, int pass_codes, int drop_open);
void doeVemsiToMacRomanM(char *out, const char *in, int size, int pass_codes, int drop_open);
void doeVemsiToWinAnsiM(char *out, const char *in, int size, int pass_codes, int drop_open);
void doeVemsiToMacRomanS(char *out, const char *in, int size);
void doeVemsiToWinAnsiS(char *out, const char *in, int size);
void doeQuoricodeToMacRomanS(char *out, const uint32_t *in, int in_count, int n);
void doeQuoricodeToWinAnsiS(char *out, const uint32_t *in, int in_count, int n);
void doeQuoricodeToUnicode(uint32_t *out, const uint32_t *in, int in_count, int n);

// ---- Formatted view (page array) ----

doePageArray *doePagesCreate(doeh *model);
void doePagesDelete(doeh *model);
void doePagesDeleteAll(doeh *model);
pgih *doePagesGetPageByNumber(doeh *model, int64_t number);
pgih *doePagesGetPageAtCursor(doeh *model);
pgih *doePagesGetPageByRow(doeh *model, int64_t abs_row);
pgih *doePagesGetPageAtOffset(doeh *model, int64_t offset);
pgih *doePagesGetPageAtEnd(doeh *model);
void doePagesInvalidateAtOffset(doeh *model, int64_t offset);
pgixfs *doePagesGetInitialStatus(doeh *model);
int64_t doePageGetDocumentRows(doeh *model, int separators, int *estimated);
void doeSetPageNumbering(doeh *model, int bnum_odd, int bnum_even, int pnum_odd, int pnum_even,
                         int first_numbered);
void doeFormatPage(doeh *model, pgih *page);
int doeLocateOffsetOnPage(doeh *model, pgih *page, int64_t offset, s__doeLocator *locator);
int doeLocateFilePositionInFormattedView(doeh *model, int64_t offset, s__doeLocator *locator);
int doeGetCursorLeftMarginAdjustment(doeh *model);
int64_t doeCapturePageModel(doeh *model, pgih *page, uint16_t *out, int first_row,
                            int first_column);
int doeIsPageModelValid(doeh *model, pgih *page);
// Grows text to at least wanted units (new part zeroed); the capacity,
// unchanged when memory runs out.
int64_t doeCheckModelTextCapacity(doeModelText *text, int64_t wanted);
int64_t doeModelUnicharLen(const uint16_t *text);

// ---- Codes view ----

struct s__doeCodesLine;
doeCodesModel *doeCodesCreate(doeh *model);
void doeCodesDelete(doeh *model);
const s__doeCodesLine *doeCodesGetLineByRow(doeh *model, int64_t row);
const s__doeCodesLine *doeCodesGetLineAtCursor(doeh *model);
const s__doeCodesLine *doeCodesGetLineAtOffset(doeh *model, int64_t offset);
const s__doeCodesLine *doeCodesGetLineAtModelOffset(doeh *model, int64_t position);
void doeCodesInvalidateAtOffset(doeh *model, int64_t offset);
int64_t doeCodesGetDocumentRows(doeh *model, int *estimated);
int64_t doeCodesGetModelLength(doeh *model);
// 0 found, 1 not found.
int doeLocateCodeCursor(doeh *model, int64_t offset);
int doeLocateFilePositionInCodedModel(doeh *model, int64_t offset, int64_t *row, int *column,
                                      int64_t *position);
// Whether the code whose 0x1C lies just before *offset ends a codes-view
// line: 0 with *where 1 (before it), the display length with *where 0
// (after it), -1 when it forces nothing.
int doeForceLineEnding(doeh *model, int64_t *offset, int width, int has_text, int *where,
                       int *display_length, int *bytes_read);
