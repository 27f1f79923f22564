// Fuzz target of the style-map readers: any bytes give a map in XML or Word
// form, or an empty one, with the rules written alongside.
#include "import/zqxmlStyleMap.h"

#include "core/zqerr.h"
#include "core/zqios.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<char> copy(data, data + size);
  zqerr__s_report report;
  zqerr_report_create(&report);
  zqios__s_stream in, rules;
  zqios_stream_create(&in, &report);
  zqios_stream_create(&rules, &report);
  zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, copy.data(), copy.size());
  zqios_stream_activate_autobuf(&rules, ZQIOS_WRITE_BINARY, 256, 256);
  zqxmlStyleMap map;
  map.Load(&in, &rules);
  char fn[40], en[40];
  zqxml_find_footnote_and_endnote_styles(map, fn, sizeof fn, en, sizeof en);
  map.MapChar("Heading 1");
  zqios_stream_destroy(&rules);
  zqios_stream_destroy(&in);
  return 0;
}
