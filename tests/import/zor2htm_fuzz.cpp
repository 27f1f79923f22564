// Fuzz target of the HTML converter: any bytes, with and without UTF-8
// output, then the whole recipe's link pass over what came out.
#include "import/zor2htm.h"
#include "import/zorFixups.h"

#include "core/zqios.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static ZOR2HTM_ENGINE *engine = new ZOR2HTM_ENGINE;
  for (int utf8 = 0; utf8 < 2; utf8++) {
    std::vector<char> copy(data, data + size);
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, copy.data(), copy.size());
    zqios_stream_activate_autobuf(&out, ZQIOS_WRITE_BINARY, 1024, 1024);
    zor2htm_engine_create(engine);
    zor2htm_engine_activate(engine);
    zor2htm_engine_process(engine, &out, &in, utf8 != 0);
    zor2htm_engine_deactivate(engine);
    char *block = nullptr;
    size_t length = 0;
    zqios_stream_capture_buf(&out, &block, 1, &length);
    zqios_stream_destroy(&out);
    zqios_stream_destroy(&in);
    if (block) {
      zqios__s_stream again, links;
      zqios_stream_create(&again, nullptr);
      zqios_stream_create(&links, nullptr);
      zqios_stream_activate_buf(&again, ZQIOS_READ_BINARY, block, length);
      zqios_stream_activate_nul(&links, ZQIOS_WRITE_BINARY);
      zorFixLinks(&again, &links);
      zqios_stream_destroy(&links);
      zqios_stream_destroy(&again);
      std::free(block);
    }
  }
  return 0;
}
