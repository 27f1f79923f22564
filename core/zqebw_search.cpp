// Searches of the edit buffer: for a byte and for a text, to either side.
//
// The scans run through the buffered stretch and slide on when it ends. A
// candidate that reaches past the stretch is compared through ebwget, which
// sees the window's text as it is without moving anything, so a match that
// straddles the stretch's edge is found like any other.
#include "core/zqebw.h"

#include "core/zqebw_int.h"

#include <cctype>
#include <cstring>

static unsigned char Other(unsigned char c, int case_sensitive) {
  if (case_sensitive) return c;
  if (std::islower(c)) return static_cast<unsigned char>(std::toupper(c));
  if (std::isupper(c)) return static_cast<unsigned char>(std::tolower(c));
  return c;
}

static bool Same(unsigned char a, unsigned char b, int case_sensitive) {
  return a == b || (!case_sensitive && std::tolower(a) == std::tolower(b));
}

// Whether text[len] stands at position p of the window.
static bool MatchAt(ebwh *h, int64_t p, const unsigned char *text, int64_t len, int cs) {
  if (p < h->window_start || p + len > ebw__wend(h)) return false;
  unsigned char piece[256];
  for (int64_t done = 0; done < len;) {
    int64_t n = len - done < static_cast<int64_t>(sizeof piece) ? len - done : sizeof piece;
    if (ebwget(h, p + done, piece, static_cast<size_t>(n))) return false;
    for (int64_t i = 0; i < n; i++)
      if (!Same(piece[i], text[done + i], cs)) return false;
    done += n;
  }
  return true;
}

static void Place(ebwh *h, unsigned char *q) {
  h->cursor = q;
  h->position = h->file_offset + (q - h->start);
}

int ebwfcr(ebwh *h, int byte) {
  int64_t back = h->position;
  if (ebw__settle(h)) return 1;
  unsigned char b = static_cast<unsigned char>(byte);
  for (;;) {
    bool stopped = false;
    for (unsigned char *q = h->cursor; q < h->text_end; q++) {
      if (*q == b) {
        Place(h, q);
        return 0;
      }
      if (*q == 0) {  // a NUL ends the scan
        stopped = true;
        break;
      }
    }
    if (stopped || h->file_offset + h->buffered >= ebw__wend(h)) break;
    h->cursor = h->text_end;
    h->position = h->file_offset + h->buffered;
    if (ebw__slide_right(h)) break;
  }
  ebw__move_to(h, back);
  return 1;
}

int ebwfcl(ebwh *h, int byte) {
  int64_t back = h->position;
  if (ebw__settle(h)) return 1;
  unsigned char b = static_cast<unsigned char>(byte);
  for (;;) {
    bool stopped = false;
    for (unsigned char *q = h->cursor; q > h->start && !stopped;) {
      --q;
      if (*q == b) {
        Place(h, q);
        return 0;
      }
      stopped = *q == 0;  // a NUL ends the scan
    }
    if (stopped || h->file_offset <= h->window_start) break;
    h->cursor = h->start;
    h->position = h->file_offset;
    if (ebw__slide_left(h)) break;
  }
  ebw__move_to(h, back);
  return 1;
}

int ebwfsr(ebwh *h, const char *text, int cs, int64_t from, int64_t limit) {
  const unsigned char *t = reinterpret_cast<const unsigned char *>(text);
  int64_t len = text ? static_cast<int64_t>(std::strlen(text)) : 0;
  if (len == 0) return 0;
  if (from < h->window_start) from = h->window_start;
  if (from > ebw__wend(h) || ebw__move_to(h, from)) return 0;
  unsigned char first = t[0], other = Other(t[0], cs);
  for (;;) {
    for (unsigned char *q = h->cursor; q < h->text_end; q++) {
      if (*q != first && *q != other) continue;
      int64_t p = h->file_offset + (q - h->start);
      if (p > limit) {
        Place(h, q);
        return 0;
      }
      if (MatchAt(h, p, t, len, cs)) {
        Place(h, q);
        return 1;
      }
    }
    int64_t next = h->file_offset + h->buffered;
    if (next >= ebw__wend(h) || next > limit) {
      ebw__move_to(h, next);
      return 0;
    }
    h->cursor = h->text_end;
    h->position = next;
    if (ebw__slide_right(h)) {
      ebw__settle(h);
      return 0;
    }
  }
}

int ebwfsl(ebwh *h, const char *text, int cs, int64_t from, int64_t limit) {
  const unsigned char *t = reinterpret_cast<const unsigned char *>(text);
  int64_t len = text ? static_cast<int64_t>(std::strlen(text)) : 0;
  if (len == 0 || from <= h->window_start) return 0;
  if (from > ebw__wend(h)) from = ebw__wend(h);
  if (limit < h->window_start) limit = h->window_start;
  if (ebw__move_to(h, from - 1)) return 0;
  unsigned char last = t[len - 1], other = Other(t[len - 1], cs);
  for (;;) {
    for (unsigned char *q = h->cursor + 1; q > h->start;) {
      --q;
      if (q >= h->text_end || (*q != last && *q != other)) continue;
      int64_t p = h->file_offset + (q - h->start) - (len - 1);  // where it would start
      if (p < limit) {
        Place(h, q);
        return 0;
      }
      if (MatchAt(h, p, t, len, cs)) {
        ebw__move_to(h, p);
        return 1;
      }
    }
    if (h->file_offset <= h->window_start || h->file_offset - len < limit) {
      ebw__move_to(h, h->file_offset);
      return 0;
    }
    h->cursor = h->start;
    h->position = h->file_offset;
    int64_t old_first = h->file_offset;
    if (ebw__slide_left(h)) return 0;
    // Go on from the byte before the stretch scanned so far.
    h->cursor = h->start + (old_first - 1 - h->file_offset);
    h->position = old_first - 1;
  }
}
