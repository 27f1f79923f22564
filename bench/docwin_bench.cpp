// A full document window of 40 rows drawn on page 500 of a document of 1,000
// braille pages, in the formatted view and in the coded view, through the
// drawing window's own paint. A screen refresh gives 16 ms; the drawing
// should take a small part of it (3 ms). Needs a display (DISPLAY, or Xvfb).
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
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
#include "documents/zorDocDraw.h"
#include "documents/zorDocHandlers.h"
#include "docdata/zorDocLists.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "editor/doecm.h"
#include "editor/doepg.h"
#include "editor/pgict.h"
#include "framework/zqwxXVTDraw.h"
#include "framework/zqwxXVTWin.h"
#include "framework/zqwxXVTdwin.h"

namespace {

constexpr int kPages = 1000, kRows = 25, kCells = 40, kWindowRows = 40;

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

struct Window {
  zorWindSpecs *doc = nullptr;
  wxFrame *frame = nullptr;
  zqwxXVTdwin *win = nullptr;
  int width = 900, height = 0;
  bool ok = false;

  Window() {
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
    if (!doc->m_Editor || !doePagesGetPageByNumber(doc->m_Editor, 501)) return;

    frame = new wxFrame(nullptr, wxID_ANY, "document", wxDefaultPosition, wxSize(width, 1000));
    win = new zqwxXVTdwin(frame, wxID_ANY, docwin_eh, wxPoint(0, 0), wxSize(width, 1000), 0, "document");
    xvt_vobj_set_data(win, reinterpret_cast<long>(doc));
    doc->m_DrawingWindow = win;
    // The handlers draw open documents only.
    if (!zorInitializeDocumentLists()) return;
    add_doc_to_doclist(doc);
    doc->m_MainWindow = frame;
    doc->m_ScreenFont = 1202;
    doc->m_TextFont.font = xvt_res_get_font(1202);
    xvt_font_set_size(doc->m_TextFont.font, 18);
    xvt_dwin_set_font(win, doc->m_TextFont.font);
    xvt_dwin_get_font_metrics(win, &doc->m_TextFont.leading, &doc->m_TextFont.ascent, &doc->m_TextFont.descent);
    doc->m_TextFont.charWidth[0] = doc->m_TextFont.charWidth[1] = xvt_dwin_get_text_width(win, "x", 1);
    doc->m_CodeBoxFont.font = xvt_font_create();
    xvt_font_set_size(doc->m_CodeBoxFont.font, 12);
    doc->m_LineHeight = doc->m_TextFont.leading + doc->m_TextFont.ascent + doc->m_TextFont.descent;
    height = doc->m_LineHeight * kWindowRows;
    win->SetSize(width, height);
    ok = true;
  }
  ~Window() {
    if (frame) frame->Destroy();
    if (doc && ok) rem_doc_from_doclist(doc);
    if (doc) zorWindSpecs::DeleteIfSafe(doc);
  }

  // The view, with its top row on page 500.
  void Show(bool coded) {
    doeh *m = doc->m_Editor;
    pgih *page = doePagesGetPageByNumber(m, 500);
    doc->m_CodesView = coded;
    if (coded) {
      doe_view_codes(m);
      const s__doeCodesLine *line = doeCodesGetLineAtOffset(m, page->state.pos);
      doc->m_ScreenRows.GoTo(line ? line->row : 0, false);
      doeCodesGetLineByRow(m, (line ? line->row : 0) + kWindowRows);
    } else {
      doe_view_formatted(m);
      doePagesGetPageByNumber(m, 502);
      doc->m_ScreenRows.GoTo(500L * (kRows + 1), false);
    }
    doeUpdateToLoc(m, page->state.pos);
  }
};

// Made on first use, deleted before wx ends.
Window *gWindow = nullptr;
Window &Doc() {
  if (!gWindow) gWindow = new Window;
  return *gWindow;
}

void Draw(benchmark::State &state, bool coded) {
  Window &w = Doc();
  if (!w.ok) return state.SkipWithError("no document of 1,000 pages");
  w.Show(coded);
  wxBitmap canvas(w.width, w.height);
  for (auto _ : state) {
    wxMemoryDC dc(canvas);
    w.win->Paint(dc, wxRect(0, 0, w.width, w.height));
  }
}

void BM_DrawFormattedWindowOnPage500(benchmark::State &state) { Draw(state, false); }
void BM_DrawCodedWindowOnPage500(benchmark::State &state) { Draw(state, true); }
BENCHMARK(BM_DrawFormattedWindowOnPage500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCodedWindowOnPage500)->Unit(benchmark::kMillisecond);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(zqbench::DisplayApp);

int main(int argc, char **argv) {
  return zqbench::RunWithDisplay(argc, argv, [] { delete gWindow; });
}
