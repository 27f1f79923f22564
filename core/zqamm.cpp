// Sorted string table: parallel data and offset arrays over one string buffer.
#include "core/zqamm.h"

#include "core/zqerr.h"
#include "core/zqmem.h"

#include <cstdlib>
#include <cstring>

static const char *StringAt(const ammh *t, uint64_t i) { return t->strings + t->offsets[i]; }

ammh *ammini(uint64_t capacity, uint64_t growth, uint64_t average_length, uint64_t data_length) {
  auto *t = static_cast<ammh *>(calloc(1, sizeof(ammh)));
  if (!t) return nullptr;
  t->data_length = data_length;
  t->growth = growth ? growth : 1;  // a step of 0 would make a full table unusable
  t->capacity = capacity;
  t->string_size = capacity * (average_length + 1);
  t->data = static_cast<unsigned char *>(malloc(capacity * data_length + 1));
  t->offsets = static_cast<uint64_t *>(malloc(capacity * sizeof(uint64_t) + 1));
  t->strings = static_cast<char *>(malloc(t->string_size + 1));
  if (!t->data || !t->offsets || !t->strings) {
    ammfin(t);
    return nullptr;
  }
  return t;
}

void ammfin(ammh *table) {
  if (!table) return;
  free(table->data);
  free(table->offsets);
  free(table->strings);
  free(table);
}

int ammfnd(ammh *table, const char *string, void *data_out) {
  uint64_t low = 0, high = table->count;  // half-open [low, high)
  while (low < high) {
    uint64_t mid = low + (high - low) / 2;
    int c = strcmp(string, StringAt(table, mid));
    if (c == 0) {
      table->position = mid;
      if (data_out && table->data_length)
        memcpy(data_out, table->data + mid * table->data_length, table->data_length);
      return 1;
    }
    if (c > 0)
      low = mid + 1;
    else
      high = mid;
  }
  table->position = low;  // where the string would be inserted
  return 0;
}

int amminc(ammh *table, const char *string, const void *data) {
  ammh *t = table;
  uint64_t len = strlen(string);
  uint64_t need = t->string_used + len + 1;
  char *strings = t->strings;
  if (need > t->string_size) {
    uint64_t share = (need / (t->count + 1) + 1) * (t->growth + t->capacity);
    uint64_t size = need > share ? need : share;
    strings = static_cast<char *>(zqc_alloc(size));
    if (!strings) return 0;
    memcpy(strings, t->strings, t->string_used);
    free(t->strings);
    t->strings = strings;
    t->string_size = size;
  }
  uint64_t pos = t->position > t->count ? t->count : t->position;
  size_t dl = t->data_length;
  if (t->count >= t->capacity) {
    uint64_t capacity = t->capacity + t->growth;
    auto *d = static_cast<unsigned char *>(zqc_alloc(capacity * dl + 1));
    auto *o = static_cast<uint64_t *>(zqc_alloc(capacity * sizeof(uint64_t)));
    if (!d || !o) {
      free(d);
      free(o);
      return 0;  // the bigger string buffer holds the same strings: nothing changed
    }
    if (dl) {
      memcpy(d, t->data, pos * dl);
      memcpy(d + (pos + 1) * dl, t->data + pos * dl, (t->count - pos) * dl);
    }
    memcpy(o, t->offsets, pos * sizeof(uint64_t));
    memcpy(o + pos + 1, t->offsets + pos, (t->count - pos) * sizeof(uint64_t));
    free(t->data);
    free(t->offsets);
    t->data = d;
    t->offsets = o;
    t->capacity = capacity;
  } else {
    if (dl) memmove(t->data + (pos + 1) * dl, t->data + pos * dl, (t->count - pos) * dl);
    memmove(t->offsets + pos + 1, t->offsets + pos, (t->count - pos) * sizeof(uint64_t));
  }
  memcpy(t->strings + t->string_used, string, len + 1);
  t->offsets[pos] = t->string_used;
  t->string_used += len + 1;
  if (dl) {
    if (data)
      memcpy(t->data + pos * dl, data, dl);
    else
      memset(t->data + pos * dl, 0, dl);
  }
  t->count++;
  t->position = pos;
  return 1;
}

int ammins(ammh *table, const char *string, const void *data) {
  if (amminc(table, string, data)) return 1;
  erm("ammini", -1, 200, nullptr);
  return 0;
}

static int EntryAt(ammh *t, const char **string_out, void *data_out) {
  if (t->position >= t->count) return 0;
  if (string_out) *string_out = StringAt(t, t->position);
  if (data_out && t->data_length)
    memcpy(data_out, t->data + t->position * t->data_length, t->data_length);
  return 1;
}

int ammcur(ammh *table, const char **string_out, void *data_out) {
  return EntryAt(table, string_out, data_out);
}

int ammnxt(ammh *table, const char **string_out, void *data_out) {
  if (table->position < table->count) table->position++;
  return EntryAt(table, string_out, data_out);
}

int ammprv(ammh *table, const char **string_out, void *data_out) {
  if (table->position == 0) return 0;
  table->position--;
  return EntryAt(table, string_out, data_out);
}

int ammsce(ammh *table, int64_t n) {
  if (n < 0) {
    table->position = table->count;
    return 0;
  }
  uint64_t u = static_cast<uint64_t>(n);
  table->position = u < table->count ? u : table->count;
  return table->position < table->count;
}

int ammace(ammh *table, int64_t delta) {
  int64_t p = static_cast<int64_t>(table->position) + delta;
  if (p < 0) p = 0;
  if (static_cast<uint64_t>(p) > table->count) p = static_cast<int64_t>(table->count);
  table->position = static_cast<uint64_t>(p);
  return table->position < table->count;
}

uint64_t ammcue(const ammh *table) { return table->position; }
uint64_t ammnen(const ammh *table) { return table->count; }

int ammscv(ammh *table, const void *data) {
  if (table->position >= table->count) return 0;
  if (table->data_length && data)
    memcpy(table->data + table->position * table->data_length, data, table->data_length);
  return 1;
}

uint64_t ammdel(ammh *table) {
  ammh *t = table;
  if (t->position >= t->count) return 0;
  uint64_t pos = t->position;
  uint64_t offset = t->offsets[pos];
  uint64_t removed = strlen(t->strings + offset) + 1;
  memmove(t->strings + offset, t->strings + offset + removed, t->string_used - offset - removed);
  t->string_used -= removed;
  for (uint64_t i = 0; i < t->count; ++i)
    if (t->offsets[i] > offset) t->offsets[i] -= removed;
  size_t dl = t->data_length;
  if (dl) memmove(t->data + pos * dl, t->data + (pos + 1) * dl, (t->count - pos - 1) * dl);
  memmove(t->offsets + pos, t->offsets + pos + 1, (t->count - pos - 1) * sizeof(uint64_t));
  t->count--;
  return removed;
}
