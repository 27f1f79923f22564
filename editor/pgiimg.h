// Pictures inside coded text: dot images ("gd" codes, one or more
// descriptions of the same picture for different devices) and letter
// graphics ("lg" codes, a small picture drawn with letters, row by row).
// Everything is read through the formatter handle's read_char.
#pragma once

#include <cstdint>

struct pgigh;

// Image types, in the order of gImageType; the index is the type number.
enum {
  PGI_IMAGE_VP = 0,
  PGI_IMAGE_IN20 = 1,
  PGI_IMAGE_IN16 = 2,
  PGI_IMAGE_TYPES = 3,
};
extern const char *const gImageType[PGI_IMAGE_TYPES];  // "vp", "in20", "in16"

enum {
  PGI_JUSTIFY_LEFT = 0,
  PGI_JUSTIFY_CENTRE = 1,
  PGI_JUSTIFY_RIGHT = 2,
};

// Larger pictures than this are taken for damage: no device draws them, and
// the product of the two must stay far inside 64 bits.
enum { PGI_IMAGE_MAX_DOTS = 100000 };  // per side

// Letter graphics rows hold at most this many characters.
enum { PGI_LG_ROW = 20 };

// One description of an image code, as pgi_parse_image fills it.
struct pgiimage {
  int64_t start;      // offset of the description's opening "~"
  int32_t type;       // PGI_IMAGE_ type
  int32_t justification;  // PGI_JUSTIFY_ value
  int32_t cells;      // width in braille cells
  int32_t lines;      // height in braille lines
  int32_t width;      // width in dots
  int32_t height;     // height in dots
  int64_t data;       // offset of the first data character
};

// A description:  "~" type-name-or-prefix ":" justification width "x" height
// "~" and then exactly width * height data characters (no 0x1F among them).
// Fills description and returns the offset after the data, or 0 when the
// text at offset is no valid description.
int64_t pgi_parse_image(int64_t offset, pgiimage *description, pgigh *handle);
// The first two steps alone: the type name with its ":" (at the offset after
// the "~"), then the justification character. Each returns the offset after
// what it read, 0 on error.
int64_t pgi_read_image_type(int64_t offset, int32_t *type, pgigh *handle);
int64_t pgi_read_justification(int64_t offset, int32_t *justification, pgigh *handle);

// Braille lines of a picture height dots high; 0 for an unlisted type.
int pgi_compute_graphics_height(int type, int height);
// Cells (rounded to the nearest) and lines (rounded up) of a picture.
int pgi_compute_image_cell_width_rounding_up(int type, int width);
int pgi_compute_image_cell_height_rounding_up(int type, int height);

// For the image code whose 0x1C is at *offset: chooses the description of
// the highest type (the first of equal ones), sets *offset to its start and
// returns its lines + extra_lines; 0, with *offset 0, when the code holds no
// valid description.
int pgi_image_count_lines(pgigh *handle, int64_t *offset, int extra_lines);

// Letter graphics. Rows are cut after 20 characters, at the last wrap point
// among them (a "-" or "~" that is not the row's first character): a "-"
// stays at the end of its row, a "~" (shown as a space) is dropped, and the
// next row begins after it; without a wrap point the next row begins after
// the 20. A row of 20 after which the code ends is the last row. Counting
// and reading use the same cut, so a caller reads as many rows as it counts.

// When the characters at offset are "lg~": the offset after them (also in
// *out_offset when given); otherwise 0.
int64_t pgi_parse_letter_graphics(pgigh *handle, int64_t offset, int64_t *out_offset);
// Rows of the letter graphic whose name begins at offset; 0 when the text
// there does not begin with "lg~".
int pgi_lettergraph_count_lg_lines(pgigh *handle, int64_t offset);
// Page lines it takes: two per row.
int pgi_lettergraph_count_page_lines(pgigh *handle, int64_t offset);
// Reads the row that starts at offset into text[size] (internal characters,
// "~" as a space, cut to size - 1, zero-terminated); *out_offset gets where
// the next row starts. Returns the characters stored.
int pgi_lettergraph_fetch_cols(pgigh *handle, int64_t offset, int64_t *out_offset,
                               uint32_t *text, int size);
