// The translated line of a braille document of 1,000 pages of 25 lines of
// 40 cells, the caret on page 1000: the main thread's share of an update
// (a new translator sent to the caret's line), and the time until its
// worker's line has arrived and been shown. Needs a display (DISPLAY, or
// Xvfb) for the toolkit's threads and events.
#include "bench/bench_display.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/event.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_documents.h"
#include "bench/bench_text.h"
#include "docdata/zorBackTranslator.h"
#include "docdata/zorCriticalSection.h"
#include "documents/zorDocCreate.h"
#include "docdata/zorDocLists.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"

namespace {

struct Document {
  pidh namer{};
  std::string file;
  zorWindSpecs *d = nullptr;
  Document() {
    if (!zqbench::StartDocuments(&namer, "ZQB") || !zorInitializeDocumentLists()) return;
    std::string prose = zqbench::Read(ZQ_BENCH_PROSE);
    std::string text;
    // Braille letters and blanks: the prose's letters read as contracted
    // braille, a paragraph every few lines.
    for (size_t at = 0; text.size() < 3600u * 1000 && !prose.empty(); at += 120) {
      std::string piece;
      for (char c : prose.substr(at % prose.size(), 120)) {
        if (!(c >= 'a' && c <= 'z')) c = ' ';
        if (c != ' ' || (!piece.empty() && piece.back() != ' ')) piece += c;
      }
      text += "\x1Cp\x1F" + piece;
    }
    {
      // Made inside an event, whose end lets the workers read it.
      zorMainThreadEventContext event(nullptr);
      d = zqbench::OpenTextWithCodes(namer, "backtrans.txt", text, ZOR_WDT_BRAILLE, &file);
      if (!d) return;
      add_doc_to_doclist(d);
      const char *names[] = {"ueb2", "ueb2", "ueb2b", "ueb2b"};
      for (int i = 0; i < 4; i++) std::strcpy(d->m_TableNames[i], names[i]);
      d->m_CodesView = false;
      doe_view_formatted(d->m_Editor);
      if (!doePagesGetPageByNumber(d->m_Editor, 999)) {
        int n = 0;
        while (doePagesGetPageByNumber(d->m_Editor, n)) ++n;
        std::fprintf(stderr, "the document has no page 1000, only %d (%zu bytes)\n", n, text.size());
        d = nullptr;
        return;
      }
      doeGotoPosition(d->m_Editor, 1000, 10, 5);
    }
    wxTheApp->Bind(wxEVT_THREAD, &zorBackTranslator::HandleEvent, 0);
  }
  ~Document() {
    if (d) zorDestroyDocument(d);
    if (!file.empty()) std::remove(file.c_str());
    Emb_Finalize(&gEmbosserModels);
  }
  // Events until every translator of the document has completed.
  void Settle() {
    while (d->m_BackTranslationCount != 0) {
      wxTheApp->ProcessPendingEvents();
      wxMilliSleep(0);
    }
  }
  // One update of the translated line, as the window update makes it.
  void Update() {
    zorMainThreadEventContext event(nullptr);
    zorBackTranslateCaretLine(d, 1);
  }
};

std::unique_ptr<Document> gDocument;
Document &Setup() {
  if (!gDocument) gDocument = std::make_unique<Document>();
  return *gDocument;
}

void BM_MainThreadShareOfAnUpdate(benchmark::State &state) {
  Document &doc = Setup();
  if (!doc.d) return state.SkipWithError("the document could not be made");
  for (auto _ : state) {
    doc.Update();
    state.PauseTiming();
    doc.Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainThreadShareOfAnUpdate)->Unit(benchmark::kMillisecond);

void BM_LineDeliveredAfterAKeystroke(benchmark::State &state) {
  Document &doc = Setup();
  if (!doc.d) return state.SkipWithError("the document could not be made");
  for (auto _ : state) {
    doc.d->m_TranslatedLine[0] = '\0';
    doc.Update();
    doc.Settle();
  }
  if (!doc.d->m_TranslatedLine[0]) state.SkipWithError("no line arrived");
}
BENCHMARK(BM_LineDeliveredAfterAKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(zqbench::DisplayApp);

int main(int argc, char **argv) {
  return zqbench::RunWithDisplay(argc, argv, [] { gDocument.reset(); });
}
