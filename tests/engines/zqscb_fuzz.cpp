// Fuzz target: a script table from the input, then the input rewritten by it.
#include <cstdint>
#include <string>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "engines/zqscb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string copy(reinterpret_cast<const char *>(data), size);
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  zqscb__s_engine e;
  zqscb_engine_create(&e, &rep);
  zqios__s_stream table;
  zqios_stream_create(&table, nullptr);
  zqios_stream_activate_buf(&table, 1, copy.empty() ? nullptr : &copy[0], copy.size());
  if (zqscb_engine_activate(&e, &table) == 0) {
    std::string text = copy + " plain text \n<a>";
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_activate_buf(&in, 1, &text[0], text.size());
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_nul(&out, 3);
    zqscb_engine_process(&e, &out, &in);
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&out);
  }
  zqscb_engine_destroy(&e);
  zqios_stream_destroy(&table);
  return 0;
}
