// Benchmarks of the page formatter's inner loops: code-name lookups and word
// gathering over a page's worth of coded text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/pgi.h"
#include "editor/pgict.h"
#include "editor/pgiwg.h"

namespace {

bool LoadNames() {
  static bool loaded = [] {
    FILE *f = std::fopen(ZQ_BENCH_RESOURCES "dolcn.phb", "rb");
    if (!f) return false;
    bool ok = pgicti_file(f) == 0;
    std::fclose(f);
    return ok;
  }();
  return loaded;
}

void BM_CodeNameLookup(benchmark::State &state) {
  if (!LoadNames()) return state.SkipWithError("dolcn.phb not built");
  const char *names[] = {"p", "l", "hl", "es", "ee", "fts", "fte", "ind", "zz", "htbs"};
  for (auto _ : state)
    for (const char *n : names) benchmark::DoNotOptimize(dolcn_lookup(n));
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_CodeNameLookup);

std::string g_text;

int ReadChar(void *, int64_t offset, int64_t *next) {
  if (offset < 0 || offset >= static_cast<int64_t>(g_text.size())) {
    *next = -1;
    return ' ';
  }
  *next = offset + 1;
  return static_cast<unsigned char>(g_text[offset]);
}

void BM_GatherPage(benchmark::State &state) {
  if (!LoadNames()) return state.SkipWithError("dolcn.phb not built");
  g_text.clear();
  while (g_text.size() < 2000)
    g_text += "\x1Cp\x1FThe quick \x1C" "fts~b\x1F" "brown\x1C" "fte~b\x1F fox jumps over the lazy dog. ";
  pgigh *h = pgigin(ReadChar, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  pgigis(h);
  h->end_space_flag = 1;
  pgih *page = pgiini(h, 25, 40, 0, 0);
  pgiins(page);
  pgixc_g.page = page;
  for (auto _ : state) {
    pgixfs_g = page->state;
    int64_t off = 0, pos = -1;
    while (off >= 0 || pos >= 0) {
      int64_t noff, npos;
      pgiwgw(off, pos, &noff, &npos, &pgixfs_g.style, true, &pgixc_g.word);
      off = noff;
      pos = npos;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_text.size()));
  pgixc_g.page = nullptr;
  pgifin(page);
  pgigfi(h);
}
BENCHMARK(BM_GatherPage);

}  // namespace
