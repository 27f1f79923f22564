// A 500-page Word package (about 1 MB of text, made by the import tests'
// fixture script) through the shipped recipe "imp-docx.txt": pages per
// second, and each step's share of the time; then the same with a footnote
// on every page, since notes are numbered across the whole document; the
// import untimed step by step, as the program runs it (its steps side by
// side); the parse of the main part alone; and the Word stylesheet's run
// alone over the same main parts, which callgrind can count by itself.
#include "import/zorImporter.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlXSL.h"

#include "core/zqcini.h"
#include "core/zqpid.h"
#include "core/zqedc.h"

#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <libxslt/xsltInternals.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace {

const int kPages = 500;

// Runs the steps as the import's provider does and keeps their times.
class TimingProvider : public zqxmlTransformParamsProvider {
 public:
  TimingProvider(zorParamsProvider &inner, bool timed) : inner(inner), timed(timed) {
    defaultParams = inner.defaultParams;
  }
  bool GetParams(zqxmlTransformerStep &step, zqxmlTransformParams *&params) override {
    return inner.GetParams(step, params);
  }
  // Timing the steps one by one keeps them from running side by side.
  bool IsLoggingEnabled() override { return timed; }
  // The steps' times, not the stylesheet's own profile, which slows it.
  bool IsProfilingEnabled() override { return false; }
  void Log(const wxString &, const wxString &) override {}
  void Log(const wxString &message, const wxString &step, zqxmlDoc &) override {
    int s = 0, ms = 0;
    if (std::sscanf(message.utf8_str(), "%d.%d to complete", &s, &ms) == 2) times[std::string(step.utf8_str())] += s * 1000 + ms;
  }
  zorParamsProvider &inner;
  bool timed;
  std::map<std::string, long> times;  // milliseconds by step
};

std::string MakeDocument(bool notes) {
  static std::string paths[2];
  std::string &path = paths[notes];
  if (!path.empty()) return path;
  char folder[] = "/tmp/zorImport_bench_XXXXXX";
  if (!mkdtemp(folder)) return path;
  std::string python = wxFileName::FileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  std::string command = python + " '" ZQ_BENCH_SOURCE "tests/import/make_import_fixtures.py' '" + folder +
                        "' --pages " + std::to_string(kPages) + (notes ? " --notes" : "");
  if (std::system(command.c_str()) == 0) path = std::string(folder) + "/large.docx";
  return path;
}

void ImportWordPackage(benchmark::State &state, bool notes, bool timed = true) {
  static wxInitializer toolkit;  // the temporary folders ask the toolkit
  zqcsp(ZQ_BENCH_RESOURCES);
  std::string path = MakeDocument(notes);
  if (path.empty()) {
    state.SkipWithError("the fixture script could not make the document");
    return;
  }
  zorImporter importer("imp-docx.txt", 1, false, -1);
  std::map<std::string, long> total;
  long bytes = 0;
  for (auto _ : state) {
    zorImportJob job(ZQ_BENCH_RESOURCES "zor.mws", nullptr, 0, true);
    job.LoadStyleMap(job.styleMapName);
    zorAddWordParams(job);
    zorParamsProvider inner(job);
    TimingProvider provider(inner, timed);
    zorSourceFile source(wxString::FromUTF8(path.c_str()), 0);
    wxCharBuffer out;
    if (!importer.Apply(out, source, "word/document.xml", provider)) {
      state.SkipWithError("the import failed");
      return;
    }
    bytes = long(out.length());
    for (const auto &t : provider.times) total[t.first] += t.second;
  }
  state.counters["pages/s"] = benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["coded bytes"] = double(bytes);
  long all = 0;
  for (const auto &t : total) all += t.second;
  // Each step's own time, so that a change to one step shows in its figure.
  for (const auto &t : total)
    state.counters[t.first + " ms"] = double(t.second) / double(state.iterations());
  for (const auto &t : total)
    if (all > 0) std::printf("  %-24s %5.1f%%\n", t.first.c_str(), 100.0 * double(t.second) / double(all));
}
void BM_ImportWordPackage(benchmark::State &state) { ImportWordPackage(state, false); }
BENCHMARK(BM_ImportWordPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportWordPackageWithNotes(benchmark::State &state) { ImportWordPackage(state, true); }
BENCHMARK(BM_ImportWordPackageWithNotes)->Unit(benchmark::kMillisecond)->Iterations(3);

// As the program imports: no step timed, so the steps that can run side by
// side do; the whole import's wall time.
void BM_ImportWordPackageAsTheProgramDoes(benchmark::State &state) { ImportWordPackage(state, false, false); }
BENCHMARK(BM_ImportWordPackageAsTheProgramDoes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The first step of every Word import: the main part, inflated from the
// package as it is parsed into a tree, and the tree freed.
void BM_MainPartParse(benchmark::State &state) {
  static wxInitializer toolkit;
  std::string path = MakeDocument(false);
  if (path.empty()) {
    state.SkipWithError("the fixture script could not make the document");
    return;
  }
  for (auto _ : state) {
    zorSourceFile source(wxString::FromUTF8(path.c_str()), 0);
    zqxmlPackageLoader loader(source);
    xmlDoc *tree = loader.Load("word/document.xml");
    if (!tree) {
      state.SkipWithError("the main part did not parse");
      return;
    }
    xmlFreeDoc(tree);
  }
}
BENCHMARK(BM_MainPartParse)->Unit(benchmark::kMillisecond);

// The shipped stylesheet with the Word import's parameters over the main
// part as the package gives it; the parse of the part is outside the loop.
void WordStylesheet(benchmark::State &state, bool notes) {
  static wxInitializer toolkit;
  zqcsp(ZQ_BENCH_RESOURCES);
  std::string path = MakeDocument(notes);
  if (path.empty()) {
    state.SkipWithError("the fixture script could not make the document");
    return;
  }
  xsltStylesheetPtr sheet = zqxmlTransformerXSLStep::ParseStylesheetFile(ZQ_BENCH_RESOURCES "word2007.xsl");
  zqxmlPackage package(wxString::FromUTF8(path.c_str()), wxFile::read);
  zqxmlPackageLoader loader(package);
  xmlDoc *source = loader.Load("word/document.xml");
  if (!sheet || !source) {
    state.SkipWithError("the stylesheet or the document did not load");
    if (sheet) xsltFreeStylesheet(sheet);
    if (source) xmlFreeDoc(source);
    return;
  }
  zorImportJob job(ZQ_BENCH_RESOURCES "zor.mws", nullptr, 0, true);
  job.LoadStyleMap(job.styleMapName);
  zorAddWordParams(job);
  for (auto _ : state) {
    xmlDoc *result = zqxmlTransformerXSLStep::ApplyStylesheet(sheet, &package, source, job.GetNativeParams(), nullptr);
    if (!result) {
      state.SkipWithError("the stylesheet failed");
      break;
    }
    xmlFreeDoc(result);
  }
  state.counters["pages/s"] = benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate);
  xmlFreeDoc(source);
  xsltFreeStylesheet(sheet);
}
void BM_WordStylesheet(benchmark::State &state) { WordStylesheet(state, false); }
BENCHMARK(BM_WordStylesheet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WordStylesheetWithNotes(benchmark::State &state) { WordStylesheet(state, true); }
BENCHMARK(BM_WordStylesheetWithNotes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
