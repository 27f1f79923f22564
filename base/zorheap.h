// The working heap of the program: one block of memory handed out in pieces,
// first fit, with neighbouring free pieces merged on release.
#pragma once

#include <cstddef>
#include <cstdint>

// Layout (all words 64-bit):
//   OFFSET  SIZE  CONTENT
//   0       8     total size of the heap in bytes, a multiple of 8
//   8       ...   blocks, one after the other up to the total size
// A block is a header word and its data. The header of a used block holds
// the block's size in bytes (header included, even); the header of a free
// block holds its size minus 1 (odd).

// Sizes of the heap: the parameter "tleheap" counts thousands of bytes.
enum { ZQ_HEAP_MIN_K = 16, ZQ_HEAP_DEFAULT_K = 36, ZQ_HEAP_MAX_K = 50 };

// The size in bytes for a "tleheap" value: clamped to 16..50 thousand. The
// comparison is made on the value taken as unsigned, so a negative value
// counts as too large and gives the largest heap.
size_t zq_heap_size_for(int thousands);

// The block for a heap of size bytes (through the core's allocation hook, so
// that a test can make it fail); null when it cannot be had.
uint64_t *dhalloc(size_t size);
// Formats heap as one free block covering everything after the size word.
void dhini(uint64_t *heap, size_t size);
// The data of a new block of at least n bytes, or null when no free block
// is large enough.
void *zq_heap_malloc(uint64_t *heap, size_t n);
// Releases a block from zq_heap_malloc; null or an address that starts no
// block's data does nothing.
void zq_heap_free(uint64_t *heap, void *block);
// Releases the heap itself (from dhalloc); null does nothing.
void dhfree(uint64_t *heap);

extern uint64_t *zq_heap;   // the program's heap, made at start-up stage 6
