// Fuzz target: any bytes read as "tocdef.txt". Every template kept is whole:
// a name, a guide character and a use of the known ones, and texts that fit
// their fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/zqios.h"
#include "files/zorTocCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<char> copy(data, data + size);
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  if (zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, copy.data(), copy.size()) != 0) return 0;
  std::vector<zorTocTemplate> out;
  int line = 0;
  int rc = zorTocReadTemplates(&s, &out, &line);
  zqios_stream_destroy(&s);
  if (rc < 0 || rc > ZOR_TOC_READ_EOF_QUOTE || (rc && line < 1)) __builtin_trap();
  for (const zorTocTemplate &t : out) {
    const ZOR_TOC_OPTIONS &o = t.options;
    if (t.name.empty() || t.name.size() > 63) __builtin_trap();
    if (!std::strchr("'\",-", o.guideDots) || o.guideDots == 0) __builtin_trap();
    if (o.use < 0 || o.use > 2 || o.levelLimit != 99) __builtin_trap();
    if (std::strlen(o.numberPosition) > 9 || std::strlen(o.endCodes) > 99) __builtin_trap();
  }
  return 0;
}
