// WordPerfect documents (3.x, 5.x, 6.x) read as tokens of one token space,
// with nested sources for embedded texts, the packets that hold font names,
// style names and the document summary, the style-set file "wpstyles.wsc"
// and the date formats. Procedural; no wx.
#pragma once

#include <cstdint>
#include <cstdio>

struct zqios__s_stream;

// ---- Tokens ----

enum {
  WPT_DAMAGED = 952,     // damaged input or an unassigned byte
  WPT_END = 953,         // end of the document
  WPT_TOO_LONG = 954,    // a function longer than the caller's buffer (skipped)
  WPT_NEST_END = 955,    // end of a nested source
  WPT_UNASSIGNED = 956,  // unassigned variable-length function or subfunction
};

enum { WPF_MAX_NEST = 8, WPF_BUFFER = 8192 };

// One nested source: a memory block or a region of the document's stream.
struct wpf_source {
  int kind;                    // 1 memory, 2 file region
  const unsigned char *memory; // kind 1: the next byte
  int64_t back;                // kind 2: the stream position to return to
  int64_t left;                // bytes left
};

// The reader context: cleared at the start of each conversion.
struct wpf_context {
  zqios__s_stream *stream;     // the document
  int64_t index_offset;        // 5.x: 16; 6.x: the index area
  uint32_t document_offset;    // first byte of document text
  int product_type;            // 1 is WordPerfect
  int file_type;               // 10: 5.x and 6.x document; 44: 3.x document
  unsigned encryption_key;     // nonzero: password-protected
  int major_version;
  int minor_version;
  int reader_version;          // 1 5.x, 2 6.x, 3 3.x, 0 none (set by the caller)
  const unsigned char (*character_map)[2];  // 6.x text bytes 0..0x7F: (set, code)
  unsigned char *font_pool;    // 5.x: the font-name packet, or null
  uint32_t font_pool_size;
  uint32_t *font_offsets;      // 5.1: each font's name in the pool
  int font_count;
  uint32_t *packet_values;     // 6.x: per index entry (font class, style-map number)
  int packet_value_count;
  wpf_source sources[WPF_MAX_NEST];
  int depth;                   // active nested sources
  unsigned index_count;        // 6.x: entries of the index area
  int skip_level3;             // skipped-region levels, per reader (never below 0)
  int skip_level6;
  int size_warned;             // the message parameter holds a packet diagnostic
};

// The 6.x character map: text bytes 0..0x7F to (character set, code).
extern const unsigned char wp6_chr_map[128][2];

// Reads the header: 1 when valid, else 0 (a short read too). Clears the
// nesting, the packet tables and the skipped-region levels.
int wpinit(wpf_context *context, zqios__s_stream *stream);

// The next token into buffer[size] with its count. wprdd3 and wprdd6 drop
// skipped regions; the u forms and wprdd5 are raw.
int wprdd3(wpf_context *context, unsigned char *buffer, int size, int *count);
int wprdd3u(wpf_context *context, unsigned char *buffer, int size, int *count);
int wprdd5(wpf_context *context, unsigned char *buffer, int size, int *count);
int wprdd6(wpf_context *context, unsigned char *buffer, int size, int *count);
int wprdd6u(wpf_context *context, unsigned char *buffer, int size, int *count);
// The next token without moving on; -1 for a reader version of 0.
int wppdd(wpf_context *context, unsigned char *buffer, int size, int *scratch);

// Pushes a memory source: 0, or 1 when 8 are active.
int wptitk(wpf_context *context, const unsigned char *bytes, int length);
// Pushes the text of a 6.x packet: 0, or 1 on failure.
int wptipk(wpf_context *context, int packet);

// ---- Packets ----

struct wpf_packet {
  int flags;        // 6.x byte 0
  int type;         // packet type
  uint32_t size;    // data size
  uint32_t offset;  // data offset
};

// The 6.x index entry of number; 0 when there is none.
int wp6lpd(wpf_context *context, int number, wpf_packet *entry);
// The first packet of type numbered above start: its number, 0 when none or
// not a document, -1 on a read error, 1 when a 6.x entry runs out of file.
int wpfdp(wpf_context *context, int start, int type, wpf_packet *entry);
// The 6.x entry of number: 1, 0 for a file that is not a 6.x document, -1 on
// an error or a number at or above the count.
int wpldp(wpf_context *context, int number, wpf_packet *entry);

// A style map of the style set, as wppkin matches 6.x style packets to it.
struct wp_stylemap {
  int32_t name;       // pool offset of the style name
  uint32_t start;     // output record at the style's start (0xFFFF none)
  uint32_t end;       // ... at its end
  uint32_t body;      // ... for its body
};

// Loads the packet tables: 0, 1 a needed 5.x packet is missing, 2 no
// memory, -1 a read error. pool holds pool_size bytes of names.
int wppkin(wpf_context *context, const wp_stylemap *maps, int map_count, const char *pool,
           uint32_t pool_size);
void wppkfn(wpf_context *context);
// The name of font number, or null.
const char *wpfnlu(wpf_context *context, int number);

enum { WP_SUMMARY_SIZE = 1500, WP_SUMMARY_TYPE = 95 };
// The 5.x document summary; the document type is the text at offset 95.
struct wp_summary {
  char bytes[WP_SUMMARY_SIZE];
};
// 0, 1 no summary packet, 2 no memory, 3 damaged, -1 a read error.
int wpds(wpf_context *context, wp_summary *summary);

// ---- Dates ----

enum { WP_DSR_SIZE = 1316 };
// Date strings of one language (zero-terminated texts at fixed offsets).
struct wp_datestr {
  char code[4];
  char name[52];
  char am[22];
  char pm[22];
  char months[12][52];
  char month_abbrevs[12][12];
  char weekdays[7][52];
  char weekday_abbrevs[7][12];
};
static_assert(sizeof(wp_datestr) == WP_DSR_SIZE, "the record's layout is fixed");

// Where the dates come from for a conversion: the default record and the
// work area (both the caller's), and the language "US".
void wpdate_begin(const wp_datestr *defaults, wp_datestr *work);
// The clock the dates read (null: the system's); for tests.
void wpdate_set_clock(int64_t (*now)());
// Switches the date language (its first two letters).
void wpdtin(const char *language);
// The current local date and time in format[length] into text[size].
void wpdate(const unsigned char *format, int length, char *text, int size);
// Fills work from "WP.LRS": 0 found, 1 not found, 2 damaged.
int wprlrs(const char *language, wp_datestr *work);
// One line of "WP.LRS": 0, 1 when it does not end as expected, 2 at the end.
int read_line(wpf_context *context, char *field, int size, int end);

// ---- The style set ----

// Options of a conversion (nine 32-bit fields); the style set can override them.
struct wpbri_options {
  int32_t output;               // 0: the caller's edit buffer
  int32_t grade2;               // 1 contracted, 0 uncontracted
  int32_t courier_computer;     // text in courier as computer braille
  int32_t mark_print_pages;     // 0, 1 page breaks, 2 also page 1
  int32_t preserve_hard_pages;
  int32_t compress_skipped;
  int32_t paragraph_style;      // 0 none, 1 skip line, 2 newline tag, 3 both
  int32_t indent_unit;          // WordPerfect units (1/1200 inch) per indent step
  int32_t styles_based;
};

struct wpss_header {
  int32_t flags;                // bit n: override value n-1 below
  int32_t overrides[7];         // grade 2, courier, page marks, hard pages, compress, paragraph, indent
  int32_t default_value;        // default output record: value (not used)
  uint32_t default_blocks;      // ... its block table
};
struct wpss_context_map {
  int32_t context;
  uint32_t second, third;
  uint32_t record;              // output record (0xFFFF none)
};
struct wpss_output {
  int32_t value;                // not used
  uint32_t blocks;              // block table (0xFFFF: the default record's)
};
struct wpss_text {
  uint32_t texts[5];            // pool offsets: opening, first line, every line, last line, closing
  int32_t threshold;            // line threshold
};
struct wpss_blocks {
  uint32_t text[19];            // text record per attribute 0..18
};

enum { WPSS_MAX_PUSHED = 4 };

// One loaded style set and the stack the conversion keeps over it.
struct wp_styleset {
  wpss_header header;
  char *pool;                   // names and texts, by offset
  uint32_t pool_size;
  wpss_context_map *contexts;
  int context_count;
  wp_stylemap *styles;
  int style_count;
  wpss_output *outputs;
  int output_count;
  wpss_text *texts;
  int text_count;
  wpss_blocks *blocks;
  int block_count;
  struct {
    uint32_t record;            // output record (entry 0: the default)
    int unmapped;               // pushes that mapped nothing
  } stack[WPSS_MAX_PUSHED + 1];
  int depth;                    // pushed entries above entry 0
};

// Reads one value or record of kind from file, 16-bit values widened to 32
// and 32-bit to 64 bits: nonzero when the file ends early.
int simpleread(FILE *file, void *record, int kind);

// Loads "wpstyles.wsc" from the search path for a document read by
// context's reader (a 5.x document's type can choose a named set): 0, or -1
// with nothing left allocated.
int wpss_load(wp_styleset *set, wpf_context *context);
// Loads from an open file (tests, the loader above).
int wpss_load_file(wp_styleset *set, FILE *file, wpf_context *context);
void wpss_free(wp_styleset *set);
// Replaces each option whose flag bit is set by the set's value.
void wpss_apply(const wp_styleset *set, wpbri_options *options);
// The style stack: 0, or -1 past 4 pushed entries.
int wpss_push_record(wp_styleset *set, uint32_t record);
int wpss_push_context(wp_styleset *set, int context);
void wpss_pop(wp_styleset *set);
uint32_t wpss_current(const wp_styleset *set);

// ---- Conversion into coded text ----

struct zqerr__s_report;
struct ebwh;

// Results of wpbri other than 0 and a failed open's own result.
enum {
  WPBRI_E_STYLES = -1,       // "wpstyles.wsc" missing or damaged; style stack too deep
  WPBRI_E_NOMEM = 1010,
  WPBRI_E_HEADER = 1040,     // wrong signature or a short header
  WPBRI_E_NOT_WP = 1050,     // not a WordPerfect document
  WPBRI_E_VERSION = 1060,    // no reader for this file type and version
  WPBRI_E_READ = 1080,       // seek, tell or a packet failed
  WPBRI_E_NEST = 1120,       // an embedded text cannot be pushed
  WPBRI_E_PASSWORD = 1170,
  WPBRI_E_NO_ZERO = 1180,    // 5.x embedded text without its separating zero
  WPBRI_E_NOTE = 1190,       // 6.x note packet unreadable
};

// Converts the document at path into coded text at the cursor of buffer:
// 0, or an error number above (what was written so far stays). Everything
// allocated is freed on both paths; not re-entrant.
int wpbri(zqerr__s_report *report, const wchar_t *path, ebwh *buffer, const wpbri_options *options,
          const wp_datestr *default_dates, wp_datestr *date_work);

// The character sets 1..12 as ".csm" line tables on the search path.
enum { WPEC_SETS = 12, WPEC_TEXT = 32 };
// The highest code of a set (0 outside 1..12).
int wpec_hival(int set);
// Allocates the tables: 0, or 1 without memory (nothing left allocated).
int wpecin();
void wpecfn();
// Loads one set's table (a missing file leaves its texts empty).
void wpecrd(zqerr__s_report *report, int set);
// The text of a character: set 0 the byte itself for 32..126, else
// "ASCII Code %d"; sets 1..12 their table's text; empty outside them.
void wpechr(zqerr__s_report *report, int set, int code, char *text, int size);
