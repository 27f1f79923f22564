// Fuzz target: the input read as a factor table and as a style table, then
// converted as print-image pages under the tables it made (or, when it is
// no table, under thresholds like the shipped ones), in every mapping mode.
#include <cstdint>
#include <string>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "engines/zqpim.h"

namespace {

void Read(zqpim__s_table *t, std::string &text, bool style) {
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, text.empty() ? nullptr : &text[0], text.size());
  if (style) zqpim_style_activate(t, &s);
  else zqpim_factor_activate(t, &s);
  zqios_stream_destroy(&s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string copy(reinterpret_cast<const char *>(data), size);
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  zqpim__s_table factor, style;
  zqpim_factor_create(&factor, &rep);
  zqpim_style_create(&style, &rep);
  Read(&factor, copy, false);
  Read(&style, copy, true);
  if (!factor.active) {
    static const int kFactor[][2] = {
        {0, 6}, {1, 6}, {2, 6}, {3, 1}, {4, 20}, {5, 7000}, {6, 14}, {7, 1}, {8, 12},
        {9, 3000}, {10, 400}, {11, 3}, {13, 5000}, {14, 5}, {15, 4}, {17, 4}, {18, 4},
        {19, 3}, {20, 5}, {21, 2}, {22, 20}, {23, 10}, {24, 4}, {25, 20}, {26, 2},
        {27, 40}, {28, 1000}, {29, 600}, {30, 7000}, {32, 2}, {33, 3}, {34, 2},
        {35, 5000}, {37, 1}, {38, 6}, {39, 2}, {40, 3000}, {41, 4}, {42, 60}, {43, 4},
        {44, 3}, {45, 6}};
    for (const auto &v : kFactor) factor.value[v[0]] = v[1];
  }
  if (!style.active) {
    static const int kStyle[][2] = {{1, 2}, {2, 2}, {3, 1}, {4, 1}, {6, 1}, {8, 1}, {9, 1},
                                    {13, static_cast<int>(size % 3) - 1}};
    for (const auto &v : kStyle) style.value[v[0]] = v[1];
  }
  zqpim__s_engine e;
  zqpim_engine_create(&e, &rep);
  for (int mode = 0; mode < 3; ++mode) {
    if (zqpim_engine_activate(&e, &factor, &style, nullptr, 100, 200, 25, 40, mode != 1,
                              mode) != 0)
      break;
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, copy.empty() ? nullptr : &copy[0],
                              copy.size());
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_nul(&out, ZQIOS_WRITE_BINARY);
    zqpim_engine_process(&e, &out, &in);
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&out);
    zqpim_engine_deactivate(&e);
  }
  zqpim_engine_destroy(&e);
  return 0;
}
