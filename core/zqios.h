// Byte streams over files, memory and other sources, the small integer
// readers used with them, and opening files through the search prefixes.
//
// A stream kind is nothing but an activate function that fills the record's
// handle and callbacks through zqios_stream_activate; the generic operations
// below dispatch through the callbacks and know no kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct zqerr__s_report;
struct zqios__s_stream;

// Callbacks of a stream kind. handle is the kind's own state. read and write
// record their own failures in report; their int results are not used.
typedef int (*zqios__close_fn)(void *handle, zqerr__s_report *report);
// mode tells whether the stream is read (0, 1) or written (2, 3) next.
typedef int (*zqios__rewind_fn)(void *handle, zqerr__s_report *report, int mode);
// Puts up to count bytes into buffer; *got = bytes delivered, 0 at the end.
typedef int (*zqios__read_fn)(void *buffer, zqerr__s_report *report, size_t count,
                              size_t *got, void *handle);
// Takes count bytes; *put = bytes accepted. Gets the stream record itself so
// that a kind may replace its handle (a growing buffer moves when it grows).
typedef int (*zqios__write_fn)(const void *data, zqerr__s_report *report, size_t count,
                               size_t *put, zqios__s_stream *stream);
// position is an absolute byte offset.
typedef int (*zqios__seek_fn)(void *handle, zqerr__s_report *report, int64_t position);
typedef int (*zqios__tell_fn)(void *handle, zqerr__s_report *report, int64_t *position);

// A stream. The caller owns the record (usually a local); fields are private
// by agreement except to a kind's own activate function.
struct zqios__s_stream {
  int active;                // 1 while bound, 0 otherwise
  int unget1;                // first pushed-back byte (0..255) or -1; delivered first
  int unget2;                // second pushed-back byte or -1 (line-end mapping)
  zqerr__s_report *report;   // bound at creation; not owned; may be null
  uint64_t written;          // bytes accepted by write since activation
  void *handle;              // the kind's state; owned as the kind says
  zqios__close_fn close;     // null = nothing to close
  zqios__rewind_fn rewind;   // null = fall back to seek_set(0)
  zqios__read_fn read;       // null = not readable
  zqios__write_fn write;     // null = not writable
  zqios__seek_fn seek_set;   // null = not seekable
  zqios__tell_fn tell;       // null = cannot tell its position
};

// Stream modes.
enum {
  ZQIOS_READ_TEXT = 0,
  ZQIOS_READ_BINARY = 1,
  ZQIOS_WRITE_TEXT = 2,
  ZQIOS_WRITE_BINARY = 3,
  ZQIOS_READ_BY_NAME = 4,   // text when the name ends in ".txt", else binary
  ZQIOS_WRITE_BY_NAME = 5,
};

// Codes of the stream layer, recorded under "zqios".
enum {
  ZQIOS_E_ACTIVE = -1,        // activation of an active stream
  ZQIOS_E_NOMEM = -2,
  ZQIOS_E_INACTIVE = -3,
  ZQIOS_E_NOTFOUND = -4,      // search-path open found nothing
  ZQIOS_E_MODE = -6,          // mode not allowed for this kind
  ZQIOS_E_NOSEEK = -8,        // no seek or tell callback
  ZQIOS_E_READONLY = -9,      // writing asked of a read-only kind
  ZQIOS_E_RANGE = -10,        // seek outside a buffer, or a failed file seek
  ZQIOS_E_SEEKWRITE = -11,    // seek on a stream that cannot be read
  ZQIOS_E_NOHANDLE = -12,     // capture: no handle
  ZQIOS_E_NOTBUFFER = -13,    // capture: not a buffer stream
  ZQIOS_E_NORESULT = -14,     // capture: null result pointer
};

// ---- Life cycle ----

// Clears the record (inactive, nothing pushed back) and binds report. Never
// fails, allocates nothing.
void zqios_stream_create(zqios__s_stream *stream, zqerr__s_report *report);
// Binds an inactive stream to handle and callbacks (any may be null); 0. On an
// active stream: records -1, closes the old binding, leaves the stream
// inactive and returns -1.
int zqios_stream_activate(zqios__s_stream *stream, void *handle, zqios__close_fn close,
                          zqios__rewind_fn rewind, zqios__read_fn read,
                          zqios__write_fn write, zqios__seek_fn seek_set,
                          zqios__tell_fn tell);
// Closes the binding; *written (when not null) gets the bytes written. -3
// (recorded) for an inactive stream; a nonzero close result is recorded and
// returned.
int zqios_stream_deactivate(zqios__s_stream *stream, uint64_t *written);
// Closes an active stream as deactivate does; nothing for an inactive one.
void zqios_stream_destroy(zqios__s_stream *stream);

// ---- Generic operations ----

// Whole items of size bytes read (pushed-back bytes first).
size_t zqios_stream_read(void *buffer, size_t size, size_t count, zqios__s_stream *stream);
// Whole items accepted; 0 without a write callback.
size_t zqios_stream_write(const void *data, size_t size, size_t count, zqios__s_stream *stream);
// Next byte 0..255, or -1 at the end, on error or without a read callback.
int zqios_stream_getc(zqios__s_stream *stream);
// Pushes byte back into the first slot; returns it, or -1 for a null stream.
int zqios_stream_ungetc(int byte, zqios__s_stream *stream);
// The unread bytes of a buffer stream being read with nothing pushed back,
// for a reader that scans them in place: their count, the first at *bytes;
// 0 for every other stream (read those by getc) and at the end.
size_t zqios_stream_span(const zqios__s_stream *stream, const unsigned char **bytes);
// Marks the first n bytes of the span read (n no more than its count).
void zqios_stream_skip(zqios__s_stream *stream, size_t n);
// The byte when it was accepted, else -1.
int zqios_stream_putc(int byte, zqios__s_stream *stream);
// 0 when all of text was accepted; -1 at the first byte refused.
int zqios_stream_puts(const char *text, zqios__s_stream *stream);
// 1 at the end (looks one byte ahead into unget1), else 0.
int zqios_stream_eof(zqios__s_stream *stream);
// -3 (recorded) when inactive; else the kind's rewind or seek to 0 (a nonzero
// result is recorded).
int zqios_stream_rewind(zqios__s_stream *stream, int mode);
// -8 without a seek callback, -11 when the stream cannot be read, else the
// kind's result. Pushed-back bytes stay.
int zqios_stream_seek_set(zqios__s_stream *stream, int64_t position);
// -8 without a tell callback, else the kind's result; pushed-back bytes are
// not counted.
int zqios_stream_tell(zqios__s_stream *stream, int64_t *position);

// 1 for modes 0 and 1.
int zqios_mode_is_for_reading(int mode);
// Maps modes 4 and 5 by name (text for a name longer than ".txt" that ends in
// it, any case); other modes come back unchanged.
int zqios_mapped_mode(int mode, const char *name);
int zqios_mapped_mode_w(int mode, const wchar_t *name);
// "r", "rb", "w", "wb" for modes 0..3; null for others.
const char *zqios_fopen_mode(int mode);
const wchar_t *zqios_fopen_mode_w(int mode);

// ---- Kinds ----

// A stdio file: read for modes 0 and 1, write otherwise; seek and tell; the
// file is closed on deactivation only when close_flag is nonzero.
int zqios_stream_activate_fp(zqios__s_stream *stream, FILE *file, int mode, int close_flag);
// The caller's block: read (length readable bytes) for reading modes, else
// write (capacity length, never overflowed). -1 (existing binding kept) on an
// active stream; -2 when the record cannot be allocated.
int zqios_stream_activate_buf(zqios__s_stream *stream, int mode, void *block, size_t length);
// A growing buffer, written only: -6 for a reading mode, -2 without memory.
// Capacity grows by the larger of growth and what a write lacks.
int zqios_stream_activate_autobuf(zqios__s_stream *stream, int mode, size_t initial_size,
                                  size_t growth);
// Reads nothing (reading mode) or swallows everything (writing mode).
int zqios_stream_activate_nul(zqios__s_stream *stream, int mode);
// Copies what a writable buffer stream holds into a new malloc'ed block (NUL
// added when terminate), *length without the NUL. -14 for a null block
// pointer; else *block = null first, then -3 inactive, -13 not a buffer
// stream, -6 not writable, -12 no handle, -2 no memory, 0. Stays active.
int zqios_stream_capture_buf(zqios__s_stream *stream, char **block, int terminate,
                             size_t *length);

// ---- Integer helpers ----

// Big-endian value of n (0..8) bytes: signed (sign-extended) or unsigned.
int64_t fpis(const unsigned char *bytes, int n);
uint64_t fpiu(const unsigned char *bytes, int n);
// Little-endian 16-bit (sign-extended), 32-bit and 64-bit integers, byte by
// byte. They do not test for the end: a missing byte counts as 0xFF, so a
// reader that must notice a short file checks with the _exact form.
int zqios_stream_mdri(zqios__s_stream *stream);
int32_t zqios_stream_mdrl(zqios__s_stream *stream);
int64_t zqios_stream_mdrv(zqios__s_stream *stream);
int mdri(FILE *file);
int32_t mdrl(FILE *file);
int64_t mdrv(FILE *file);
// Little-endian signed value of n (1..8) bytes into *value; the number of
// bytes that came (n unless the input ended).
int zqios_stream_mdr_exact(zqios__s_stream *stream, int n, int64_t *value);
int mdr_exact(FILE *file, int n, int64_t *value);
// count items of size bytes at an absolute offset, position restored; the
// items read, or 0 when the position cannot be taken or set.
size_t fgpbw(void *buffer, size_t size, size_t count, FILE *file, int64_t offset);

// ---- Opening files through the search prefixes ----
//
// A strategy holds up to three methods, one per 4-bit group, tried from bits
// 8-11 down to bits 0-3: 1 = the name unchanged, 2 = each search prefix
// followed by the name with ASCII capitals made small. Bit 13 bypasses the
// cached-stream hook.
enum {
  ZQIOS_BY_NAME = 0x100,          // the name unchanged only
  ZQIOS_BY_PREFIX = 0x200,        // the prefixes only
  ZQIOS_NAME_THEN_PREFIX = 0x120,
  ZQIOS_PREFIX_THEN_NAME = 0x210,
  ZQIOS_NO_CACHE = 0x2000,
};

// The first file that opens with open_mode; the path that opened goes to
// found[found_size] (when not null). A failed prefix search empties found; a
// failed name-alone try leaves it. Null when nothing opens.
FILE *zqios_search_fopen(const char *name, char *found, size_t found_size,
                         const char *open_mode, int strategy);
FILE *zqios_search_fopen_w(const wchar_t *name, wchar_t *found, size_t found_size,
                           const wchar_t *open_mode, int strategy);
// Strategy 0x120. The empty name gives standard output for "w" and "wb",
// standard input otherwise. found holds at least 255 bytes.
FILE *fopes(const char *name, const char *open_mode, char *found);
FILE *fopes_w(const wchar_t *name, const wchar_t *open_mode, wchar_t *found);
// Strategy 0x200 (prefixes only).
FILE *fopes_skip_unprefixed(const char *name, const char *open_mode, char *found);
FILE *fopes_skip_unprefixed_w(const wchar_t *name, const wchar_t *open_mode, wchar_t *found);

// Opens the file found into an inactive stream (mode 0..3); 0 when the stream
// is active afterwards, else -4 (nothing recorded).
int zqios_stream_activate_filename_search(zqios__s_stream *stream, const char *name,
                                          char *found, size_t found_size, int mode,
                                          int strategy);
int zqios_stream_activate_filename_search_w(zqios__s_stream *stream, const wchar_t *name,
                                            wchar_t *found, size_t found_size, int mode,
                                            int strategy);
// A new stream record (no report) open on the file found, or null (nothing
// left allocated). Close it with zqios_close.
zqios__s_stream *zqios_search_open(const char *name, char *found, size_t found_size,
                                   int mode, int strategy);
zqios__s_stream *zqios_search_open_w(const wchar_t *name, wchar_t *found, size_t found_size,
                                     int mode, int strategy);
// Closes and frees a stream of zqios_search_open: 0, or -1 for a null
// stream, a failed close, or an inactive stream (-3 recorded). Always frees.
int zqios_close(zqios__s_stream *stream);

// Cached-stream hook: called before (phase 0, file null) and after (phase 1)
// each method; a result of 0 means the hook took charge of the stream.
// char_size is 1 for narrow names and 4 for wide ones.
typedef int (*zqios__cache_fn)(void *parameter, int phase, zqios__s_stream *stream, int mode,
                               FILE *file, int char_size, const void *name, int method,
                               void *found, size_t found_size);
// Installs hook and parameter (null removes it); the previous ones go to the
// out-parameters when not null. Returns 0.
int zqios_search_add_cache(zqios__cache_fn hook, void *parameter, zqios__cache_fn *old_hook,
                           void **old_parameter);
