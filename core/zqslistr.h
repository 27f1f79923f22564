// String lists of narrow or wide strings with an optional small integer per
// element, and the binary list form in which native documents keep them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class wxOutputStream;

// One element: a block owned by its list. The data word of the list's data
// size and the zero-terminated string follow the link in the same block;
// reach them only through the list functions.
struct zq_slistr_elt {
  zq_slistr_elt *next;  // the next element, null at the end
};

// A list. The caller may own the record (a local, or inside another record)
// or the list code may allocate it (flags bit 0x10). Fields are visible
// because callers allocate the record; only the functions below write them.
struct s_zq_slistr_sl_def {
  unsigned char tag[7];   // FF "SLIST" FF for a narrow list, FF "WLIST" FF for a wide one
  unsigned char flags;    // low 4 bits: data size (0, 1, 2 or 8); 0x10: record owned by the list code
  int count;              // number of elements
  zq_slistr_elt *first;   // the first element, null when empty
  uint64_t generation;    // see zq_xvtr_slist_generation
};

enum {
  ZQ_SLIST_DATA_MASK = 0x0F,  // data size in bytes per element
  ZQ_SLIST_OWNED = 0x10,      // destroy frees the record itself
};

// The head position, in front of the first element: inserting after it
// inserts at the front. It is a marker only, never an element to read.
zq_slistr_elt *zq_xvtr_slist_head(s_zq_slistr_sl_def *list);

// ---- Life cycle ----

// Writes tag, flags, count 0 and no element; returns list (null for null).
s_zq_slistr_sl_def *zq_xvtr_slist_init(s_zq_slistr_sl_def *list, int flags);
s_zq_slistr_sl_def *zq_xvtr_swlist_init(s_zq_slistr_sl_def *list, int flags);
// Frees every element; then the record when its flags have 0x10.
void zq_xvtr_slist_destroy(s_zq_slistr_sl_def *list);
void zq_xvtr_swlist_destroy(s_zq_slistr_sl_def *list);
// Frees every element; the record stays.
void zq_xvtr_slist_elt_list_free(s_zq_slistr_sl_def *list);

// ---- Walking ----

// A number that changes whenever an element is added to or removed from the
// list, and that no other state of any list in the process has had: what a
// caller found in the list stays valid while the number stays (0 for null).
uint64_t zq_xvtr_slist_generation(const s_zq_slistr_sl_def *list);

int zq_xvtr_slist_count(const s_zq_slistr_sl_def *list);       // 0 for null
zq_slistr_elt *zq_xvtr_slist_get_first(const s_zq_slistr_sl_def *list);
zq_slistr_elt *zq_xvtr_slist_get_next(const s_zq_slistr_sl_def *list, const zq_slistr_elt *element);
zq_slistr_elt *zq_xvtr_slist_last(const s_zq_slistr_sl_def *list);
// The element at position n; position 0 or less gives the first; null past the end.
zq_slistr_elt *zq_xvtr_slist_elt_find_index(const s_zq_slistr_sl_def *list, int n);
// The same, but a negative n gives null.
zq_slistr_elt *zq_slistr_elt_find_index(const s_zq_slistr_sl_def *list, int n);

// ---- Elements ----

// The element's string (null for a null element); *data_out (when given) its
// data word widened with its sign, 0 for data size 0.
char *zq_xvtr_slist_get(const s_zq_slistr_sl_def *list, const zq_slistr_elt *element,
                        int64_t *data_out);
wchar_t *zq_xvtr_swlist_get(const s_zq_slistr_sl_def *list, const zq_slistr_elt *element,
                            int64_t *data_out);
// The same for the element at position n.
char *zq_xvtr_slist_get_elt(const s_zq_slistr_sl_def *list, int n, int64_t *data_out);
wchar_t *zq_xvtr_swlist_get_elt(const s_zq_slistr_sl_def *list, int n, int64_t *data_out);
// Stores value in the element's data word, cut to the data size.
void zq_xvtr_slist_elt_data_set(const s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                                int64_t value);
// A new unlinked element with a copy of string; null without memory.
zq_slistr_elt *zq_xvtr_slist_elt_new_str(const s_zq_slistr_sl_def *list, const char *string,
                                         int64_t data);
zq_slistr_elt *zq_xvtr_swlist_elt_new_str(const s_zq_slistr_sl_def *list, const wchar_t *string,
                                          int64_t data);
// A new unlinked narrow element with room for size bytes of string (empty).
zq_slistr_elt *zq_xvtr_slist_elt_new(const s_zq_slistr_sl_def *list, size_t size, int64_t data);

// ---- Inserting and removing ----
//
// Each insert returns 1, or 0 with the list unchanged when memory runs out.
// A string is always stored as text: to move another list's elements into
// this one, call zq_xvtr_slist_splice.

// After element; the head position inserts at the front.
int zq_xvtr_slist_add_after(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                            const char *string, int64_t data);
int zq_xvtr_swlist_add_after(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                             const wchar_t *string, int64_t data);
// As add_after; a null element means after the last element.
int zq_xvtr_slist_add_at_elt(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                             const char *string, int64_t data);
int zq_xvtr_swlist_add_at_elt(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                              const wchar_t *string, int64_t data);
// So that the new element stands at position n; beyond the end appends.
int zq_xvtr_slist_add_at_pos(s_zq_slistr_sl_def *list, int n, const char *string, int64_t data);
int zq_xvtr_swlist_add_at_pos(s_zq_slistr_sl_def *list, int n, const wchar_t *string,
                              int64_t data);
// In front of element (which must belong to the list); null appends.
int zq_xvtr_slist_add_before(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                             const char *string, int64_t data);
int zq_xvtr_swlist_add_before(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                              const wchar_t *string, int64_t data);
// In order, in front of the first string not less than it; with unique, an
// equal string already there makes this a successful no-op.
int zq_xvtr_slist_add_sorted(s_zq_slistr_sl_def *list, const char *string, int64_t data,
                             int unique, int case_sensitive);
int zq_xvtr_swlist_add_sorted(s_zq_slistr_sl_def *list, const wchar_t *string, int64_t data,
                              int unique, int case_sensitive);
// Moves every element of source, in order, to stand after element (the head
// position: at the front; null: after the last) and leaves source empty but
// usable. Both lists must be of the same kind, narrow or wide, and distinct;
// 0 (nothing moved) otherwise, else 1.
int zq_xvtr_slist_splice(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                         s_zq_slistr_sl_def *source);
// Unlinks and frees element (which must belong to the list); 1.
int zq_xvtr_slist_rem(s_zq_slistr_sl_def *list, zq_slistr_elt *element);
// Appends copies of source's strings to the empty narrow list target; data
// words are copied only when the data sizes agree. Without memory target is
// emptied and 0 returned.
int zq_xvtr_slist_clone(s_zq_slistr_sl_def *target, const s_zq_slistr_sl_def *source);

// ---- The binary list form ----
//
// OFFSET      SIZE   CONTENT (integers big-endian)
// 0           2      n, the number of strings (unsigned)
// 2           2      0 (ignored by the reader)
// 4           2      s, the size of the string block (unsigned)
// 6           2      0 (ignored)
// 8           n * w  the data words, w bytes each, signed, in list order
// 8 + n * w   s      the strings in list order, each followed by a zero byte
//
// w is agreed between writer and reader (0: no data words). Lists made by the
// readers are owned by the list code, with data size 8, whatever w was.

enum {
  ZQ_SLISTR_MAX_COUNT = 65535,  // n is 16 bits
  ZQ_SLISTR_MAX_BLOCK = 65535,  // s is 16 bits
};

// Size of the form: 8 + count * w + the strings with their zeros.
size_t zq_slistr_filesize(const s_zq_slistr_sl_def *list, int w);
// 1 when the whole form was written; 0 at a short write, without memory, or
// for a list too large for the form (more than 65535 strings or bytes).
int zq_slistr_write(const s_zq_slistr_sl_def *list, FILE *file, int w);
int zq_slistr_write_stream(const s_zq_slistr_sl_def *list, wxOutputStream &stream, int w);
// A new list from the form at the file's position; null when any part is
// short, the string block does not hold n terminated strings, or memory runs out.
s_zq_slistr_sl_def *zq_slistr_read(FILE *file, int w);
// The same from memory: null when length is 7 or less or short of the form;
// *end_out (may be null) gets the position just after the form.
s_zq_slistr_sl_def *zq_slistr_read_buf(const unsigned char *buffer, size_t length, int w,
                                       size_t *end_out);
