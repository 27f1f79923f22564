// zqocd: a read-only reader of compound documents (OLE structured storage),
// enough to list the entries of the root or of a storage under it and read
// their streams.
#pragma once

#include <cstdint>
#include <cstdio>

struct zqerr__s_report;
struct ZQOCD__s_storage;

// Error codes, recorded under "zqocd".
enum {
  ZQOCD_OK = 0,
  ZQOCD_E_SHORT_TABLE = 1,     // short read of the header or of a table sector
  ZQOCD_E_CHAIN = 33,          // a sector chain is broken, too long or cyclic
  ZQOCD_E_ACTIVE = 200,        // storage already active
  ZQOCD_E_INACTIVE = 210,      // storage not active
  ZQOCD_E_STREAM_ACTIVE = 300,
  ZQOCD_E_STREAM_INACTIVE = 310,
  ZQOCD_E_NOMEM = 360,
  ZQOCD_E_NOT_FOUND = 380,     // the root has no stream of that name
  ZQOCD_E_WRITE = 410,         // nothing can be written
  ZQOCD_E_NO_ENTRY = 420,      // no n-th child of the root
  ZQOCD_E_MODE = 440,          // mode other than read (1)
  ZQOCD_E_OPEN = 450,          // cannot be opened, or not a compound file
  ZQOCD_E_SUBSTORAGE = 460,    // sub-storages are not supported
  ZQOCD_E_SHORT_READ = 470,    // fewer bytes than asked
  ZQOCD_E_DIRECTORY = 480,     // the directory tree has a cycle or a link out of range
  ZQOCD_E_NO_ROOT = 490,       // the first directory entry is not the root
};

enum {
  ZQOCD_READ = 1,               // the only mode
  ZQOCD_SECTOR = 512,           // version 3 files only
  ZQOCD_MINI_SECTOR = 64,
  ZQOCD_NAME_UNITS = 32,        // UTF-16 units of a directory entry's name
  ZQOCD_PATH_MAX = 255,         // bytes of a path given in wide form
  ZQOCD_TYPE_STORAGE = 1,
  ZQOCD_TYPE_STREAM = 2,
  ZQOCD_TYPE_ROOT = 5,
};

// A sector allocation table: the FAT (512-byte sectors) or the mini FAT
// (64-byte sectors of the mini stream).
struct ZQOCD__s_table {
  uint32_t sector_size;  // 512 or 64
  uint32_t count;        // entries
  uint32_t *next;        // next sector of each sector; owned
  int32_t *pred;         // the sector whose entry points here, -1 none (a chain start); owned
};

// A directory entry as kept in memory.
struct ZQOCD__s_dirent {
  uint16_t name[ZQOCD_NAME_UNITS];  // UTF-16 units
  int name_len;                     // units including the terminating zero
  int type;                         // 0 unused, 1 storage, 2 stream, 5 root
  uint32_t left, right, child;      // entry numbers; 0xFFFFFFFF none
  uint32_t start;                   // first sector
  uint32_t size;                    // bytes (low 32 bits)
};

// A stream of a storage. The caller owns the record; it shares the storage's
// file and tables and must be deactivated before the storage is.
struct ZQOCD__s_stream {
  int active;                      // 1 while open
  zqerr__s_report *report;         // the caller's; may be null
  FILE *file;                      // the storage's file
  ZQOCD__s_storage *storage;       // mini streams read through its root stream
  const ZQOCD__s_table *table;     // the storage's FAT or mini FAT
  uint32_t start;                  // first sector
  uint32_t sector;                 // sector holding the position
  uint32_t sector_index;           // that sector's place in the chain (0 = start)
  uint64_t current;                // offset of the position in the container
  uint64_t sector_end;             // offset where the current sector ends
  uint32_t position;               // 0 .. size
  uint32_t size;                   // bytes
};

// A storage: one open compound file. The caller owns the record.
struct ZQOCD__s_storage {
  int active;                // 1 while a file is open
  zqerr__s_report *report;   // the caller's; may be null
  FILE *file;                // the file read
  ZQOCD__s_table fat;
  ZQOCD__s_table minifat;
  ZQOCD__s_dirent *dir;      // directory entries; owned
  uint32_t dir_count;        // four per directory sector
  ZQOCD__s_stream root;      // over the root entry's data: the mini stream
  int opened_file;           // the reader opened file and closes it
  uint32_t base;             // the entry whose children it lists: 0 the root
  int borrowed;              // a sub-storage: file, tables and directory are its parent's
  struct ZQOCD__s_index *index;  // its children in order and by name, made at the
                                 // first lookup so that listing them is linear; owned
};

// Every operation returns a code (0 success). Except for the mode check and
// tell, a failure is also recorded in the record's report under "zqocd".

// ---- Storages ----

// Clears the record and binds report.
void zqocd_storage_create(ZQOCD__s_storage *storage, zqerr__s_report *report);
// Opens a compound file for reading (mode 1, else 440); 200 when active.
// On failure everything is released and the record stays inactive.
int zqocd_storage_activate(ZQOCD__s_storage *storage, const char *path, int mode);
// The same with a wide path (at most 255 bytes in the file system's encoding).
int zqocd_storage_activate_w(ZQOCD__s_storage *storage, const wchar_t *path, int mode);
// The same over a file the caller opened for binary reading and closes.
int zqocd_storage_activate_fp(ZQOCD__s_storage *storage, FILE *file, int mode);
// Opens the parent's child storage of that name (exact) as a storage of its
// own, which lists and opens that storage's children. It shares the
// parent's file and tables: deactivate it before the parent. 440 for
// another mode, 210 when the parent is not active, 200 when storage is,
// 380 when there is no such storage, 480 when its tree is damaged.
int zqocd_storage_activate_substorage(ZQOCD__s_storage *parent, ZQOCD__s_storage *storage,
                                      const char *name, int mode);
// Frees the tables, closes the file; 210 when not active.
int zqocd_storage_deactivate(ZQOCD__s_storage *storage);
// Deactivates an active record.
void zqocd_storage_destroy(ZQOCD__s_storage *storage);
// Counts the root's children that are storages and streams (either may be null).
int zqocd_storage_count(ZQOCD__s_storage *storage, int *storages, int *streams);
// Name and type of the root's n-th child in tree order, the name cut to
// size - 1 bytes (the low byte of each unit); 420 when there is none.
int zqocd_storage_get_indexed_item_name(ZQOCD__s_storage *storage, int n, char *buffer,
                                        int size, int *type);
// The same, counting only storages, or only streams.
int zqocd_storage_get_indexed_storage_name(ZQOCD__s_storage *storage, int n, char *buffer,
                                           int size);
int zqocd_storage_get_indexed_stream_name(ZQOCD__s_storage *storage, int n, char *buffer,
                                          int size);

// ---- Streams ----

void zqocd_stream_create(ZQOCD__s_stream *stream, zqerr__s_report *report);
void zqocd_stream_destroy(ZQOCD__s_stream *stream);
// Opens the root's stream of that name (exact, case-sensitive): 440 for a
// mode other than read, 300 when active, 380 when there is no such stream,
// 33 when its sector chain does not fit its size. Position 0.
int zqocd_stream_activate(ZQOCD__s_stream *stream, ZQOCD__s_storage *storage, const char *name,
                          int mode);
int zqocd_stream_deactivate(ZQOCD__s_stream *stream);
// Up to length bytes from the position; *got = bytes read; 470 when fewer
// than length came.
int zqocd_stream_read(ZQOCD__s_stream *stream, void *buffer, uint32_t length, uint32_t *got);
// The position, clamped to the size.
int zqocd_stream_seek_set(ZQOCD__s_stream *stream, uint32_t position);
int zqocd_stream_seek_end(ZQOCD__s_stream *stream);
int zqocd_stream_tell(ZQOCD__s_stream *stream, uint32_t *out);
// Always 410.
int zqocd_stream_write(ZQOCD__s_stream *stream, const void *data, uint32_t length,
                       uint32_t *put);
