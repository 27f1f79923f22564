// The edit buffer: one document's coded text, held in a paged file and
// edited through a fixed memory buffer that the caller provides.
//
// Only a stretch of the text around the cursor is in memory, contiguous from
// the buffer's start; inserting and deleting move the bytes behind the
// cursor. When the cursor leaves the stretch, more is read from the paged
// file (a slide); when the buffer fills, a third of it is written back; a
// full write-back puts the whole window back into the paged file in order.
//
// Paged-file failures do not lose text: the operation that met one does
// nothing (a move reports the boundary, an edit is not made) and the handle
// keeps the first failure (ebwerr).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct edch;
struct ebwh;

// Callbacks the owner hands in with ebwscb; user data is the owning document.
typedef void (*ebw__log_fn)(ebwh *handle, void *user_data, const char *format, ...);
typedef void (*ebw__debug_fn)(ebwh *handle, void *user_data, const char *a, const char *b, int n);
// code is EBW_WRITE_BACK_START just before a full write-back and
// EBW_WRITE_BACK_DONE just after it.
typedef void (*ebw__write_back_fn)(ebwh *handle, void *user_data, int code);

enum { EBW_WRITE_BACK_START = 0, EBW_WRITE_BACK_DONE = 801 };

// Bytes moved in one piece inside the paged file, and written to stdio files.
constexpr int EBW_PIECE = 2048;

// The smallest buffer an edit buffer accepts: room for a few bytes, the
// cursor's byte and the boundary.
constexpr int EBW_MIN_SIZE = 8;

// Invariant: the window's text is the paged file from window_start up to
// file_offset, then the buffered text, then the paged file from
// file_offset + consumed on, window_length bytes in all. The cursor position
// is file_offset + (cursor - start) while the cursor is inside the buffered
// text; at the window's end the cursor sits on text_end.
struct ebwh {
  edch *paged_file;          // where the text lives; not owned
  int min_slide;             // least bytes moved between buffer and paged file in a slide
  unsigned char *start;      // first byte of the caller's buffer; the buffered text starts here
  unsigned char *text_end;   // one past the buffered text; holds the boundary
  unsigned char *buffer_end; // start + the buffer's size
  unsigned char *cursor;     // the cursor's byte in the buffer
  int64_t consumed;          // paged-file bytes from file_offset on that the buffered text stands for
  int buffered;              // text_end - start
  int free;                  // bytes still free (one is always kept for the boundary)
  int64_t after_length;      // text following the window in the paged file
  int64_t window_start;      // offset of the window's first byte
  int64_t file_offset;       // paged-file offset at which the buffered text begins
  int64_t *marks;            // the caller's marks: position + 1, or 0 for a free slot
  int64_t window_length;     // current length of the window's text
  int64_t total;             // window_start + window_length + after_length at the last full write-back
  int64_t position;          // absolute offset of the cursor
  int mark_count;            // slots in marks
  unsigned char boundary;    // what moves return at the window's edges; never in the text
  int error;                 // first paged-file failure met, 0 while none
  ebw__log_fn log;           // kept for the owner; never called here
  ebw__debug_fn debug;       // kept for the owner; never called here
  ebw__write_back_fn write_back;  // called around each full write-back
  void *user_data;           // passed to the callbacks
};

// ---- Life cycle ----

// The window [start, end) of a text of total bytes in paged_file, edited in
// buffer[size] (not owned) with mark_count marks (cleared). Reads the first
// min(end - start, (size - 1) / 2) bytes and puts the cursor at start.
// min_slide is cut to [1, size / 2]. Null without memory, for a buffer under
// EBW_MIN_SIZE, a bad window, or when the first bytes cannot be read.
ebwh *ebwini(edch *paged_file, int64_t total, int64_t start, int64_t end, unsigned char *buffer,
             int size, unsigned char boundary, int64_t *marks, int mark_count, int reserved,
             int min_slide);
// With write_back, a full write-back and a flush of the paged file first;
// frees the handle. The total length (window start + window length + after
// length); a negative code when the write-back or the flush failed.
int64_t ebwfin(ebwh *handle, int write_back);
// After the caller wrote the text into the paged file directly.
void ebwsmz(ebwh *handle, int64_t window_length, int64_t total);
// Sets the callbacks; a null handle is ignored.
void ebwscb(ebwh *handle, ebw__log_fn log, ebw__debug_fn debug, ebw__write_back_fn write_back,
            void *user_data);
// Sets the number of mark slots in use.
void ebwmls(ebwh *handle, int count);
// The first paged-file failure met, or 0.
int ebwerr(const ebwh *handle);

// ---- Position and characters (bytes 0..255) ----

int64_t ebwgl(const ebwh *handle);   // the cursor position
int64_t ebwgel(const ebwh *handle);  // the window's end
int ebwmcn(const ebwh *handle);      // the byte at the cursor (the boundary at the end)
// One byte right; the byte reached. At the end: no move, the boundary.
int ebwmcr(ebwh *handle);
// One byte left; the byte reached. At the start: no move, the boundary.
int ebwmcl(ebwh *handle);
// To an absolute position; the byte there. Outside the window: to the
// nearer edge, the boundary.
int ebwmca(ebwh *handle, int64_t position);
// The byte before the cursor (the boundary at the start).
int ebwpcl(ebwh *handle);
void ebwgfb(ebwh *handle);  // to the window's start
void ebwgfe(ebwh *handle);  // to the window's end

// ---- Edits; the cursor stays on the first byte after the change (for an
// insert, the first inserted byte). Marks after the cursor follow. ----

void ebwic(ebwh *handle, int byte);
void ebwis(ebwh *handle, const char *text);
void ebwdc(ebwh *handle);
void ebwds(ebwh *handle, int64_t n);
void ebwdis(ebwh *handle, int64_t n, const char *text);

// ---- Searches ----

// 0 with the cursor on the first byte at or after it, else 1 with the
// cursor back (the scan also ends at a byte 0).
int ebwfcr(ebwh *handle, int byte);
// The same to the left, the cursor's own byte excluded.
int ebwfcl(ebwh *handle, int byte);
// 1 with the cursor on the first occurrence of text starting in
// [from, limit]; else 0 with the cursor where the scan ended.
int ebwfsr(ebwh *handle, const char *text, int case_sensitive, int64_t from, int64_t limit);
// 1 with the cursor on the nearest occurrence ending before from and
// starting at or after limit; else 0.
int ebwfsl(ebwh *handle, const char *text, int case_sensitive, int64_t from, int64_t limit);

// ---- Marks ----

int ebwdm(ebwh *handle);                                   // new mark at the cursor; index or -1
int ebwmm(ebwh *handle, int index);                        // mark to the cursor; index or -1
int ebwmma(ebwh *handle, int index, int64_t position);     // mark to a position; index or -1
void ebwfm(ebwh *handle, int index);                       // frees a slot
void ebwgm(ebwh *handle, int index);                       // cursor to a mark
int64_t ebwgml(const ebwh *handle, int index);             // position; -1 free, 0 bad index

// ---- Reading out ----

// Bytes from the cursor up to the first stop byte, LF, FF or the end; at
// most size - 1 stored and a NUL; the cursor ends one past the byte that
// ended the read.
int64_t ebwrcr(ebwh *handle, char *buffer, int64_t size, int stop);
// Copies count bytes of the window's text from position (no cursor move);
// 0 or the paged-file code.
int ebwget(ebwh *handle, int64_t position, void *buffer, size_t count);
// Writes the window's text to file; 1, or 0 at the first short write.
int ebwexe(ebwh *handle, FILE *file);
// The same; with whole, from offset 0 up to the window's end plus the text after it.
int ebwwef(ebwh *handle, FILE *file, int whole);

// ---- Write-back and slides ----

// Full write-back; 0 or the paged-file code (then nothing changed).
int ebwelm(ebwh *handle);
// Make room by writing out a part of the buffer on its left or right side
// (a full write-back when a part would be too small); 0 or a code.
int ebwrrr(ebwh *handle);
int ebwrrl(ebwh *handle);
// Moves count bytes inside the paged file from one offset to another,
// overlapping ranges included; 0 or a code (then the file is unchanged).
int ebwses(ebwh *handle, int64_t from, int64_t to, int64_t count);
