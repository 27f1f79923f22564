// Benchmarks of searching a print document of 1,000 pages: Replace All of
// a word that occurs 10,000 times (formatting suspended, one invalidation),
// and a spell check to the end of a text without misspellings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "documents/zorFind.h"
#include "documents/zorReplace.h"
#include "documents/zorSpell.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "editor/doepg.h"
#include "editor/pgict.h"

#include "bench/bench_model.h"

namespace {

constexpr int kPages = 1000;
constexpr int kRows = 25, kCells = 40;
constexpr int kNeedles = 10000;

// Words of the main list, paragraphs and a style now and then; every
// hundredth word "needle" when needles is set.
std::string Text(bool needles) {
  std::string s;
  const char *words[] = {"the", "page", "reads", "their", "house", "is", "green", "and",
                         "every", "letter", "comes", "late", "again"};
  int placed = 0;
  for (int i = 0; s.size() < static_cast<size_t>(kPages) * kRows * kCells; ++i) {
    if (i % 60 == 0) s += "\x1Cp\x1F";
    if (i % 240 == 7) s += "\x1C" "es~h1.\x1F";
    if (i % 240 == 19) s += "\x1C" "ee~h1.\x1F";
    if (needles && i % 15 == 3 && placed < kNeedles) {
      s += "needle ";
      placed++;
      continue;
    }
    s += words[i % 13];
    s += ' ';
  }
  return s;
}

// A print document with an editor model over text, formatted to its end.
zorWindSpecs *NewDocument(const std::string &t) {
  return NewModelledDocument(ZQ_BENCH_RESOURCES, t, ZOR_WDT_PRINT, kRows, kCells, 1, true);
}

// Replace All from the top, as the confirmation's All starts it, on a fresh
// document each time.
void BM_ReplaceAll10000(benchmark::State &state) {
  std::string text = Text(true);
  for (auto _ : state) {
    state.PauseTiming();
    zorWindSpecs *d = NewDocument(text);
    if (!d) return state.SkipWithError("no document of 1,000 pages");
    zorReplace r{};
    r.document = d;
    r.lowestChanged = ZOR_REPLACE_NO_CHANGE;
    std::snprintf(r.core.text, sizeof r.core.text, "needle");
    std::snprintf(r.replacement, sizeof r.replacement, "pin");
    r.core.skipAssistedHyphens = 1;
    doeInitSearchSegments(&r.segments, r.core.text);
    zorUndoChainStart(d, 0, "Replace");
    state.ResumeTiming();
    zorReplaceAllMatches(&r);
    state.PauseTiming();
    if (r.core.replacementCount != kNeedles) state.SkipWithError("not every occurrence was replaced");
    zorUndoChainEnd(d);
    doeFreeSearchSegments(&r.segments);
    zorWindSpecs::DeleteIfSafe(d);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplaceAll10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The word walk from the top to the end, every word accepted.
void BM_SpellCheckToTheEnd(benchmark::State &state) {
  static zorWindSpecs *d = NewDocument(Text(false));
  if (!d) return state.SkipWithError("no document of 1,000 pages");
  char home[] = "/tmp/zqbench-spell-XXXXXX";
  if (!mkdtemp(home)) return state.SkipWithError("no scratch folder");
  setenv("XDG_DATA_HOME", home, 1);
  if (zorInitLWE() == ZOR_LWE_FAILED) return state.SkipWithError("no spelling checker");
  int64_t end = ebwgel(d->m_EditBuffer);
  for (auto _ : state) {
    char word[ZOR_SPELL_WORD];
    if (zorFindNextMisspelling(d, 0, end, word, sizeof word)) state.SkipWithError(word);
  }
  zorWrapupLWE();
}
BENCHMARK(BM_SpellCheckToTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace
