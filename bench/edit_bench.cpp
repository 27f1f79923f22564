// Benchmarks of editing a braille document of 1,000 pages: a character
// typed on page 500 and taken out again with Backspace, through the
// dispatcher until the caret's page or line is laid out again, in each view;
// and the whole document selected, copied into the clipboard's formats and
// deleted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/zorSettings.h"
#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "docdata/zorClipboard.h"
#include "docdata/zorClipboardData.h"
#include "documents/zorKeystroke.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "editor/doepg.h"
#include "editor/pgict.h"

#include "bench/bench_model.h"

namespace {

constexpr int kPages = 1000;
constexpr int kRows = 25, kCells = 40;

std::string Text() {
  std::string s;
  const char *words[] = {"THE", "BRL", "PAGE", "FORMATT]", "READS", "COD$", "TEXT",
                         "&", "LAYS", "X", "\\", "9TO", "L9ES"};
  for (int i = 0; s.size() < static_cast<size_t>(kPages) * kRows * kCells; ++i) {
    if (i % 60 == 0) s += "\x1Cp\x1F";
    if (i % 240 == 7) s += "\x1C" "es~h1.\x1F";
    if (i % 240 == 19) s += "\x1C" "ee~h1.\x1F";
    s += words[i % 13];
    s += ' ';
  }
  return s;
}

// A braille document with an editor model over the text.
zorWindSpecs *NewDocument() {
  return NewModelledDocument(ZQ_BENCH_RESOURCES, Text(), ZOR_WDT_BRAILLE, kRows, kCells, 0, false);
}

zorWindSpecs *Doc() {
  static zorWindSpecs *d = NewDocument();
  return d;
}

int64_t Page500(zorWindSpecs *d) {
  pgih *p = doePagesGetPageByNumber(d->m_Editor, 500);
  pgih *q = doePagesGetPageByNumber(d->m_Editor, 501);
  return (p->state.pos + q->state.pos) / 2;
}

s_char Key(int ch) {
  s_char k{};
  k.ch = ch;
  return k;
}

void TypeOnPage500(benchmark::State &state, bool codes) {
  zorWindSpecs *d = Doc();
  if (!d) return state.SkipWithError("no document of 1,000 pages");
  doeh *m = d->m_Editor;
  if (codes) doe_view_codes(m);
  else doe_view_formatted(m);
  d->m_CodesView = codes;
  doeUpdateToLoc(m, Page500(d));
  bool type = true;
  for (auto _ : state) {
    zorHandleChar(d, Key(type ? 'X' : 8));
    type = !type;
    // What the window update lays out before it redraws the caret's rows.
    doe_locate_cursor(m);
    if (codes) benchmark::DoNotOptimize(doeCodesGetLineAtCursor(m));
    else benchmark::DoNotOptimize(doePagesGetPageAtCursor(m));
  }
  if (!type) zorHandleChar(d, Key(8));
  zorUndoDestroy(d);
}

void BM_TypeOnPage500Formatted(benchmark::State &state) { TypeOnPage500(state, false); }
BENCHMARK(BM_TypeOnPage500Formatted)->Unit(benchmark::kMicrosecond);
void BM_TypeOnPage500Coded(benchmark::State &state) { TypeOnPage500(state, true); }
BENCHMARK(BM_TypeOnPage500Coded)->Unit(benchmark::kMicrosecond);

void SelectAll(zorWindSpecs *d) {
  d->m_SelectionActive = true;
  d->m_SelectionMark.start.offset = 0;
  doeUpdateToLoc(d->m_Editor, ebwgel(d->m_EditBuffer));
}

// The formats a copy of the whole document puts on the clipboard.
void BM_CopyWholeDocument(benchmark::State &state) {
  zorWindSpecs *d = Doc();
  if (!d) return state.SkipWithError("no document of 1,000 pages");
  globalSettings.clipboard.CopyNative = globalSettings.clipboard.CopyUnicode = 1;
  SelectAll(d);
  for (auto _ : state) {
    zorClipSelection sel;
    zor_cb_adjust_sel(d, &sel);
    zorClipboardWritingDataObject object;
    object.copy_native(d, sel);
    benchmark::DoNotOptimize(object.adapt_native_to_text(true));
  }
  d->m_SelectionActive = false;
}
BENCHMARK(BM_CopyWholeDocument)->Unit(benchmark::kMillisecond);

// Deleting the whole document selected, on a fresh copy each time.
void BM_DeleteWholeDocument(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    zorWindSpecs *d = NewDocument();
    if (!d) return state.SkipWithError("no document of 1,000 pages");
    SelectAll(d);
    zorUndoChainStart(d, 0, "Delete");
    state.ResumeTiming();
    zorHandleChar(d, Key(127));
    state.PauseTiming();
    zorUndoChainEnd(d);
    zorWindSpecs::DeleteIfSafe(d);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteWholeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
