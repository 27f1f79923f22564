// zqocd: reading compound documents. Everything taken from the file (table
// sizes, sector numbers, directory links) is checked against what the file
// can hold before it is used, so a damaged file gives a code, never a hang
// or a read outside the tables.
#include "core/zqocd.h"

#include <sys/types.h>

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/string.h>

#include "core/zqerr.h"
#include "core/zqmem.h"

// Header of a version 3 file (all integers little-endian):
//
// OFFSET SIZE CONTENT
// 0x00   8    signature D0 CF 11 E0 A1 B1 1A E1
// 0x2C   4    number of FAT sectors (not consulted: the DIFAT says which)
// 0x30   4    first directory sector
// 0x3C   4    first mini-FAT sector
// 0x44   4    first DIFAT sector
// 0x48   4    number of DIFAT sectors
// 0x4C   436  the first 109 FAT sector numbers (the DIFAT's head)
//
// Sector s lies at file offset (s + 1) * 512. A DIFAT sector holds 127 FAT
// sector numbers and then the number of the next DIFAT sector.
//
// Directory entry (128 bytes, four to a sector):
//
// OFFSET SIZE CONTENT
// 0      64   name, UTF-16, zero-terminated
// 64     2    name length in bytes, terminator included
// 66     1    type: 0 unused, 1 storage, 2 stream, 5 root
// 68     4    left sibling
// 72     4    right sibling
// 76     4    child
// 116    4    start sector
// 120    8    size in bytes (only the low 32 bits count in version 3)

namespace {

const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
const uint32_t kEndMarks = 0xFFFFFFFD;  // this value and above end a chain
const uint32_t kFree = 0xFFFFFFFF;      // ends the DIFAT list; "no entry" in the directory
const uint32_t kEndOfChain = 0xFFFFFFFE;
const int kDifatInHeader = 109;
const int kEntriesPerSector = ZQOCD_SECTOR / 4;

int Record(zqerr__s_report *report, int code) {
  // Only failures go into the report: it is there to tell the first failure
  // of a job, and a success recorded first would hide the real one.
  if (code != 0 && report) zqerr_report_activate(report, "zqocd", code);
  return code;
}

uint32_t Get32(const unsigned char *p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Get16(const unsigned char *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Bytes read at offset: n, or fewer when the file ends or fails.
size_t ReadSome(FILE *file, uint64_t offset, void *buffer, size_t n) {
  if (offset > static_cast<uint64_t>(INT64_MAX) - n) return 0;
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
  return fread(buffer, 1, n, file);
}

bool ReadAt(FILE *file, uint64_t offset, void *buffer, size_t n) {
  return ReadSome(file, offset, buffer, n) == n;
}

bool ReadSector(FILE *file, uint32_t sector, unsigned char *buffer) {
  return ReadAt(file, (static_cast<uint64_t>(sector) + 1) * ZQOCD_SECTOR, buffer, ZQOCD_SECTOR);
}

void FreeTable(ZQOCD__s_table *t) {
  free(t->next);
  free(t->pred);
  memset(t, 0, sizeof *t);
}

// Sets the size of t to count entries, all end marks, no predecessors.
int AllocTable(ZQOCD__s_table *t, uint32_t sector_size, uint32_t count) {
  t->sector_size = sector_size;
  t->count = count;
  t->next = static_cast<uint32_t *>(zqc_alloc(sizeof(uint32_t) * (count ? count : 1)));
  t->pred = static_cast<int32_t *>(zqc_alloc(sizeof(int32_t) * (count ? count : 1)));
  if (!t->next || !t->pred) return ZQOCD_E_NOMEM;
  for (uint32_t i = 0; i < count; i++) t->next[i] = kEndOfChain;
  return 0;
}

void BuildPredecessors(ZQOCD__s_table *t) {
  for (uint32_t i = 0; i < t->count; i++) t->pred[i] = -1;
  for (uint32_t i = 0; i < t->count; i++)
    if (t->next[i] < t->count)
      t->pred[t->next[i]] = static_cast<int32_t>(i);
}

// The sectors of the chain that starts at start, in order. A chain that
// leaves the table, or that has not ended after as many steps as the table
// has entries (so it runs in a circle), is broken.
int Chain(const ZQOCD__s_table *t, uint32_t start, std::vector<uint32_t> *out) {
  out->clear();
  for (uint32_t s = start; s < kEndMarks; s = t->next[s]) {
    if (s >= t->count || out->size() >= t->count) return ZQOCD_E_CHAIN;
    out->push_back(s);
  }
  return 0;
}

// Whether a stream of size bytes starting at start fits table t: the start
// lies in the table, begins a chain, and the chain has just enough sectors.
bool FitsTable(const ZQOCD__s_table *t, uint32_t start, uint32_t size) {
  if (start >= t->count || t->pred[start] != -1) return false;
  std::vector<uint32_t> chain;
  if (Chain(t, start, &chain) != 0) return false;
  return chain.size() == (size - 1) / t->sector_size + 1;
}

int LoadFat(ZQOCD__s_storage *st, const unsigned char *header, uint64_t file_sectors) {
  // Collect the FAT sector numbers. Each one must be a sector of the file,
  // so there can be no more of them than the file has sectors; that bound
  // also stops a DIFAT chain that runs in a circle.
  std::vector<uint32_t> fat_sectors;
  bool ended = false;
  for (int i = 0; i < kDifatInHeader && !ended; i++) {
    uint32_t s = Get32(header + 0x4C + 4 * i);
    if (s == kFree) ended = true;
    else fat_sectors.push_back(s);
  }
  uint32_t difat = Get32(header + 0x44);
  unsigned char buf[ZQOCD_SECTOR];
  while (!ended && difat < kEndMarks - 1) {
    if (fat_sectors.size() > file_sectors) return ZQOCD_E_CHAIN;
    if (!ReadSector(st->file, difat, buf)) return ZQOCD_E_SHORT_TABLE;
    for (int i = 0; i < kEntriesPerSector - 1 && !ended; i++) {
      uint32_t s = Get32(buf + 4 * i);
      if (s == kFree) ended = true;
      else fat_sectors.push_back(s);
    }
    difat = Get32(buf + 4 * (kEntriesPerSector - 1));
  }
  // The table's entries are counted in 32 bits.
  if (fat_sectors.size() > file_sectors || fat_sectors.size() >= UINT32_MAX / kEntriesPerSector)
    return ZQOCD_E_CHAIN;

  int rc = AllocTable(&st->fat, ZQOCD_SECTOR,
                      static_cast<uint32_t>(fat_sectors.size()) * kEntriesPerSector);
  for (size_t i = 0; rc == 0 && i < fat_sectors.size(); i++) {
    if (!ReadSector(st->file, fat_sectors[i], buf)) rc = ZQOCD_E_SHORT_TABLE;
    for (int j = 0; rc == 0 && j < kEntriesPerSector; j++)
      st->fat.next[i * kEntriesPerSector + j] = Get32(buf + 4 * j);
  }
  if (rc == 0) BuildPredecessors(&st->fat);
  return rc;
}

int LoadDirectory(ZQOCD__s_storage *st, uint32_t first) {
  std::vector<uint32_t> chain;
  int rc = Chain(&st->fat, first, &chain);
  if (rc != 0) return rc;
  st->dir_count = static_cast<uint32_t>(chain.size()) * 4;
  size_t bytes = sizeof(ZQOCD__s_dirent) * (st->dir_count ? st->dir_count : 1);
  st->dir = static_cast<ZQOCD__s_dirent *>(zqc_alloc(bytes));
  if (!st->dir) return ZQOCD_E_NOMEM;
  memset(st->dir, 0, bytes);
  unsigned char buf[ZQOCD_SECTOR];
  for (size_t i = 0; i < chain.size(); i++) {
    if (!ReadSector(st->file, chain[i], buf)) return ZQOCD_E_SHORT_TABLE;
    for (int k = 0; k < 4; k++) {
      const unsigned char *p = buf + 128 * k;
      ZQOCD__s_dirent *e = &st->dir[i * 4 + k];
      for (int u = 0; u < ZQOCD_NAME_UNITS; u++) e->name[u] = Get16(p + 2 * u);
      e->name_len = Get16(p + 64) / 2;
      if (e->name_len > ZQOCD_NAME_UNITS) e->name_len = ZQOCD_NAME_UNITS;
      e->type = p[66];
      e->left = Get32(p + 68);
      e->right = Get32(p + 72);
      e->child = Get32(p + 76);
      e->start = Get32(p + 116);
      e->size = Get32(p + 120);
    }
  }
  return 0;
}

int LoadMiniFat(ZQOCD__s_storage *st, uint32_t first) {
  std::vector<uint32_t> chain;
  int rc = Chain(&st->fat, first, &chain);
  if (rc == 0)
    rc = AllocTable(&st->minifat, ZQOCD_MINI_SECTOR,
                    static_cast<uint32_t>(chain.size()) * kEntriesPerSector);
  unsigned char buf[ZQOCD_SECTOR];
  for (size_t i = 0; rc == 0 && i < chain.size(); i++) {
    if (!ReadSector(st->file, chain[i], buf)) rc = ZQOCD_E_SHORT_TABLE;
    for (int j = 0; rc == 0 && j < kEntriesPerSector; j++)
      st->minifat.next[i * kEntriesPerSector + j] = Get32(buf + 4 * j);
  }
  if (rc == 0) BuildPredecessors(&st->minifat);
  return rc;
}

// The root's children form a binary tree through their sibling links. Each
// link must name an entry of the directory and no entry may be met twice;
// only then can the walks below run without a bound of their own.
int CheckTree(const ZQOCD__s_storage *st) {
  std::vector<bool> seen(st->dir_count, false);
  std::vector<uint32_t> todo;
  if (st->dir[st->base].child != kFree) todo.push_back(st->dir[st->base].child);
  while (!todo.empty()) {
    uint32_t n = todo.back();
    todo.pop_back();
    if (n >= st->dir_count || n == 0 || n == st->base || seen[n]) return ZQOCD_E_DIRECTORY;
    seen[n] = true;
    if (st->dir[n].left != kFree) todo.push_back(st->dir[n].left);
    if (st->dir[n].right != kFree) todo.push_back(st->dir[n].right);
  }
  return 0;
}

// Calls visit(entry) for the root's children in tree order (left subtree,
// entry, right subtree) until it returns true; the entry it stopped at, or
// -1. The tree has been checked, so the walk ends.
template <typename Visit>
int64_t WalkChildren(const ZQOCD__s_storage *st, Visit visit) {
  std::vector<uint32_t> stack;
  uint32_t n = st->dir[st->base].child;
  while (n != kFree || !stack.empty()) {
    while (n != kFree) {
      stack.push_back(n);
      n = st->dir[n].left;
    }
    n = stack.back();
    stack.pop_back();
    if (visit(st->dir[n])) return n;
    n = st->dir[n].right;
  }
  return -1;
}

}  // namespace

// The children of a storage in the order they are listed, the first of each
// type and name, and where the last indexed lookup of each type stopped, so
// that names are listed and found without a walk of the tree each.
struct ZQOCD__s_index {
  std::vector<uint32_t> order;                       // entry numbers, listing order
  std::unordered_map<std::string, uint32_t> named;   // type and name units -> entry
  struct Cursor {
    int want = -1;     // the type asked for (0 any); -1 no lookup yet
    int n = 0;         // the last index given
    size_t at = 0;     // its place in order
  } cursor;
};

namespace {

// The key of a name: the entry type, then each unit as two bytes.
std::string NameKey(int type, const uint16_t *units, int count) {
  std::string key(1, char(type));
  for (int u = 0; u < count && units[u] != 0; u++) {
    key += char(units[u] & 0xFF);
    key += char(units[u] >> 8);
  }
  return key;
}

std::string NameKey(int type, const char *name) {
  std::string key(1, char(type));
  for (; *name; name++) {
    key += *name;
    key += '\0';
  }
  return key;
}

// The storage's index, made at the first call (may throw std::bad_alloc).
ZQOCD__s_index &Index(ZQOCD__s_storage *st) {
  if (!st->index) {
    std::unique_ptr<ZQOCD__s_index> made(new ZQOCD__s_index);
    WalkChildren(st, [&](const ZQOCD__s_dirent &e) {
      uint32_t n = uint32_t(&e - st->dir);
      made->order.push_back(n);
      made->named.emplace(NameKey(e.type, e.name, e.name_len), n);
      return false;
    });
    st->index = made.release();
  }
  return *st->index;
}

// The first child of that type and name, -1 none.
int64_t FindChild(ZQOCD__s_storage *st, int type, const char *name) {
  ZQOCD__s_index &index = Index(st);
  auto it = index.named.find(NameKey(type, name));
  return it == index.named.end() ? -1 : int64_t(it->second);
}

void FreeIndex(ZQOCD__s_storage *st) {
  delete st->index;
  st->index = nullptr;
}

// The entry's name as bytes: the low byte of each unit before the first zero.
void EntryName(const ZQOCD__s_dirent &e, char *buffer, int size) {
  int n = 0;
  for (int u = 0; u < e.name_len && e.name[u] != 0 && n < size - 1; u++)
    buffer[n++] = static_cast<char>(e.name[u] & 0xFF);
  buffer[n] = 0;
}

int IndexedName(ZQOCD__s_storage *storage, int n, char *buffer, int size, int *type,
                int want_type) {
  assert(storage && buffer && size > 0);
  if (!storage->active) return Record(storage->report, ZQOCD_E_INACTIVE);
  buffer[0] = 0;
  if (n < 0) return Record(storage->report, ZQOCD_E_NO_ENTRY);
  int64_t found = -1;
  try {
    // Listing asks for 0, 1, 2 ...: each goes on from where the one before
    // stopped.
    ZQOCD__s_index &index = Index(storage);
    ZQOCD__s_index::Cursor &c = index.cursor;
    size_t at = 0;
    int left = n;
    if (c.want == want_type && c.n <= n) {
      at = c.at;
      left = n - c.n;
    }
    for (; at < index.order.size(); at++) {
      const ZQOCD__s_dirent &e = storage->dir[index.order[at]];
      if (want_type != 0 && e.type != want_type) continue;
      if (left-- == 0) {
        found = index.order[at];
        c.want = want_type;
        c.n = n;
        c.at = at;
        break;
      }
    }
  } catch (const std::bad_alloc &) {
    return Record(storage->report, ZQOCD_E_NOMEM);
  }
  if (found < 0) return Record(storage->report, ZQOCD_E_NO_ENTRY);
  EntryName(storage->dir[found], buffer, size);
  if (type) *type = storage->dir[found].type;
  return 0;
}

// Binds stream to size bytes from start in table and puts it at position 0.
void BindStream(ZQOCD__s_stream *stream, ZQOCD__s_storage *storage, const ZQOCD__s_table *table,
                uint32_t start, uint32_t size) {
  stream->active = 1;
  stream->file = storage->file;
  stream->storage = storage;
  stream->table = table;
  stream->start = start;
  stream->size = size;
  stream->sector = start;
  stream->sector_index = 0;
  zqocd_stream_seek_set(stream, 0);
}

int Open(ZQOCD__s_storage *st) {
  unsigned char header[ZQOCD_SECTOR];
  if (fseeko(st->file, 0, SEEK_END) != 0) return ZQOCD_E_OPEN;
  off_t file_size = ftello(st->file);
  if (file_size < 0) return ZQOCD_E_OPEN;
  size_t got = ReadSome(st->file, 0, header, sizeof header);
  if (got < 8 || memcmp(header, kSignature, 8) != 0) return ZQOCD_E_OPEN;
  if (got < sizeof header) return ZQOCD_E_SHORT_TABLE;
  uint64_t file_sectors = static_cast<uint64_t>(file_size) / ZQOCD_SECTOR;

  int rc = LoadFat(st, header, file_sectors);
  if (rc == 0) rc = LoadDirectory(st, Get32(header + 0x30));
  if (rc == 0 && (st->dir_count == 0 || st->dir[0].type != ZQOCD_TYPE_ROOT)) rc = ZQOCD_E_NO_ROOT;
  if (rc == 0) rc = LoadMiniFat(st, Get32(header + 0x3C));
  if (rc == 0) rc = CheckTree(st);
  if (rc == 0) {
    const ZQOCD__s_dirent &root = st->dir[0];
    if (root.size != 0 && !FitsTable(&st->fat, root.start, root.size)) rc = ZQOCD_E_CHAIN;
  }
  if (rc == 0) {
    zqocd_stream_create(&st->root, st->report);
    BindStream(&st->root, st, &st->fat, st->dir[0].start, st->dir[0].size);
  }
  return rc;
}

void Release(ZQOCD__s_storage *st) {
  FreeIndex(st);
  if (st->borrowed) {
    // The parent owns what is shared.
    st->fat = ZQOCD__s_table{};
    st->minifat = ZQOCD__s_table{};
    st->dir = nullptr;
    st->dir_count = 0;
    st->root.active = 0;
    st->file = nullptr;
    st->base = 0;
    st->borrowed = 0;
    st->active = 0;
    return;
  }
  FreeTable(&st->fat);
  FreeTable(&st->minifat);
  free(st->dir);
  st->dir = nullptr;
  st->dir_count = 0;
  st->root.active = 0;
  if (st->opened_file && st->file) fclose(st->file);
  st->file = nullptr;
  st->opened_file = 0;
  st->active = 0;
}

int Activate(ZQOCD__s_storage *storage, FILE *file, int opened) {
  storage->file = file;
  storage->opened_file = opened;
  int rc;
  try {
    rc = Open(storage);
  } catch (const std::bad_alloc &) {
    rc = ZQOCD_E_NOMEM;
  }
  if (rc != 0) {
    Release(storage);
    return Record(storage->report, rc);
  }
  storage->active = 1;
  return 0;
}

}  // namespace

void zqocd_storage_create(ZQOCD__s_storage *storage, zqerr__s_report *report) {
  assert(storage);
  memset(storage, 0, sizeof *storage);
  storage->report = report;
}

int zqocd_storage_activate(ZQOCD__s_storage *storage, const char *path, int mode) {
  assert(storage && path);
  if (mode != ZQOCD_READ) return ZQOCD_E_MODE;
  if (storage->active) return Record(storage->report, ZQOCD_E_ACTIVE);
  FILE *file = fopen(path, "rb");
  if (!file) return Record(storage->report, ZQOCD_E_OPEN);
  return Activate(storage, file, 1);
}

int zqocd_storage_activate_w(ZQOCD__s_storage *storage, const wchar_t *path, int mode) {
  assert(storage && path);
  if (mode != ZQOCD_READ) return ZQOCD_E_MODE;
  if (storage->active) return Record(storage->report, ZQOCD_E_ACTIVE);
  wxCharBuffer narrow = wxString(path).fn_str();
  if (!narrow.data() || narrow.length() > ZQOCD_PATH_MAX)
    return Record(storage->report, ZQOCD_E_OPEN);
  return zqocd_storage_activate(storage, narrow.data(), mode);
}

int zqocd_storage_activate_fp(ZQOCD__s_storage *storage, FILE *file, int mode) {
  assert(storage && file);
  if (mode != ZQOCD_READ) return ZQOCD_E_MODE;
  if (storage->active) return Record(storage->report, ZQOCD_E_ACTIVE);
  return Activate(storage, file, 0);
}

int zqocd_storage_activate_substorage(ZQOCD__s_storage *parent, ZQOCD__s_storage *storage,
                                      const char *name, int mode) {
  assert(parent && storage && name);
  if (mode != ZQOCD_READ) return ZQOCD_E_MODE;
  if (storage->active) return Record(storage->report, ZQOCD_E_ACTIVE);
  if (!parent->active) return Record(storage->report, ZQOCD_E_INACTIVE);
  int64_t found = -1;
  int rc = 0;
  try {
    found = FindChild(parent, ZQOCD_TYPE_STORAGE, name);
    if (found < 0) return Record(storage->report, ZQOCD_E_NOT_FOUND);
    zqerr__s_report *report = storage->report;
    *storage = *parent;
    storage->report = report;
    storage->index = nullptr;  // the parent's lists its own children
    storage->opened_file = 0;
    storage->borrowed = 1;
    storage->base = static_cast<uint32_t>(found);
    rc = CheckTree(storage);
  } catch (const std::bad_alloc &) {
    rc = ZQOCD_E_NOMEM;
  }
  if (rc != 0) {
    Release(storage);
    return Record(storage->report, rc);
  }
  // Small streams are read through the mini stream, which must know this record.
  zqocd_stream_create(&storage->root, storage->report);
  BindStream(&storage->root, storage, &storage->fat, storage->dir[0].start, storage->dir[0].size);
  storage->active = 1;
  return 0;
}

int zqocd_storage_deactivate(ZQOCD__s_storage *storage) {
  assert(storage);
  if (!storage->active) return Record(storage->report, ZQOCD_E_INACTIVE);
  Release(storage);
  return 0;
}

void zqocd_storage_destroy(ZQOCD__s_storage *storage) {
  if (storage && storage->active) Release(storage);
}

int zqocd_storage_count(ZQOCD__s_storage *storage, int *storages, int *streams) {
  assert(storage);
  int n_storages = 0, n_streams = 0;
  int rc = storage->active ? 0 : ZQOCD_E_INACTIVE;
  try {
    if (rc == 0)
      WalkChildren(storage, [&](const ZQOCD__s_dirent &e) {
        n_storages += e.type == ZQOCD_TYPE_STORAGE;
        n_streams += e.type == ZQOCD_TYPE_STREAM;
        return false;
      });
  } catch (const std::bad_alloc &) {
    rc = ZQOCD_E_NOMEM;
  }
  if (storages) *storages = n_storages;
  if (streams) *streams = n_streams;
  return Record(storage->report, rc);
}

int zqocd_storage_get_indexed_item_name(ZQOCD__s_storage *storage, int n, char *buffer,
                                        int size, int *type) {
  return IndexedName(storage, n, buffer, size, type, 0);
}

int zqocd_storage_get_indexed_storage_name(ZQOCD__s_storage *storage, int n, char *buffer,
                                           int size) {
  return IndexedName(storage, n, buffer, size, nullptr, ZQOCD_TYPE_STORAGE);
}

int zqocd_storage_get_indexed_stream_name(ZQOCD__s_storage *storage, int n, char *buffer,
                                          int size) {
  return IndexedName(storage, n, buffer, size, nullptr, ZQOCD_TYPE_STREAM);
}

void zqocd_stream_create(ZQOCD__s_stream *stream, zqerr__s_report *report) {
  assert(stream);
  memset(stream, 0, sizeof *stream);
  stream->report = report;
}

void zqocd_stream_destroy(ZQOCD__s_stream *stream) {
  if (stream) stream->active = 0;
}

int zqocd_stream_activate(ZQOCD__s_stream *stream, ZQOCD__s_storage *storage, const char *name,
                          int mode) {
  assert(stream && storage && name);
  if (mode != ZQOCD_READ) return ZQOCD_E_MODE;
  if (stream->active) return Record(stream->report, ZQOCD_E_STREAM_ACTIVE);
  if (!storage->active) return Record(stream->report, ZQOCD_E_INACTIVE);
  int64_t found = -1;
  const ZQOCD__s_table *table = nullptr;
  try {
    found = FindChild(storage, ZQOCD_TYPE_STREAM, name);
    if (found < 0) return Record(stream->report, ZQOCD_E_NOT_FOUND);
    const ZQOCD__s_dirent &e = storage->dir[found];
    if (e.size == 0 || FitsTable(&storage->minifat, e.start, e.size)) table = &storage->minifat;
    else if (FitsTable(&storage->fat, e.start, e.size)) table = &storage->fat;
    else return Record(stream->report, ZQOCD_E_CHAIN);
  } catch (const std::bad_alloc &) {
    return Record(stream->report, ZQOCD_E_NOMEM);
  }
  const ZQOCD__s_dirent &e = storage->dir[found];
  BindStream(stream, storage, table, e.start, e.size);
  return 0;
}

int zqocd_stream_deactivate(ZQOCD__s_stream *stream) {
  assert(stream);
  if (!stream->active) return Record(stream->report, ZQOCD_E_STREAM_INACTIVE);
  stream->active = 0;
  return 0;
}

int zqocd_stream_seek_set(ZQOCD__s_stream *stream, uint32_t position) {
  assert(stream);
  if (!stream->active) return Record(stream->report, ZQOCD_E_STREAM_INACTIVE);
  if (position > stream->size) position = stream->size;
  uint32_t ss = stream->table->sector_size;
  uint32_t index = position / ss;
  uint32_t sectors = stream->size == 0 ? 0 : (stream->size - 1) / ss + 1;
  stream->position = position;
  if (index >= sectors) {  // at the end: there is nothing to read there
    stream->current = stream->sector_end = 0;
    return 0;
  }
  // The chain was measured when the stream was opened, so these steps stay
  // inside it. Reading moves forward one sector at a time, so walking on
  // from the current sector keeps a whole read linear.
  if (index < stream->sector_index) {
    stream->sector = stream->start;
    stream->sector_index = 0;
  }
  for (; stream->sector_index < index; stream->sector_index++)
    stream->sector = stream->table->next[stream->sector];
  stream->current = static_cast<uint64_t>(stream->sector) * ss + position % ss;
  stream->sector_end = static_cast<uint64_t>(stream->sector) * ss + ss;
  return 0;
}

int zqocd_stream_seek_end(ZQOCD__s_stream *stream) {
  assert(stream);
  return zqocd_stream_seek_set(stream, stream->size);
}

int zqocd_stream_tell(ZQOCD__s_stream *stream, uint32_t *out) {
  assert(stream && out);
  *out = stream->position;
  return 0;
}

int zqocd_stream_read(ZQOCD__s_stream *stream, void *buffer, uint32_t length, uint32_t *got) {
  assert(stream && (buffer || length == 0) && got);
  *got = 0;
  if (!stream->active) return Record(stream->report, ZQOCD_E_STREAM_INACTIVE);
  auto *out = static_cast<unsigned char *>(buffer);
  bool mini = stream->table->sector_size == ZQOCD_MINI_SECTOR;
  while (*got < length && stream->position < stream->size) {
    uint64_t n = stream->sector_end - stream->current;
    if (n > stream->size - stream->position) n = stream->size - stream->position;
    if (n > length - *got) n = length - *got;
    uint32_t piece = 0;
    if (mini) {
      ZQOCD__s_stream *root = &stream->storage->root;
      if (stream->current > root->size) break;
      zqocd_stream_seek_set(root, static_cast<uint32_t>(stream->current));
      zqocd_stream_read(root, out + *got, static_cast<uint32_t>(n), &piece);
    } else {
      piece = static_cast<uint32_t>(ReadSome(stream->file, stream->current + ZQOCD_SECTOR,
                                             out + *got, n));
    }
    *got += piece;
    zqocd_stream_seek_set(stream, stream->position + piece);
    if (piece < n) break;
  }
  return *got < length ? Record(stream->report, ZQOCD_E_SHORT_READ) : 0;
}

int zqocd_stream_write(ZQOCD__s_stream *stream, const void *data, uint32_t length,
                       uint32_t *put) {
  if (put) *put = 0;
  return Record(stream ? stream->report : nullptr, ZQOCD_E_WRITE);
}
