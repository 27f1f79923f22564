// Fuzz target: a syllable table from the input, words divided by it.
#include <cstdint>
#include <cstring>

#include "engines/zqnin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const char *const kWords[] = {"hothouse", "a", "", "pineapple", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
                                       "coat.hanger"};
  unsigned char points[80];
  for (const char *w : kWords)
    zqnin_division_points(reinterpret_cast<const char *>(data), size, w, int(strlen(w)), points);
  return 0;
}
