// The print-image importer over the fixture pages, repeated into a long
// document, with the shipped tables and without braille widths.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/zqcini.h"
#include "core/zqios.h"
#include "engines/zqpim.h"

namespace {

std::string Pages(int copies) {
  std::string one;
  for (const char *name : {"book", "services", "letter", "columns", "program"}) {
    std::ifstream in(std::string(ZQ_BENCH_DATA) + "pimbri/" + name + ".txt", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    one += ss.str() + "\f";
  }
  std::string all;
  for (int i = 0; i < copies; ++i) all += one;
  return all;
}

void BM_PimbriConvert(benchmark::State &state) {
  zqcsp(ZQ_BENCH_RESOURCES);
  zqpim__s_table factor, style;
  zqpim_factor_create(&factor, nullptr);
  zqpim_style_create(&style, nullptr);
  if (zqpim_factor_activate_tablename(&factor, "genl.pit") ||
      zqpim_style_activate_tablename(&style, "book.pot")) {
    state.SkipWithError("tables not found");
    return;
  }
  std::string text = Pages(20);  // 120 pages
  for (auto _ : state) {
    zqpim__s_engine e;
    zqpim_engine_create(&e, nullptr);
    zqpim_engine_activate(&e, &factor, &style, nullptr, 100, 200, 54, 65, 1, 0);
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, &text[0], text.size());
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_nul(&out, ZQIOS_WRITE_BINARY);
    zqpim_engine_process(&e, &out, &in);
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&out);
    zqpim_engine_destroy(&e);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_PimbriConvert)->Unit(benchmark::kMillisecond);

}  // namespace
