// Writing and reading back a native document of 10 MB of coded text with 50
// styles.
#include <benchmark/benchmark.h>
#include <wx/ffile.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/zqebw.h"
#include "core/zqedc.h"
#include "docdata/zorWindSpecs.h"
#include "files/zorNativeFile.h"
#include "files/zorTemplateFinder.h"
#include "files/zorTemplateReader.h"

namespace {

const size_t kText = 10 * 1024 * 1024;

zorWindSpecs *MakeDocument(size_t length) {
  auto *d = new zorWindSpecs(nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_PRINT);
  d->m_TempFile = std::tmpfile();
  d->m_PagedFile = edcopn(d->m_TempFile, 0, nullptr);
  std::string line = "\x1C" "es~h1\x1F" "A heading of the text\x1C" "ee~h1\x1F and a sentence after it.\n";
  std::string text;
  while (text.size() < length) text += line;
  text.resize(length);
  edcwr(d->m_PagedFile, 0, text.data(), text.size());
  d->m_EditBufferText = static_cast<unsigned char *>(std::malloc(65536));
  d->m_EditBufferLines = static_cast<int64_t *>(std::calloc(7, sizeof(int64_t)));
  int64_t n = static_cast<int64_t>(text.size());
  d->m_EditBuffer = ebwini(d->m_PagedFile, n, 0, n, d->m_EditBufferText, 65536, 0, d->m_EditBufferLines, 7, 0, 64);
  for (int i = 0; i < 50; i++) {
    std::string name = "style" + std::to_string(i);
    d->AddStyle(name.c_str(), ("\x1C" "fts~" + name + "\x1F").c_str(), ("\x1C" "fte~" + name + "\x1F").c_str(), 0);
  }
  return d;
}

struct Fixture {
  wxInitializer init;
  zorWindSpecs *doc = MakeDocument(kText);
  std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zor-bench-native.zqp";
  ~Fixture() {
    std::remove(path.c_str());
    zorWindSpecs::DeleteIfSafe(doc);
  }
};

Fixture &Shared() {
  static Fixture f;
  return f;
}

void BM_WriteTenMegabytes(benchmark::State &state) {
  Fixture &f = Shared();
  for (auto _ : state) {
    wxFFile file(f.path, "wb");
    if (!f.doc->WriteFile(file, ZOR_WRITE_CONTENT, 1)) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kText));
}
BENCHMARK(BM_WriteTenMegabytes)->Unit(benchmark::kMillisecond);

void BM_ReadTenMegabytes(benchmark::State &state) {
  Fixture &f = Shared();
  {
    wxFFile file(f.path, "wb");
    f.doc->WriteFile(file, ZOR_WRITE_CONTENT, 1);
  }
  zorTemplateFinderBase finder;
  for (auto _ : state) {
    zorWindSpecs *d = MakeDocument(0);
    zorNativeDocumentReader reader(finder);
    if (!(reader.Open(wxString(f.path).wc_str()) & 0xFF) || reader.ReadHeader(d, 0) != 0 ||
        reader.CopyContent(d->m_PagedFile) != 0 || reader.ReadStyles(d) != 0)
      state.SkipWithError("read failed");
    zorWindSpecs::DeleteIfSafe(d);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kText));
}
BENCHMARK(BM_ReadTenMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace
