// Coded text on streams: character reading with line-end mapping, lines,
// UTF-8 characters, reading at an absolute position and the stream's own
// formatted writing.
//
// Coded text is vemsi bytes in which LF is the only line end, 0x1C code 0x1F
// is one code (name, then '~' and arguments), 0x1D is the assisted hyphen,
// 0x1E the hard space, and a lead byte with the byte after it one two-byte
// character. These functions pass all of them through unchanged.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct zqios__s_stream;

// Next byte with CR, LF, CR LF and LF CR each read as one LF (CR CR is two);
// -1 at the end. The byte looked at after a line end waits in the second
// pushed-back slot.
int zqios_stream_gcmt(zqios__s_stream *stream);
// Writes one byte (no CR is added to LF); the character, or -1 when it was not
// accepted, without a write callback, or for -1 itself.
int zqios_stream_pcmt(int character, zqios__s_stream *stream);
// One line (its LF not stored) into buffer[size], at most size - 1 characters;
// the character that did not fit is pushed back. Null when the end came first.
char *zqios_fgl(char *buffer, int size, zqios__s_stream *stream);
// The same for a stdio file: CR is dropped wherever it stands.
char *fgl(char *buffer, int size, FILE *file);
// count items of size bytes at an absolute offset, the position and the
// pushed-back bytes kept as they were; 0 when the stream cannot tell, seek or
// read.
size_t zqios_stream_gpbw(void *buffer, size_t size, size_t count, zqios__s_stream *stream,
                         int64_t offset);

// A UTF-8 character as a code point: the first byte with line-end mapping
// (gcmt) or without (gcw); 0xFFFD for a value beyond 31 bits; -1 when the end
// comes inside the sequence.
int zqios_stream_gcmt_utf8(zqios__s_stream *stream);
int zqios_stream_gcw_utf8(zqios__s_stream *stream);
// Writes a code point as UTF-8 (pcmt: LF as the single byte 10). The bytes
// written, or -1.
int zqios_stream_pcmt_utf8(int code_point, zqios__s_stream *stream);
int zqios_stream_pcw_utf8(int code_point, zqios__s_stream *stream);

// Formats with the core's own formatter and writes the bytes one by one.
// Flags " #+-0", width, precision, length letters h, l, ll, L; conversions
// d i u o x X p c s % n. Widths beyond ZQIOS_PRINTF_WIDTH_MAX are cut to it.
// Floating-point conversions write nothing and take no argument.
void zqios_stream_printf(zqios__s_stream *stream, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void zqios_stream_vprintf(zqios__s_stream *stream, const char *format, va_list args);

enum { ZQIOS_PRINTF_WIDTH_MAX = 255 };  // no field of the system is wider
