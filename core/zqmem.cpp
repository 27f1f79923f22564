// Allocation wrappers, edit-buffer working memory, two-dimensional arrays.
#include "core/zqmem.h"

#include "core/zqerr.h"

#include <cstdlib>

namespace {
long g_failAt = 0;  // 0 = no injected failure; else calls left until one fails

bool InjectedFailure() {
  if (g_failAt <= 0) return false;
  return --g_failAt == 0;
}
}  // namespace

void zqc_alloc_fail_at(long n) { g_failAt = n > 0 ? n : 0; }

void *zqc_alloc(size_t size) {
  if (InjectedFailure()) return nullptr;
  return malloc(size ? size : 1);
}

void *zqc_realloc(void *block, size_t size) {
  if (InjectedFailure()) return nullptr;
  return realloc(block, size ? size : 1);
}

void *allot(size_t size) {
  void *p = zqc_alloc(size);
  if (!p) erm("allot", -1, 200, nullptr);
  return p;
}

void *reallot(void *block, size_t size) {
  void *p = zqc_realloc(block, size);
  if (!p) erm("allot", -1, 200, nullptr);
  return p;
}

void *dalloc(size_t size) { return zqc_alloc(size); }

void *dallot(size_t size) {
  void *p = zqc_alloc(size);
  if (!p) erm("dalini", -3, 200, nullptr);
  return p;
}

void dalfree(void *block, size_t) { free(block); }

size_t dalini(size_t minimum, size_t maximum, size_t reserve) {
  // The probe was written for fixed memory; under Linux overcommit malloc
  // seldom refuses, so this mostly confirms the maximum.
  const size_t kMaxProbe = 4294967195u;
  if (maximum > kMaxProbe) maximum = kMaxProbe;
  if (maximum < minimum) maximum = minimum;
  void *held = reserve ? malloc(reserve) : nullptr;
  if (reserve && !held) {
    erm("dalini", -2, 200, nullptr);
    return 0;
  }
  size_t span = maximum - minimum;
  size_t step = span < 8000 ? 10 : span / 800;
  size_t found = 0;
  for (size_t size = maximum;; size = size - minimum > step ? size - step : minimum) {
    if (void *probe = malloc(size ? size : 1)) {
      free(probe);
      found = size;
      break;
    }
    if (size == minimum) break;
  }
  free(held);
  if (!found && minimum) erm("dalini", -2, 200, nullptr);
  return found;
}

size_t dalrdd(size_t n) { return n & ~size_t(15); }
size_t dalrdu(size_t n) { return (n + 15) & ~size_t(15); }

size_t ar2siz(size_t element_size, size_t rows, size_t columns, int pointers_apart) {
  return rows * (columns * element_size + (pointers_apart ? 0 : sizeof(void *)));
}

void ar2ini(void **pointers, void *block, size_t element_size, size_t rows, size_t columns) {
  auto *base = static_cast<unsigned char *>(block);
  void **table = pointers;
  if (!table) {
    table = static_cast<void **>(block);
    base += rows * sizeof(void *);
  }
  for (size_t i = 0; i < rows; ++i) table[i] = base + i * columns * element_size;
}
