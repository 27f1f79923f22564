// The code reader: the lowest reading layer of the translator's input. It
// decodes two-byte characters, reduces white space to blank runs, turns line
// ends, blank lines, form feeds, tabs and line-end hyphens into what the
// input table asks for, and ends the input early at a code "lnb".
#pragma once

#include <cstdint>

struct zqerr__s_report;
struct zqios__s_stream;

// The style lookup result handed back by the document layer: the style's
// name, its start-code text, its end-code text, and the selected one of the
// two (null for an unknown style).
struct zqc_style {
  const char *name;
  const char *start;
  const char *end;
  const char *selected;
};
// data, style name, 1 for the end codes (0 start), place for the found name.
typedef zqc_style (*zqc_style_fn)(const char *data, const char *name, int end, char **found);

// Values of zqbin_engine_getc beyond characters.
enum {
  ZQBIN_END = 0xFF00,        // end of input
  ZQBIN_END_LNB = 0xFF01,    // input ended by a code "lnb"
  ZQBIN_RUN = 0xFF02,        // plus n: a blank run of n units
  ZQBIN_BLANK = 0xFF03,      // a single blank (also a line end turned blank)
  ZQBIN_EOS = 0xFF7F,        // end of the stream at the character level
};

// Codes, recorded under "biniq".
enum {
  ZQBIN_E_INACTIVE = -1,
  ZQBIN_E_FORMFEED = -2,     // form feeds met that the table forbids
  ZQBIN_E_TAB = -3,          // tabs met while the tab width is negative
};

// Caller-owned (embedded in the input reader); fields private by agreement.
struct zqbin__s_engine {
  int active;
  zqerr__s_report *report;
  int mode;                  // 0 full, 1 unified line ends, 2 raw; -1 full, not started
  unsigned char drop_trailing;  // blanks before a line end are dropped
  int code_start;            // code-start character (0x1C in coded text)
  int code_end;              // code-end character
  int line_end;              // line-end handling 0..2
  char para_prefix[5];       // paragraph prefix and its length
  int para_prefix_len;
  char form_feed[16];        // form-feed text
  int blank_lines;           // blank-line handling 0..3
  int hyphens;               // line-end hyphen handling
  int space_runs;            // space-run handling 0..4
  int tab_width;             // negative: tabs are forbidden
  zqc_style_fn style;        // style lookup (may be null) and its data
  const char *style_data;
  int last;                  // last value returned
  int64_t lines;             // line counter, from 1
  int bad_form_feeds;        // forbidden form feeds met (saturating)
  int bad_tabs;              // forbidden tabs met (saturating)
  zqios__s_stream *input;    // not owned
  unsigned char ended;       // an "lnb" code was seen: the input is over
  unsigned char draining;    // deliver what is read ahead, read no more
  // Code scanner.
  int scan_state;            // 0 text; 1 after code start; 2.. inside a code
  char style_name[32];       // name of a style code being read
  int style_len;
  int scan_kind;             // 0 none, 1 "lnb", 2 style start, 3 style end
  // White-space level.
  int ws_ahead;              // look-ahead value, -1 none
  int ws_ff;                 // position in the form-feed text, -1 none
  // Line level.
  int stack[8];              // push-back stack (a paragraph start needs 7) and its count
  int stack_len;
  unsigned char line_start;  // at the start of a line
  unsigned char hyphen_pass; // the next hyphen passes unchecked (a double hyphen)
  // Delivery level.
  int pend[4];               // values still to deliver and the index into them
  int pend_len;
  int pend_pos;
  int pend_hard;             // hard spaces still to deliver after a run
  int pend_hard_half;        // 1 when the second byte of a two-byte hard space is due
  int escape_count;          // characters still to pass after a 0x17
  unsigned char drop_run;    // a blank run right after an escaped character is dropped
  unsigned char escape_drop; // the 0x17 being passed followed a blank run
  unsigned char after_code_end;  // previous value delivered was the code end
  int deliver_ahead;         // look-ahead value, -1 none
};

// Zero-fills and binds the report; inactive.
void zqbin_engine_create(zqbin__s_engine *engine, zqerr__s_report *report);
// Binds the stream and sets the mode (0 becomes -1); clears the counters. 0.
int zqbin_engine_activate(zqbin__s_engine *engine, zqios__s_stream *input, int mode);
// As activate without changing the mode. 0.
int zqbin_engine_reactivate(zqbin__s_engine *engine, zqios__s_stream *input);
// The next character, or a value above; ZQBIN_END without a stream.
int zqbin_engine_getc(zqbin__s_engine *engine);
// Up to max characters into out, as that many getc calls would give them,
// while they are plain text that passes every level unchanged; stops before
// any other character and before the code end. The count (0 when getc's
// plain path does not apply now). With space, a run that stops at a single
// space before more plain text takes that space too (the next getc would
// give it) and sets *space to 1, else to 0.
int zqbin_engine_take_plain(zqbin__s_engine *engine, int *out, int max, int *space = nullptr);
// -1 when inactive, -2 / -3 for forbidden form feeds / tabs (recorded), else
// 0; inactive afterwards in every case.
int zqbin_engine_deactivate(zqbin__s_engine *engine);
void zqbin_engine_destroy(zqbin__s_engine *engine);
// Whether coded text holds a code matching name without case: mode 0 the
// code text begins with name, 1 also up to a '~', 2 only the whole name; in
// every mode the name must be followed by the code end, a space or '`'.
int zqbin_code_in_str(const zqbin__s_engine *engine, const char *text, const char *name, int mode);
