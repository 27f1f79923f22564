// Fuzz target: braille pages through the de-formatter; the first bytes
// choose the page size, the corners (given or found), preserved formatting
// and whether the layout is found from the pages.
#include <cstdint>
#include <string>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "engines/zqbrd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4) return 0;
  int lines = data[0] % 40, cells = data[1] % 64;  // 0 is refused, which is tested too
  int places[2] = {data[2] % 5, (data[2] / 5) % 5}, print[2] = {data[3] % 5, (data[3] / 5) % 5};
  // The high bits of the width byte (unused by the width) ask for the places
  // to be found from the pages.
  if (data[1] & 0x80) places[0] = places[1] = ZQBRD_FIND;
  if (data[1] & 0x40) print[0] = print[1] = ZQBRD_FIND;
  std::string text(reinterpret_cast<const char *>(data) + 4, size - 4);
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  zqbrd__s_engine e;
  zqbrd_engine_create(&e, &rep);
  if (zqbrd_engine_activate(&e, 0, lines, cells, data[2] % 4, 0, ' ', 1, 1, places, print,
                            data[3] % 4, data[0] & 0x80) == 0) {
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_activate_buf(&in, 1, text.empty() ? nullptr : &text[0], text.size());
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_nul(&out, 3);
    if (data[3] & 0x80) zqbrd_engine_find_layout(&e);
    zqbrd_engine_process(&e, &out, &in);
    zqbrd__s_layout layout;
    zqbrd_engine_layout(&e, &layout);
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&out);
  }
  zqbrd_engine_destroy(&e);
  return 0;
}
