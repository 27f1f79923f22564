// Fuzz target: the Unicode override map reader, then a conversion through it.
#include "core/zqios.h"
#include "core/zqstr.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string copy(reinterpret_cast<const char *>(data), size);
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  if (zqios_stream_activate_buf(&s, 1, copy.data(), copy.size()) != 0) return 0;
  zqchi__s_unimap *map = zqchi_unimap_create();
  if (map) {
    zqchi_unimap_read(map, &s);
    const unsigned text[] = {0xE9, 0x41, 0xAC00, 0x2019, 0};
    char out[256];
    struds(text, out, sizeof out, map);
    zqchi_unimap_destroy(map);
  }
  zqios_stream_destroy(&s);
  return 0;
}
