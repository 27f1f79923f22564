// Benchmark of a table of contents for a print document of 1,000 pages with
// 200 headings: both collections of the entries and both insertions of the
// table, on a fresh document each time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "editor/doepg.h"
#include "editor/pgict.h"

#include "bench/bench_model.h"
#include "files/zorTocCommands.h"

namespace {

constexpr int kPages = 1000;
constexpr int kRows = 25, kCells = 40;
constexpr int kHeadings = 200;

// Paragraphs of words, a heading of level 1 or 2 every five pages.
std::string Text() {
  std::string s;
  const char *words[] = {"the", "page", "reads", "their", "house", "is", "green", "and",
                         "every", "letter", "comes", "late", "again"};
  size_t size = static_cast<size_t>(kPages) * kRows * kCells;
  size_t step = size / kHeadings;
  int headings = 0;
  for (int i = 0; s.size() < size; ++i) {
    if (s.size() >= static_cast<size_t>(headings) * step && headings < kHeadings) {
      int level = headings % 3 == 0 ? 1 : 2;
      s += "\x1Cp\x1F\x1Crps" + std::to_string(level) + "\x1F" + "Heading " + std::to_string(++headings) +
           "\x1Crpe" + std::to_string(level) + "\x1F\x1Cp\x1F";
    }
    if (i % 60 == 0) s += "\x1Cp\x1F";
    s += words[i % 13];
    s += ' ';
  }
  return s;
}

// A print document with an editor model over text, formatted to its end.
zorWindSpecs *NewDocument(const std::string &t) {
  return NewModelledDocument(ZQ_BENCH_RESOURCES, t, ZOR_WDT_PRINT, kRows, kCells, 1, true);
}

void BM_TableOfContents1000Pages(benchmark::State &state) {
  std::string text = Text();
  ZOR_TOC_OPTIONS options;
  zorTocTemplateDefaults(&options);
  options.accepted = 1;
  std::snprintf(options.endCodes, sizeof options.endCodes, "\x1Cpg\x1F");
  for (auto _ : state) {
    state.PauseTiming();
    zorWindSpecs *d = NewDocument(text);
    if (!d) {
      state.SkipWithError("no document");
      break;
    }
    state.ResumeTiming();
    if (zorTocMake(d, options) != ZOR_TOC_MADE) state.SkipWithError("no table");
    state.PauseTiming();
    zorWindSpecs::DeleteIfSafe(d);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TableOfContents1000Pages)->Unit(benchmark::kMillisecond);

}  // namespace
