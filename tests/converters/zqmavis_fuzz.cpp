// Fuzz target of the mathematics translation: the input is converted as TeX
// against the shipped grammar, in the trace form and in the plain one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "converters/zqmavis.h"
#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = false;
  if (!ready) {
    if (zqcsp(ZQMAVIS_FUZZ_DATA) != 0 || chiini(nullptr) != 0) abort();
    ready = true;
  }
  static const int kOptions[] = {ZQMAV_TRACE | ZQMAV_TRACE_STRUCTURE, ZQMAV_UTF8 | ZQMAV_XML};
  for (int options : kOptions) {
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, const_cast<uint8_t *>(data), size);
    zqios_stream_activate_nul(&out, ZQIOS_WRITE_BINARY);
    zqmavis_convert(&out, &in, nullptr, options);
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&out);
  }
  return 0;
}
