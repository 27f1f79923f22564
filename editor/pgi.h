// The page formatter's records: the per-document handle, page records with
// their cells, and the format state and context of the page being formatted.
//
// Pages are formatted strictly in order: page n starts from the state that
// the formatting of page n - 1 saved into it. The format state and context
// are process-wide and formatting runs on the main thread only.
#pragma once

#include <cstdint>

#include "engines/zqbin.h"
#include "engines/zqbte.h"


struct pgigh;
struct pgih;
struct edch;
class zqwxFormatHelperList;
class zqwxFormatHelper;
class pgiDeferredTextArray;
class pgiDeferredTextSegment;
class pgiEmbeddedObjectCollection;
struct pgiMajorFormatContexts;

// ---- Sizes ----

enum {
  PGI_MAX_CELLS = 160,      // longest line and longest word: braille lines are far shorter
  PGI_WORD_LIMIT = 156,     // cells a word takes from the input; the rest stay for one more piece
  PGI_MAX_PARAMS = 14,      // parameters of one code
  PGI_MAX_ERRORS = 10,      // errors kept per page (more are only counted)
  PGI_PNUM_MAX = 36,        // print page indicator cells
  PGI_TITLE_LINES = 2,      // running-title lines
  PGI_TABS = 9,             // tab stops
  PGI_BREAK_CHARS = 10,     // break characters of continuation division
  PGI_NAME_BUF = 9,         // code name while parsing: 8 characters and a NUL
  PGI_STYLE_NAME = 32,      // style name taken from a style code: 31 characters and a NUL
  PGI_SIDE_MAX = 160,       // side text cells
  PGI_TITLE_NEST = 8,       // enclosing page types remembered for nested contexts
};

// Attribute bits of a cell.
enum {
  PGI_ATTR_BOLD = 1,
  PGI_ATTR_ITALIC = 2,
  PGI_ATTR_UNDERLINE = 4,
  PGI_ATTR_BOX = 256,  // the cell belongs to a box line
};

// Source offset of a cell that has no source character (fill, padding,
// furniture, generated numbers).
enum : int64_t { PGI_NO_SOURCE = -2 };

// One cell of a page or of a word.
struct pgich {
  uint32_t ch;    // 16-bit internal character, 32 for padding, or a graphics or fill value
  uint32_t attr;  // PGI_ATTR_ bits; 0 for furniture, padding and fill
};

// ---- Callbacks of the handle ----

// The character at offset (two-byte characters combined, 28 for a code start,
// 31 for a code end); *next = offset of the following character, -1 at the end.
typedef int (*pgi__read_char_fn)(void *read_data, int64_t offset, int64_t *next);
// End offset of the text.
typedef int64_t (*pgi__get_length_fn)(void *read_data);
// Fills *result (the style's name, start codes, end codes and the selected
// one of the two; deferred text copies and restores all four) for a style name; which is 0 for the start codes, 1 for the
// end codes; every pointer is null for an unknown style. name_out may be null.
typedef void (*pgi__style_lookup_fn)(zqc_style *result, void *style_doc, const char *name,
                                     int which, char **name_out);
typedef const char *(*pgi__embedded_file_name_fn)(void *doc, int number);
// Graphics use of an embedded object of a graphics kind.
typedef int (*pgi__graphics_use_fn)(void *option_doc, int kind);
// Length of an option string copied into buffer[size].
typedef int (*pgi__option_string_fn)(void *option_doc, const char *option, char *buffer, int size);
// Resolves a table name into two buffers.
typedef int (*pgi__table_lookup_fn)(void *option_doc, const char *name, char *buffer1, int size1,
                                    char *buffer2, int size2);
// Reference-page callback, called with its data.
typedef int (*pgi__ref_page_fn)(void *data, int page, int line);

// Entry of the internal page map: one per page of the document.
struct PGI_INT_PAGE_MAP {
  int page_number;   // braille page number shown on the page
  char num_suffix;   // character after the page number (space = none)
  int roman;         // 1 when the number is roman
  int reserved[3];   // zero
};

// ---- Handle: one per document ----

struct pgigh {
  int *ref_page_map;                // reference-page map: 45 ints per entry, or null
  int ref_page_map_count;           // entries it holds; none beyond them is written
  PGI_INT_PAGE_MAP *int_page_map;   // internal page map, or null
  int int_page_count;               // entries of int_page_map
  void *toc_par;                    // table-of-contents collection array, or null
  pgi__ref_page_fn ref_page_fcn;    // reference-page callback, or null
  void *ref_page_data;              // its data
  pgi__read_char_fn read_char;      // reads the text (the editor model's doenxc)
  pgi__get_length_fn get_length;    // end of the text (ebwgel)
  pgi__style_lookup_fn style_lookup;               // styles of the document
  pgi__embedded_file_name_fn embedded_file_name;   // set by the document layer; not called here
  pgi__graphics_use_fn graphics_use;               // null means use 1
  pgi__option_string_fn option_string;             // used by the table formatter
  pgi__table_lookup_fn table_lookup;               // used by the table formatter
  void *option_doc;                 // handed to option_string and table_lookup
  void *read_data;                  // handed to read_char and get_length
  void *style_doc;                  // handed to style_lookup
  int64_t style_code_end;           // during a style_lookup call: the offset of the code's 0x1F
  struct pghtab *hyph_table;        // hyphenation table; owned by the caller, given back by pgigfi
  edch *scratch_store;              // temporary paged file (when asked and a namer is set), or null
  int double_sided;                 // braille embossed on both sides

  // Format-control settings, from the format table (defaults in pgigis).
  int title_gap;                    // blank lines after the running title
  int first_numbered_page;          // braille page numbers below this are not shown
  int keep_lines;                   // lines that must remain for a keep-lines code
  int blank_lines;                  // blank lines of a keep-lines code
  unsigned char cont_char;          // leader character after the tab stops
  unsigned char digit_letters[10];  // braille letters for the digits 0 to 9
  int heading_keep;                 // lines that must remain for a centred heading
  int heading_blank;                // blank lines before a centred heading
  unsigned char letter_sign;        // sign before roman page numbers
  unsigned char number_sign;        // sign before arabic page numbers
  int pind_mode;                    // print page indicator mode (0 to 4)
  int pind_style;                   // 0: indicator ends a dash line; 1: in the middle
  int no_cont_letter;               // 1 stops the continuation letter
  int pind_break;                   // line break after the print page indicator (0 to 2)
  int para_indent;                  // paragraph indent column (1 or more)
  int para_blank_lines;             // blank lines before a paragraph
  int para_indent_relative;         // paragraph indent counts from the left margin
  unsigned char roman_case;         // 'L' lower-case roman page numbers, else upper

  int print_kind;                   // 0 braille document, 1 print document
  int reformat_mark;                // lowest page whose reference data must be rebuilt
  zqwxFormatHelperList *helper_list;  // format helpers (tables); owns them
  int64_t cursor_offset;            // offset whose page position is asked for
  int cursor_row, cursor_col, cursor_indent, cursor_page;  // where it was found
  int64_t cursor_hier_offset;       // hier_offset where the gatherer met the offset
  int cursor_hier_level;            // hier_level there; -1 at the start of every pass
  int cursor_state;                 // 0 not on this page, 1 found on it, 2 beyond it
  int64_t cursor_style_offset;      // style_offset where the gatherer met the offset
  char cursor_style_name[PGI_STYLE_NAME];  // the paragraph style's name there
  int cpsic;                        // 1: a pending space that a code drops is written first
  pgiDeferredTextArray *deferred_text;             // deferred text collections
  pgiEmbeddedObjectCollection *object_collection;  // embedded objects
  int graphics_flags;               // bit 0, bit 1: graphics options of the document
  int graphics_line_slop;           // extra lines added to every image
  unsigned char end_space_flag;     // 1: the space read at the end of the text is ignored
  pgiMajorFormatContexts *major_contexts;          // major format contexts, or null
};

// ---- Format state: saved at the top of every page ----

// A placement of a running title or bottom line.
struct pgiside {
  int kind;   // 'l', 'r', 'c' or 'd'
  int left;   // cells kept free at the left
  int right;  // cells kept free at the right
};

// A text of the bottom line (up to 160 cells).
struct pgibtext {
  uint32_t text[PGI_MAX_CELLS];
  int count;
};

struct pgitab {
  int col;              // 1-based column
  unsigned char align;  // 'L', 'C', 'R', 'D', 'M'
  unsigned char lead_style;  // ' ' none, 'P', 'R' or a leader letter
  int lead_char;        // leader cell value
};

struct pgixfs {
  int lea_count;                    // reference points met so far; indexes ref_page_map

  // Deferred text being placed.
  zqc_style dt_saved_style;          // style record saved while deferred text is placed
  int64_t dt_saved_style_offset;    // its style_offset
  int64_t dt_saved_pos;             // pos and pos_sub to return to
  int dt_saved_pos_sub;
  int dt_lead_style, dt_lead_char;  // print page indicator line start saved meanwhile
  pgiDeferredTextSegment *dt_current;  // segment being placed, or null
  int64_t dt_limit;                 // offset up to which deferred text may be collected
  int dt_kind;                      // 2 placed by a code, 3 placed at a reference point

  int ref_pending;                  // next completed line is recorded in ref_page_map
  int ref_line, ref_page, ref_roman, ref_next;  // values recorded with a reference point
  unsigned char ref_mark;           // a reference point was recorded at the last page end

  // Table-of-contents entry.
  unsigned char toc_open, toc_first_line, toc_has_text, toc_take_page;
  int toc_index;                    // entry of toc_par being filled
  int toc_roman, toc_page;          // braille page number for the entry
  int toc_levels[37], toc_levels2[37];  // print page text copies, count in the last element
  int64_t toc_offset;               // start offset of the entry
  int toc_level;                    // its level
  unsigned char toc_page_text[20];  // page number text
  int toc_page_len;

  // Page numbering.
  int parity;                       // 1 odd (right-hand) page, 2 even
  unsigned char num_suffix;         // after a page number; space = none
  unsigned char digit_letters[10];  // braille letters for the digits
  int first_numbered_page;          // page numbers below this are not shown
  int page_number;                  // braille page number the next page top shows
  int double_sign;                  // roman numbers of several letters get the sign twice
  unsigned char letter_sign, number_sign;  // space = none
  int page_index;                   // index of the page in the document, from 0
  int roman;                        // braille page numbers are roman
  int bnum_pos[2];                  // braille page number position, odd and even pages

  unsigned char dt_autoplace[160];  // deferred collections placed at reference points, "~"-ended
  zqc_style style;                   // the current style (expansion source of the live pass)

  // Bottom line.
  pgibtext bottom_a, bottom_b, bottom_c, bottom_d, bottom_new;
  pgiside bottom_side;
  int bottom_count;                 // bottom lines captured (0 or 1)
  int bottom_parity;                // 1 odd, 2 even, 3 all pages
  int bottom_len;                   // the bottom line as composed for this page
  uint32_t bottom_text[PGI_MAX_CELLS];
  int bottom_compose;               // 0 captured, 1 d-a, 2 c, 3 c-b-d

  // Hierarchy.
  int64_t hier_offset;
  unsigned char hier_level, hier_keep;
  int hier_first, hier_right, hier_runover;
  int first_step, first_limit, level_limit, right_step, right_limit, runover_step, runover_limit;

  int64_t style_offset;             // offset of the current style's start code
  char style_name[PGI_STYLE_NAME];  // name of the paragraph style in force (ends with ".")
  int mode;                         // 0 right, 1 normal, 2 centred, 3 box, 4 title, 5 bottom
  int extra_indent;                 // added to every new margin
  int margin;                       // left margin of the next line

  // Side text placed once at a column of a later line.
  uint32_t side_text[PGI_SIDE_MAX];
  int side_target, side_start, side_len;
  unsigned char side_align;

  int64_t pos;                      // offset of the next item; page start at the top
  int pos_sub;                      // position in a multi-part item; -1 none
  int64_t end_pos;                  // offset reached when the page was completed
  int open_block;                   // 0 none, 1 centred, 2 title capture, 3 bottom capture
  int blank_pending;                // blank lines before the next text
  int clip_blank;                   // cut pending blank lines to the room at the next top

  // Print page indicator.
  int pind_mode;                    // 0 to 4
  uint32_t pnum_text[PGI_PNUM_MAX];
  unsigned char cont_letter;        // space none, else 'A' to 'Z'
  int pnum_len;
  uint32_t pnum_next[PGI_PNUM_MAX + 1];  // waiting for the next page; count in the last
  int pind_style, no_cont_letter, pind_break;
  int pnum_pos[2];                  // position on odd and even pages

  // Paragraphs.
  int para_indent_def, para_blank_def;
  unsigned char para_relative_def;
  int para_indent_cur, para_blank_cur;
  unsigned char para_relative_cur;

  int foot_reserve;                 // lines kept free at the bottom
  int eff_margin;                   // cells kept free at the right end of text lines
  int right_margin;                 // right margin set by codes (0 to 159)
  int right_hang;                   // right margin asked by the second value of a right-margin code
  unsigned char side_capture;       // the next word is captured as side text
  int runover_delta;                // runover less first-line margin
  unsigned char keep_flag;          // the next line is a runover line
  unsigned char keep_flag_next;     // line held text where the last keep block started

  // Ruled lines.
  unsigned char rule_chars[9];
  short rule_lines[10];
  int rule_count, rule_spacing;

  int line_spacing;                 // blank lines after every text line
  pgitab tabs[PGI_TABS];
  unsigned char leader_char;        // leader after the tab stops
  int tab_base;                     // base column of tab stops
  int furniture_at_end;             // bit 1 indicator, bit 0 running title at the page end
  int title_parity;                 // 1 odd, 2 even, 3 all pages
  int title_len[PGI_TITLE_LINES];
  uint32_t title_text[PGI_TITLE_LINES][PGI_MAX_CELLS];
  pgiside title_side;
  int title_count;                  // running-title lines captured (0 to 2)

  // Line start of the next text.
  unsigned char linestart_pending;
  int target_col;                   // 1-based
  unsigned char lead_style;
  int linestart_kind;               // 0 to 8
  int lead_char;
  unsigned char align;              // 'L', 'C', 'R', 'M', 'D'
  int decimal_char;                 // the character on which 'D' aligns
  int min_gap;                      // gap kept after earlier text
  int fallback_col;                 // column used by 'M' when the target cannot be

  int fill_increment;               // print page number fill increment; 0 none pending
  unsigned char fill_style;         // 'R' roman, else digits
  int vcentre_a, vcentre_b;         // vertical centring values
  uint32_t break_chars[PGI_BREAK_CHARS];
  int break_count;
  int hyphen_char;                  // -1: the hyphenation table's
  int hyph_min;                     // least part before a hyphen; negative: the table's
  int mt_offset, mt_runover;        // margin-type values after side text
  int graphics_page;                // 0 none, 1 and 2 a graphic took the page, 3 stays blank
  unsigned char font_flags;         // bold 1, italic 2, underline 4
  int word_mode;                    // word-division mode carried from word to word
  int skip_starts, skip_ends;       // skip codes met
  zqwxFormatHelper *table_carry;    // format helper still placing pages, or null
  unsigned char pm_pending;         // side text written since the last break
  int pm_col;                       // column of a margin-type line start
  unsigned char margin_text_mark;   // text received since the last margin check
  zqbte__s_state translator;        // the braille translator's state, reset at the first page
  int table_type;
  char table_letters[8];
  // Box line (code type 186): columns recorded by the next-tab-stop codes
  // (-1 until recorded), box_counts[0] how many were recorded (0 to 2), and
  // the line-fill style's name with its length.
  int box_cols[2], box_counts[2];
  uint32_t box_pattern[20];
  int box_len;
  char title_string[33];            // page-type name used as the running title
  signed char title_string_pages;   // open contexts that have a page type
  // The page types of the enclosing open contexts, outermost first: an
  // inner context's end makes the one around it current again.
  char title_outer[PGI_TITLE_NEST][33];
  signed char mfc_open;             // major format contexts started and not yet ended
};

// ---- Page record: one per page ----

enum { PGI_ERR_VALUES = 5 };  // error code and its four values

struct pgih {
  int reserved;                 // zero
  pgih *next_page;              // following page record, or null (set by the page array)
  pgih *prev_page;              // preceding page record, or null
  int64_t *line_model_offsets;  // per line, offset in the formatted view's text; may be null (malloc'ed; freed with the page)
  int64_t **cell_offsets;       // per line, per cell, source offset (-2 none); may be null
  pgixfs *next_state;           // state block of the following page, or null
  int rows;                     // lines per page (at least 1)
  int alloc_rows;               // lines allocated (at least rows)
  int *line_len;                // [alloc_rows + 1] cells used per line; the last is the scratch line
  pgich **cells;                // [alloc_rows + 1][alloc_cells] the page image
  int *first_mapped;            // [alloc_rows + 1] first cell with a source
  int *line_aux;                // [alloc_rows] zeroed at each restart of the page
  int *line_mark;               // [alloc_rows + 1] -1 at each restart of the page
  int64_t *graphic_line_start;  // [alloc_rows] graphic line source offset from the page start; 0 none
  pgigh *handle;                // owning handle
  int alloc_cells;              // cells allocated per line (at least cells_per_line)
  int cells_per_line;           // cells per line (at least 1)
  pgixfs state;                 // the state at the top of this page; its pos is the start offset
  int bottom_rows;              // lines kept free at the bottom for the bottom line
  int title_rows;               // lines used at the top by the running title and its gap
  int64_t end_offset;           // where the next page starts; -1 when this page ends the document
  int pnum_width[4];            // width taken by the page number at positions 1 to 4
  unsigned char formatted;      // 1 once the page has been formatted
  unsigned char last_page;      // 1 when end_offset is -1
  int error_count;              // errors recorded (may exceed 10)
  int err_col[PGI_MAX_ERRORS];  // column + 1 of each kept error
  int err_line[PGI_MAX_ERRORS]; // line + 1
  int64_t err_offset[PGI_MAX_ERRORS];             // state pos when it was recorded
  int err_info[PGI_MAX_ERRORS][PGI_ERR_VALUES];   // code and four values
};

// ---- Word: one token of the word gatherer ----

struct wordata {
  uint32_t kind;            // 1 word of text, 2 code
  uint32_t end_reason;      // 1 end of text, 2 space, 3 full, 4 code follows, 5 group end
  int64_t break_offset;     // offset of the space that ended the token; -2 from an inline code
  int64_t next_offset;      // where reading resumes
  int32_t start_mode;       // word-division mode when the token began
  int32_t end_mode;         // and when it ended
  int32_t cursor_index;     // cell read at the handle's cursor offset; -1 none
  int32_t count;            // cells, 0 to 160
  uint32_t flags[PGI_MAX_CELLS];    // bit 0: a line break is allowed after the cell
  int64_t offsets[PGI_MAX_CELLS];   // source offset of each cell; -2 none
  pgich cells[PGI_MAX_CELLS];       // character and attributes
  uint8_t has_text;         // the code has a text argument
  int64_t start_offset;     // where the last piece began (a code: its 0x1C)
  int64_t start_position;   // position in the expansion string there; -1 from the document
  int32_t param_count;      // parameters, 0 to 14
  int32_t code_type;        // from the code-name table; 2 unknown
  int32_t params[PGI_MAX_PARAMS];   // numbers, or lower-case letters
  uint8_t present[16];      // present[i]: parameter i + 1 was given
};

// ---- Format context: set up anew for each page ----

struct pgixc {
  int line;                 // lines completed on the page
  int64_t pos;              // offset reached
  int pos_sub;
  int keep_reserve;         // lines held back at the bottom during a keep retry
  int bnum_pos;             // braille page number position for this page
  int bottom_parity;
  int min_right;            // right margin of this pass
  int pnum_pos;             // print page indicator position for this page
  unsigned char pnum_at_end, title_at_end;
  int title_parity;
  int title_rows;
  unsigned char mode_change_pending;
  int mode_after;
  unsigned char indent_first;
  int title_rows_saved;     // -1 none
  unsigned char page_started;   // the page top furniture has been placed
  int head_lead;            // 0, -1 or -2
  int found_col, found_row, found_indent, found_page;  // found cursor; row -1 not yet, -2 beyond
  int col;                  // column on the current line
  int saved_col;
  unsigned char saved_has_text;
  int break_kind, prev_break_kind;  // 101 paragraph end, 102 heading end
  unsigned char newline_pending;
  unsigned char has_text;   // the current line holds text
  int row;                  // line array being written (rows = the scratch line)
  int64_t word_offset1, word_offset2;  // pending space source offset is the second
  int saved_col_adjust, col_adjust;
  int left_reserve, lwrsr;  // cells reserved at the left and right of the line
  pgih *page;               // the page being formatted
  wordata word;             // the token being formed
  wordata piece;            // the gatherer's scratch piece
  int group_open;           // a group is open in the word being gathered
  unsigned char toc_first_line_mark;   // first-line mark of the table of contents
  int64_t min_end;
};

// The process-wide format state and context.
extern pgixfs pgixfs_g;
extern pgixc pgixc_g;

// Debug builds check that the formatter runs on the thread that first used it.
void pgi_assert_main_thread();

// ---- Life cycle ----

// A zeroed handle with the callbacks stored; scratch_store opened when
// want_store is nonzero. Null when memory runs out.
pgigh *pgigin(pgi__read_char_fn read_char, void *read_data, pgi__style_lookup_fn style_lookup,
              void *doc, pgi__option_string_fn option_string, pgi__table_lookup_fn table_lookup,
              struct pghtab *hyph_table, int want_store);
void pgigin_set_cpsic(pgigh *handle);
// Format-control settings to their defaults; print_kind 0.
void pgigis(pgigh *handle);
void pgigeo(pgigh *handle, pgi__get_length_fn get_length);
void pgi_set_ref_page_fcn(pgigh *handle, pgi__ref_page_fn fcn, void *data);
void pgi_set_ref_page_map(pgigh *handle, int *map);
// Entries the reference-page map holds (0 when it is replaced or cleared).
void pgi_set_ref_page_map_count(pgigh *handle, int count);
void pgi_set_int_page_map(pgigh *handle, PGI_INT_PAGE_MAP *map, int count);
void pgi_set_toc_par(pgigh *handle, void *parameters);
// Frees the handle and what it owns; returns its hyphenation table for the
// caller to free. Null for a null handle.
struct pghtab *pgigfi(pgigh *handle);
// A zeroed page record; rows and cells below 1 become 1. Null when memory
// runs out (nothing is left allocated).
pgih *pgiini(pgigh *handle, int rows, int cells_per_line, int alloc_rows, int alloc_cells);
// The state of the start of a document into page->state.
void pgiins(pgih *page);
// Frees a page record; null is ignored.
void pgifin(pgih *page);

