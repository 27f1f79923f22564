// Internals of the editor model shared by its sources in editor/; included
// from nowhere else.
#pragma once

#include <cstdint>

#include "core/zqchi.h"
#include "core/zqebw.h"
#include "editor/doe.h"

// Where an unfinished page ends: past any offset a document can have.
constexpr int64_t DOE_OPEN_END = INT64_MAX;

// The byte at offset of the window, 0 outside it; the cursor does not move.
inline int doe__byte(ebwh *h, int64_t off) {
  if (off < h->window_start || off >= ebwgel(h)) return 0;
  if (off >= h->file_offset && off < h->file_offset + h->buffered)
    return h->start[off - h->file_offset];
  unsigned char b = 0;
  if (ebwget(h, off, &b, 1)) return 0;
  return b;
}

// While a page is formatted its text stands still (the page loop only reads
// the model): doenxc then takes the text behind the edit buffer's own
// bytes in pieces of this reading, not a read of the paged file a byte.
// Scopes nest; each holds its own piece.
class doe__ReadAhead {
 public:
  explicit doe__ReadAhead(const ebwh *h);
  ~doe__ReadAhead();
  doe__ReadAhead(const doe__ReadAhead &) = delete;
  doe__ReadAhead &operator=(const doe__ReadAhead &) = delete;
  // The byte doe__byte gives at off.
  // A piece holds the window's bytes as they stand while the scope lasts.
  int Byte(ebwh *h, int64_t off) {
    if (off >= start_ && off < start_ + length_) return bytes_[off - start_];
    return Refill(h, off);
  }
  const ebwh *handle() const { return handle_; }

 private:
  int Refill(ebwh *h, int64_t off);
  enum { kPiece = 4096 };
  const ebwh *handle_;
  doe__ReadAhead *outer_;
  int64_t start_ = 0;
  int length_ = 0;
  unsigned char bytes_[kPiece];
};

inline bool doe__lead(int b) { return (_vemsi[b & 0xFF].flags & ZQCHI_LEAD) != 0; }

// The offset after the unit at off (a code, a two-byte character or a byte);
// off itself at the end.
int64_t doe__unit_right(doeh *m, int64_t off);
// The start of the unit before off; off itself at the start.
int64_t doe__unit_left(doeh *m, int64_t off);
// Locates in the formatted view without the walk back over hidden units.
int doe__locate_plain(doeh *m, int64_t offset, s__doeLocator *loc);
