// The paged file: random access to a disk file through a cache of 512-byte
// pages. Every document's coded text lives in one.
//
// A paged file knows a logical length; bytes at or beyond it read as the
// filler 0xB2. Pages go back to the file only on a flush or a close with
// write-back, and a page counts as changed only when a write really changed
// one of its bytes (or moved the logical end over it).
//
// Failures are returned to the caller, not only notified: a write that
// cannot get its pages changes nothing and says so, and a flush that cannot
// write a page keeps it dirty and says so. Each handle also keeps its first
// failure (edcerr), for callers that check once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct edch;
struct pidh;

constexpr int EDC_PAGE = 512;      // bytes per page
constexpr int EDC_FILLER = 0xB2;   // what bytes beyond the logical end read as
constexpr int EDC_GROWTH = 512;    // page-table entries added at a time

// Failure codes. They share the stream layer's numbering (recorded under
// "zqios" by the streams over paged files), so they stay clear of its codes.
enum {
  EDC_E_NOMEM = -2,     // page table or page buffer could not be allocated
  EDC_E_READ = -27,     // the file could not be read (seek or short read)
  EDC_E_WRITE = -28,    // the file could not be written (seek, write, flush, truncate)
  EDC_E_RANGE = -29,    // a negative offset, or one beyond what 64 bits hold
};

// Notifications and the allocator of a handle. A null field falls back to
// the same field of zqedc_defaults.
struct zqedc_callbacks {
  // realloc contract: (null, n) allocates, (block, n) resizes, (block, 0)
  // frees. Page table and page buffers come from it.
  void *(*allocate)(void *block, size_t size);
  void *context;                                     // passed to the notifications
  void (*read_failed)(edch *handle, void *context);  // a page could not be read
  void (*write_failed)(edch *handle, void *context); // a page could not be written
  void (*first_write)(edch *handle, void *context);  // the file is about to be written first
  // growing the page table or getting a page buffer failed; reading is 1 for
  // a read access, 0 for a write
  void (*out_of_memory)(edch *handle, void *context, int reading);
};

// Process-wide defaults: realloc and no notifications.
extern zqedc_callbacks zqedc_defaults;

// One cached page.
struct edc__s_page {
  unsigned char *data;  // EDC_PAGE bytes, or null while the page is not cached
  uint8_t dirty;        // 1 when the cache differs from the file
  uint8_t held;         // 1 once edcpdt handed out its bytes: never dropped before closing
};

// Pages a paged file keeps cached before it drops some (128 MiB): clean
// pages of any file, and dirty pages of its own temporary file after writing
// them out. Dirty pages of a caller's file stay until a flush. Set before
// opening; 0 = no limit.
extern uint64_t zqedc_cache_pages;

// The handle of one paged file. Allocated by edcopn; fields private by
// agreement.
struct edch {
  FILE *file;                 // the caller's file, or a temporary file owned by the handle
  int temp_number;            // number of the temporary file, or -1 for the caller's file
  const pidh *namer;          // the namer of the temporary file (to delete it)
  edc__s_page *pages;         // page table indexed by page number; null until first access
  uint64_t capacity;          // entries in the page table
  uint64_t length;            // logical length at opening, raised by writes that extend it
  int64_t end;                // logical length: bytes at or beyond it read as filler
  int64_t disk_end;           // bytes of the file that hold our content (never above end)
  unsigned char first_write_pending;  // 1 until the file is first written
  int error;                  // first failure of the handle, 0 while none
  uint64_t pages_read;        // pages read from the file since opening
  uint64_t pages_written;     // pages (and filler pages) written to the file since opening
  uint64_t cached;            // pages holding a buffer
  uint64_t cache_limit;       // zqedc_cache_pages at opening
  uint64_t pages_dropped;     // pages dropped from the cache to stay within the limit
  uint64_t hand;              // where the search for a page to drop goes on
  uint64_t pin_first, pin_last;  // pages of the range edcres brought in: not dropped
  uint64_t calm_until;        // no search for a page to drop below this many cached
  zqedc_callbacks callbacks;  // copied at opening, nulls resolved
};

// Sequential reading or writing in 128-byte blocks. Caller-owned.
struct edcio {
  unsigned char block[128];  // the buffered bytes
  int cursor;                // next byte in block
  int left;                  // bytes left in block to read, or free to write
  int64_t offset;            // file offset of the next block
  int64_t end;               // reading stops here
  edch *file;                // the paged file
  int error;                 // first failure of a block transfer, 0 while none
};

// Sets the process-wide namer used by edcopn without a file.
void edcpid(const pidh *namer);
// Opens over the caller's file (open for reading and writing; its first
// length bytes are the content) or, with file null, over a new temporary
// file of the namer. Null when no namer is set, the temporary file cannot be
// made, length is negative, or memory is short.
edch *edcopn(FILE *file, int64_t length, const zqedc_callbacks *callbacks);
// Copies count bytes at offset into buffer; bytes beyond the logical end come
// back as filler. 0, or a code: the pages that could not be had read as filler.
int edcrd(edch *handle, int64_t offset, void *buffer, size_t count);
// Writes count bytes at offset, raising the logical end when it goes beyond
// it. 0, or a code with nothing changed at all.
int edcwr(edch *handle, int64_t offset, const void *data, size_t count);
// Moves count bytes from one offset to another inside the file, overlapping
// ranges included, raising the logical end when the target goes beyond it.
// 0, or a code with nothing changed.
int edcmov(edch *handle, int64_t from, int64_t to, int64_t count);
// Brings every page of [offset, offset + count) into the cache, so that reads
// and writes there cannot fail afterwards (until the next edcres, edcrd or
// edcpdt, which may drop them again). 0 or a code.
int edcres(edch *handle, int64_t offset, int64_t count);
// The logical length.
int64_t edceof(const edch *handle);
// The handle's first failure, or 0.
int edcerr(const edch *handle);
// The cached bytes of the page holding offset, with the page's first offset
// and the offset after it; null (and a code in the handle) when the page
// cannot be had. The bytes stay where they are until the paged file is
// closed or emptied.
unsigned char *edcpdt(edch *handle, int64_t offset, int64_t *page_start, int64_t *page_end);
// Writes every dirty page in order and flushes the file. 0, or the code of the
// first page that failed (it and the pages after it stay dirty).
int edcepy(edch *handle);
// Closes without writing dirty pages; a temporary file is closed and deleted,
// the caller's file stays open. 0, or EDC_E_WRITE when the temporary file
// could not be deleted.
int edccla(edch *handle);
// Closes with write-back: flushes, truncates the file to length when length
// is not 0, and closes as edccla. 0, or the first failure (the handle is
// freed in every case).
int edcclc(edch *handle, int64_t length);
// Drops the cache unwritten and makes the file logically empty; what was on
// disk no longer counts as content.
void edcpov(edch *handle);

// Prepares sequential access from start: writing (128 bytes free) or reading
// (nothing buffered; reading stops at end).
void edciio(edcio *io, edch *handle, int writing, int64_t start, int64_t end);
// Appends a byte; a full block goes out with edcwr. The byte, or -1 when the
// block could not be written (io->error holds the code).
int edcput(int byte, edcio *io);
// The next byte, or -1 at end (or when a block could not be read).
int edcget(edcio *io);
// Ends: a writer writes what is buffered. The offset after the last byte
// transferred, or a negative code when a write failed.
int64_t edcfio(edcio *io, int writing);
