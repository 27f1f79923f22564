// The line edit buffer: an edit buffer over a paged file that always knows
// the cursor's line, column, line within the page and page, and the lengths
// of the current line and page. Several can exist; one is current, held in
// process-wide state (main thread only), and every call works on it.
//
// Its text is in page form: a line ends with LF, a page with FF, every FF
// follows an LF (or another FF), no byte equals the boundary, and the text
// ends with LF and FF.
#pragma once

#include <cstdint>
#include <cstdio>

struct edch;
struct ebwh;

constexpr int EBM_MAX_SIZE = 65535;  // its counts are 16-bit in the files it serves

// The counters of one line edit buffer.
struct ebm__s_counters {
  int64_t page;           // page number, from 0
  int64_t line_in_page;   // line within the page, from 0
  int64_t column;         // bytes since the line's start
  int64_t line;           // line number, from 0 (every LF and FF ends a line)
  int64_t page_length;    // lines (LFs) of the current page before its FF
  int64_t line_length;    // bytes of the current line before its LF or FF
};

// One mark: position + 1 (0 = free), line, column.
struct ebm__s_mark {
  int64_t position;
  int64_t line;
  int64_t column;
};

// A line edit buffer. Allocated by ebmini; private by agreement.
struct ebmh {
  ebwh *edit_buffer;        // the window and buffer
  ebm__s_mark *marks;       // the caller's marks
  int mark_count;           // slots in marks
  ebm__s_counters saved;    // the counters while another buffer is current
};

// The current buffer and its live counters.
struct ebm__s_state {
  ebmh *current;            // null when none is current
  ebm__s_counters counters;
};
extern ebm__s_state ebm__state;

// Saves the current buffer's counters, makes a new buffer over [0, length) of
// paged_file in buffer[size] current, brings its text into page form and
// puts the cursor at 0. Null without memory, for size above EBM_MAX_SIZE, or
// when the text cannot be read.
ebmh *ebmini(edch *paged_file, int64_t length, unsigned char *buffer, int size,
             unsigned char boundary, ebm__s_mark *marks, int mark_count, int reserved,
             int min_slide);
// Full write-back and flush of the current buffer, which is freed (none is
// current afterwards). Its total length, or a negative code.
int64_t ebmfin();
// Makes record current.
void ebmnow(ebmh *record);
// Full write-back and flush; 0 or a code.
int ebexe();

// ---- Moves with bookkeeping (bytes 0..255; the boundary at the edges) ----
int ebmmcr();
int ebmmcl();
void ebmgal(int64_t line);        // to the start of line (<= 0: the text's start)
void ebmglp(const unsigned char *pointer);  // to a byte of the buffered text
void ebmglb();                    // to the start of the current line
void ebmgle();                    // to the end of the current line (its LF or FF)
void ebmgfb();                    // to the text's start
void ebmgfe();                    // to the text's end
int ebmmcn();                     // the byte at the cursor
const ebm__s_counters *ebmcnt();  // the current counters

// ---- Raw moves and edits: no bookkeeping ----
int ebmcr();
int ebmcl();
void ebic(int byte);
void ebdc();

// ---- Edits with bookkeeping; the cursor stays on the inserted byte ----
void ebmic(int byte);
void ebmdc();
void ebmis(const char *text);
void ebmds(int64_t n);

// ---- Marks ----
int ebmdm();               // new mark at the cursor; index or -1
int ebmmm(int index);      // existing mark to the cursor; index or -1
void ebmfm(int index);     // frees a slot
void ebmgm(int index);     // cursor to the mark when it lies inside the window

// ---- Reading out and slides ----
// The line from the cursor (at most size - 1 bytes and a NUL); the cursor
// moves past its LF or FF. The line's length.
int64_t ebmrcr(char *buffer, int64_t size);
// The window's text to file; 1, or 0 at a short write.
int ebmwef(FILE *file);
int ebmrrr();
int ebmrrl();
