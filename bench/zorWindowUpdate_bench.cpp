// The window update of a document of 1,000 formatted pages in a real frame:
// one update after a keystroke on page 500, and one vertical scroll by a
// page; a screen refresh gives 16 ms. Needs a display (DISPLAY, or Xvfb).
#include "bench/bench_display.h"
#include "documents/zorWindowUpdate.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_documents.h"
#include "bench/bench_text.h"
#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqpid.h"
#include "docdata/zorEmbosser.h"
#include "documents/zorChangeFlags.h"
#include "documents/zorDocCreate.h"
#include "docdata/zorDocHooks.h"
#include "documents/zorDocInit.h"
#include "docdata/zorDocLists.h"
#include "docdata/zorFileSpec.h"
#include "documents/zorFont.h"
#include "documents/zorTitleStatus.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "embosser/zqemb_model.h"
#include "docdata/zorReaderBase.h"
#include "framework/zqwxXVTWin.h"

namespace {

long Nothing(wxWindow *, s_event *) { return 0; }

// A print document of 1,000 pages of 54 lines, opened as the program opens
// text with codes, in a frame with a drawing window and the status bar.
struct Document {
  pidh namer{};
  std::string file;
  zorWindSpecs *d = nullptr;
  wxFrame *frame = nullptr;
  Document() {
    if (!zqbench::StartDocuments(&namer, "ZQU") || !zorInitializeDocumentLists()) return;
    std::string prose = zqbench::Read(ZQ_BENCH_PROSE);
    std::string text;
    size_t at = 0;
    for (int line = 0; line < 54000 && !prose.empty(); ++line) {
      std::string piece = prose.substr(at % prose.size(), 50);
      for (char &c : piece)
        if (c == '\n') c = ' ';
      text += piece + "\x1C" "l\x1F";
      at += 50;
    }
    d = zqbench::OpenTextWithCodes(namer, "update.txt", text, ZOR_WDT_PRINT, &file);
    if (!d) return;
    add_doc_to_doclist(d);
    frame = new wxFrame(nullptr, wxID_ANY, "update", wxPoint(0, 0), wxSize(900, 760));
    d->m_MainWindow = frame;
    RCT none{0, 0, 0, 0};
    d->m_DrawingWindow = xvt_win_create(W_DBL, &none, "", 0, frame, 0, 0, Nothing, reinterpret_cast<long>(d));
    fld_sb_field fields[5] = {{L"Page:", 90, 0, 1}, {L"Line:", 70, 0, 1}, {L"Column:", 90, 0, 1},
                              {L"", 90, 0, 1}, {L"Mode:", 90, 0, 1}};
    d->m_StatusBar = fld_sb_create(0, 0, frame, 5, fields);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(d->m_DrawingWindow, 1, wxEXPAND);
    sizer->Add(d->m_StatusBar, 0, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    frame->Layout();
    d->m_CodesView = false;
    d->m_FullPage = false;
    d->m_ScreenFont = ZOR_FONTID_PRINT;
    zorSetupFonts(d);
    doe_view_formatted(d->m_Editor);
    if (!doePagesGetPageByNumber(d->m_Editor, 500)) {
      std::fprintf(stderr, "the document has no page 500\n");
      return;
    }
    doeGotoPosition(d->m_Editor, 500, 10, 5);
    zorSetChangeFlag(d, ZOR_CHANGE_REPAINT | ZOR_CHANGE_CARET);
    zorMoreEventsOrUpdateWindow(&d);
  }
  ~Document() {
    if (d) {
      d->m_MainWindow = d->m_DrawingWindow = d->m_StatusBar = nullptr;
      zorDestroyDocument(d);
    }
    if (frame) frame->Destroy();
    if (!file.empty()) std::remove(file.c_str());
    Emb_Finalize(&gEmbosserModels);
  }
};

// Made on first use, ended before the toolkit ends (its frame is a window).
std::unique_ptr<Document> gDocument;
Document &Setup() {
  if (!gDocument) gDocument = std::make_unique<Document>();
  return *gDocument;
}

void BM_UpdateAfterKeystroke(benchmark::State &state) {
  Document &doc = Setup();
  if (!doc.d) return state.SkipWithError("the document could not be made");
  for (auto _ : state) {
    zorSetChangeFlag(doc.d, ZOR_CHANGE_TEXT);
    zorMoreEventsOrUpdateWindow(&doc.d);
  }
}
BENCHMARK(BM_UpdateAfterKeystroke)->Unit(benchmark::kMillisecond);

void BM_VerticalScrollByAPage(benchmark::State &state) {
  Document &doc = Setup();
  if (!doc.d) return state.SkipWithError("the document could not be made");
  int rows = doc.d->m_ScreenRows.m_Extent > 1 ? doc.d->m_ScreenRows.m_Extent : 40;
  int direction = 1;
  for (auto _ : state) {
    doc.d->m_ViewScrolled = 1;
    zorSetChangeFlag(doc.d, ZOR_CHANGE_REDRAW);
    doc.d->m_ScreenRows.Move(direction * rows);
    zorMoreEventsOrUpdateWindow(&doc.d);
    direction = -direction;
  }
}
BENCHMARK(BM_VerticalScrollByAPage)->Unit(benchmark::kMillisecond);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(zqbench::DisplayApp);

int main(int argc, char **argv) {
  return zqbench::RunWithDisplay(argc, argv, [] { gDocument.reset(); });
}
