// Benchmarks of the page loop: a coded English document of about 1,000
// braille pages formatted from start to end, and reformatted from page 500
// after an edit there (the path of every edit in the formatted view).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "editor/pgi.h"
#include "editor/pgict.h"
#include "editor/pgifmt.h"

namespace {

std::string g_doc;

int ReadChar(void *, int64_t offset, int64_t *next) {
  if (offset < 0 || offset >= static_cast<int64_t>(g_doc.size())) {
    *next = -1;
    return ' ';
  }
  *next = offset + 1;
  return static_cast<unsigned char>(g_doc[offset]);
}

// Paragraphs, centred headings, lists and print page numbers, repeated.
void MakeDocument() {
  if (!g_doc.empty()) return;
  static const char *kPara =
      "\x1Cp\x1F" "In the morning the ship sailed out of the harbour, and the crew watched the "
      "town grow small behind them while the wind freshened from the west and the long grey "
      "swell lifted the bow. Nobody spoke of the storm that the old fisherman had promised, "
      "though every one of them had heard him. ";
  int section = 0;
  while (g_doc.size() < 1200000) {
    ++section;
    g_doc += "\x1C" "cbc\x1F" "Chapter " + std::to_string(section) + "\x1C" "cbp\x1F";
    for (int i = 0; i < 6; ++i) g_doc += kPara;
    g_doc += "\x1C" "hi1:3\x1F";
    for (int i = 0; i < 4; ++i)
      g_doc += "\x1Chl1\x1F" "A list item that is long enough to run over onto the next line. ";
    g_doc += "\x1C" "lea\x1F" + std::to_string(section) + " ";
  }
}

struct Document {
  pgigh *handle = nullptr;
  std::vector<pgih *> pages;
  bool ok = false;

  Document() {
    MakeDocument();
    if (zqcsp(ZQ_BENCH_RESOURCES) != 0 || pgicti() != 0 || chiini(nullptr) != 0) return;
    handle = pgigin(ReadChar, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    if (!handle) return;
    pgigis(handle);
    handle->end_space_flag = 1;
    ok = true;
  }
  ~Document() {
    for (pgih *p : pages) pgifin(p);
    pgigfi(handle);
    pgictf();
  }
  // Formats from page k (whose state is in place) to the end.
  void FormatFrom(size_t k) {
    for (size_t i = k;; ++i) {
      if (i + 1 >= pages.size()) pages.push_back(pgiini(handle, 25, 40, 0, 0));
      pages[i]->next_state = &pages[i + 1]->state;
      pgifmt(pages[i]);
      if (pages[i]->last_page) {
        for (size_t j = i + 1; j < pages.size(); ++j) pgifin(pages[j]);
        pages.resize(i + 1);
        pages[i]->next_state = nullptr;
        return;
      }
    }
  }
  void FormatAll() {
    if (pages.empty()) pages.push_back(pgiini(handle, 25, 40, 0, 0));
    pgiins(pages[0]);
    FormatFrom(0);
  }
};

void BM_FormatDocument(benchmark::State &state) {
  Document d;
  if (!d.ok) return state.SkipWithError("resources not found");
  size_t pages = 0;
  for (auto _ : state) {
    d.FormatAll();
    pages += d.pages.size();
  }
  state.counters["pages"] = static_cast<double>(d.pages.size());
  state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FormatDocument)->Unit(benchmark::kMillisecond);

void BM_ReformatFromPage500(benchmark::State &state) {
  Document d;
  if (!d.ok) return state.SkipWithError("resources not found");
  d.FormatAll();
  if (d.pages.size() < 600) return state.SkipWithError("document too short");
  for (auto _ : state) d.FormatFrom(500);
  state.counters["pages"] = static_cast<double>(d.pages.size() - 500);
}
BENCHMARK(BM_ReformatFromPage500)->Unit(benchmark::kMillisecond);

}  // namespace
