// The paged file.
//
// Invariant: every cached byte at or beyond the logical end holds the
// filler, and disk_end <= end. Pages are loaded lazily and stay cached until
// the handle closes (or edcpov drops them).
#include "core/zqedc.h"

#include "core/zqmem.h"
#include "core/zqpid.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static void *SystemRealloc(void *block, size_t size) {
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

zqedc_callbacks zqedc_defaults = {SystemRealloc, nullptr, nullptr, nullptr, nullptr, nullptr};

uint64_t zqedc_cache_pages = uint64_t{128} << 11;

static const pidh *g_namer = nullptr;

void edcpid(const pidh *namer) { g_namer = namer; }

static int Fail(edch *h, int code) {
  if (h->error == 0) h->error = code;
  return code;
}

static void OutOfMemory(edch *h, int reading) {
  if (h->callbacks.out_of_memory) h->callbacks.out_of_memory(h, h->callbacks.context, reading);
}

edch *edcopn(FILE *file, int64_t length, const zqedc_callbacks *callbacks) {
  if (length < 0) return nullptr;
  edch *h = static_cast<edch *>(dalloc(sizeof(edch)));
  if (!h) return nullptr;
  std::memset(h, 0, sizeof *h);
  h->callbacks = callbacks ? *callbacks : zqedc_defaults;
  zqedc_callbacks &c = h->callbacks;
  if (!c.allocate) c.allocate = zqedc_defaults.allocate;
  if (!c.read_failed) c.read_failed = zqedc_defaults.read_failed;
  if (!c.write_failed) c.write_failed = zqedc_defaults.write_failed;
  if (!c.first_write) c.first_write = zqedc_defaults.first_write;
  if (!c.out_of_memory) c.out_of_memory = zqedc_defaults.out_of_memory;
  if (!callbacks) c.context = zqedc_defaults.context;
  h->temp_number = -1;
  if (!file) {
    int number = -1;
    if (!g_namer || !(file = pidctf(g_namer, &number))) {
      dalfree(h, sizeof *h);
      return nullptr;
    }
    if (setvbuf(file, nullptr, _IONBF, 0) != 0) {
      pidrtf(g_namer, file, number);
      dalfree(h, sizeof *h);
      return nullptr;
    }
    h->temp_number = number;
    h->namer = g_namer;
  }
  h->file = file;
  h->length = static_cast<uint64_t>(length);
  h->end = length;
  h->disk_end = length;
  h->first_write_pending = 1;
  h->cache_limit = zqedc_cache_pages;
  h->pin_first = 1;
  h->pin_last = 0;  // none
  return h;
}

// Makes sure the table has an entry for page p.
static int GrowTable(edch *h, uint64_t p, int reading) {
  if (p < h->capacity) return 0;
  uint64_t cap = (h->capacity > p ? h->capacity : p) + EDC_GROWTH;
  if (cap > SIZE_MAX / sizeof(edc__s_page)) {
    OutOfMemory(h, reading);
    return Fail(h, EDC_E_NOMEM);
  }
  void *t = h->callbacks.allocate(h->pages, cap * sizeof(edc__s_page));
  if (!t) {
    OutOfMemory(h, reading);
    return Fail(h, EDC_E_NOMEM);
  }
  h->pages = static_cast<edc__s_page *>(t);
  std::memset(h->pages + h->capacity, 0, (cap - h->capacity) * sizeof(edc__s_page));
  h->capacity = cap;
  return 0;
}

static int FlushRun(edch *h, uint64_t first, uint64_t count);

// Drops cached pages while the cache is at its limit: pages of the pinned
// range and held pages stay, and a dirty page goes only from our own
// temporary file, after it was written out.
static void MakeRoom(edch *h) {
  if (h->cache_limit == 0 || h->cached < h->cache_limit || h->cached < h->calm_until) return;
  while (h->cached >= h->cache_limit) {
    bool dropped = false;
    for (uint64_t tries = 0; tries < h->capacity && !dropped; tries++) {
      uint64_t p = h->hand;
      h->hand = h->hand + 1 < h->capacity ? h->hand + 1 : 0;
      edc__s_page *e = &h->pages[p];
      if (!e->data || e->held || (p >= h->pin_first && p <= h->pin_last)) continue;
      if (e->dirty && (h->temp_number < 0 || FlushRun(h, p, 1) != 0)) continue;
      h->callbacks.allocate(e->data, 0);
      e->data = nullptr;
      h->cached--;
      h->pages_dropped++;
      dropped = true;
    }
    if (!dropped) {
      // Nothing may go now: look again only after the cache grew an eighth.
      h->calm_until = h->cached + h->cache_limit / 8 + 1;
      return;
    }
  }
}

// The cached page p, loaded when needed; null with a code in *rc.
static edc__s_page *GetPage(edch *h, uint64_t p, int reading, int *rc) {
  *rc = GrowTable(h, p, reading);
  if (*rc) return nullptr;
  edc__s_page *e = &h->pages[p];
  if (e->data) return e;
  MakeRoom(h);
  unsigned char *d = static_cast<unsigned char *>(h->callbacks.allocate(nullptr, EDC_PAGE));
  if (!d) {
    OutOfMemory(h, reading);
    *rc = Fail(h, EDC_E_NOMEM);
    return nullptr;
  }
  int64_t start = static_cast<int64_t>(p) * EDC_PAGE;
  int64_t valid = (h->disk_end < h->end ? h->disk_end : h->end) - start;
  size_t n = valid <= 0 ? 0 : valid >= EDC_PAGE ? EDC_PAGE : static_cast<size_t>(valid);
  if (n > 0) {
    if (fseeko(h->file, start, SEEK_SET) != 0 || std::fread(d, 1, n, h->file) != n) {
      std::clearerr(h->file);
      h->callbacks.allocate(d, 0);
      if (h->callbacks.read_failed) h->callbacks.read_failed(h, h->callbacks.context);
      *rc = Fail(h, EDC_E_READ);
      return nullptr;
    }
    h->pages_read++;
  }
  std::memset(d + n, EDC_FILLER, EDC_PAGE - n);
  e->data = d;
  e->dirty = 0;
  h->cached++;
  return e;
}

static bool RangeOk(int64_t offset, uint64_t count) {
  return offset >= 0 && count <= static_cast<uint64_t>(INT64_MAX - offset);
}

int edcres(edch *h, int64_t offset, int64_t count) {
  assert(h);
  if (count <= 0) return 0;
  if (!RangeOk(offset, static_cast<uint64_t>(count))) return Fail(h, EDC_E_RANGE);
  uint64_t first = static_cast<uint64_t>(offset) / EDC_PAGE;
  uint64_t last = static_cast<uint64_t>(offset + count - 1) / EDC_PAGE;
  int rc = GrowTable(h, last, 0);
  h->pin_first = first;
  h->pin_last = last;
  h->calm_until = 0;
  for (uint64_t p = first; rc == 0 && p <= last; p++) GetPage(h, p, 0, &rc);
  return rc;
}

int edcrd(edch *h, int64_t offset, void *buffer, size_t count) {
  assert(h && (buffer || count == 0));
  unsigned char *out = static_cast<unsigned char *>(buffer);
  h->pin_first = 1, h->pin_last = 0, h->calm_until = 0;
  if (!RangeOk(offset, count)) {
    std::memset(out, EDC_FILLER, count);
    return Fail(h, EDC_E_RANGE);
  }
  int result = 0;
  while (count > 0) {
    uint64_t p = static_cast<uint64_t>(offset) / EDC_PAGE;
    size_t in = static_cast<size_t>(offset % EDC_PAGE);
    size_t n = EDC_PAGE - in < count ? EDC_PAGE - in : count;
    if (offset >= h->end) {  // beyond the end: no page needed
      std::memset(out, EDC_FILLER, count);
      break;
    }
    int rc = 0;
    edc__s_page *e = GetPage(h, p, 1, &rc);
    if (e) {
      std::memcpy(out, e->data + in, n);  // filler beyond the end by the invariant
    } else {
      std::memset(out, EDC_FILLER, n);
      if (!result) result = rc;
    }
    out += n;
    offset += static_cast<int64_t>(n);
    count -= n;
  }
  return result;
}

int edcwr(edch *h, int64_t offset, const void *data, size_t count) {
  assert(h && (data || count == 0));
  if (count == 0) return 0;
  if (!RangeOk(offset, count)) return Fail(h, EDC_E_RANGE);
  // All pages first, so that a failure leaves the file untouched.
  int rc = edcres(h, offset, static_cast<int64_t>(count));
  if (rc) return rc;
  const unsigned char *in = static_cast<const unsigned char *>(data);
  int64_t stop = offset + static_cast<int64_t>(count);
  while (offset < stop) {
    edc__s_page *e = &h->pages[static_cast<uint64_t>(offset) / EDC_PAGE];
    size_t at = static_cast<size_t>(offset % EDC_PAGE);
    size_t n = EDC_PAGE - at;
    if (static_cast<int64_t>(n) > stop - offset) n = static_cast<size_t>(stop - offset);
    if (offset + static_cast<int64_t>(n) > h->end || std::memcmp(e->data + at, in, n) != 0) {
      std::memcpy(e->data + at, in, n);
      e->dirty = 1;
    }
    in += n;
    offset += static_cast<int64_t>(n);
  }
  if (stop > h->end) h->end = stop;
  if (static_cast<uint64_t>(stop) > h->length) h->length = static_cast<uint64_t>(stop);
  return 0;
}

int edcmov(edch *h, int64_t from, int64_t to, int64_t count) {
  assert(h);
  if (count <= 0 || from == to) return 0;
  if (!RangeOk(from, static_cast<uint64_t>(count)) || !RangeOk(to, static_cast<uint64_t>(count)))
    return Fail(h, EDC_E_RANGE);
  int64_t low = from < to ? from : to;
  int64_t high = (from < to ? to : from) + count;
  int rc = edcres(h, low, high - low);
  if (rc) return rc;
  // Piece by piece, each inside one source and one target page; from the top
  // down when moving up, so that an overlap is read before it is overwritten.
  bool up = to > from;
  int64_t done = 0;
  while (done < count) {
    int64_t s = up ? from + count - done : from + done;  // up: piece ends here
    int64_t t = up ? to + count - done : to + done;
    int64_t n;
    if (up) {
      int64_t sin = (s - 1) % EDC_PAGE + 1, tin = (t - 1) % EDC_PAGE + 1;  // bytes of the page before s, t
      n = sin < tin ? sin : tin;
      if (n > count - done) n = count - done;
      s -= n;
      t -= n;
    } else {
      int64_t sin = EDC_PAGE - s % EDC_PAGE, tin = EDC_PAGE - t % EDC_PAGE;
      n = sin < tin ? sin : tin;
      if (n > count - done) n = count - done;
    }
    edc__s_page *sp = &h->pages[static_cast<uint64_t>(s) / EDC_PAGE];
    edc__s_page *tp = &h->pages[static_cast<uint64_t>(t) / EDC_PAGE];
    unsigned char *src = sp->data + s % EDC_PAGE, *dst = tp->data + t % EDC_PAGE;
    if (t + n > h->end || std::memcmp(dst, src, static_cast<size_t>(n)) != 0) {
      std::memmove(dst, src, static_cast<size_t>(n));
      tp->dirty = 1;
    }
    done += n;
  }
  if (to + count > h->end) h->end = to + count;
  if (static_cast<uint64_t>(h->end) > h->length) h->length = static_cast<uint64_t>(h->end);
  return 0;
}

int64_t edceof(const edch *h) { return h->end; }

int edcerr(const edch *h) { return h->error; }

unsigned char *edcpdt(edch *h, int64_t offset, int64_t *page_start, int64_t *page_end) {
  assert(h);
  if (offset < 0) {
    Fail(h, EDC_E_RANGE);
    return nullptr;
  }
  uint64_t p = static_cast<uint64_t>(offset) / EDC_PAGE;
  int rc = 0;
  h->pin_first = 1, h->pin_last = 0, h->calm_until = 0;
  edc__s_page *e = GetPage(h, p, 1, &rc);
  if (!e) return nullptr;
  e->held = 1;
  if (page_start) *page_start = static_cast<int64_t>(p) * EDC_PAGE;
  if (page_end) *page_end = static_cast<int64_t>(p) * EDC_PAGE + EDC_PAGE;
  return e->data;
}

static int WriteAt(edch *h, int64_t at, const unsigned char *data, size_t n, uint64_t pages) {
  if (h->first_write_pending) {
    h->first_write_pending = 0;
    if (h->callbacks.first_write) h->callbacks.first_write(h, h->callbacks.context);
  }
  if (fseeko(h->file, at, SEEK_SET) != 0 || std::fwrite(data, 1, n, h->file) != n) {
    std::clearerr(h->file);
    if (h->callbacks.write_failed) h->callbacks.write_failed(h, h->callbacks.context);
    return Fail(h, EDC_E_WRITE);
  }
  h->pages_written += pages;
  return 0;
}

// Pages written back in one call at most: consecutive dirty pages go out
// together, so that flushing a large document is not a seek and a write per
// 512 bytes.
constexpr uint64_t kRunPages = 64;

// Writes the dirty pages first .. first + count - 1 (consecutive), first
// filling any hole in the file before them with filler.
static int FlushRun(edch *h, uint64_t first, uint64_t count) {
  int64_t start = static_cast<int64_t>(first) * EDC_PAGE;
  int64_t n = h->end - start;
  if (n > static_cast<int64_t>(count) * EDC_PAGE) n = static_cast<int64_t>(count) * EDC_PAGE;
  if (n <= 0) {
    for (uint64_t p = first; p < first + count; p++) h->pages[p].dirty = 0;
    return 0;
  }
  unsigned char filler[EDC_PAGE];
  if (h->disk_end < start) std::memset(filler, EDC_FILLER, sizeof filler);
  while (h->disk_end < start) {  // a hole: filler up to the run, a page at a time
    int64_t room = EDC_PAGE - h->disk_end % EDC_PAGE;
    if (room > start - h->disk_end) room = start - h->disk_end;
    int rc = WriteAt(h, h->disk_end, filler, static_cast<size_t>(room), 1);
    if (rc) return rc;
    h->disk_end += room;
  }
  unsigned char run[kRunPages * EDC_PAGE];
  for (uint64_t i = 0; i < count; i++)
    std::memcpy(run + i * EDC_PAGE, h->pages[first + i].data, EDC_PAGE);
  uint64_t pages = static_cast<uint64_t>((n + EDC_PAGE - 1) / EDC_PAGE);
  int rc = WriteAt(h, start, run, static_cast<size_t>(n), pages);
  if (rc) return rc;
  if (start + n > h->disk_end) h->disk_end = start + n;
  for (uint64_t p = first; p < first + count; p++) h->pages[p].dirty = 0;
  return 0;
}

int edcepy(edch *h) {
  assert(h);
  for (uint64_t p = 0; p < h->capacity; p++) {
    if (!h->pages[p].data || !h->pages[p].dirty) continue;
    uint64_t count = 1;
    while (count < kRunPages && p + count < h->capacity && h->pages[p + count].data &&
           h->pages[p + count].dirty)
      count++;
    int rc = FlushRun(h, p, count);
    if (rc) return rc;
    p += count - 1;
  }
  if (std::fflush(h->file) != 0) {
    std::clearerr(h->file);
    return Fail(h, EDC_E_WRITE);
  }
  return 0;
}

static void FreePages(edch *h) {
  for (uint64_t p = 0; p < h->capacity; p++) {
    if (h->pages[p].data) h->callbacks.allocate(h->pages[p].data, 0);
    h->pages[p].data = nullptr;
    h->pages[p].dirty = 0;
    h->pages[p].held = 0;
  }
  h->cached = 0;
  h->calm_until = 0;
}

int edccla(edch *h) {
  if (!h) return 0;
  FreePages(h);
  if (h->pages) h->callbacks.allocate(h->pages, 0);
  int rc = 0;
  if (h->temp_number >= 0 && !pidrtf(h->namer, h->file, h->temp_number)) rc = EDC_E_WRITE;
  dalfree(h, sizeof *h);
  return rc;
}

int edcclc(edch *h, int64_t length) {
  if (!h) return 0;
  int rc = edcepy(h);
  if (rc == 0 && length > 0 && ftruncate(fileno(h->file), length) != 0) rc = Fail(h, EDC_E_WRITE);
  int rc2 = edccla(h);
  return rc ? rc : rc2;
}

void edcpov(edch *h) {
  assert(h);
  FreePages(h);
  h->end = 0;
  // What the file still holds is no longer content: pages reload as filler.
  h->disk_end = 0;
}

void edciio(edcio *io, edch *h, int writing, int64_t start, int64_t end) {
  assert(io && h);
  io->cursor = 0;
  io->left = writing ? static_cast<int>(sizeof io->block) : 0;
  io->offset = start;
  io->end = end;
  io->file = h;
  io->error = 0;
}

int edcput(int byte, edcio *io) {
  if (io->left == 0) {
    int rc = edcwr(io->file, io->offset, io->block, sizeof io->block);
    if (rc) {
      if (!io->error) io->error = rc;
      return -1;
    }
    io->offset += static_cast<int64_t>(sizeof io->block);
    io->cursor = 0;
    io->left = static_cast<int>(sizeof io->block);
  }
  io->block[io->cursor++] = static_cast<unsigned char>(byte);
  io->left--;
  return byte & 0xFF;
}

int edcget(edcio *io) {
  if (io->left == 0) {
    if (io->offset >= io->end) return -1;
    int64_t n = io->end - io->offset;
    if (n > static_cast<int64_t>(sizeof io->block)) n = sizeof io->block;
    int rc = edcrd(io->file, io->offset, io->block, static_cast<size_t>(n));
    if (rc) {
      if (!io->error) io->error = rc;
      return -1;
    }
    io->offset += n;
    io->cursor = 0;
    io->left = static_cast<int>(n);
  }
  io->left--;
  return io->block[io->cursor++];
}

int64_t edcfio(edcio *io, int writing) {
  if (writing && io->cursor > 0) {
    int rc = edcwr(io->file, io->offset, io->block, static_cast<size_t>(io->cursor));
    if (rc) {
      if (!io->error) io->error = rc;
      return rc;
    }
    io->offset += io->cursor;
    io->cursor = 0;
    io->left = static_cast<int>(sizeof io->block);
  }
  if (io->error) return io->error;
  return io->offset;
}
