// Contracted English (Unified English Braille) translation of a large text:
// about two megabytes of The Devil's Dictionary, print to braille and the
// braille back to print, in MB/s and words/s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqios.h"
#include "bench/bench_text.h"
#include "engines/zqbte.h"

namespace {

using zqbench::Read;

using zqbench::Words;

// A translator over two tables of the resources folder.
struct Translator {
  zqbte__s_engine e;
  int rc;
  Translator(const char *btb, const char *sct) {
    chiini(nullptr);
    zqbte_engine_create(&e, nullptr);
    std::string r = std::string(ZQ_BENCH_RESOURCES) + btb, s = std::string(ZQ_BENCH_RESOURCES) + sct;
    rc = zqbte_engine_activate_tablename(&e, 0, -1, nullptr, nullptr, nullptr, nullptr, r.c_str(), s.c_str(), 1);
  }
  ~Translator() { zqbte_engine_destroy(&e); }
  // Translates text into out (or into nothing when out is null).
  void Run(const std::string &text, std::string *out) {
    std::string copy = text;
    zqios__s_stream in, o;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&o, nullptr);
    zqios_stream_activate_buf(&in, 1, &copy[0], copy.size());
    if (out) zqios_stream_activate_autobuf(&o, 3, 1 << 20, 1 << 20);
    else zqios_stream_activate_nul(&o, 3);
    zqbte_engine_process(&e, &in, &o, nullptr);
    if (out) {
      char *block = nullptr;
      size_t len = 0;
      zqios_stream_capture_buf(&o, &block, 0, &len);
      out->assign(block ? block : "", len);
      free(block);
    }
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&o);
  }
};

const std::string &Print() {
  static std::string text = [] {
    std::string one = Read(ZQ_BENCH_PROSE);
    std::string t;
    while (!one.empty() && t.size() < (2u << 20)) t += one;
    return t;
  }();
  return text;
}

void Report(benchmark::State &state, const std::string &text) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["words/s"] = benchmark::Counter(double(Words(text)) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_ContractedPrintToBraille(benchmark::State &state) {
  Translator t("ueb2.btb", "ueb2.sct");
  if (t.rc != 0 || Print().empty()) {
    state.SkipWithError("tables or text not found");
    return;
  }
  for (auto _ : state) t.Run(Print(), nullptr);
  Report(state, Print());
}
BENCHMARK(BM_ContractedPrintToBraille)->Unit(benchmark::kMillisecond);

void BM_ContractedBrailleToPrint(benchmark::State &state) {
  Translator fw("ueb2.btb", "ueb2.sct");
  Translator t("ueb2b.btb", "ueb2b.sct");
  if (fw.rc != 0 || t.rc != 0 || Print().empty()) {
    state.SkipWithError("tables or text not found");
    return;
  }
  std::string braille;
  fw.Run(Print(), &braille);
  for (auto _ : state) t.Run(braille, nullptr);
  Report(state, braille);
}
BENCHMARK(BM_ContractedBrailleToPrint)->Unit(benchmark::kMillisecond);

}  // namespace
