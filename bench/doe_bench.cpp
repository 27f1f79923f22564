// Benchmarks of the editor model on a document of 1,000 braille pages: an
// edit on page 500 until that page is formatted again, and cursor moves by
// line and by page in both views. Each must stay far below a screen refresh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "editor/doe.h"
#include "editor/doecm.h"
#include "editor/doepg.h"
#include "editor/pgict.h"

namespace {

constexpr int kPages = 1000;
constexpr int kRows = 25, kCells = 40;

// Paragraphs of words, long enough for kPages pages of kRows x kCells.
std::string Text() {
  std::string s;
  const char *words[] = {"the", "braille", "page", "formatter", "reads", "coded", "text",
                         "and", "lays", "it", "out", "into", "lines"};
  for (int i = 0; s.size() < static_cast<size_t>(kPages) * kRows * kCells; ++i) {
    if (i % 60 == 0) s += "\x1Cp\x1F";
    s += words[i % 13];
    s += ' ';
  }
  return s;
}

struct Model {
  FILE *file = nullptr;
  edch *pf = nullptr;
  std::vector<unsigned char> buffer = std::vector<unsigned char>(65536);
  std::vector<int64_t> marks = std::vector<int64_t>(DOE_MARK_SLOTS);
  ebwh *h = nullptr;
  doeh *m = nullptr;
  bool ok = false;

  Model() {
    if (zqcsp(ZQ_BENCH_RESOURCES) || chiini(nullptr) || pgicti()) return;
    std::string t = Text();
    file = std::tmpfile();
    pf = edcopn(file, 0, nullptr);
    edcwr(pf, 0, t.data(), t.size());
    int64_t n = static_cast<int64_t>(t.size());
    h = ebwini(pf, n, 0, n, buffer.data(), static_cast<int>(buffer.size()), 0, marks.data(),
               DOE_MARK_SLOTS, 0, 4096);
    zqerr__s_report rep;
    zqerr_report_create(&rep);
    m = doedci(20, 42, 0, 100, 40, 0, 160, 160, &rep, h, 0, kRows, kCells, 0, nullptr, nullptr,
               nullptr, nullptr, "none.hct", 0, 0);
    ok = m && doePagesGetPageAtEnd(m) && m->pages->pageCount() >= kPages;
  }
};

Model &Doc() {
  static Model model;
  return model;
}

// The middle of page 500's text.
int64_t Page500() {
  pgih *p = doePagesGetPageByNumber(Doc().m, 500);
  pgih *q = doePagesGetPageByNumber(Doc().m, 501);
  return (p->state.pos + q->state.pos) / 2;
}

void BM_EditPage500UntilFormatted(benchmark::State &state) {
  Model &d = Doc();
  if (!d.ok) return state.SkipWithError("no document of 1,000 pages");
  doeh *m = d.m;
  if (m->view != DOE_VIEW_FORMATTED) doe_view_formatted(m);
  int64_t at = Page500();
  bool insert = true;
  for (auto _ : state) {
    m->cursor.offset = at;
    if (insert) doe_insert_char(m, 'x');
    else doe_delete_char(m, 1, nullptr, nullptr);
    insert = !insert;
    benchmark::DoNotOptimize(doePagesGetPageByNumber(m, 500));
  }
  if (!insert) doe_delete_char(m, 1, nullptr, nullptr);
}
BENCHMARK(BM_EditPage500UntilFormatted)->Unit(benchmark::kMicrosecond);

void BM_FormattedLineDownUp(benchmark::State &state) {
  Model &d = Doc();
  if (!d.ok) return state.SkipWithError("no document of 1,000 pages");
  doeh *m = d.m;
  if (m->view != DOE_VIEW_FORMATTED) doe_view_formatted(m);
  doePagesGetPageByNumber(m, 501);
  doeUpdateToLoc(m, Page500());
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(doe_move(m, i++ % 2 ? DOE_UP : DOE_DOWN));
}
BENCHMARK(BM_FormattedLineDownUp)->Unit(benchmark::kMicrosecond);

void BM_FormattedPageDownUp(benchmark::State &state) {
  Model &d = Doc();
  if (!d.ok) return state.SkipWithError("no document of 1,000 pages");
  doeh *m = d.m;
  if (m->view != DOE_VIEW_FORMATTED) doe_view_formatted(m);
  doeUpdateToLoc(m, Page500());
  int i = 0;
  for (auto _ : state) {
    s__doeLocator c = m->cursor;
    int page = c.page + 1 + (i++ % 2 ? -1 : 1);  // counted from 1
    benchmark::DoNotOptimize(doeGotoClosestChar(m, page, c.row + 1, c.column + 1));
  }
}
BENCHMARK(BM_FormattedPageDownUp)->Unit(benchmark::kMicrosecond);

void BM_CodesLineDownUp(benchmark::State &state) {
  Model &d = Doc();
  if (!d.ok) return state.SkipWithError("no document of 1,000 pages");
  doeh *m = d.m;
  doe_view_codes(m);
  doeUpdateToLoc(m, Page500());
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(doe_move(m, i++ % 2 ? DOE_UP : DOE_DOWN));
  doe_view_formatted(m);
}
BENCHMARK(BM_CodesLineDownUp)->Unit(benchmark::kMicrosecond);

// A page of the codes view is as many lines as the window shows.
void BM_CodesPageDownUp(benchmark::State &state) {
  Model &d = Doc();
  if (!d.ok) return state.SkipWithError("no document of 1,000 pages");
  doeh *m = d.m;
  doe_view_codes(m);
  doeUpdateToLoc(m, Page500());
  int i = 0;
  for (auto _ : state) {
    int64_t row = m->cursor.row + (i++ % 2 ? -kRows : kRows);
    const s__doeCodesLine *l = doeCodesGetLineByRow(m, row);
    benchmark::DoNotOptimize(l && doeUpdateToLoc(m, l->first));
  }
  doe_view_formatted(m);
}
BENCHMARK(BM_CodesPageDownUp)->Unit(benchmark::kMicrosecond);

}  // namespace
