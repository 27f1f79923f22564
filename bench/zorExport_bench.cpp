// Benchmark of the formatted export: a braille document of about 1,000 pages
// written as a braille-ready file, first through a new page array (every page
// formatted on the way) and then through pages already formatted.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "core/zqpid.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "editor/pgict.h"
#include "files/zorExport.h"

namespace {

struct Book {
  Book() {
    static wxInitializer init;
    zqcsp(ZQ_BENCH_RESOURCES);
    chiini(nullptr);
    pgicti();
    pidini(&namer, "zor");
    edcpid(&namer);
    std::string text;
    while (text.size() < 1000 * 900)
      text += "\x1c" "p\x1f" "! quick br{n fox jumps ov} ! lazy dog4 ,! end ( ! /ory is near4 ";
    doc = new zorWindSpecs(nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_BRAILLE);
    doc->m_TempFile = std::tmpfile();
    doc->m_PagedFile = edcopn(doc->m_TempFile, 0, nullptr);
    edcwr(doc->m_PagedFile, 0, text.data(), text.size());
    doc->m_EditBufferText = static_cast<unsigned char *>(std::malloc(4096));
    doc->m_EditBufferLines = static_cast<int64_t *>(std::calloc(7, sizeof(int64_t)));
    int64_t n = static_cast<int64_t>(text.size());
    doc->m_EditBuffer = ebwini(doc->m_PagedFile, n, 0, n, doc->m_EditBufferText, 4096, 0, doc->m_EditBufferLines, 7, 0, 64);
    zqerr_report_create(&report);
    doc->m_Editor = doedci(20, 40, 0, 100, 40, 0, 160, 160, &report, doc->m_EditBuffer, 0, 25, 40, 0, nullptr,
                           nullptr, nullptr, nullptr, "none.hct", 0, 0);
    char name[] = "/tmp/zqbenchXXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path = wxString(name).ToStdWstring();
  }
  ~Book() { wxRemoveFile(wxString(path)); }
  pidh namer{};
  zorWindSpecs *doc = nullptr;
  zqerr__s_report report;
  std::wstring path;
};

Book &TheBook() {
  static Book book;
  return book;
}

void BM_ExportBrf(benchmark::State &state) {
  Book &b = TheBook();
  for (auto _ : state) {
    int rc = zorExportFormattedFile(b.doc, b.path.c_str(), "North American English Lower Case");
    if (rc != 0) state.SkipWithError("export failed");
  }
  int64_t pages = 0;
  while (doePagesGetPageByNumber(b.doc->m_Editor, pages)) pages++;
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ExportBrf)->Unit(benchmark::kMillisecond);

}  // namespace
