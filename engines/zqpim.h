// The print-image importer ("pimbri"): reads the pages of a print-image text
// (lines laid out with blanks, form feeds between pages, bold and underline
// made by overstriking), finds its page numbers, running heads, columns,
// headings, tables, letter parts and blocks, and writes it as text with
// dollar codes for the import recipe to turn into a coded document.
//
// Two parameter tables steer it, both line tables of "N value" lines ended by
// "-1" and "***": the factor table ("-pimbri i 1", thresholds of the page
// analysis) and the style table ("-pimbri o 1", choices of the output).
#pragma once

struct zqerr__s_report;
struct zqios__s_stream;
struct zqbte__s_engine;
struct zqpim__s_state;

// Codes, recorded under "pimbri".
enum {
  ZQPIM_E_BOXES = 100,           // a page needs more boxes than there are (message only)
  ZQPIM_E_NOMEM = 200,           // activation without memory
  ZQPIM_E_NEGATIVE = 220,        // a table line with a negative number other than -1
  ZQPIM_E_NOEND = 221,           // no "***" after the "-1" line
  ZQPIM_E_HEADER = 280,          // wrong first line
  ZQPIM_E_EOF = 282,             // the table ends before its "-1" line
  ZQPIM_E_NOSTYLE = 300,         // style table not found
  ZQPIM_E_STYLE_INACTIVE = 301,  // style table deactivated while inactive
  ZQPIM_E_NOFACTOR = 320,        // factor table not found
  ZQPIM_E_FACTOR_INACTIVE = 321,
  ZQPIM_E_INACTIVE = 500,        // process on an inactive engine
};

enum {
  ZQPIM_VALUES = 100,      // entries of a parameter table
  // The page grid. A print page is at most a few dozen lines of at most a
  // wide-carriage printer's 132 columns; the rest of a longer line is
  // dropped and flagged, the rest of a longer page goes on the next one.
  ZQPIM_LINES_MAX = 100,
  ZQPIM_COLUMNS_MAX = 200,
  ZQPIM_BOXES = 200,       // boxes of one page's analysis
  ZQPIM_SLOTS = 48,        // code texts of the output
};

// A style or factor table. Caller-owned; values are 0 until loaded.
struct zqpim__s_table {
  int active;                 // 1 once a table was read
  zqerr__s_report *report;    // first error goes here; not owned
  int value[ZQPIM_VALUES];    // entry N of the file; never negative
};

// Caller-owned.
struct zqpim__s_engine {
  int active;                 // 1 between activate and deactivate
  zqerr__s_report *report;    // first error goes here; not owned
  zqpim__s_state *state;      // working state and page planes; owned while active
};

// ---- Tables ----

// Clear the record (inactive, all values 0) and keep the report.
void zqpim_style_create(zqpim__s_table *table, zqerr__s_report *report);
void zqpim_factor_create(zqpim__s_table *table, zqerr__s_report *report);
// Read the table from an open stream: 0 (active), 280 wrong first line, 282
// no "-1" line, 220 a bad negative number, 221 no "***" after "-1".
int zqpim_style_activate(zqpim__s_table *table, zqios__s_stream *stream);
int zqpim_factor_activate(zqpim__s_table *table, zqios__s_stream *stream);
// The same with the file found on the search path: 300 (style) or 320
// (factor) when it cannot be opened.
int zqpim_style_activate_tablename(zqpim__s_table *table, const char *name);
int zqpim_factor_activate_tablename(zqpim__s_table *table, const char *name);
// Mark inactive. On an inactive table 301 or 321 is recorded; the result is
// 0 either way.
int zqpim_style_deactivate(zqpim__s_table *table);
int zqpim_factor_deactivate(zqpim__s_table *table);
void zqpim_style_destroy(zqpim__s_table *table);
void zqpim_factor_destroy(zqpim__s_table *table);

// ---- Engine ----

// The translation table pair the product measures braille widths with:
// contracted English, the rule table and its input table, found by name on
// the search path.
#define ZQPIM_BRAILLE_RULES "amerc.btb"
#define ZQPIM_BRAILLE_INPUT "engtxt.sct"

void zqpim_engine_create(zqpim__s_engine *engine, zqerr__s_report *report);
// Prepares a conversion with the two tables (their values are taken now),
// the translator that measures braille widths (may be null: print widths),
// the page grid's bounds (brought into 1..100 lines and 1..200 columns), the
// braille page the output is meant for, the styles mode (style codes in
// place of format codes) and the mapping mode of characters below 256 (0
// plain ASCII, 1 accented letters kept, 2 everything kept; negative: factor
// entry 36; above 2: 0). 0, or 200 when memory runs out (nothing is kept).
int zqpim_engine_activate(zqpim__s_engine *engine, const zqpim__s_table *factor,
                          const zqpim__s_table *style, zqbte__s_engine *braille,
                          int maximum_lines, int maximum_columns, int lines_per_page,
                          int cells_per_line, int styles_mode, int mapping_mode);
// Chooses the code texts of language 0 (English), 1 (French) or 2 (Spanish);
// other values give 0. Nothing on an inactive engine.
void zqpim_engine_set_language(zqpim__s_engine *engine, int language);
// Converts every page of input into output: 0, or 500 when inactive.
int zqpim_engine_process(zqpim__s_engine *engine, zqios__s_stream *output,
                         zqios__s_stream *input);
// Flags raised by the page reader; false for an inactive engine.
bool zqpim_engine_page_width_exceeded(const zqpim__s_engine *engine);
bool zqpim_engine_strange_chars(const zqpim__s_engine *engine);
// Release the working state when active; 0.
int zqpim_engine_deactivate(zqpim__s_engine *engine);
void zqpim_engine_destroy(zqpim__s_engine *engine);
