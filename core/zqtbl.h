// The line-table reader: a header line naming the table kind and version, then
// one value or record per logical line, with the common escapes and comments,
// and usually a closing "***". Errors are recorded under "rtbl".
//
//   in the file          gives
//   CR                   nothing (dropped wherever it stands)
//   LF                   end of the physical line
//   | and blank          a comment: the rest of the physical line is skipped
//   | at the line's end  end of the logical line
//   ||                   one |
//   | and three digits   the byte of that decimal value (000..255)
//   | and 256..999       a | (error -70)
//   | and anything else  a | ; the three characters after it are consumed (error -60)
//
// A logical line loses its trailing blanks; a line that yields nothing is
// skipped.
#pragma once

struct zqerr__s_report;
struct zqios__s_stream;

struct zqtbl__s_lintbl {
  int active;                // 1 between activate and deactivate
  zqerr__s_report *report;   // first error goes here; not owned; may be null
  zqios__s_stream *stream;   // the table's text; not owned
  int line;                  // physical lines read since activation
};

enum {
  ZQTBL_E_ESCAPE = -60,     // bar followed by something that is no escape
  ZQTBL_E_BYTE = -70,       // escape value above 255
  ZQTBL_E_LONG = -75,       // line cut to the buffer
  ZQTBL_E_HEADER = -81,     // first line is not the expected header
  ZQTBL_E_NOEND = -100,     // no "***" after the last line
  ZQTBL_E_RANGE = -160,     // number outside its range
  ZQTBL_E_INACTIVE = -200,  // not active (never recorded)
  ZQTBL_E_ACTIVE = -201,    // already active
};

// Inactive, no stream, line 0.
void zqtbl_lintbl_create(zqtbl__s_lintbl *table, zqerr__s_report *report);
// Binds stream and checks the first logical line against header exactly: 0;
// -81 when it differs (the table stays inactive); -201 when already active.
int zqtbl_lintbl_activate(zqtbl__s_lintbl *table, zqios__s_stream *stream, const char *header);
// Next logical line into buffer[size]; an empty line at the end of the stream.
// -75 when the line was cut to size - 1 characters (reading can go on), -60 or
// -70 for a bad escape in it, else 0.
int zqtbl_lintbl_read(zqtbl__s_lintbl *table, char *buffer, int size);
// A line read as a decimal number into *out; -160 outside minimum..maximum. A
// failed read leaves *out alone and returns 0.
int zqtbl_lintbl_readint(zqtbl__s_lintbl *table, int minimum, int maximum, int *out);
// A line's first byte (0 for an empty line).
int zqtbl_lintbl_readchic(zqtbl__s_lintbl *table, char *out);
// 1 unless the line begins with '0'.
int zqtbl_lintbl_readboolean(zqtbl__s_lintbl *table, int *out);
// Ends reading: the next logical line must be "***" (else -100); -200 when not
// active.
int zqtbl_lintbl_deactivate(zqtbl__s_lintbl *table);
// Deactivates an active table (with its end check).
void zqtbl_lintbl_destroy(zqtbl__s_lintbl *table);
