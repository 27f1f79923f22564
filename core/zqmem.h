// Allocation wrappers of the core, the working memory of edit buffers,
// two-dimensional arrays laid out behind row pointers, and 64-bit bit vectors.
#pragma once

#include <cstddef>
#include <cstdint>

// malloc and realloc that end the process with message -1 of "allot" on
// failure (or return null when the application's fatal hook is installed).
void *allot(size_t size);
void *reallot(void *block, size_t size);
// malloc and realloc; null on failure. Every allocation of the memory streams
// goes through these, so a test can make the Nth one fail.
void *zqc_alloc(size_t size);
void *zqc_realloc(void *block, size_t size);
// Fault injection for tests: the nth zqc_alloc/zqc_realloc call from now
// fails (1 = the next one); 0 switches it off.
void zqc_alloc_fail_at(long n);

// Working memory of edit buffers and paged files.
void *dalloc(size_t size);   // null on failure
void *dallot(size_t size);   // message -3 of "dalini" at level 200 on failure
void dalfree(void *block, size_t size);
// The largest block between minimum and maximum that can be allocated while
// reserve bytes are held (message -2 of "dalini" when not even the minimum
// can). Under memory overcommit this is mostly the maximum.
size_t dalini(size_t minimum, size_t maximum, size_t reserve);
size_t dalrdd(size_t n);  // rounded down to a multiple of 16
size_t dalrdu(size_t n);  // rounded up to a multiple of 16

// Bytes for a rows x columns array of element_size elements, with room for
// the row pointers in front unless pointers_apart.
size_t ar2siz(size_t element_size, size_t rows, size_t columns, int pointers_apart);
// Writes the row pointers into pointers (rows start at block) or, when it is
// null, into the block's first rows pointers (rows follow them).
void ar2ini(void **pointers, void *block, size_t element_size, size_t rows, size_t columns);

// Bit n (0..63) of a 64-bit vector.
inline void bsetv(uint64_t *vector, int n) { *vector |= uint64_t(1) << n; }
inline void bclrv(uint64_t *vector, int n) { *vector &= ~(uint64_t(1) << n); }
inline int btestv(uint64_t vector, int n) { return (vector >> n) & 1; }
