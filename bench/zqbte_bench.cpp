// Translation throughput: a long English text through the grade 1 test
// table, and through the pass-through engine, in MB/s and words/s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqios.h"
#include "bench/bench_text.h"
#include "engines/zqbte.h"
#include "engines/zqtrb.h"

namespace {

using zqbench::Read;

// About two megabytes of prose with numbers, capitals and punctuation.
const std::string &Text() {
  static std::string text = [] {
    std::string one = Read(std::string(ZQ_BENCH_DATA) + "grade1.txt");
    std::string t;
    while (t.size() < (2u << 20)) t += one;
    return t;
  }();
  return text;
}

using zqbench::Words;

struct Streams {
  zqios__s_stream in, out;
  std::string copy;
  explicit Streams(const std::string &text) : copy(text) {
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_buf(&in, 1, &copy[0], copy.size());
    zqios_stream_activate_nul(&out, 3);
  }
  ~Streams() {
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&out);
  }
};

void Report(benchmark::State &state, const std::string &text) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["words/s"] = benchmark::Counter(double(Words(text)) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

// The character tables come from the resources folder that QUORSPEC names.
void LoadCharacters() {
  if (const char *prefixes = getenv("QUORSPEC")) zqcsp(prefixes);
  chiini(nullptr);
}

void BM_TranslateGrade1(benchmark::State &state) {
  LoadCharacters();
  zqbte__s_engine e;
  zqbte_engine_create(&e, nullptr);
  std::string rules = std::string(ZQ_BENCH_TABLES) + "eg1p.btb";
  std::string sct = std::string(ZQ_BENCH_DATA) + "eg1p.sct";
  if (zqbte_engine_activate_tablename(&e, 0, -1, nullptr, nullptr, nullptr, nullptr, rules.c_str(),
                                      sct.c_str(), 1) != 0) {
    state.SkipWithError("tables not found");
    return;
  }
  const std::string &text = Text();
  for (auto _ : state) {
    Streams s(text);
    zqbte_engine_process(&e, &s.in, &s.out, nullptr);
  }
  Report(state, text);
  zqbte_engine_destroy(&e);
}
BENCHMARK(BM_TranslateGrade1)->Unit(benchmark::kMillisecond);

void BM_PassThrough(benchmark::State &state) {
  std::string sct = std::string(ZQ_BENCH_DATA) + "eg1p.sct";
  const std::string &text = Text();
  for (auto _ : state) {
    Streams s(text);
    zqtrb__s_engine e;
    zqtrb_engine_create(&e, nullptr);
    if (zqtrb_engine_activate_tablename(&e, sct.c_str(), &s.in, -1) != 0) {
      state.SkipWithError("input table not found");
      return;
    }
    zqtrb_engine_process(&e, &s.out);
    zqtrb_engine_destroy(&e);
  }
  Report(state, text);
}
BENCHMARK(BM_PassThrough)->Unit(benchmark::kMillisecond);

}  // namespace
