// Image and letter-graphics codes: parsing their descriptions and counting
// the page lines they reserve.
#include "editor/pgiimg.h"

#include <cassert>

#include "editor/pgi.h"

const char *const gImageType[PGI_IMAGE_TYPES] = {"vp", "in20", "in16"};

namespace {

const int kCodeStart = 28;  // what read_char gives for 0x1C
const int kCodeEnd = 31;    // and for 0x1F

// The character at offset, -1 past the end; *next is where the following
// one is (-1 when there is none).
int Ch(pgigh *handle, int64_t offset, int64_t *next) {
  *next = -1;
  if (offset < 0 || !handle->read_char) return -1;
  return handle->read_char(handle->read_data, offset, next);
}

int Lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Reads decimal digits at *offset into *value; false when the number is
// larger than a picture can be.
bool ReadNumber(pgigh *handle, int64_t *offset, int32_t *value) {
  int64_t v = 0, next = -1;
  for (;;) {
    int c = Ch(handle, *offset, &next);
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    if (v > PGI_IMAGE_MAX_DOTS) return false;
    *offset = next;
  }
  *value = static_cast<int32_t>(v);
  return true;
}

// Whether the character at offset is want; *offset moves past it when it is.
bool Expect(pgigh *handle, int64_t *offset, int want) {
  int64_t next = -1;
  if (Ch(handle, *offset, &next) != want) return false;
  *offset = next;
  return true;
}

// One row of a letter graphic, as the counter and the reader both take it.
struct LgRow {
  int count = 0;                  // characters of the row
  uint32_t ch[PGI_LG_ROW] = {};   // the row's characters
  int64_t next_row = -1;          // where the next row starts
};

bool EndsCode(int c) { return c < 0 || c == kCodeStart || c == kCodeEnd; }

LgRow ReadRow(pgigh *handle, int64_t offset) {
  LgRow row;
  uint32_t ch[PGI_LG_ROW];
  int64_t after[PGI_LG_ROW];
  int n = 0;
  int64_t off = offset, next = -1;
  while (n < PGI_LG_ROW) {
    int c = Ch(handle, off, &next);
    if (EndsCode(c)) break;
    ch[n] = static_cast<uint32_t>(c);
    after[n++] = next;
    off = next;
  }
  int take = n;
  row.next_row = off;  // where reading stopped: the code's end, or after 20
  if (n == PGI_LG_ROW && !EndsCode(Ch(handle, off, &next))) {
    // The picture goes on: cut at the last wrap point that is not the row's
    // first character. A hyphen ends its row; a tilde (a space) is dropped.
    for (int j = PGI_LG_ROW - 1; j >= 1; j--) {
      if (ch[j] == '-') {
        take = j + 1;
        row.next_row = after[j];
        break;
      }
      if (ch[j] == '~') {
        take = j;
        row.next_row = after[j];
        break;
      }
    }
  }
  row.count = take;
  for (int i = 0; i < take; i++) row.ch[i] = ch[i];
  return row;
}

}  // namespace

int64_t pgi_read_image_type(int64_t offset, int32_t *type, pgigh *handle) {
  assert(type && handle);
  char name[5];
  int n = 0;
  int64_t next = -1;
  for (;;) {
    int c = Ch(handle, offset, &next);
    if (c == ':') break;
    if (c < 0 || c == kCodeEnd || n == 4) return 0;  // no type name is longer than four
    name[n++] = static_cast<char>(Lower(c));
    offset = next;
  }
  for (int t = 0; t < PGI_IMAGE_TYPES; t++) {
    int i = 0;
    while (i < n && gImageType[t][i] == name[i]) i++;
    if (i == n) {
      *type = t;
      return next;
    }
  }
  return 0;
}

int64_t pgi_read_justification(int64_t offset, int32_t *justification, pgigh *handle) {
  assert(justification && handle);
  int64_t next = -1;
  int c = Ch(handle, offset, &next);
  // Any character counts, but not the end of the code: consuming that would
  // read the next code as picture data.
  if (c < 0 || c == kCodeEnd) return 0;
  *justification = (c == 'L' || c == 'l')   ? PGI_JUSTIFY_LEFT
                   : (c == 'R' || c == 'r') ? PGI_JUSTIFY_RIGHT
                                            : PGI_JUSTIFY_CENTRE;
  return next;
}

int pgi_compute_image_cell_width_rounding_up(int type, int width) {
  switch (type) {
    case PGI_IMAGE_VP: return (3 * width + 2) / 4;
    case PGI_IMAGE_IN20: return (65 * width + 50) / 100;
    case PGI_IMAGE_IN16: return (52 * width + 50) / 100;
    default: return 0;
  }
}

int pgi_compute_image_cell_height_rounding_up(int type, int height) {
  switch (type) {
    case PGI_IMAGE_VP: return (75 * height + 99) / 100;
    case PGI_IMAGE_IN20: return (60 * height + 99) / 100;
    case PGI_IMAGE_IN16: return (48 * height + 99) / 100;
    default: return 0;
  }
}

int pgi_compute_graphics_height(int type, int height) {
  return pgi_compute_image_cell_height_rounding_up(type, height);
}

int64_t pgi_parse_image(int64_t offset, pgiimage *description, pgigh *handle) {
  assert(description && handle);
  pgiimage d{};
  d.start = offset;
  int64_t off = offset;
  if (!Expect(handle, &off, '~')) return 0;
  off = pgi_read_image_type(off, &d.type, handle);
  if (off) off = pgi_read_justification(off, &d.justification, handle);
  if (!off || !ReadNumber(handle, &off, &d.width) || !Expect(handle, &off, 'x') ||
      !ReadNumber(handle, &off, &d.height) || !Expect(handle, &off, '~'))
    return 0;
  d.data = off;
  int64_t count = static_cast<int64_t>(d.width) * d.height;
  for (int64_t i = 0; i < count; i++) {
    int64_t next = -1;
    int c = Ch(handle, off, &next);
    // The data must end inside the code: a 0x1F among it, or the text
    // ending, means the description is cut short.
    if (c < 0 || c == kCodeEnd || next < 0) return 0;
    off = next;
  }
  if (off < 0) return 0;
  d.cells = pgi_compute_image_cell_width_rounding_up(d.type, d.width);
  d.lines = pgi_compute_image_cell_height_rounding_up(d.type, d.height);
  *description = d;
  return off;
}

int pgi_image_count_lines(pgigh *handle, int64_t *offset, int extra_lines) {
  assert(handle && offset);
  int64_t off = *offset;
  *offset = 0;
  // The 0x1C and the two characters of the code name.
  for (int i = 0; i < 3; i++) {
    int64_t next = -1;
    int c = Ch(handle, off, &next);
    if (c < 0 || (i > 0 && c == kCodeEnd)) return 0;
    off = next;
  }
  pgiimage best{}, d{};
  bool found = false;
  for (int64_t end; (end = pgi_parse_image(off, &d, handle)) != 0; off = end) {
    if (!found || d.type > best.type) best = d;
    found = true;
  }
  if (!found) return 0;
  *offset = best.start;
  return best.lines + extra_lines;
}

int64_t pgi_parse_letter_graphics(pgigh *handle, int64_t offset, int64_t *out_offset) {
  assert(handle);
  int64_t off = offset;
  if (!Expect(handle, &off, 'l') || !Expect(handle, &off, 'g') || !Expect(handle, &off, '~'))
    return 0;
  if (out_offset) *out_offset = off;
  return off;
}

int pgi_lettergraph_count_lg_lines(pgigh *handle, int64_t offset) {
  int64_t off = pgi_parse_letter_graphics(handle, offset, nullptr);
  if (!off) return 0;
  int rows = 0;
  for (;;) {
    LgRow row = ReadRow(handle, off);
    if (row.count == 0) break;
    rows++;
    off = row.next_row;
  }
  return rows;
}

int pgi_lettergraph_count_page_lines(pgigh *handle, int64_t offset) {
  return 2 * pgi_lettergraph_count_lg_lines(handle, offset);
}

int pgi_lettergraph_fetch_cols(pgigh *handle, int64_t offset, int64_t *out_offset,
                               uint32_t *text, int size) {
  assert(handle && text && size > 0);
  LgRow row = ReadRow(handle, offset);
  int n = row.count < size - 1 ? row.count : size - 1;
  for (int i = 0; i < n; i++) text[i] = row.ch[i] == '~' ? ' ' : row.ch[i];
  text[n] = 0;
  if (out_offset) *out_offset = row.next_row;
  return n;
}
