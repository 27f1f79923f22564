// Fuzz target of the Hangul word-processor section reader: any bytes as a
// section's records, plain and deflated.
#include "import/zorImportSteps.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size);
  zorHangulSectionText(bytes, false);
  zorHangulSectionText(bytes, true);
  return 0;
}
