// Keyword-file tokenizer: keyword statements ("width = 12, 8  # comment")
// read one token at a time from a stream, with helpers for common shapes.
// The state is process-wide: one file at a time, on the main thread.
#pragma once

#include <cstddef>

struct zqios__s_stream;

// Token results of zqtfpParseNextToken besides single characters.
enum {
  ZQTOK_EOF = -1,          // end of the file
  ZQTOK_TOOLONG = 3,       // more than size - 1 characters; the first size - 1 kept
  ZQTOK_EOF_QUOTE = 4,     // end of the file inside a quoted string
  ZQTOK_STRING = 400,      // quoted string, escapes removed
  ZQTOK_WORD = 401,        // a letter or '_', then letters, digits and '_'
  ZQTOK_NUMBER = 402,      // decimal digits, no sign
};

// Results of the parse helpers.
enum { ZQTOK_OK = 0, ZQTOK_END = 1, ZQTOK_SYNTAX = 2 };

// Forgets the pushed-back character and the in-quotes flag; call before
// each new file.
void zqtfpParseInitialize();

// The next token (table above) with its text in buffer[size]; *line counts
// the line feeds consumed. Line ends of every convention read as LF.
int zqtfpParseNextToken(zqios__s_stream *stream, char *buffer, size_t size, int *line);

// '=' number, then n - 1 times ',' number, into the n int pointers.
// 0 ok, 1 end of file, 2 a token out of place (nothing stored for it), 3 a
// value longer than the buffer, 4 a quoted value never closed.
int zqtfpParseIntAssignment(zqios__s_stream *stream, char *buffer, size_t size, int *line,
                            int n, ...);
// The same with quoted strings: n pairs of (char *text, size_t capacity).
int zqtfpParseStringAssignment(zqios__s_stream *stream, char *buffer, size_t size, int *line,
                               int n, ...);
// The same with words: each word's index in keywords (ignoring case), -1 when absent.
int zqtfpParseTokenAssignment(zqios__s_stream *stream, char *buffer, size_t size, int *line,
                              const char *const *keywords, int n, ...);
// "false" (0) and "true" (1), for keyword files' yes-or-no values.
extern const char *const zqtfpBoolean[];
// The index of word in the null-ended keywords ignoring case, -1 when absent.
int zqtfpParseLookupToken(const char *const *keywords, const char *word);
// 0 when the next token is character, -1 at the end of the file, 2 otherwise.
int zqtfpParseChar(zqios__s_stream *stream, char *buffer, size_t size, int character, int *line);
// A number into *out: 0 ok, 1 end of file, 2 otherwise.
int zqtfpParseOneInt(zqios__s_stream *stream, char *buffer, size_t size, int *out, int *line);
// A size pair "number x number" (x in any case): 0 ok, 1 end of file, 2 otherwise.
int zqtfpParsePairInt(zqios__s_stream *stream, char *buffer, size_t size, int *first,
                      int *second, int *line);
// "DoublePage" sets *out to 1; "SinglePage" sets it to 0 and takes a number
// after it into *count when one follows. 0 ok, 1 end of file, 2 otherwise.
int zqtfpParseSheetVal(zqios__s_stream *stream, char *buffer, size_t size, int *out, int *count,
                       int *line);
