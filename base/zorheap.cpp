// The working heap.
#include "base/zorheap.h"

#include "core/zqmem.h"

#include <cassert>
#include <cstdlib>

uint64_t *zq_heap = nullptr;

size_t zq_heap_size_for(int thousands) {
  unsigned k = static_cast<unsigned>(thousands);
  if (k <= ZQ_HEAP_MIN_K) k = ZQ_HEAP_MIN_K;
  else if (k >= ZQ_HEAP_MAX_K) k = ZQ_HEAP_MAX_K;
  return static_cast<size_t>(k) * 1000;
}

uint64_t *dhalloc(size_t size) { return static_cast<uint64_t *>(zqc_alloc(size)); }

void dhfree(uint64_t *heap) { free(heap); }

void dhini(uint64_t *heap, size_t size) {
  assert(heap && size >= 16 && "a heap holds its size word and one block header");
  size &= ~static_cast<size_t>(7);
  heap[0] = size;
  heap[1] = size - 8 - 1;   // one free block of everything after word 0
}

namespace {

inline bool IsFree(uint64_t header) { return header & 1; }
inline uint64_t BlockBytes(uint64_t header) { return IsFree(header) ? header + 1 : header; }

}  // namespace

void *zq_heap_malloc(uint64_t *heap, size_t n) {
  assert(heap);
  uint64_t need = ((static_cast<uint64_t>(n) + 7) & ~static_cast<uint64_t>(7)) + 8;
  uint64_t total = heap[0], at = 8;   // byte offsets
  while (at < total) {
    uint64_t header = heap[at / 8], bytes = BlockBytes(header);
    if (bytes == 0 || at + bytes > total) return nullptr;   // a damaged heap hands out nothing
    if (IsFree(header) && bytes >= need) {
      if (bytes > need) heap[(at + need) / 8] = bytes - need - 1;
      heap[at / 8] = need;
      return heap + at / 8 + 1;
    }
    at += bytes;
  }
  return nullptr;
}

void zq_heap_free(uint64_t *heap, void *block) {
  if (!heap || !block) return;
  uint64_t total = heap[0], at = 8, before = 0;   // before: offset of the preceding block, 0 for none
  while (at < total) {
    uint64_t header = heap[at / 8], bytes = BlockBytes(header);
    if (bytes == 0 || at + bytes > total) return;
    if (heap + at / 8 + 1 == block) {
      if (IsFree(header)) return;   // released twice: nothing to do
      uint64_t start = at, size = bytes;
      uint64_t next = at + bytes;
      if (next < total && IsFree(heap[next / 8])) size += BlockBytes(heap[next / 8]);
      if (before && IsFree(heap[before / 8])) {
        size += at - before;
        start = before;
      }
      heap[start / 8] = size - 1;
      return;
    }
    before = at;
    at += bytes;
  }
}
