// What a screen reader asks on every keystroke in the formatted view of a
// document of 1,000 braille pages, near page 500: the text of one line, and
// the selected range after a caret move. Each should take far less than a
// screen refresh (16 ms). Needs a display (DISPLAY, or Xvfb).
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_display.h"
#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "documents/zorAccessible.h"
#include "documents/zorDocHandlers.h"
#include "docdata/zorDocLists.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "editor/pgict.h"
#include "framework/zqwxXVTWin.h"
#include "framework/zqwxXVTdwin.h"

namespace {

constexpr int kPages = 1000, kRows = 25, kCells = 40;

// Paragraphs of ASCII-braille words, long enough for kPages pages.
std::string Text() {
  std::string s;
  const char *words[] = {"!", "BRL", "PAGE", "=MATT1", "R1DS", "COD$", "TEXT", "&", "LAYS", "X", "\\T", "9TO", "L9ES"};
  for (int i = 0; s.size() < static_cast<size_t>(kPages) * kRows * kCells; ++i) {
    if (i % 60 == 0) s += "\x1Cp\x1F";
    s += words[i % 13];
    s += ' ';
  }
  return s;
}

struct Document {
  zorWindSpecs *doc = nullptr;
  wxFrame *frame = nullptr;
  zorFormattedViewAccessibility *view = nullptr;
  bool ok = false;

  Document() {
    if (zqcsp(ZQ_BENCH_RESOURCES) || chiini(nullptr) || pgicti()) return;
    std::string t = Text();
    doc = new zorWindSpecs(nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_BRAILLE);
    doc->m_TempFile = std::tmpfile();
    doc->m_PagedFile = edcopn(doc->m_TempFile, 0, nullptr);
    edcwr(doc->m_PagedFile, 0, t.data(), t.size());
    const int size = 65536;
    doc->m_EditBufferText = static_cast<unsigned char *>(std::malloc(size));
    doc->m_EditBufferLines = static_cast<int64_t *>(std::calloc(DOE_MARK_SLOTS, sizeof(int64_t)));
    int64_t n = static_cast<int64_t>(t.size());
    doc->m_EditBuffer = ebwini(doc->m_PagedFile, n, 0, n, doc->m_EditBufferText, size, 0, doc->m_EditBufferLines,
                               DOE_MARK_SLOTS, 0, 4096);
    zqerr__s_report rep;
    zqerr_report_create(&rep);
    doc->m_Editor = doedci(0, 42, 0, 0, 0, 0, 0, 0, &rep, doc->m_EditBuffer, 0, kRows, kCells, 0, nullptr, doc,
                           nullptr, nullptr, "none.hct", ZOR_WDT_BRAILLE, 0);
    if (!doc->m_Editor || !doePagesGetPageAtEnd(doc->m_Editor) ||
        doePagesGetPageAtEnd(doc->m_Editor)->state.page_index < kPages - 1)
      return;
    frame = new wxFrame(nullptr, wxID_ANY, "document", wxDefaultPosition, wxSize(900, 1000));
    auto *win = new zqwxXVTdwin(frame, wxID_ANY, docwin_eh, wxPoint(0, 0), wxSize(900, 1000), 0, "document");
    xvt_vobj_set_data(win, reinterpret_cast<long>(doc));
    doc->m_DrawingWindow = win;
    doc->m_MainWindow = frame;
    if (!zorInitializeDocumentLists()) return;
    add_doc_to_doclist(doc);
    doc->m_LineHeight = 20;
    view = new zorFormattedViewAccessibility(doc);
    // The caret on page 500, and every page's text captured as a screen
    // reader's first reading of the document does.
    pgih *page = doePagesGetPageByNumber(doc->m_Editor, 500);
    doeUpdateToLoc(doc->m_Editor, page->state.pos);
    view->GetValue();
    ok = true;
  }
  ~Document() {
    delete view;
    if (frame) frame->Destroy();
    if (doc && ok) rem_doc_from_doclist(doc);
    if (doc) zorWindSpecs::DeleteIfSafe(doc);
  }
};

// Made on first use, deleted before wx ends.
Document *gDocument = nullptr;
Document &Doc() {
  if (!gDocument) gDocument = new Document;
  return *gDocument;
}

void BM_StringForRangeOfOneLineOnPage500(benchmark::State &state) {
  Document &d = Doc();
  if (!d.ok) return state.SkipWithError("no document of 1,000 pages");
  int start = 0, length = 0;
  d.view->GetRangeForLine(start, length, 500 * kRows + 3);
  for (auto _ : state) benchmark::DoNotOptimize(d.view->GetStringForRange(start, length));
}

void BM_SelectedTextRangeAfterACaretMoveOnPage500(benchmark::State &state) {
  Document &d = Doc();
  if (!d.ok) return state.SkipWithError("no document of 1,000 pages");
  doeh *m = d.doc->m_Editor;
  int start = 0, length = 0, i = 0;
  for (auto _ : state) {
    doe_move(m, (i++ / 20) % 2 ? DOE_LEFT : DOE_RIGHT);
    d.view->GetSelectedTextRange(start, length);
    benchmark::DoNotOptimize(start);
  }
}

BENCHMARK(BM_StringForRangeOfOneLineOnPage500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectedTextRangeAfterACaretMoveOnPage500)->Unit(benchmark::kMicrosecond);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(zqbench::DisplayApp);

int main(int argc, char **argv) {
  return zqbench::RunWithDisplay(argc, argv, [] { delete gDocument; });
}
