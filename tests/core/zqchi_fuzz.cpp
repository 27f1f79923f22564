// Fuzz target: the character-table loader over an arbitrary "chitab.txt",
// then a few lookups over whatever it loaded.
#include "core/zqchi.h"
#include "core/zqios.h"
#include "core/zqstr.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string copy(reinterpret_cast<const char *>(data), size);
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  if (zqios_stream_activate_buf(&s, 1, copy.data(), copy.size()) != 0) return 0;
  if (chiini_stream(&s) == 0) {
    char out[64];
    const unsigned text[] = {0x41, 0x82, 0xB030, 0xF52A, 0xFFFF, 0};
    strconv(text, ZQSTR_QUORICODE, out, ZQSTR_ANSI_TEXT, sizeof out, nullptr);
    strconv(text, ZQSTR_QUORICODE, out, ZQSTR_UTF8, sizeof out, nullptr);
    for (int b = 0x80; b < 0x100; ++b) chupc(static_cast<unsigned>(chwadi(b)));
  }
  zqios_stream_destroy(&s);
  chifin();
  return 0;
}
