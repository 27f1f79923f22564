// String lists: singly linked elements that carry their data word and string
// in one block, and the binary list form of native documents.
#include "core/zqslistr.h"

#include <atomic>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

#include <wx/stream.h>

#include "core/zqmem.h"
#include "core/zqshim.h"
#include "core/zqtxt.h"

namespace {

std::atomic<uint64_t> gGenerations{0};

// A list's structure changed: it takes a number no list has had.
void Touch(s_zq_slistr_sl_def *list) {
  list->generation = gGenerations.fetch_add(1, std::memory_order_relaxed) + 1;
}

const unsigned char kNarrowTag[7] = {0xFF, 'S', 'L', 'I', 'S', 'T', 0xFF};
const unsigned char kWideTag[7] = {0xFF, 'W', 'L', 'I', 'S', 'T', 0xFF};

bool IsWide(const s_zq_slistr_sl_def *list) {
  return memcmp(list->tag, kWideTag, sizeof kWideTag) == 0;
}

int DataSize(const s_zq_slistr_sl_def *list) { return list->flags & ZQ_SLIST_DATA_MASK; }

// Bytes between the link and the string. A wide string must start on a
// 4-byte boundary, so a wide list pads its data area up to a multiple of 4.
size_t DataArea(const s_zq_slistr_sl_def *list) {
  size_t n = DataSize(list);
  return IsWide(list) ? (n + 3) & ~size_t{3} : n;
}

unsigned char *DataOf(const zq_slistr_elt *e) {
  return const_cast<unsigned char *>(reinterpret_cast<const unsigned char *>(e + 1));
}

void *StringOf(const s_zq_slistr_sl_def *list, const zq_slistr_elt *e) {
  return DataOf(e) + DataArea(list);
}

int64_t LoadData(const s_zq_slistr_sl_def *list, const zq_slistr_elt *e) {
  const unsigned char *p = DataOf(e);
  switch (DataSize(list)) {
    case 1: return static_cast<signed char>(p[0]);
    case 2: { int16_t v; memcpy(&v, p, 2); return v; }
    case 8: { int64_t v; memcpy(&v, p, 8); return v; }
    default: return 0;  // no data word, or a size that keeps none
  }
}

void StoreData(const s_zq_slistr_sl_def *list, zq_slistr_elt *e, int64_t value) {
  unsigned char *p = DataOf(e);
  switch (DataSize(list)) {
    case 1: p[0] = static_cast<unsigned char>(value); break;
    case 2: { int16_t v = static_cast<int16_t>(value); memcpy(p, &v, 2); break; }
    case 8: memcpy(p, &value, 8); break;
    default: memset(p, 0, DataSize(list)); break;
  }
}

// A new unlinked element with room for chars characters of string plus the
// terminator, the string zeroed.
zq_slistr_elt *NewBlock(const s_zq_slistr_sl_def *list, size_t chars, int64_t data) {
  size_t unit = IsWide(list) ? sizeof(wchar_t) : 1;
  if (chars >= (SIZE_MAX - 64) / unit) return nullptr;
  size_t bytes = sizeof(zq_slistr_elt) + DataArea(list) + unit * (chars + 1);
  auto *e = static_cast<zq_slistr_elt *>(zqc_alloc(bytes));
  if (!e) return nullptr;
  memset(e, 0, bytes);
  StoreData(list, e, data);
  return e;
}

// The link that points at the place after element: the list's own first
// field for the head position.
zq_slistr_elt **LinkAfter(s_zq_slistr_sl_def *list, zq_slistr_elt *element) {
  if (element == zq_xvtr_slist_head(list)) return &list->first;
  return &element->next;
}

zq_slistr_elt **LastLink(s_zq_slistr_sl_def *list) {
  zq_slistr_elt **link = &list->first;
  while (*link) link = &(*link)->next;
  return link;
}

void LinkIn(s_zq_slistr_sl_def *list, zq_slistr_elt **link, zq_slistr_elt *e) {
  e->next = *link;
  *link = e;
  list->count++;
  Touch(list);
}

// The link in front of element, or null when element is not in the list.
zq_slistr_elt **LinkBefore(s_zq_slistr_sl_def *list, const zq_slistr_elt *element) {
  for (zq_slistr_elt **link = &list->first; *link; link = &(*link)->next)
    if (*link == element) return link;
  return nullptr;
}

zq_slistr_elt **LinkAtPos(s_zq_slistr_sl_def *list, int n) {
  zq_slistr_elt **link = &list->first;
  for (int i = 0; i < n && *link; i++) link = &(*link)->next;
  return link;
}

int InsertAt(s_zq_slistr_sl_def *list, zq_slistr_elt **link, const char *string, int64_t data) {
  zq_slistr_elt *e = zq_xvtr_slist_elt_new_str(list, string, data);
  if (!e) return 0;
  LinkIn(list, link, e);
  return 1;
}

int InsertAt(s_zq_slistr_sl_def *list, zq_slistr_elt **link, const wchar_t *string,
             int64_t data) {
  zq_slistr_elt *e = zq_xvtr_swlist_elt_new_str(list, string, data);
  if (!e) return 0;
  LinkIn(list, link, e);
  return 1;
}

// add_at_elt's insertion point: after element, or after the last for null.
zq_slistr_elt **AtEltLink(s_zq_slistr_sl_def *list, zq_slistr_elt *element) {
  return element ? LinkAfter(list, element) : LastLink(list);
}

template <typename Char>
int AddBefore(s_zq_slistr_sl_def *list, zq_slistr_elt *element, const Char *string,
              int64_t data) {
  zq_slistr_elt **link = element ? LinkBefore(list, element) : LastLink(list);
  assert(link && "element does not belong to the list");
  if (!link) return 0;
  return InsertAt(list, link, string, data);
}

int CompareStrings(const char *a, const char *b, int case_sensitive) {
  return case_sensitive ? strcmp(a, b) : strcic(a, b);
}

int CompareStrings(const wchar_t *a, const wchar_t *b, int case_sensitive) {
  return case_sensitive ? wcscmp(a, b) : zq_wcscasecmp(a, b);
}

template <typename Char>
int AddSorted(s_zq_slistr_sl_def *list, const Char *string, int64_t data, int unique,
              int case_sensitive) {
  zq_slistr_elt **link = &list->first;
  for (; *link; link = &(*link)->next) {
    int c = CompareStrings(static_cast<const Char *>(StringOf(list, *link)), string,
                           case_sensitive);
    if (c >= 0) {
      if (unique && c == 0) return 1;
      break;
    }
  }
  return InsertAt(list, link, string, data);
}

void FreeElements(s_zq_slistr_sl_def *list) {
  zq_slistr_elt *e = list->first;
  while (e) {
    zq_slistr_elt *next = e->next;
    free(e);
    e = next;
  }
  list->first = nullptr;
  list->count = 0;
  Touch(list);
}

void PutBE16(unsigned char *p, unsigned v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}

// The 8-byte header and the data words of the form, or false when the list
// is too large for it or memory runs out.
using Block = std::unique_ptr<unsigned char, decltype(&free)>;

bool BuildHead(const s_zq_slistr_sl_def *list, int w, Block *head, size_t *head_size) {
  assert(w >= 0 && w <= 8 && "data words are at most 8 bytes");
  assert(!IsWide(list) && "the binary form holds narrow lists");
  size_t n = static_cast<size_t>(list->count);
  size_t s = zq_slistr_filesize(list, 0) - 8;
  if (n > ZQ_SLISTR_MAX_COUNT || s > ZQ_SLISTR_MAX_BLOCK) return false;
  *head_size = 8 + n * static_cast<size_t>(w);
  head->reset(static_cast<unsigned char *>(zqc_alloc(*head_size)));
  if (!*head) return false;
  memset(head->get(), 0, *head_size);
  unsigned char *p = head->get();
  PutBE16(p, static_cast<unsigned>(n));
  PutBE16(p + 4, static_cast<unsigned>(s));
  p += 8;
  for (const zq_slistr_elt *e = list->first; e && w > 0; e = e->next, p += w) {
    uint64_t v = static_cast<uint64_t>(LoadData(list, e));
    for (int i = w - 1; i >= 0; i--, v >>= 8) p[i] = static_cast<unsigned char>(v);
  }
  return true;
}

int64_t GetBESigned(const unsigned char *p, int w) {
  if (w <= 0) return 0;
  uint64_t v = (p[0] & 0x80) ? ~uint64_t{0} : 0;
  for (int i = 0; i < w; i++) v = (v << 8) | p[i];
  return static_cast<int64_t>(v);
}

// Builds the list of a form whose parts are in memory. The string block must
// hold exactly n terminated strings: a block cut short or padded with more
// would mean the form was damaged, and a half list is worse than none.
s_zq_slistr_sl_def *BuildList(unsigned n, int w, const unsigned char *words,
                              const unsigned char *block, size_t s) {
  auto *list = static_cast<s_zq_slistr_sl_def *>(zqc_alloc(sizeof(s_zq_slistr_sl_def)));
  if (!list) return nullptr;
  zq_xvtr_slist_init(list, ZQ_SLIST_OWNED | 8);
  zq_slistr_elt **link = &list->first;
  size_t pos = 0;
  for (unsigned i = 0; i < n; i++) {
    const void *zero = pos < s ? memchr(block + pos, 0, s - pos) : nullptr;
    if (!zero) break;
    size_t len = static_cast<const unsigned char *>(zero) - (block + pos);
    zq_slistr_elt *e = NewBlock(list, len, GetBESigned(words + i * static_cast<size_t>(w), w));
    if (!e) break;
    memcpy(StringOf(list, e), block + pos, len);
    LinkIn(list, link, e);
    link = &e->next;
    pos += len + 1;
  }
  if (list->count != static_cast<int>(n) || pos != s) {
    zq_xvtr_slist_destroy(list);
    return nullptr;
  }
  return list;
}

}  // namespace

zq_slistr_elt *zq_xvtr_slist_head(s_zq_slistr_sl_def *list) {
  return reinterpret_cast<zq_slistr_elt *>(&list->first);
}

s_zq_slistr_sl_def *zq_xvtr_slist_init(s_zq_slistr_sl_def *list, int flags) {
  if (!list) return nullptr;
  memcpy(list->tag, kNarrowTag, sizeof kNarrowTag);
  list->flags = static_cast<unsigned char>(flags);
  list->count = 0;
  list->first = nullptr;
  Touch(list);
  return list;
}

s_zq_slistr_sl_def *zq_xvtr_swlist_init(s_zq_slistr_sl_def *list, int flags) {
  if (!zq_xvtr_slist_init(list, flags)) return nullptr;
  memcpy(list->tag, kWideTag, sizeof kWideTag);
  return list;
}

void zq_xvtr_slist_destroy(s_zq_slistr_sl_def *list) {
  if (!list) return;
  FreeElements(list);
  if (list->flags & ZQ_SLIST_OWNED) free(list);
}

void zq_xvtr_swlist_destroy(s_zq_slistr_sl_def *list) { zq_xvtr_slist_destroy(list); }

void zq_xvtr_slist_elt_list_free(s_zq_slistr_sl_def *list) {
  if (list) FreeElements(list);
}

int zq_xvtr_slist_count(const s_zq_slistr_sl_def *list) { return list ? list->count : 0; }

uint64_t zq_xvtr_slist_generation(const s_zq_slistr_sl_def *list) { return list ? list->generation : 0; }

zq_slistr_elt *zq_xvtr_slist_get_first(const s_zq_slistr_sl_def *list) {
  return list ? list->first : nullptr;
}

zq_slistr_elt *zq_xvtr_slist_get_next(const s_zq_slistr_sl_def *list,
                                      const zq_slistr_elt *element) {
  return element ? element->next : nullptr;
}

zq_slistr_elt *zq_xvtr_slist_last(const s_zq_slistr_sl_def *list) {
  zq_slistr_elt *e = zq_xvtr_slist_get_first(list);
  while (e && e->next) e = e->next;
  return e;
}

zq_slistr_elt *zq_xvtr_slist_elt_find_index(const s_zq_slistr_sl_def *list, int n) {
  zq_slistr_elt *e = zq_xvtr_slist_get_first(list);
  for (int i = 0; i < n && e; i++) e = e->next;
  return e;
}

zq_slistr_elt *zq_slistr_elt_find_index(const s_zq_slistr_sl_def *list, int n) {
  if (n < 0) return nullptr;
  zq_slistr_elt *e = zq_xvtr_slist_get_first(list);
  for (int i = 0; i < n && e; i++) e = zq_xvtr_slist_get_next(list, e);
  return e;
}

char *zq_xvtr_slist_get(const s_zq_slistr_sl_def *list, const zq_slistr_elt *element,
                        int64_t *data_out) {
  if (data_out) *data_out = 0;
  if (!element) return nullptr;
  assert(!IsWide(list) && "narrow access to a wide list");
  if (data_out) *data_out = LoadData(list, element);
  return static_cast<char *>(StringOf(list, element));
}

wchar_t *zq_xvtr_swlist_get(const s_zq_slistr_sl_def *list, const zq_slistr_elt *element,
                            int64_t *data_out) {
  if (data_out) *data_out = 0;
  if (!element) return nullptr;
  assert(IsWide(list) && "wide access to a narrow list");
  if (data_out) *data_out = LoadData(list, element);
  return static_cast<wchar_t *>(StringOf(list, element));
}

char *zq_xvtr_slist_get_elt(const s_zq_slistr_sl_def *list, int n, int64_t *data_out) {
  return zq_xvtr_slist_get(list, zq_xvtr_slist_elt_find_index(list, n), data_out);
}

wchar_t *zq_xvtr_swlist_get_elt(const s_zq_slistr_sl_def *list, int n, int64_t *data_out) {
  return zq_xvtr_swlist_get(list, zq_xvtr_slist_elt_find_index(list, n), data_out);
}

void zq_xvtr_slist_elt_data_set(const s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                                int64_t value) {
  if (element) StoreData(list, element, value);
}

zq_slistr_elt *zq_xvtr_slist_elt_new_str(const s_zq_slistr_sl_def *list, const char *string,
                                         int64_t data) {
  assert(list && string);
  size_t len = strlen(string);
  zq_slistr_elt *e = NewBlock(list, len, data);
  if (e) memcpy(StringOf(list, e), string, len);
  return e;
}

zq_slistr_elt *zq_xvtr_swlist_elt_new_str(const s_zq_slistr_sl_def *list, const wchar_t *string,
                                          int64_t data) {
  assert(list && string);
  size_t len = wcslen(string);
  zq_slistr_elt *e = NewBlock(list, len, data);
  if (e) wmemcpy(static_cast<wchar_t *>(StringOf(list, e)), string, len);
  return e;
}

zq_slistr_elt *zq_xvtr_slist_elt_new(const s_zq_slistr_sl_def *list, size_t size, int64_t data) {
  assert(list);
  return NewBlock(list, size, data);
}

int zq_xvtr_slist_add_after(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                            const char *string, int64_t data) {
  assert(list && element);
  return InsertAt(list, LinkAfter(list, element), string, data);
}

int zq_xvtr_swlist_add_after(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                             const wchar_t *string, int64_t data) {
  assert(list && element);
  return InsertAt(list, LinkAfter(list, element), string, data);
}

int zq_xvtr_slist_add_at_elt(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                             const char *string, int64_t data) {
  return InsertAt(list, AtEltLink(list, element), string, data);
}

int zq_xvtr_swlist_add_at_elt(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                              const wchar_t *string, int64_t data) {
  return InsertAt(list, AtEltLink(list, element), string, data);
}

int zq_xvtr_slist_add_at_pos(s_zq_slistr_sl_def *list, int n, const char *string, int64_t data) {
  return InsertAt(list, LinkAtPos(list, n), string, data);
}

int zq_xvtr_swlist_add_at_pos(s_zq_slistr_sl_def *list, int n, const wchar_t *string,
                              int64_t data) {
  return InsertAt(list, LinkAtPos(list, n), string, data);
}

int zq_xvtr_slist_add_before(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                             const char *string, int64_t data) {
  return AddBefore(list, element, string, data);
}

int zq_xvtr_swlist_add_before(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                              const wchar_t *string, int64_t data) {
  return AddBefore(list, element, string, data);
}

int zq_xvtr_slist_add_sorted(s_zq_slistr_sl_def *list, const char *string, int64_t data,
                             int unique, int case_sensitive) {
  assert(list && string);
  return AddSorted(list, string, data, unique, case_sensitive);
}

int zq_xvtr_swlist_add_sorted(s_zq_slistr_sl_def *list, const wchar_t *string, int64_t data,
                              int unique, int case_sensitive) {
  assert(list && string);
  return AddSorted(list, string, data, unique, case_sensitive);
}

int zq_xvtr_slist_splice(s_zq_slistr_sl_def *list, zq_slistr_elt *element,
                         s_zq_slistr_sl_def *source) {
  assert(list && source);
  if (source == list || IsWide(source) != IsWide(list) ||
      DataArea(source) != DataArea(list))
    return 0;
  if (!source->first) return 1;
  zq_slistr_elt **link = AtEltLink(list, element);
  zq_slistr_elt *tail = source->first;
  while (tail->next) tail = tail->next;
  tail->next = *link;
  *link = source->first;
  list->count += source->count;
  source->first = nullptr;
  source->count = 0;
  Touch(list);
  Touch(source);
  return 1;
}

int zq_xvtr_slist_rem(s_zq_slistr_sl_def *list, zq_slistr_elt *element) {
  zq_slistr_elt **link = LinkBefore(list, element);
  assert(link && "element does not belong to the list");
  if (!link) return 1;
  *link = element->next;
  free(element);
  list->count--;
  Touch(list);
  return 1;
}

int zq_xvtr_slist_clone(s_zq_slistr_sl_def *target, const s_zq_slistr_sl_def *source) {
  assert(target && source && !IsWide(target) && !IsWide(source));
  assert(target->count == 0 && "clone into an empty list");
  bool same_data = DataSize(target) == DataSize(source);
  zq_slistr_elt **link = LastLink(target);
  for (const zq_slistr_elt *e = source->first; e; e = e->next) {
    zq_slistr_elt *copy = zq_xvtr_slist_elt_new_str(
        target, static_cast<const char *>(StringOf(source, e)),
        same_data ? LoadData(source, e) : 0);
    if (!copy) {
      FreeElements(target);
      return 0;
    }
    LinkIn(target, link, copy);
    link = &copy->next;
  }
  return 1;
}

size_t zq_slistr_filesize(const s_zq_slistr_sl_def *list, int w) {
  size_t size = 8 + static_cast<size_t>(zq_xvtr_slist_count(list)) * static_cast<size_t>(w);
  for (const zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = e->next)
    size += strlen(static_cast<const char *>(StringOf(list, e))) + 1;
  return size;
}

int zq_slistr_write(const s_zq_slistr_sl_def *list, FILE *file, int w) {
  assert(list && file);
  Block head(nullptr, &free);
  size_t head_size = 0;
  if (!BuildHead(list, w, &head, &head_size)) return 0;
  if (fwrite(head.get(), 1, head_size, file) != head_size) return 0;
  for (const zq_slistr_elt *e = list->first; e; e = e->next) {
    const char *s = static_cast<const char *>(StringOf(list, e));
    size_t n = strlen(s) + 1;
    if (fwrite(s, 1, n, file) != n) return 0;
  }
  return 1;
}

int zq_slistr_write_stream(const s_zq_slistr_sl_def *list, wxOutputStream &stream, int w) {
  assert(list);
  Block head(nullptr, &free);
  size_t head_size = 0;
  if (!BuildHead(list, w, &head, &head_size)) return 0;
  if (stream.Write(head.get(), head_size).LastWrite() != head_size) return 0;
  for (const zq_slistr_elt *e = list->first; e; e = e->next) {
    const char *s = static_cast<const char *>(StringOf(list, e));
    size_t n = strlen(s) + 1;
    if (stream.Write(s, n).LastWrite() != n) return 0;
  }
  return 1;
}

s_zq_slistr_sl_def *zq_slistr_read(FILE *file, int w) {
  assert(file && w >= 0 && w <= 8);
  unsigned char head[8];
  if (fread(head, 1, 8, file) != 8) return nullptr;
  unsigned n = (head[0] << 8) | head[1];
  size_t s = (head[4] << 8) | head[5];
  size_t words_size = n * static_cast<size_t>(w);
  // Both sizes are at most 16 bits times 8, so a damaged header cannot ask
  // for a large allocation.
  std::unique_ptr<unsigned char, decltype(&free)> body(
      static_cast<unsigned char *>(zqc_alloc(words_size + s)), &free);
  if (!body) return nullptr;
  if (fread(body.get(), 1, words_size + s, file) != words_size + s) return nullptr;
  return BuildList(n, w, body.get(), body.get() + words_size, s);
}

s_zq_slistr_sl_def *zq_slistr_read_buf(const unsigned char *buffer, size_t length, int w,
                                       size_t *end_out) {
  assert(w >= 0 && w <= 8);
  if (!buffer || length <= 7) return nullptr;
  unsigned n = (buffer[0] << 8) | buffer[1];
  size_t s = (buffer[4] << 8) | buffer[5];
  size_t words_size = n * static_cast<size_t>(w);
  size_t total = 8 + words_size + s;
  if (length < total) return nullptr;
  s_zq_slistr_sl_def *list = BuildList(n, w, buffer + 8, buffer + 8 + words_size, s);
  if (list && end_out) *end_out = total;
  return list;
}
