// The braille-ready file reader over any bytes, fed from memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/import/brf/memory_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  brftest::MemoryImporter importer;
  importer.Run(std::string(reinterpret_cast<const char *>(data), size));
  return 0;
}
