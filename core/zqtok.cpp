// Keyword-file tokenizer.
#include "core/zqtok.h"

#include <cassert>
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/zqios.h"
#include "core/zqios_text.h"
#include "core/zqtxt.h"

namespace {

// Nothing pushed back. A double quote that ends a number or word is pushed
// back as itself: the next call then opens a string, or closes the one that
// an over-long string left open, exactly as if it had read the quote afresh.
const int kNone = -2;

int g_pushed = kNone;   // character read ahead and not consumed
int g_in_quotes = 0;    // a quoted string was opened and not closed

int next_char(zqios__s_stream *s, int *line) {
  int c;
  if (g_pushed != kNone) {
    c = g_pushed;
    g_pushed = kNone;
  } else {
    c = zqios_stream_gcmt(s);  // every line-end convention arrives as LF
  }
  if (c == '\n') ++*line;
  return c;
}

void push_back(int c, int *line) {
  if (c == '\n') --*line;
  g_pushed = c;
}

bool is_space(int c) { return c >= 0 && c <= 127 && isspace(c); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_letter(int c) { return c >= 0 && c <= 255 && isalpha(c); }

// The rest of a quoted string after its opening quote.
int read_quoted(zqios__s_stream *s, char *buffer, size_t size, int *line) {
  size_t n = 0;
  g_in_quotes = 1;
  for (;;) {
    int c = next_char(s, line);
    if (c == -1) {
      buffer[n] = '\0';
      return ZQTOK_EOF_QUOTE;
    }
    if (c == '"') {
      g_in_quotes = 0;
      buffer[n] = '\0';
      return ZQTOK_STRING;
    }
    if (c == '\\') {
      int d = next_char(s, line);
      if (d != -1) c = d;  // at the end the backslash itself is kept
      else push_back(d, line);
    }
    if (n + 1 >= size) {
      buffer[n] = '\0';
      return ZQTOK_TOOLONG;
    }
    buffer[n++] = static_cast<char>(c);
  }
}

// Gathers a number or a word whose first character is c.
int read_run(zqios__s_stream *s, int c, bool word, char *buffer, size_t size, int *line) {
  size_t n = 0;
  for (;;) {
    if (n + 1 >= size) {
      buffer[n] = '\0';
      push_back(c, line);
      return ZQTOK_TOOLONG;
    }
    buffer[n++] = static_cast<char>(c);
    c = next_char(s, line);
    bool more = word ? (is_letter(c) || is_digit(c) || c == '_') : is_digit(c);
    if (!more) break;
  }
  buffer[n] = '\0';
  if (c != -1) push_back(c, line);
  return word ? ZQTOK_WORD : ZQTOK_NUMBER;
}

// The value of a run of digits; a run too long for an int saturates.
int to_int(const char *digits) {
  int64_t v = 0;
  for (const char *p = digits; is_digit(*p); p++) {
    v = v * 10 + (*p - '0');
    if (v > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int>(v);
}

// Reads the separator of value i ('=' first, then ','); 0, 1 or 2.
int expect_separator(zqios__s_stream *s, char *buffer, size_t size, int *line, int i) {
  int t = zqtfpParseNextToken(s, buffer, size, line);
  if (t == ZQTOK_EOF) return ZQTOK_END;
  return t == (i == 0 ? '=' : ',') ? ZQTOK_OK : ZQTOK_SYNTAX;
}

int expect_value(zqios__s_stream *s, char *buffer, size_t size, int *line, int kind) {
  int t = zqtfpParseNextToken(s, buffer, size, line);
  if (t == ZQTOK_EOF) return ZQTOK_END;
  // The tokenizer's own failures keep their codes: a reader can say that a
  // text was too long or its quote never closed.
  if (t == ZQTOK_TOOLONG || t == ZQTOK_EOF_QUOTE) return t;
  return t == kind ? ZQTOK_OK : ZQTOK_SYNTAX;
}

// Debug builds check that every file is tokenized on the thread that
// tokenized the first: the state above is shared by all readers.
void assert_one_thread() {
#ifndef NDEBUG
  static const std::thread::id first = std::this_thread::get_id();
  assert(first == std::this_thread::get_id() && "the keyword tokenizer runs on the main thread only");
#endif
}

}  // namespace

void zqtfpParseInitialize() {
  assert_one_thread();
  g_pushed = kNone;
  g_in_quotes = 0;
}

int zqtfpParseNextToken(zqios__s_stream *stream, char *buffer, size_t size, int *line) {
  assert(stream && buffer && size > 0 && line);
  buffer[0] = '\0';
  for (;;) {
    int c = next_char(stream, line);
    if (c == '"') {
      if (g_in_quotes) {  // the close of a string cut short earlier
        g_in_quotes = 0;
        continue;
      }
      return read_quoted(stream, buffer, size, line);
    }
    if (is_space(c)) continue;
    if (c == '#') {
      do c = next_char(stream, line);
      while (c != '\n' && c != -1);
      if (c == -1) return ZQTOK_EOF;
      continue;
    }
    if (is_digit(c)) return read_run(stream, c, false, buffer, size, line);
    if (is_letter(c) || c == '_') return read_run(stream, c, true, buffer, size, line);
    return c;  // -1 at the end, or a character that starts no token
  }
}

int zqtfpParseIntAssignment(zqios__s_stream *stream, char *buffer, size_t size, int *line,
                            int n, ...) {
  va_list ap;
  va_start(ap, n);
  int rc = ZQTOK_OK;
  for (int i = 0; i < n && rc == ZQTOK_OK; i++) {
    int *out = va_arg(ap, int *);
    rc = expect_separator(stream, buffer, size, line, i);
    if (rc == ZQTOK_OK) rc = expect_value(stream, buffer, size, line, ZQTOK_NUMBER);
    if (rc == ZQTOK_OK && out) *out = to_int(buffer);
  }
  va_end(ap);
  return rc;
}

int zqtfpParseStringAssignment(zqios__s_stream *stream, char *buffer, size_t size, int *line,
                               int n, ...) {
  va_list ap;
  va_start(ap, n);
  int rc = ZQTOK_OK;
  for (int i = 0; i < n && rc == ZQTOK_OK; i++) {
    char *out = va_arg(ap, char *);
    size_t capacity = va_arg(ap, size_t);
    rc = expect_separator(stream, buffer, size, line, i);
    if (rc == ZQTOK_OK) rc = expect_value(stream, buffer, size, line, ZQTOK_STRING);
    if (rc == ZQTOK_OK) strcpx(out, buffer, capacity);
  }
  va_end(ap);
  return rc;
}

int zqtfpParseTokenAssignment(zqios__s_stream *stream, char *buffer, size_t size, int *line,
                              const char *const *keywords, int n, ...) {
  va_list ap;
  va_start(ap, n);
  int rc = ZQTOK_OK;
  for (int i = 0; i < n && rc == ZQTOK_OK; i++) {
    int *out = va_arg(ap, int *);
    rc = expect_separator(stream, buffer, size, line, i);
    if (rc == ZQTOK_OK) rc = expect_value(stream, buffer, size, line, ZQTOK_WORD);
    if (rc == ZQTOK_OK && out) *out = zqtfpParseLookupToken(keywords, buffer);
  }
  va_end(ap);
  return rc;
}

const char *const zqtfpBoolean[] = {"false", "true", nullptr};

int zqtfpParseLookupToken(const char *const *keywords, const char *word) {
  if (!keywords || !word) return -1;
  for (int i = 0; keywords[i]; i++) {
    if (strcic(keywords[i], word) == 0) return i;
  }
  return -1;
}

int zqtfpParseChar(zqios__s_stream *stream, char *buffer, size_t size, int character, int *line) {
  int t = zqtfpParseNextToken(stream, buffer, size, line);
  if (t == ZQTOK_EOF) return -1;
  return t == character ? ZQTOK_OK : ZQTOK_SYNTAX;
}

int zqtfpParseOneInt(zqios__s_stream *stream, char *buffer, size_t size, int *out, int *line) {
  int rc = expect_value(stream, buffer, size, line, ZQTOK_NUMBER);
  if (rc == ZQTOK_OK && out) *out = to_int(buffer);
  return rc;
}

int zqtfpParsePairInt(zqios__s_stream *stream, char *buffer, size_t size, int *first,
                      int *second, int *line) {
  int a = 0, b = 0;
  int rc = zqtfpParseOneInt(stream, buffer, size, &a, line);
  if (rc == ZQTOK_OK) {
    rc = expect_value(stream, buffer, size, line, ZQTOK_WORD);
    if (rc == ZQTOK_OK && strcic(buffer, "x") != 0) rc = ZQTOK_SYNTAX;
  }
  if (rc == ZQTOK_OK) rc = zqtfpParseOneInt(stream, buffer, size, &b, line);
  if (rc == ZQTOK_OK) {
    if (first) *first = a;
    if (second) *second = b;
  }
  return rc;
}

int zqtfpParseSheetVal(zqios__s_stream *stream, char *buffer, size_t size, int *out, int *count,
                       int *line) {
  int rc = expect_value(stream, buffer, size, line, ZQTOK_WORD);
  if (rc != ZQTOK_OK) return rc;
  if (strcic(buffer, "DoublePage") == 0) {
    *out = 1;
    return ZQTOK_OK;
  }
  if (strcic(buffer, "SinglePage") != 0) return ZQTOK_SYNTAX;
  *out = 0;
  // Look one token ahead for the sheet number; when there is none, put the
  // stream and the tokenizer back as they were (the stream's own pushed-back
  // bytes too, or a line end's look-ahead byte would be read twice).
  int64_t position = 0;
  if (zqios_stream_tell(stream, &position) != 0) return ZQTOK_OK;
  const int saved_line = *line, saved_pushed = g_pushed, saved_quotes = g_in_quotes;
  const int saved_unget1 = stream->unget1, saved_unget2 = stream->unget2;
  char ahead[100];
  if (zqtfpParseNextToken(stream, ahead, sizeof ahead, line) == ZQTOK_NUMBER) {
    if (count) *count = to_int(ahead);
    return ZQTOK_OK;
  }
  if (zqios_stream_seek_set(stream, position) != 0) return ZQTOK_SYNTAX;
  *line = saved_line;
  g_pushed = saved_pushed;
  g_in_quotes = saved_quotes;
  stream->unget1 = saved_unget1;
  stream->unget2 = saved_unget2;
  return ZQTOK_OK;
}
