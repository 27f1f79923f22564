// Coded text on streams.
#include "core/zqios_text.h"

#include <cassert>
#include <cstdarg>

#include "core/zqios.h"
#include "core/zqutf.h"

int zqios_stream_gcmt(zqios__s_stream *stream) {
  assert(stream);
  int c = zqios_stream_getc(stream);
  if (c != '\r' && c != '\n') return c;
  int d = zqios_stream_getc(stream);
  bool pair = (c == '\r' && d == '\n') || (c == '\n' && d == '\r');
  if (!pair) stream->unget2 = d;  // -1 when nothing came
  return '\n';
}

int zqios_stream_pcmt(int character, zqios__s_stream *stream) {
  assert(stream);
  if (character == -1 || !stream->write) return -1;
  return zqios_stream_putc(character & 0xFF, stream) < 0 ? -1 : character;
}

char *zqios_fgl(char *buffer, int size, zqios__s_stream *stream) {
  assert(buffer && size > 0 && stream);
  int n = 0, c = 0;
  bool any = false;
  // A full buffer stops before the next character is read: a line end read
  // and pushed back would be mapped a second time and could swallow the CR
  // of the line end after it.
  while (!(n > 0 && n >= size - 1) && (c = zqios_stream_gcmt(stream)) >= 0) {
    any = true;
    if (n >= size - 1) {  // size 1: the character waits for the next call
      zqios_stream_ungetc(c, stream);
      break;
    }
    if (c == '\n') break;
    buffer[n++] = static_cast<char>(c);
  }
  buffer[n] = '\0';
  return any ? buffer : nullptr;
}

char *fgl(char *buffer, int size, FILE *file) {
  assert(buffer && size > 0 && file);
  int n = 0, c = 0;
  bool any = false;
  while ((c = getc(file)) != EOF) {
    any = true;
    if (c == '\r') continue;
    if (n >= size - 1) {
      ungetc(c, file);
      break;
    }
    if (c == '\n') break;
    buffer[n++] = static_cast<char>(c);
  }
  buffer[n] = '\0';
  return any ? buffer : nullptr;
}

size_t zqios_stream_gpbw(void *buffer, size_t size, size_t count, zqios__s_stream *stream,
                         int64_t offset) {
  assert(stream);
  if (!stream->tell || !stream->seek_set || !stream->read) return 0;
  int64_t saved = 0;
  if (zqios_stream_tell(stream, &saved) != 0) return 0;
  if (zqios_stream_seek_set(stream, offset) != 0) return 0;
  // Pushed-back bytes belong to the current position, not to offset.
  int u1 = stream->unget1, u2 = stream->unget2;
  stream->unget1 = stream->unget2 = -1;
  size_t items = zqios_stream_read(buffer, size, count, stream);
  stream->unget1 = u1;
  stream->unget2 = u2;
  zqios_stream_seek_set(stream, saved);
  return items;
}

namespace {

int ReadUtf8(zqios__s_stream *stream, int first) {
  if (first < 0) return -1;
  int extra = zqutf_trailing(static_cast<unsigned char>(first));
  uint64_t v = static_cast<unsigned>(first);
  for (int i = 0; i < extra; ++i) {
    int c = zqios_stream_getc(stream);
    if (c < 0) return -1;
    v = (v << 6) + static_cast<unsigned>(c);
  }
  v -= zqutf_offset(extra);
  return v > 0x7FFFFFFF ? 0xFFFD : static_cast<int>(v);
}

}  // namespace

int zqios_stream_gcmt_utf8(zqios__s_stream *stream) {
  assert(stream);
  return ReadUtf8(stream, zqios_stream_gcmt(stream));
}

int zqios_stream_gcw_utf8(zqios__s_stream *stream) {
  assert(stream);
  return ReadUtf8(stream, zqios_stream_getc(stream));
}

int zqios_stream_pcmt_utf8(int code_point, zqios__s_stream *stream) {
  assert(stream);
  if (code_point == '\n') return zqios_stream_pcmt('\n', stream) < 0 ? -1 : 1;
  if (code_point < 0) return -1;
  uint64_t unit = static_cast<uint64_t>(code_point);
  const uint64_t *s = &unit;
  unsigned char bytes[6];
  unsigned char *t = bytes;
  if (ConvertUCS4toUTF8(&s, &unit + 1, &t, bytes + 6) != ZQUTF_OK)
    return zqios_stream_pcmt(code_point, stream) < 0 ? -1 : 1;
  size_t n = static_cast<size_t>(t - bytes);
  return static_cast<int>(zqios_stream_write(bytes, 1, n, stream));
}

int zqios_stream_pcw_utf8(int code_point, zqios__s_stream *stream) {
  assert(stream);
  if (code_point < 0) return -1;
  uint64_t unit = static_cast<uint64_t>(code_point);
  const uint64_t *s = &unit;
  unsigned char bytes[6];
  unsigned char *t = bytes;
  if (ConvertUCS4toUTF8(&s, &unit + 1, &t, bytes + 6) != ZQUTF_OK)
    return zqios_stream_putc(code_point, stream);
  return static_cast<int>(zqios_stream_write(bytes, 1, static_cast<size_t>(t - bytes), stream));
}

// ---- The formatter ----

namespace {

struct Conversion {
  bool space = false, alt = false, plus = false, left = false, zero = false;
  int width = 0;
  int precision = -1;
  char length = 0;  // 0, 'h' or 'l' (64-bit: l, ll, L, j, z, t)
};

void Put(zqios__s_stream *s, char c) { zqios_stream_putc(static_cast<unsigned char>(c), s); }

void Pad(zqios__s_stream *s, char c, int n) {
  for (; n > 0; --n) Put(s, c);
}

// Writes prefix (sign, "0x") and body into a field of the conversion's width.
void Field(zqios__s_stream *s, const Conversion &cvt, const char *prefix, const char *body, int body_len,
           bool numeric) {
  int prefix_len = 0;
  while (prefix[prefix_len]) ++prefix_len;
  int fill = cvt.width - prefix_len - body_len;
  if (numeric && cvt.zero) {  // zeros between the sign and the digits, '-' or not
    for (const char *p = prefix; *p; ++p) Put(s, *p);
    Pad(s, '0', fill);
  } else {
    if (!cvt.left) Pad(s, ' ', fill);
    for (const char *p = prefix; *p; ++p) Put(s, *p);
  }
  for (int i = 0; i < body_len; ++i) Put(s, body[i]);
  if (cvt.left && !(numeric && cvt.zero)) Pad(s, ' ', fill);
}

int Digits(uint64_t v, unsigned base, bool upper, char *out) {
  const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char rev[24];
  int n = 0;
  do {
    rev[n++] = digits[v % base];
    v /= base;
  } while (v);
  for (int i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
  return n;
}

}  // namespace

void zqios_stream_vprintf(zqios__s_stream *stream, const char *format, va_list args) {
  assert(stream && format);
  if (!stream->write) return;
  for (const char *f = format; *f; ++f) {
    if (*f != '%') {
      Put(stream, *f);
      continue;
    }
    Conversion cvt;
    ++f;
    for (;; ++f) {
      if (*f == ' ') cvt.space = true;
      else if (*f == '#') cvt.alt = true;
      else if (*f == '+') cvt.plus = true;
      else if (*f == '-') cvt.left = true;
      else if (*f == '0') cvt.zero = true;
      else break;
    }
    for (; *f >= '0' && *f <= '9'; ++f)
      if (cvt.width <= ZQIOS_PRINTF_WIDTH_MAX) cvt.width = cvt.width * 10 + (*f - '0');
    if (cvt.width > ZQIOS_PRINTF_WIDTH_MAX) cvt.width = ZQIOS_PRINTF_WIDTH_MAX;
    if (*f == '.') {
      cvt.precision = 0;
      for (++f; *f >= '0' && *f <= '9'; ++f)
        if (cvt.precision <= 100000) cvt.precision = cvt.precision * 10 + (*f - '0');
    }
    // Length letters; "ll" and the like mean 64 bits, as "l" does.
    for (; *f == 'h' || *f == 'l' || *f == 'L' || *f == 'j' || *f == 'z' || *f == 't'; ++f)
      cvt.length = *f == 'h' ? (cvt.length ? cvt.length : 'h') : 'l';
    // Unknown letters are passed over: the next one is the conversion.
    for (;; ++f) {
      char conv = *f;
      if (!conv) return;
      char body[32];
      int n = 0;
      switch (conv) {
        case 'd':
        case 'i': {
          int64_t v = cvt.length == 'l' ? va_arg(args, int64_t) : va_arg(args, int);
          uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
          const char *sign = v < 0 ? "-" : (cvt.plus && v != 0) ? "+" : cvt.space ? " " : "";
          n = Digits(mag, 10, false, body);
          Field(stream, cvt, sign, body, n, true);
          break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'p': {
          uint64_t v;
          if (conv == 'p')
            v = reinterpret_cast<uintptr_t>(va_arg(args, void *));
          else if (cvt.length == 'l')
            v = va_arg(args, uint64_t);
          else if (cvt.length == 'h' && (conv == 'x' || conv == 'X'))
            v = static_cast<uint64_t>(static_cast<int64_t>(va_arg(args, int)));
          else
            v = va_arg(args, unsigned);
          const char *prefix = "";
          if (conv == 'u') {
            n = Digits(v, 10, false, body);
          } else if (conv == 'o') {
            n = Digits(v, 8, false, body);
            if (cvt.alt && v) prefix = "0";
          } else {
            bool upper = conv != 'x';
            n = Digits(v, 16, upper, body);
            if (cvt.alt && v) prefix = upper ? "0X" : "0x";
          }
          Field(stream, cvt, prefix, body, n, true);
          break;
        }
        case 'c':
          body[0] = static_cast<char>(va_arg(args, int));
          Field(stream, cvt, "", body, 1, false);
          break;
        case 's': {
          const char *text = va_arg(args, const char *);
          if (!text) text = "(null)";
          int len = 0;
          while (text[len] && (cvt.precision < 0 || len < cvt.precision)) ++len;
          Field(stream, cvt, "", text, len, false);
          break;
        }
        case '%':
          Put(stream, '%');
          break;
        case 'n':
          *va_arg(args, int *) = 0;
          break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
          break;
        default:
          continue;
      }
      break;
    }
  }
}

void zqios_stream_printf(zqios__s_stream *stream, const char *format, ...) {
  va_list args;
  va_start(args, format);
  zqios_stream_vprintf(stream, format, args);
  va_end(args);
}
