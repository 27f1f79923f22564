// Character conversions run over every character of every imported document:
// each must stay a table lookup.
#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqstr.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The shipped table, from ZINDLE_RESOURCES (the build tree's resources folder).
bool LoadTables() {
  static const bool loaded = [] {
    const char *dir = getenv("ZINDLE_RESOURCES");
    std::string path = std::string(dir ? dir : "build/resources") + "/chitab.txt";
    return chiini(path.c_str()) == 0;
  }();
  return loaded;
}

void BM_ChiiniLoad(benchmark::State &state) {
  const char *dir = getenv("ZINDLE_RESOURCES");
  std::string path = std::string(dir ? dir : "build/resources") + "/chitab.txt";
  for (auto _ : state) {
    chifin();
    if (chiini(path.c_str()) != 0) state.SkipWithError("chitab.txt not found");
  }
}
BENCHMARK(BM_ChiiniLoad)->Unit(benchmark::kMillisecond);

void BM_ChudiChdiu(benchmark::State &state) {
  if (!LoadTables()) state.SkipWithError("chitab.txt not found");
  for (auto _ : state) {
    long sum = 0;
    for (int u = 0; u < 0x10000; ++u) sum += chdiu(chudi(u));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 0x10000);
}
BENCHMARK(BM_ChudiChdiu);

void BM_Utf8ToVemsi(benchmark::State &state) {
  if (!LoadTables()) state.SkipWithError("chitab.txt not found");
  std::string text;
  while (text.size() < (1u << 20)) text += "Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xCE\xB1\xCE\xB2 \xEA\xB0\x80 text\n";
  std::vector<char> out(text.size() * 3 + 1);
  for (auto _ : state) {
    int n = strutf8ds(text.c_str(), out.data(), static_cast<int>(out.size()), nullptr);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToVemsi);

void BM_VemsiToUnicode(benchmark::State &state) {
  if (!LoadTables()) state.SkipWithError("chitab.txt not found");
  std::string text;
  while (text.size() < (1u << 20)) text += "Caf\x82 \xEC\x4C" "quoted\xEC\x4D \xE2\xE1\xE2\xE2 \xB0\x31 text\n";
  std::vector<unsigned> out(text.size() + 1);
  for (auto _ : state) {
    int n = strdsu(text.c_str(), out.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_VemsiToUnicode);

}  // namespace
