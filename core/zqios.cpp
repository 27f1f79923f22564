// The stream record, its generic operations, and the file, memory and null kinds.
#include "core/zqios.h"

#include "core/zqerr.h"
#include "core/zqios_int.h"
#include "core/zqmem.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <strings.h>

static int Record(zqios__s_stream *s, int code) {
  zqerr_report_activate(s->report, "zqios", code);
  return code;
}

// ---- Life cycle ----

static void Unbind(zqios__s_stream *s) {
  s->active = 0;
  s->handle = nullptr;
  s->close = nullptr;
  s->rewind = nullptr;
  s->read = nullptr;
  s->write = nullptr;
  s->seek_set = nullptr;
  s->tell = nullptr;
}

// Runs the close callback; a nonzero result is recorded.
static int CloseBinding(zqios__s_stream *s) {
  int rc = 0;
  if (s->close) {
    rc = s->close(s->handle, s->report);
    if (rc != 0) Record(s, rc);
  }
  Unbind(s);
  return rc;
}

void zqios_stream_create(zqios__s_stream *stream, zqerr__s_report *report) {
  assert(stream && "null stream");
  Unbind(stream);
  stream->unget1 = -1;
  stream->unget2 = -1;
  stream->written = 0;
  stream->report = report;
}

int zqios_stream_activate(zqios__s_stream *stream, void *handle, zqios__close_fn close,
                          zqios__rewind_fn rewind, zqios__read_fn read,
                          zqios__write_fn write, zqios__seek_fn seek_set,
                          zqios__tell_fn tell) {
  assert(stream && "null stream");
  if (stream->active) {
    Record(stream, ZQIOS_E_ACTIVE);
    CloseBinding(stream);
    return ZQIOS_E_ACTIVE;
  }
  stream->active = 1;
  stream->unget1 = -1;
  stream->unget2 = -1;
  stream->written = 0;
  stream->handle = handle;
  stream->close = close;
  stream->rewind = rewind;
  stream->read = read;
  stream->write = write;
  stream->seek_set = seek_set;
  stream->tell = tell;
  return 0;
}

int zqios_stream_deactivate(zqios__s_stream *stream, uint64_t *written) {
  assert(stream && "null stream");
  if (!stream->active) return Record(stream, ZQIOS_E_INACTIVE);
  if (written) *written = stream->written;
  return CloseBinding(stream);
}

void zqios_stream_destroy(zqios__s_stream *stream) {
  if (stream && stream->active) CloseBinding(stream);
}

// ---- Generic operations ----

// The memory kinds, recognised by the generic byte operations: a text is read
// and written one byte at a time, and a call through the record per byte
// costs more than the byte itself. The position stays exact.
static int BufferRead(void *buffer, zqerr__s_report *, size_t count, size_t *got, void *handle);
static int BufferWrite(const void *data, zqerr__s_report *, size_t count, size_t *put,
                       zqios__s_stream *stream);
static int NulWrite(const void *, zqerr__s_report *, size_t count, size_t *put,
                    zqios__s_stream *);

size_t zqios_stream_read(void *buffer, size_t size, size_t count, zqios__s_stream *stream) {
  if (!stream || size == 0 || count == 0) return 0;
  size_t want = size * count;
  auto *p = static_cast<unsigned char *>(buffer);
  size_t got = 0;
  if (stream->unget1 >= 0) {
    p[got++] = static_cast<unsigned char>(stream->unget1);
    stream->unget1 = -1;
  }
  if (got < want && stream->unget2 >= 0) {
    p[got++] = static_cast<unsigned char>(stream->unget2);
    stream->unget2 = -1;
  }
  if (got < want && stream->read) {
    size_t n = 0;
    stream->read(p + got, stream->report, want - got, &n, stream->handle);
    got += n;
  }
  return got / size;
}

size_t zqios_stream_write(const void *data, size_t size, size_t count, zqios__s_stream *stream) {
  if (!stream || !stream->write || size == 0 || count == 0) return 0;
  size_t put = 0;
  stream->write(data, stream->report, size * count, &put, stream);
  stream->written += put;
  return put / size;
}

static int FileRead(void *buffer, zqerr__s_report *report, size_t count, size_t *got, void *handle);
static int FileWrite(const void *data, zqerr__s_report *report, size_t count, size_t *put,
                     zqios__s_stream *stream);

int zqios_stream_getc(zqios__s_stream *stream) {
  if (!stream) return -1;
  int c = stream->unget1;
  if (c >= 0) {
    stream->unget1 = -1;
    return c;
  }
  c = stream->unget2;
  if (c >= 0) {
    stream->unget2 = -1;
    return c;
  }
  if (stream->read == BufferRead) {
    auto *m = static_cast<zqios__s_buffer *>(stream->handle);
    if (m->current >= m->start + m->size) return -1;
    return *m->current++;
  }
  if (!stream->read) return -1;
  if (stream->read == FileRead) {
    // What FileRead does for one byte, without a call and a lock a byte:
    // a stream is read by one thread.
    FILE *f = static_cast<FILE *>(stream->handle);
    int c = getc_unlocked(f);
    if (int e = ferror_unlocked(f)) zqerr_report_activate(stream->report, nullptr, e);
    return c == EOF ? -1 : c;
  }
  unsigned char b;
  size_t n = 0;
  stream->read(&b, stream->report, 1, &n, stream->handle);
  return n == 1 ? b : -1;
}

size_t zqios_stream_span(const zqios__s_stream *stream, const unsigned char **bytes) {
  assert(bytes);
  if (!stream || stream->read != BufferRead || stream->unget1 >= 0 || stream->unget2 >= 0) return 0;
  const auto *m = static_cast<const zqios__s_buffer *>(stream->handle);
  if (m->current >= m->start + m->size) return 0;
  *bytes = m->current;
  return size_t(m->start + m->size - m->current);
}

void zqios_stream_skip(zqios__s_stream *stream, size_t n) {
  assert(stream && stream->read == BufferRead);
  auto *m = static_cast<zqios__s_buffer *>(stream->handle);
  assert(n <= size_t(m->start + m->size - m->current) && "skip beyond the span");
  m->current += n;
}

int zqios_stream_ungetc(int byte, zqios__s_stream *stream) {
  if (!stream) return -1;
  stream->unget1 = byte;
  return byte;
}

int zqios_stream_putc(int byte, zqios__s_stream *stream) {
  if (!stream || !stream->write) return -1;
  unsigned char b = static_cast<unsigned char>(byte);
  if (stream->write == NulWrite) {
    ++stream->written;
    return b;
  }
  if (stream->write == BufferWrite) {
    auto *m = static_cast<zqios__s_buffer *>(stream->handle);
    // Room without growing: what BufferWrite does for one byte.
    if (static_cast<size_t>(m->current - m->start) + 1 < m->size) {
      *m->current++ = b;
      ++stream->written;
      return b;
    }
  }
  if (stream->write == FileWrite) {
    FILE *f = static_cast<FILE *>(stream->handle);
    bool put = putc_unlocked(b, f) != EOF;
    if (int e = ferror_unlocked(f)) zqerr_report_activate(stream->report, nullptr, e);
    if (!put) return -1;
    ++stream->written;
    return b;
  }
  size_t put = 0;
  stream->write(&b, stream->report, 1, &put, stream);
  stream->written += put;
  return put == 1 ? b : -1;
}

int zqios_stream_puts(const char *text, zqios__s_stream *stream) {
  if (!text) return 0;
  for (const char *p = text; *p; ++p)
    if (zqios_stream_putc(static_cast<unsigned char>(*p), stream) < 0) return -1;
  return 0;
}

int zqios_stream_eof(zqios__s_stream *stream) {
  if (!stream) return 1;
  if (stream->unget1 >= 0 || stream->unget2 >= 0) return 0;
  if (!stream->read) return 1;
  int c = zqios_stream_getc(stream);
  if (c < 0) return 1;
  stream->unget1 = c;
  return 0;
}

int zqios_stream_rewind(zqios__s_stream *stream, int mode) {
  assert(stream && "null stream");
  if (!stream->active) return Record(stream, ZQIOS_E_INACTIVE);
  int rc = 0;
  if (stream->rewind)
    rc = stream->rewind(stream->handle, stream->report, mode);
  else if (stream->seek_set)
    rc = stream->seek_set(stream->handle, stream->report, 0);
  if (rc != 0) Record(stream, rc);
  return rc;
}

int zqios_stream_seek_set(zqios__s_stream *stream, int64_t position) {
  assert(stream && "null stream");
  if (!stream->seek_set) return ZQIOS_E_NOSEEK;
  if (!stream->read) return ZQIOS_E_SEEKWRITE;
  return stream->seek_set(stream->handle, stream->report, position);
}

int zqios_stream_tell(zqios__s_stream *stream, int64_t *position) {
  assert(stream && "null stream");
  if (!stream->tell) return ZQIOS_E_NOSEEK;
  return stream->tell(stream->handle, stream->report, position);
}

int zqios_mode_is_for_reading(int mode) { return mode == 0 || mode == 1; }

static int MapByName(int mode, bool isText) {
  if (mode == 4) return isText ? 0 : 1;
  if (mode == 5) return isText ? 2 : 3;
  return mode;
}

int zqios_mapped_mode(int mode, const char *name) {
  if (mode != 4 && mode != 5) return mode;
  size_t n = name ? strlen(name) : 0;
  return MapByName(mode, n > 4 && strcasecmp(name + n - 4, ".txt") == 0);
}

int zqios_mapped_mode_w(int mode, const wchar_t *name) {
  if (mode != 4 && mode != 5) return mode;
  size_t n = name ? wcslen(name) : 0;
  bool isText = false;
  if (n > 4) {
    const wchar_t *t = name + n - 4;
    isText = t[0] == L'.' && (t[1] | 0x20) == L't' && (t[2] | 0x20) == L'x' &&
             (t[3] | 0x20) == L't';
  }
  return MapByName(mode, isText);
}

const char *zqios_fopen_mode(int mode) {
  static const char *const kModes[] = {"r", "rb", "w", "wb"};
  return mode >= 0 && mode <= 3 ? kModes[mode] : nullptr;
}

const wchar_t *zqios_fopen_mode_w(int mode) {
  static const wchar_t *const kModes[] = {L"r", L"rb", L"w", L"wb"};
  return mode >= 0 && mode <= 3 ? kModes[mode] : nullptr;
}

// ---- stdio files ----

static int FileRead(void *buffer, zqerr__s_report *report, size_t count, size_t *got,
                    void *handle) {
  FILE *f = static_cast<FILE *>(handle);
  *got = fread(buffer, 1, count, f);
  if (int e = ferror(f)) {
    zqerr_report_activate(report, nullptr, e);
    return e;
  }
  return 0;
}

static int FileWrite(const void *data, zqerr__s_report *report, size_t count, size_t *put,
                     zqios__s_stream *stream) {
  FILE *f = static_cast<FILE *>(stream->handle);
  *put = fwrite(data, 1, count, f);
  if (int e = ferror(f)) {
    zqerr_report_activate(report, nullptr, e);
    return e;
  }
  return 0;
}

static int FileSeek(void *handle, zqerr__s_report *report, int64_t position) {
  FILE *f = static_cast<FILE *>(handle);
  if (fseeko(f, static_cast<off_t>(position), SEEK_SET) == 0) return 0;
  if (int e = ferror(f)) {
    zqerr_report_activate(report, nullptr, e);
    return e;
  }
  zqerr_report_activate(report, "zqios", ZQIOS_E_RANGE);
  return ZQIOS_E_RANGE;
}

static int FileTell(void *handle, zqerr__s_report *report, int64_t *position) {
  off_t at = ftello(static_cast<FILE *>(handle));
  if (at < 0) {
    int e = errno ? errno : EINVAL;
    zqerr_report_activate(report, nullptr, e);
    return e;
  }
  *position = at;
  return 0;
}

static int FileClose(void *handle, zqerr__s_report *report) {
  if (fclose(static_cast<FILE *>(handle)) == 0) return 0;
  int e = errno ? errno : EIO;
  zqerr_report_activate(report, nullptr, e);
  return e;
}

int zqios_stream_activate_fp(zqios__s_stream *stream, FILE *file, int mode, int close_flag) {
  assert(file && "null file");
  bool reading = zqios_mode_is_for_reading(mode);
  return zqios_stream_activate(stream, file, close_flag ? FileClose : nullptr, nullptr,
                               reading ? FileRead : nullptr, reading ? nullptr : FileWrite,
                               FileSeek, FileTell);
}

// ---- Memory buffers ----

static int BufferRead(void *buffer, zqerr__s_report *, size_t count, size_t *got, void *handle) {
  auto *b = static_cast<zqios__s_buffer *>(handle);
  size_t left = static_cast<size_t>(b->start + b->size - b->current);
  size_t n = count < left ? count : left;
  if (n == 1)  // getc reads this way, once for every character of a text
    *static_cast<unsigned char *>(buffer) = *b->current;
  else if (n)
    memcpy(buffer, b->current, n);
  b->current += n;
  *got = n;
  return 0;
}

// Grows a growing record so that it can take need more bytes. The capacity
// follows the step rule callers see; the allocation behind it at least
// doubles, so that a stream written byte by byte reallocates only
// logarithmically often.
static int BufferGrow(zqios__s_stream *s, zqios__s_buffer *b, size_t need) {
  size_t used = static_cast<size_t>(b->current - b->start);
  size_t lack = used + need - b->size;
  size_t size = b->size + (b->growth > lack ? b->growth : lack);
  if (size > b->allocated) {
    size_t allocated = b->allocated * 2 > size ? b->allocated * 2 : size;
    auto *moved = static_cast<zqios__s_buffer *>(
        zqc_realloc(b, sizeof(zqios__s_buffer) + allocated));
    if (!moved) {
      zqerr_report_activate(s->report, "zqios", ZQIOS_E_NOMEM);
      return ZQIOS_E_NOMEM;
    }
    moved->start = reinterpret_cast<unsigned char *>(moved + 1);
    moved->current = moved->start + used;
    moved->allocated = allocated;
    s->handle = moved;
    b = moved;
  }
  b->size = size;
  return 0;
}

static int BufferWrite(const void *data, zqerr__s_report *, size_t count, size_t *put,
                       zqios__s_stream *stream) {
  auto *b = static_cast<zqios__s_buffer *>(stream->handle);
  *put = 0;
  size_t used = static_cast<size_t>(b->current - b->start);
  if (used + count >= b->size && b->growth != 0) {
    int rc = BufferGrow(stream, b, count);
    if (rc != 0) return rc;
    b = static_cast<zqios__s_buffer *>(stream->handle);
  }
  size_t n = count;
  if (used + n >= b->size) n = b->size - used;  // a fixed block never overflows
  if (n == 1)
    *b->current = *static_cast<const unsigned char *>(data);
  else if (n)
    memcpy(b->current, data, n);
  b->current += n;
  *put = n;
  return 0;
}

static int BufferSeek(void *handle, zqerr__s_report *report, int64_t position) {
  auto *b = static_cast<zqios__s_buffer *>(handle);
  if (position < 0 || static_cast<uint64_t>(position) > b->size) {
    zqerr_report_activate(report, "zqios", ZQIOS_E_RANGE);
    return ZQIOS_E_RANGE;
  }
  b->current = b->start + position;
  return 0;
}

static int BufferTell(void *handle, zqerr__s_report *, int64_t *position) {
  auto *b = static_cast<zqios__s_buffer *>(handle);
  *position = b->current - b->start;
  return 0;
}

static int BufferRewind(void *handle, zqerr__s_report *, int mode) {
  auto *b = static_cast<zqios__s_buffer *>(handle);
  // What was written becomes what can be read, once: after that the buffer
  // is being read, and cutting it again at the read position would lose
  // its text (or its tail). Rewound for writing, it is written again.
  if (zqios_mode_is_for_reading(mode)) {
    if (b->writing) b->size = static_cast<size_t>(b->current - b->start);
    b->writing = 0;
  } else {
    b->writing = 1;
  }
  b->current = b->start;
  return 0;
}

static int BufferClose(void *handle, zqerr__s_report *) {
  free(handle);
  return 0;
}

int zqios_stream_activate_buf(zqios__s_stream *stream, int mode, void *block, size_t length) {
  if (stream->active) return Record(stream, ZQIOS_E_ACTIVE);
  auto *b = static_cast<zqios__s_buffer *>(zqc_alloc(sizeof(zqios__s_buffer)));
  if (!b) return Record(stream, ZQIOS_E_NOMEM);
  bool reading = zqios_mode_is_for_reading(mode);
  b->start = static_cast<unsigned char *>(block);
  b->current = b->start;
  b->size = length;
  b->growth = 0;
  b->allocated = 0;
  b->writing = !reading;
  return zqios_stream_activate(stream, b, BufferClose, BufferRewind,
                               reading ? BufferRead : nullptr, reading ? nullptr : BufferWrite,
                               BufferSeek, BufferTell);
}

int zqios_stream_activate_autobuf(zqios__s_stream *stream, int mode, size_t initial_size,
                                  size_t growth) {
  if (zqios_mode_is_for_reading(mode)) return Record(stream, ZQIOS_E_MODE);
  if (stream->active) return zqios_stream_activate(stream, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
  auto *b = static_cast<zqios__s_buffer *>(zqc_alloc(sizeof(zqios__s_buffer) + initial_size));
  if (!b) return Record(stream, ZQIOS_E_NOMEM);
  b->start = reinterpret_cast<unsigned char *>(b + 1);
  b->current = b->start;
  b->size = initial_size;
  b->growth = growth;
  b->allocated = initial_size;
  b->writing = 1;
  return zqios_stream_activate(stream, b, BufferClose, BufferRewind, nullptr, BufferWrite,
                               BufferSeek, BufferTell);
}

int zqios_stream_capture_buf(zqios__s_stream *stream, char **block, int terminate,
                             size_t *length) {
  if (!block) return ZQIOS_E_NORESULT;
  *block = nullptr;
  if (!stream || !stream->active) return stream ? Record(stream, ZQIOS_E_INACTIVE) : ZQIOS_E_INACTIVE;
  if (stream->close != BufferClose) return Record(stream, ZQIOS_E_NOTBUFFER);
  if (!stream->write) return Record(stream, ZQIOS_E_MODE);
  if (!stream->handle) return Record(stream, ZQIOS_E_NOHANDLE);
  auto *b = static_cast<zqios__s_buffer *>(stream->handle);
  size_t n = static_cast<size_t>(b->current - b->start);
  char *copy = static_cast<char *>(malloc(n + (terminate ? 1 : 0) + (n == 0 ? 1 : 0)));
  if (!copy) return Record(stream, ZQIOS_E_NOMEM);
  if (n) memcpy(copy, b->start, n);
  if (terminate) copy[n] = '\0';
  *block = copy;
  if (length) *length = n;
  return 0;
}

// ---- The null stream ----

static int NulRead(void *, zqerr__s_report *, size_t, size_t *got, void *) {
  *got = 0;
  return 0;
}

static int NulWrite(const void *, zqerr__s_report *, size_t count, size_t *put,
                    zqios__s_stream *) {
  *put = count;
  return 0;
}

int zqios_stream_activate_nul(zqios__s_stream *stream, int mode) {
  bool reading = zqios_mode_is_for_reading(mode);
  return zqios_stream_activate(stream, nullptr, nullptr, nullptr, reading ? NulRead : nullptr,
                               reading ? nullptr : NulWrite, nullptr, nullptr);
}

// ---- Integer helpers ----

int64_t fpis(const unsigned char *bytes, int n) {
  if (n <= 0) return 0;
  uint64_t v = fpiu(bytes, n);
  if (n < 8 && (bytes[0] & 0x80)) v |= ~uint64_t(0) << (8 * n);
  return static_cast<int64_t>(v);
}

uint64_t fpiu(const unsigned char *bytes, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n && i < 8; ++i) v = (v << 8) | bytes[i];
  return v;
}

// Little-endian, n bytes, a missing byte counting as 0xFF.
static uint64_t LittleEndian(zqios__s_stream *s, FILE *f, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) {
    int c = s ? zqios_stream_getc(s) : getc(f);
    if (c < 0) c = 0xFF;
    v |= static_cast<uint64_t>(c) << (8 * i);
  }
  return v;
}

int zqios_stream_mdri(zqios__s_stream *stream) {
  return static_cast<int16_t>(LittleEndian(stream, nullptr, 2));
}
int32_t zqios_stream_mdrl(zqios__s_stream *stream) {
  return static_cast<int32_t>(LittleEndian(stream, nullptr, 4));
}
int64_t zqios_stream_mdrv(zqios__s_stream *stream) {
  return static_cast<int64_t>(LittleEndian(stream, nullptr, 8));
}
int mdri(FILE *file) { return static_cast<int16_t>(LittleEndian(nullptr, file, 2)); }
int32_t mdrl(FILE *file) { return static_cast<int32_t>(LittleEndian(nullptr, file, 4)); }
int64_t mdrv(FILE *file) { return static_cast<int64_t>(LittleEndian(nullptr, file, 8)); }

static int ExactLittleEndian(zqios__s_stream *s, FILE *f, int n, int64_t *value) {
  assert(n >= 1 && n <= 8 && "1 to 8 bytes");
  uint64_t v = 0;
  int got = 0;
  for (; got < n; ++got) {
    int c = s ? zqios_stream_getc(s) : getc(f);
    if (c < 0) break;
    v |= static_cast<uint64_t>(c) << (8 * got);
  }
  if (n < 8 && (v >> (8 * n - 1)) & 1) v |= ~uint64_t(0) << (8 * n);
  if (value) *value = static_cast<int64_t>(v);
  return got;
}

int zqios_stream_mdr_exact(zqios__s_stream *stream, int n, int64_t *value) {
  return ExactLittleEndian(stream, nullptr, n, value);
}
int mdr_exact(FILE *file, int n, int64_t *value) {
  return ExactLittleEndian(nullptr, file, n, value);
}

size_t fgpbw(void *buffer, size_t size, size_t count, FILE *file, int64_t offset) {
  off_t saved = ftello(file);
  if (saved < 0) return 0;
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
  size_t items = fread(buffer, size, count, file);
  fseeko(file, saved, SEEK_SET);
  return items;
}
