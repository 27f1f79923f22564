// Fuzz target of the WordPerfect reader: any bytes as a document of each
// version, read to the end with a nested source pushed on the way, after the
// packet tables and the summary.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "converters/zqwpf.h"
#include "core/zqios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<unsigned char> copy(data, data + size);
  for (int reader = 1; reader <= 3; ++reader) {
    zqios__s_stream s;
    zqios_stream_create(&s, nullptr);
    zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, copy.data(), copy.size());
    wpf_context c{};
    if (wpinit(&c, &s) == 1) {
      c.reader_version = reader;
      const char pool[] = "Heading\0Body";
      const wp_stylemap maps[2] = {{0, 1, 2, 3}, {8, 0xFFFF, 0xFFFF, 0xFFFF}};
      wppkin(&c, maps, 2, pool, sizeof pool);
      for (int f = 0; f < 4; ++f) wpfnlu(&c, f);
      wp_summary summary;
      wpds(&c, &summary);
      zqios_stream_seek_set(&s, c.document_offset);
      unsigned char buf[WPF_BUFFER];
      int count = 0, scratch = 0, pushed = 0;
      for (int i = 0; i < 100000; ++i) {
        if (i == 3 && size > 8) pushed += wptitk(&c, data, 8) == 0;
        if (i == 5 && reader == 2) pushed += wptipk(&c, 1) == 0;
        wppdd(&c, buf, sizeof buf, &scratch);
        const int t = reader == 1 ? wprdd5(&c, buf, sizeof buf, &count)
                                  : reader == 2 ? wprdd6(&c, buf, sizeof buf, &count)
                                                : wprdd3(&c, buf, sizeof buf, &count);
        if (count < 0 || count > WPF_BUFFER) std::abort();
        if (t == WPT_END) break;
      }
      (void)pushed;
    }
    wppkfn(&c);
    zqios_stream_destroy(&s);
  }
  return 0;
}
