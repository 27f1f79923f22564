// Page furniture (braille page numbers, print page indicators, running
// titles, bottom lines), page numbering, and the page's error list.
#pragma once

// Error codes recorded in a page.
enum {
  PGI_E_PAD_END = -3,       // padding end column out of range
  PGI_E_COLUMN = -2,        // current column out of range
  PGI_E_ROW = -1,           // current row out of range
  PGI_E_UNKNOWN_CODE = 1,   // type (2 for a name the code-name table lacks), p1..p3
  PGI_E_NO_PROGRESS = 2,
  PGI_E_IN_BLOCK = 3,       // code type, block kind
  PGI_E_CENTRE_END = 4,     // centred block end without its start
  PGI_E_TITLE_END = 5,      // running-title end without its start
  PGI_E_GROUP_IN_GROUP = 7,
  PGI_E_CODE_IN_GROUP = 8,  // code type, piece count
  PGI_E_GROUP_END = 9,
  PGI_E_THIRD_TITLE = 10,   // title_count
  PGI_E_NO_ROOM = 11,       // running title beside the bottom line, or a second bottom line
  PGI_E_BOTTOM_END = 12,
  PGI_E_BOTTOM_ROOM = 14,   // the bottom line beside the running title
  PGI_E_BOTTOM_CUT = 15,    // length reached
  PGI_E_TITLE_ROWS = 16,    // reserved, captured
  PGI_E_PASSES = 18,
};

// Places the page top with its furniture shown.
void pgibpl();
// Places the page top; show 0 reserves the furniture's room with spaces.
void pgibplf(int show);
// Places the page bottom: 0 when the page must be formatted again, else 1.
int pgibpm();
int pgibpmf(int show);
// The print page indicator at its position (place: with its text).
void pgibpp(int place, int show);
// The running-title lines.
void pgibpt(int place, int show);
// The braille text of a page number into buffer[20], last character first;
// returns its length.
int pgi_set_page_displayed(unsigned char *buffer, int number, int roman);
// Body lines of the page about to start; *top_out = rows taken at the top.
int pgi_precount_rows(int *top_out);
// Pads the current line with spaces up to column end, which becomes current.
void pgicwk(int end);
// Records an error in the page; returns the new error count.
int pgifer(int code, int a, int b, int c, int d);
// Closes an open block (error 3); 1 when ending the line filled the page.
int pgiico();
