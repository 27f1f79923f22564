// Embossing a braille document of 500 pages of 40 cells by 25 lines to a
// file port through the whole emboss loop: the job opened, every page
// formatted and sent, the job closed with every byte in the file. Needs a
// display for the progress window (DISPLAY, or Xvfb).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bench_display.h"
#include "app/zorApp.h"
#include "bench/bench_documents.h"
#include "base/zorAppUtil.h"
#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqedc.h"
#include "core/zqpid.h"
#include "devices/zorEmbossJob.h"
#include "docdata/zorEmbosser.h"
#include "devices/zorPageRange.h"
#include "devices/zorPrintingInfo.h"
#include "documents/zorDocCreate.h"
#include "docdata/zorDocHooks.h"
#include "documents/zorDocInit.h"
#include "docdata/zorFileSpec.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_model.h"
#include "docdata/zorReaderBase.h"

namespace {

enum { kPages = 500, kLines = 25 };

// The program's start-up as far as the job needs it, and the document.
struct Program {
  pidh namer{};
  std::string text, out;
  zorWindSpecs *document = nullptr;
  bool ok = false;

  Program() {
    if (!zqbench::StartDocuments(&namer, "ZQB")) return;
    zor_pid = namer;
    // Full lines of braille ASCII, each ended by a new-line code.
    const char cells[] = " A1B'K2L@CIF/MSP\"E3H9O6R^DJG>NTQ,*5<-U8V.%[$+X!&;:4\\0Z7(_?W]#Y)=";
    for (int line = 0; line < kPages * kLines; ++line) {
      std::string row;
      for (int c = 0; c < 39; ++c) row += cells[1 + (line * 7 + c) % 63];
      text += row + "\x1C" "l\x1F";
    }
    out = std::string(namer.folder) + "bench.brf";
    std::string in;
    document = zqbench::OpenTextWithCodes(namer, "bench.txt", text, ZOR_WDT_BRAILLE, &in);
    std::remove(in.c_str());
    if (!document || !document->m_Editor) return;
    doeResizePages(document->m_Editor, kLines, 40, 0);
    Emb_Configuration__struct *c = document->m_EmbosserConfiguration;
    ok = Emb_Configuration_SetInt(c, EMB_ITEM_PortType, 2) == 0 &&
         Emb_Configuration_SetString(c, EMB_ITEM_PortName, out.c_str()) == 0;
  }
  ~Program() {
    zorDestroyDocument(document);
    std::remove(out.c_str());
    Emb_Finalize(&gEmbosserModels);
  }
};

void BM_Emboss500Pages(benchmark::State &state) {
  static Program p;
  if (!p.ok) return state.SkipWithError("start-up failed");
  long bytes = 0;
  for (auto _ : state) {
    zorPrintingInfo job{};
    job.owner = &job;
    job.document = p.document;
    job.copies = 1;
    job.emboss = 1;
    job.dialogId = 1039;
    job.jobOptions = 255;
    std::strcpy(job.title, "bench");
    job.pageCount = doe_create_internal_page_map(p.document->m_Editor, &job.pageMap);
    int warning = 0;
    zorPageRangeSetFromTo(job.range, 1, job.pageCount, job.pageCount, &warning);
    bool done = zorEmbossDocumentLoop(&job);
    int pages = job.pageCount;
    doe_destroy_internal_page_map(&job.pageMap);
    if (!done || pages < kPages) {
      std::fprintf(stderr, "done %d, %d pages\n", done, pages);
      return state.SkipWithError("the job failed");
    }
    if (FILE *f = std::fopen(p.out.c_str(), "rb")) {
      std::fseek(f, 0, SEEK_END);
      bytes = std::ftell(f);
      std::fclose(f);
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Emboss500Pages)->Unit(benchmark::kMillisecond);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(zqbench::DisplayApp);

int main(int argc, char **argv) {
  return zqbench::RunWithDisplay(argc, argv);
}
