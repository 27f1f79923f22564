// The edit buffer: life cycle, moves, slides, write-back, edits and marks.
//
// Between full write-backs the paged file keeps the window's text at fixed
// offsets: a slide only changes which part of it the buffer stands for, so
// the window's end in the paged file (PfEnd) stays put until the next full
// write-back moves the text behind the buffer to where it belongs.
#include "core/zqebw.h"

#include "core/zqedc.h"
#include "core/zqebw_int.h"
#include "core/zqmem.h"

#include <cassert>
#include <cstring>

int64_t ebw__wend(const ebwh *h) { return h->window_start + h->window_length; }

static int64_t PfEnd(const ebwh *h) {
  return h->window_start + h->window_length + h->consumed - h->buffered;
}

static void SetFree(ebwh *h) {
  h->buffered = static_cast<int>(h->text_end - h->start);
  h->free = static_cast<int>(h->buffer_end - h->start) - h->buffered - 1;
}

static int Note(ebwh *h, int rc) {
  if (rc && !h->error) h->error = rc;
  return rc;
}

static int PfRead(ebwh *h, int64_t at, void *to, int64_t n) {
  if (n <= 0) return 0;
  return Note(h, edcrd(h->paged_file, at, to, static_cast<size_t>(n)));
}

static int PfWrite(ebwh *h, int64_t at, const void *from, int64_t n) {
  if (n <= 0) return 0;
  return Note(h, edcwr(h->paged_file, at, from, static_cast<size_t>(n)));
}

// Loads the buffer afresh at position p, where the paged file holds the
// window's text as it is (right after a full write-back): up to half the
// buffer, cursor on p.
static int Restart(ebwh *h, int64_t p, int64_t want) {
  int64_t room = (h->buffer_end - h->start) - 1;
  int64_t n = ebw__wend(h) - p;
  if (n > want) n = want;
  if (n > room) n = room;
  if (n < 0) n = 0;
  int rc = PfRead(h, p, h->start, n);
  if (rc) n = 0;
  h->file_offset = p;
  h->consumed = n;
  h->text_end = h->start + n;
  *h->text_end = h->boundary;
  h->cursor = h->start;
  h->position = p;
  SetFree(h);
  return rc;
}

ebwh *ebwini(edch *pf, int64_t total, int64_t start, int64_t end, unsigned char *buffer,
             int size, unsigned char boundary, int64_t *marks, int mark_count, int,
             int min_slide) {
  if (!pf || !buffer || size < EBW_MIN_SIZE || start < 0 || end < start || total < end ||
      mark_count < 0 || (mark_count > 0 && !marks))
    return nullptr;
  ebwh *h = static_cast<ebwh *>(dalloc(sizeof(ebwh)));
  if (!h) return nullptr;
  std::memset(h, 0, sizeof *h);
  h->paged_file = pf;
  h->min_slide = min_slide < 1 ? 1 : min_slide > size / 2 ? size / 2 : min_slide;
  h->start = buffer;
  h->buffer_end = buffer + size;
  h->boundary = boundary;
  h->marks = marks;
  h->mark_count = mark_count;
  if (mark_count > 0) std::memset(marks, 0, sizeof(int64_t) * static_cast<size_t>(mark_count));
  h->window_start = start;
  h->window_length = end - start;
  h->after_length = total - end;
  h->total = total;
  if (Restart(h, start, (size - 1) / 2) != 0) {
    dalfree(h, sizeof *h);
    return nullptr;
  }
  return h;
}

int64_t ebwfin(ebwh *h, int write_back) {
  if (!h) return 0;
  int rc = 0;
  if (write_back) {
    rc = ebwelm(h);
    int rc2 = Note(h, edcepy(h->paged_file));
    if (!rc) rc = rc2;
  }
  int64_t total = h->window_start + h->window_length + h->after_length;
  dalfree(h, sizeof *h);
  return rc ? rc : total;
}

void ebwsmz(ebwh *h, int64_t window_length, int64_t total) {
  assert(h && window_length >= 0);
  h->window_length = window_length;
  h->total = total;
  h->after_length = total - h->window_start - window_length;
  if (h->after_length < 0) h->after_length = 0;
  // The caller wrote the paged file itself: what the buffer held is stale.
  Restart(h, h->window_start, (h->buffer_end - h->start - 1) / 2);
}

void ebwscb(ebwh *h, ebw__log_fn log, ebw__debug_fn debug, ebw__write_back_fn write_back,
            void *user_data) {
  if (!h) return;
  h->log = log;
  h->debug = debug;
  h->write_back = write_back;
  h->user_data = user_data;
}

void ebwmls(ebwh *h, int count) {
  if (h && count >= 0) h->mark_count = count;
}

int ebwerr(const ebwh *h) { return h ? h->error : 0; }

int64_t ebwgl(const ebwh *h) { return h->position; }
int64_t ebwgel(const ebwh *h) { return ebw__wend(h); }
int ebwmcn(const ebwh *h) { return *h->cursor; }

int ebwses(ebwh *h, int64_t from, int64_t to, int64_t count) {
  if (count <= 0 || from == to) return 0;
  // edcmov caches every page first: a move that stopped half-way would
  // scramble the text.
  return Note(h, edcmov(h->paged_file, from, to, count));
}

int ebwelm(ebwh *h) {
  assert(h);
  int64_t rest = ebw__wend(h) - (h->file_offset + h->buffered) + h->after_length;
  int64_t span = (h->consumed > h->buffered ? h->consumed : h->buffered) + rest;
  // The callback first: it may read the text, and the pages brought in below
  // must stay until the move and the write are both done.
  if (h->write_back) h->write_back(h, h->user_data, EBW_WRITE_BACK_START);
  int rc = Note(h, edcres(h->paged_file, h->file_offset, span));
  if (!rc && rest > 0 && h->consumed != h->buffered)
    rc = ebwses(h, h->file_offset + h->consumed, h->file_offset + h->buffered, rest);
  if (!rc) rc = PfWrite(h, h->file_offset, h->start, h->buffered);
  if (!rc) {
    h->total = h->window_start + h->window_length + h->after_length;
    // Restart on the cursor with only its byte, as a slide would find it.
    Restart(h, h->position, 1);
  }
  if (h->write_back) h->write_back(h, h->user_data, EBW_WRITE_BACK_DONE);
  return rc;
}

int ebwrrr(ebwh *h) {
  int64_t third = (h->consumed < h->buffered ? h->consumed : h->buffered) / 3;
  int64_t n = h->cursor - h->start;
  if (third < n) n = third;
  if (n < h->min_slide) return ebwelm(h);
  int rc = PfWrite(h, h->file_offset, h->start, n);
  if (rc) return rc;
  std::memmove(h->start, h->start + n, static_cast<size_t>(h->buffered - n + 1));
  h->text_end -= n;
  h->cursor -= n;
  h->file_offset += n;
  h->consumed -= n;
  SetFree(h);
  return 0;
}

int ebwrrl(ebwh *h) {
  int64_t n = h->buffered / 3;
  if (h->consumed < n) n = h->consumed;
  int64_t behind = h->text_end - h->cursor - 1;  // bytes after the cursor's own
  if (behind < n) n = behind;
  if (n < h->min_slide || h->file_offset + h->consumed >= PfEnd(h)) return ebwelm(h);
  int rc = PfWrite(h, h->file_offset + h->consumed - n, h->text_end - n, n);
  if (rc) return rc;
  h->consumed -= n;
  h->text_end -= n;
  *h->text_end = h->boundary;
  SetFree(h);
  return 0;
}

// With the cursor just past the buffered text and window left after it,
// reads more text behind the buffer.
int ebw__slide_right(ebwh *h) {
  assert(h->cursor == h->text_end && h->position < ebw__wend(h));
  int64_t amount = h->free / 2 > h->min_slide ? h->free / 2 : h->min_slide;
  int64_t left = ebw__wend(h) - (h->file_offset + h->buffered);
  if (amount > left) amount = left;
  if (amount >= h->free) {
    int rc = ebwrrr(h);
    if (rc) return rc;
    left = ebw__wend(h) - (h->file_offset + h->buffered);
    if (amount > left) amount = left;
    if (amount > h->free) amount = h->free;
  }
  if (amount <= 0) return 0;
  int rc = PfRead(h, h->file_offset + h->consumed, h->text_end, amount);
  if (rc) {
    *h->text_end = h->boundary;
    return rc;
  }
  h->consumed += amount;
  h->text_end += amount;
  *h->text_end = h->boundary;
  SetFree(h);
  return 0;
}

// With the cursor on the buffer's first byte and window before the buffer,
// reads text in front of it.
int ebw__slide_left(ebwh *h) {
  assert(h->cursor == h->start && h->file_offset > h->window_start);
  int64_t amount = h->free / 2 > h->min_slide ? h->free / 2 : h->min_slide;
  if (amount > h->file_offset - h->window_start) amount = h->file_offset - h->window_start;
  if (amount >= h->free) {
    int rc = ebwrrl(h);
    if (rc) return rc;
    if (amount > h->file_offset - h->window_start) amount = h->file_offset - h->window_start;
    if (amount > h->free) amount = h->free;
  }
  if (amount <= 0) return 0;
  size_t keep = static_cast<size_t>(h->buffered + 1);
  std::memmove(h->start + amount, h->start, keep);
  int rc = PfRead(h, h->file_offset - amount, h->start, amount);
  if (rc) {
    std::memmove(h->start, h->start + amount, keep);
    return rc;
  }
  h->file_offset -= amount;
  h->consumed += amount;
  h->text_end += amount;
  h->cursor += amount;
  SetFree(h);
  return 0;
}

// A cursor left just past the buffered text inside the window (an earlier
// slide failed) gets its byte now.
int ebw__settle(ebwh *h) {
  if (h->cursor == h->text_end && h->position < ebw__wend(h)) return ebw__slide_right(h);
  return 0;
}

int ebwmcr(ebwh *h) {
  if (ebw__settle(h)) return h->boundary;
  if (h->cursor == h->text_end) return h->boundary;
  h->cursor++;
  h->position++;
  if (h->cursor == h->text_end && h->position < ebw__wend(h) && ebw__slide_right(h)) {
    h->cursor--;
    h->position--;
    return h->boundary;
  }
  return *h->cursor;
}

int ebwmcl(ebwh *h) {
  if (ebw__settle(h)) return h->boundary;
  if (h->position <= h->window_start) return h->boundary;
  if (h->cursor == h->start && ebw__slide_left(h)) return h->boundary;
  h->cursor--;
  h->position--;
  return *h->cursor;
}

int ebwpcl(ebwh *h) {
  if (h->position <= h->window_start) return h->boundary;
  if (h->cursor > h->start) return h->cursor[-1];
  unsigned char c = h->boundary;
  ebwget(h, h->position - 1, &c, 1);
  return c;
}

// A far move. Sliding there would carry the buffer's net growth
// e = buffered - consumed along in min-slide steps; instead the stretch of
// the paged file between the buffer and the target moves by e in one go,
// the buffered text goes to its place, and the buffer starts afresh at the
// target, still standing for e bytes less than it holds. 1 when done, 0
// when it could not be done this way (nothing changed), or a code.
static int Jump(ebwh *h, int64_t target) {
  int64_t e = h->buffered - h->consumed;
  int64_t size = h->buffer_end - h->start;
  int64_t k = (size - 1) / 2;
  bool right = target >= h->file_offset + h->buffered;
  int64_t x = target;
  if (right) {
    if (k > ebw__wend(h) - x) k = ebw__wend(h) - x;
  } else if (k > h->file_offset - x) {
    k = h->file_offset - x;
  }
  if (k < e || k <= 0) return 0;
  unsigned char *fresh = static_cast<unsigned char *>(dalloc(static_cast<size_t>(k)));
  if (!fresh) return 0;
  int64_t low = right ? h->file_offset : x;
  int64_t high = right ? x - e + k : h->file_offset + h->consumed;
  int rc = Note(h, edcres(h->paged_file, low, high - low + (e > 0 ? e : 0)));
  if (!rc) rc = ebwget(h, x, fresh, static_cast<size_t>(k));
  if (!rc && right) {
    // text[fo + buffered, x) lies at [fo + consumed, x - e): it moves up by e.
    rc = ebwses(h, h->file_offset + h->consumed, h->file_offset + h->buffered,
                x - e - (h->file_offset + h->consumed));
    if (!rc) rc = PfWrite(h, h->file_offset, h->start, h->buffered);
  } else if (!rc) {
    // text[x + k, fo) moves down by e, and the buffered text follows it.
    rc = ebwses(h, x + k, x + k - e, h->file_offset - (x + k));
    if (!rc) rc = PfWrite(h, h->file_offset - e, h->start, h->buffered);
  }
  if (rc) {
    dalfree(fresh, static_cast<size_t>(k));
    return rc;  // every page was cached first, so only the read can have failed
  }
  std::memcpy(h->start, fresh, static_cast<size_t>(k));
  dalfree(fresh, static_cast<size_t>(k));
  h->file_offset = x;
  h->consumed = k - e;
  h->text_end = h->start + k;
  *h->text_end = h->boundary;
  h->cursor = h->start;
  h->position = x;
  SetFree(h);
  return 1;
}

// Moves to target inside the window by whole slides; 0 or a code.
int ebw__move_to(ebwh *h, int64_t target) {
  assert(target >= h->window_start && target <= ebw__wend(h));
  int rc = ebw__settle(h);
  int64_t far = 8 * (h->buffer_end - h->start);
  if (!rc && (target >= h->file_offset + h->buffered + far || target + far < h->file_offset)) {
    rc = Jump(h, target);
    if (rc < 0) return rc;
    rc = 0;
  }
  while (!rc && target < h->file_offset) {
    h->cursor = h->start;
    h->position = h->file_offset;
    rc = ebw__slide_left(h);
  }
  while (!rc && target >= h->file_offset + h->buffered &&
         h->file_offset + h->buffered < ebw__wend(h)) {
    h->cursor = h->text_end;
    h->position = h->file_offset + h->buffered;
    rc = ebw__slide_right(h);
  }
  if (rc) {
    // Stay on a real byte of the buffered stretch.
    if (h->cursor == h->text_end && h->position < ebw__wend(h) && h->cursor > h->start) {
      h->cursor--;
      h->position--;
    }
    return rc;
  }
  h->cursor = h->start + (target - h->file_offset);
  h->position = target;
  return 0;
}

int ebwmca(ebwh *h, int64_t position) {
  bool edge = false;
  if (position < h->window_start) position = h->window_start, edge = true;
  if (position > ebw__wend(h)) position = ebw__wend(h), edge = true;
  if (ebw__move_to(h, position)) return h->boundary;
  return edge ? h->boundary : *h->cursor;
}

void ebwgfb(ebwh *h) { ebwmca(h, h->window_start); }
void ebwgfe(ebwh *h) { ebwmca(h, ebw__wend(h)); }

// ---- Edits ----

static void MarksInserted(ebwh *h, int64_t at, int64_t n) {
  for (int i = 0; i < h->mark_count; i++)
    if (h->marks[i] != 0 && h->marks[i] - 1 > at) h->marks[i] += n;
}

static void MarksDeleted(ebwh *h, int64_t at, int64_t n) {
  for (int i = 0; i < h->mark_count; i++) {
    if (h->marks[i] == 0) continue;
    int64_t m = h->marks[i] - 1;
    if (m >= at + n) h->marks[i] -= n;
    else if (m > at) h->marks[i] = at + 1;
  }
}

// Inserts count bytes at the cursor. With cursor_after the cursor ends past
// them, else on the first of them.
int ebw__insert(ebwh *h, const unsigned char *bytes, int64_t count, bool cursor_after) {
  if (count <= 0) return 0;
  int rc = ebw__settle(h);
  if (rc) return rc;
  int64_t at = h->position;
  if (count < h->free) {
    std::memmove(h->cursor + count, h->cursor, static_cast<size_t>(h->text_end - h->cursor + 1));
    std::memcpy(h->cursor, bytes, static_cast<size_t>(count));
    h->text_end += count;
    SetFree(h);
    h->window_length += count;
    MarksInserted(h, at, count);
    if (cursor_after) ebw__move_to(h, at + count);  // a failure stays in the handle
    return 0;
  }
  // Too long for the buffer: write everything back, open a gap of count
  // bytes in the paged file and put the text there.
  if ((rc = ebwelm(h))) return rc;
  int64_t rest = ebw__wend(h) - at + h->after_length;
  if ((rc = Note(h, edcres(h->paged_file, at, count + rest)))) return rc;
  if ((rc = ebwses(h, at, at + count, rest))) return rc;
  if ((rc = PfWrite(h, at, bytes, count))) {
    ebwses(h, at + count, at, rest);  // cannot fail: every page is cached
    return rc;
  }
  h->window_length += count;
  h->total = h->window_start + h->window_length + h->after_length;
  MarksInserted(h, at, count);
  Restart(h, cursor_after ? at + count : at, (h->buffer_end - h->start - 1) / 2);
  return 0;
}

void ebwic(ebwh *h, int byte) {
  if (ebw__settle(h)) return;
  if (h->free <= 1) {
    // Write out the side away from the cursor, where a whole third is to be had.
    int rc = (h->cursor - h->start) * 2 < h->buffered ? ebwrrl(h) : ebwrrr(h);
    if (rc) return;
  }
  unsigned char b = static_cast<unsigned char>(byte);
  ebw__insert(h, &b, 1, false);
}

void ebwis(ebwh *h, const char *text) {
  if (!text) return;
  ebw__insert(h, reinterpret_cast<const unsigned char *>(text),
              static_cast<int64_t>(std::strlen(text)), false);
}

void ebwds(ebwh *h, int64_t n) {
  if (ebw__settle(h)) return;
  int64_t left = ebw__wend(h) - h->position;
  if (n > left) n = left;
  if (n <= 0) return;
  int64_t held = h->text_end - h->cursor;
  if (n < held) {
    std::memmove(h->cursor, h->cursor + n, static_cast<size_t>(held - n + 1));
    h->text_end -= n;
  } else {
    // Everything buffered from the cursor on goes; the rest of the deleted
    // stretch is simply no longer stood for in the paged file.
    h->text_end = h->cursor;
    *h->text_end = h->boundary;
    h->consumed += n - held;
  }
  SetFree(h);
  h->window_length -= n;
  MarksDeleted(h, h->position, n);
  ebw__settle(h);
}

void ebwdc(ebwh *h) { ebwds(h, 1); }

void ebwdis(ebwh *h, int64_t n, const char *text) {
  if (!text) text = "";
  if (ebw__settle(h)) return;
  int64_t m = static_cast<int64_t>(std::strlen(text));
  int64_t b = h->text_end - h->cursor;
  if (n < m && m < b && m + 1 < h->free) {
    if (ebw__insert(h, reinterpret_cast<const unsigned char *>(text), m - n, false)) return;
    std::memcpy(h->cursor, text, static_cast<size_t>(m));
  } else if (m < n && n < b) {
    ebwds(h, n - m);
    std::memcpy(h->cursor, text, static_cast<size_t>(m));
  } else if (m == n && m < b) {
    std::memcpy(h->cursor, text, static_cast<size_t>(m));
  } else {
    // Deleting first would bring a mark on the byte after the replaced ones
    // down to the cursor, and the insert would then leave it in front of the
    // new text: such marks are set aside (as -1, which no edit moves) and
    // follow their byte as in the other ways.
    int64_t at = h->position;
    for (int i = 0; n > 0 && i < h->mark_count; i++)
      if (h->marks[i] == at + n + 1) h->marks[i] = -1;
    ebwds(h, n);
    ebwis(h, text);
    for (int i = 0; n > 0 && i < h->mark_count; i++)
      if (h->marks[i] == -1) h->marks[i] = at + m + 1;
  }
}

// ---- Marks ----

static bool MarkOk(const ebwh *h, int i) { return i >= 0 && i < h->mark_count; }

int ebwdm(ebwh *h) {
  for (int i = 0; i < h->mark_count; i++) {
    if (h->marks[i] == 0) {
      h->marks[i] = h->position + 1;
      return i;
    }
  }
  return -1;
}

int ebwmm(ebwh *h, int i) {
  if (!MarkOk(h, i) || h->marks[i] == 0) return -1;
  h->marks[i] = h->position + 1;
  return i;
}

int ebwmma(ebwh *h, int i, int64_t position) {
  if (!MarkOk(h, i) || h->marks[i] == 0 || position < 0) return -1;
  h->marks[i] = position + 1;
  return i;
}

void ebwfm(ebwh *h, int i) {
  if (MarkOk(h, i)) h->marks[i] = 0;
}

void ebwgm(ebwh *h, int i) {
  if (MarkOk(h, i) && h->marks[i] != 0) ebwmca(h, h->marks[i] - 1);
}

int64_t ebwgml(const ebwh *h, int i) { return MarkOk(h, i) ? h->marks[i] - 1 : 0; }

// ---- Reading out ----

int ebwget(ebwh *h, int64_t p, void *buffer, size_t count) {
  unsigned char *out = static_cast<unsigned char *>(buffer);
  int64_t n = static_cast<int64_t>(count);
  int rc = 0;
  if (n > 0 && p < h->file_offset) {  // before the buffered text
    int64_t k = h->file_offset - p < n ? h->file_offset - p : n;
    rc = PfRead(h, p, out, k);
    out += k, p += k, n -= k;
  }
  int64_t bend = h->file_offset + h->buffered;
  if (n > 0 && p < bend) {  // inside it
    int64_t k = bend - p < n ? bend - p : n;
    std::memcpy(out, h->start + (p - h->file_offset), static_cast<size_t>(k));
    out += k, p += k, n -= k;
  }
  if (n > 0) {  // behind it
    int rc2 = PfRead(h, p + h->consumed - h->buffered, out, n);
    if (!rc) rc = rc2;
  }
  return rc;
}

int64_t ebwrcr(ebwh *h, char *buffer, int64_t size, int stop) {
  int64_t count = 0;
  if (ebw__settle(h)) return 0;
  int c = ebwmcn(h);
  while (h->position < ebw__wend(h) && c != stop && c != 10 && c != 12) {
    if (buffer && count < size - 1) buffer[count] = static_cast<char>(c);
    count++;
    c = ebwmcr(h);
  }
  if (buffer && size > 0) buffer[count < size - 1 ? count : size - 1] = '\0';
  if (h->position < ebw__wend(h)) ebwmcr(h);
  return count;
}

// Writes [from, to) of the paged file in its own order (no buffer mapping).
static int CopyPf(ebwh *h, FILE *file, int64_t from, int64_t to) {
  unsigned char piece[EBW_PIECE];
  for (int64_t p = from; p < to; p += EBW_PIECE) {
    int64_t n = to - p < EBW_PIECE ? to - p : EBW_PIECE;
    if (PfRead(h, p, piece, n) || std::fwrite(piece, 1, static_cast<size_t>(n), file) != static_cast<size_t>(n))
      return 0;
  }
  return 1;
}

int ebwwef(ebwh *h, FILE *file, int whole) {
  if (!h || !file) return 0;
  if (whole && !CopyPf(h, file, 0, h->window_start)) return 0;
  unsigned char piece[EBW_PIECE];
  for (int64_t p = h->window_start; p < ebw__wend(h); p += EBW_PIECE) {
    int64_t n = ebw__wend(h) - p < EBW_PIECE ? ebw__wend(h) - p : EBW_PIECE;
    if (ebwget(h, p, piece, static_cast<size_t>(n)) ||
        std::fwrite(piece, 1, static_cast<size_t>(n), file) != static_cast<size_t>(n))
      return 0;
  }
  if (whole && !CopyPf(h, file, PfEnd(h), PfEnd(h) + h->after_length)) return 0;
  return 1;
}

int ebwexe(ebwh *h, FILE *file) { return ebwwef(h, file, 0); }
