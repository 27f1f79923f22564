// Equations of the outside equation editor in imported documents: their
// conversion into braille mathematics codes, the failure texts written in
// their place, and the first failure kept for the document's report.
#pragma once

#include "converters/zqwrd.h"

#include <cstddef>
#include <cwchar>
#include <string>

struct zqios__s_stream;

// The failure record an equation conversion updates: the one a Word
// document carries.
typedef zqwrd__s_mathtype_failure zqwrd_failure_info;

// Result codes of a conversion besides the editor's own (-1 .. -18, -9999).
enum {
  ZQWRD_MT_EXCEPTION = -19999,       // the conversion threw
  ZQWRD_MT_OBJECT_INVALID = -19998,  // an equation object could not be read
  ZQWRD_MT_MISSING_SYMBOL = -19997,
  ZQWRD_MT_CANNOT_LOAD = -19996,
  ZQWRD_MT_NOT_FOUND = -19995,       // the editor's translator is missing
  ZQWRD_MT_CONNECTION_FAIL = -19994,
  ZQWRD_MT_TRANSLOAD_FAIL = -19993,  // no translator could be selected
};

// The bracketed text written in place of an equation that failed with code,
// "[MathType Conversion Error: mt<code>]" for a code of no name; cut to
// size - 1 bytes. Returns buffer.
char *zqwrd_mathtype_failure_text(int code, char *buffer, size_t size);

// Converts one equation (the editor's data after its object header) into
// braille mathematics codes written to out; texPath is not used, options go
// to the mathematics translation. 0 on success; otherwise the failure text
// of the code is written to out, and the code becomes the record's first
// failure when the record (which may be null) has none yet.
int zqwrd_write_stream_as_equation_mathtype(zqwrd_failure_info *failure, zqios__s_stream *out,
                                            const void *data, size_t length,
                                            const wchar_t *texPath, int options);
// The same without the failure text: a failing equation leaves nothing in
// out, for the caller to say so in its own words.
int zqwrd_convert_equation_mathtype(zqwrd_failure_info *failure, zqios__s_stream *out,
                                    const void *data, size_t length, const wchar_t *texPath,
                                    int options);
// The transcriber's note that stands for an equation object that could not
// be read: "Equation <number> could not be read." in the note style; the
// number counts the document's equation objects from 1.
void zqwrd_write_equation_note(zqios__s_stream *out, int number);
// The conversion chain itself: the equation editor's LaTeX for the data,
// made one piece of inline mathematics ("mtlpp.sbt"), translated, and
// stripped of the span and paragraph codes around it ("mtltxx.sbt"). Its
// result code; only the last pass writes to out.
int zqwrd_write_buf_as_equation(const void *data, size_t length, zqios__s_stream *out,
                                const wchar_t *ignored, int options);

// Reads the MathML that an equation object's native data carries beside the
// editor's own form: true with the equation's braille mathematics codes in
// *coded (codes between the bytes 0x1C and 0x1F, text in UTF-8, no codes
// for the start and end of the mathematics), false when the data holds no
// MathML that reads. The MathML walk belongs to the import layer, which
// fills this at start-up; while it is null, objects are read by the
// editor's own ways only.
typedef bool (*zqwrd_mathml_reader_fn)(const void *data, size_t length, std::string *coded);
extern zqwrd_mathml_reader_fn zqwrd_mathml_reader;

// The equation editor's translator folder into buffer[capacity] (cut to fit,
// always terminated): "/Applications/MathType/Translators" when it exists,
// else "/Applications/MathType 6/Translators" when that does, each under the
// platform's applications root. 1 then; 0 when neither exists.
int zqwrd_mathtype_get_translator_path(wchar_t *buffer, size_t capacity);
// The equation bridge's logging hook, switched off: writes nothing, 0.
int zqwrd_mathtype_log(zqwrd__s_document *document, const char *format, ...);
