// Fuzz target of the passes over imported coded text: any bytes go through
// the hyperlink pass in every tagging mode and through the link line filter.
#include "import/zorFixups.h"
#include "import/zqxmlHyperlinks.h"

#include "core/zqios.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  for (int mode = 0; mode < 4; mode++) {
    std::vector<char> copy(data, data + size);
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, copy.data(), copy.size());
    zqios_stream_activate_autobuf(&out, ZQIOS_WRITE_BINARY, 1024, 1024);
    if (mode < 3) zqxml_process_hyperlinks(&out, &in, mode, mode & 1, mode);
    else zorFixLinks(&in, &out);
    zqios_stream_destroy(&out);
    zqios_stream_destroy(&in);
  }
  return 0;
}
