// A 500-page coded print document (about 1 MB: paragraphs with headings,
// emphasis, links and letters outside ASCII) exported to HTML through the
// shipped recipe "exp-html.txt": MB of coded text per second.
#include "import/zorExporter.h"

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqpid.h"
#include "docdata/zorWindSpecs.h"

#include <benchmark/benchmark.h>
#include <wx/filefn.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const int kPages = 500;
const size_t kPageBytes = 2000;  // a print page of about 25 lines

struct Document {
  Document() {
    static wxInitializer toolkit;  // the temporary folders ask the toolkit
    zqcsp(ZQ_BENCH_RESOURCES);
    chiini(nullptr);
    pidini(&namer, "zor");
    edcpid(&namer);
    const std::string paragraph =
        "\x1Cp\x1FThe caf\x82 on the corner serves \x1C" "fts~b\x1Fstrong\x1C" "fte~b\x1F coffee and "
        "\x1C" "fts~i\x1Fna\x8Bve\x1C" "fte~i\x1F pastries; see \x1C" "es~link.\x1Fthe menu "
        "(https://example.org/menu)\x1C" "ee~link.\x1F for prices & hours. ";
    while (text.size() < kPages * kPageBytes) {
      if (text.size() % (10 * kPageBytes) < paragraph.size())
        text += "\x1C" "es~h2.\x1F" "A heading of the chapter\x1C" "ee~h2.\x1F";
      text += paragraph;
    }
    doc = new zorWindSpecs(nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_PRINT);
    doc->m_TempFile = std::tmpfile();
    doc->m_PagedFile = edcopn(doc->m_TempFile, 0, nullptr);
    edcwr(doc->m_PagedFile, 0, text.data(), text.size());
    doc->m_EditBufferText = static_cast<unsigned char *>(std::malloc(4096));
    doc->m_EditBufferLines = static_cast<int64_t *>(std::calloc(7, sizeof(int64_t)));
    int64_t n = static_cast<int64_t>(text.size());
    doc->m_EditBuffer = ebwini(doc->m_PagedFile, n, 0, n, doc->m_EditBufferText, 4096, 0,
                               doc->m_EditBufferLines, 7, 0, 64);
    char name[] = "/tmp/zqbench_htmlXXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path = wxString(name).ToStdWstring();
  }
  ~Document() { wxRemoveFile(wxString(path)); }
  pidh namer{};
  std::string text;
  zorWindSpecs *doc = nullptr;
  std::wstring path;
};

void BM_ExportHtml(benchmark::State &state) {
  static Document d;
  for (auto _ : state) {
    if (zorExportFile(d.doc, ZOR_EXPORT_HTML, 0, d.path.c_str()) != 0) {
      state.SkipWithError("the export failed");
      return;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.text.size()));
  state.counters["pages"] = kPages;
}
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond);

}  // namespace
