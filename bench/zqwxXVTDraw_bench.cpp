// Painting one braille page of 40 cells by 25 lines through the window
// layer's text calls, in one update event of a drawing window; a screen
// refresh gives 16 ms. Needs a display (DISPLAY, or Xvfb).
#include "framework/zqwxXVTDraw.h"
#include "framework/zqwxXVTdwin.h"
#include "bench/bench_display.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <string>
#include <vector>

namespace {

enum { kCells = 40, kLines = 25 };

std::vector<std::string> gNarrow;     // the page as braille ASCII
std::vector<std::wstring> gWide;      // the page as Unicode braille cells
bool gWideText = false;               // which of the two the next paint draws
int gLineHeight = 0;

long Handler(wxWindow *win, s_event *ev) {
  if (ev->type != XVT_EV_UPDATE) return 0;
  for (int line = 0; line < kLines; line++) {
    int y = (line + 1) * gLineHeight;
    if (gWideText) zq_xvt_dwin_draw_unicode_text(win, 4, y, gWide[line].c_str(), -1);
    else xvt_dwin_draw_text(win, 4, y, gNarrow[line].c_str(), -1);
  }
  return 0;
}

void PaintPage(benchmark::State &state, bool wide) {
  gWideText = wide;
  auto *frame = new wxFrame(nullptr, wxID_ANY, "page", wxDefaultPosition, wxSize(900, 760));
  auto *win = new zqwxXVTdwin(frame, wxID_ANY, Handler, wxPoint(0, 0), wxSize(900, 760), 0, "page");
  win->SetFont(wxFont(wxFontInfo(18).Family(wxFONTFAMILY_TELETYPE)));
  int ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, nullptr, &ascent, &descent);
  gLineHeight = ascent + descent + 4;
  wxBitmap canvas(900, 760);
  for (auto _ : state) {
    wxMemoryDC dc(canvas);
    win->Paint(dc, wxRect(0, 0, 900, 760));
  }
  frame->Destroy();
  wxTheApp->ProcessIdle();
}

void BM_PaintBraillePageNarrow(benchmark::State &state) { PaintPage(state, false); }
void BM_PaintBraillePageWide(benchmark::State &state) { PaintPage(state, true); }
BENCHMARK(BM_PaintBraillePageNarrow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBraillePageWide)->Unit(benchmark::kMillisecond);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(zqbench::DisplayApp);

int main(int argc, char **argv) {
  // A page of text of every cell, line after line.
  const char cells[] = " A1B'K2L@CIF/MSP\"E3H9O6R^DJG>NTQ,*5<-U8V.%[$+X!&;:4\\0Z7(_?W]#Y)=";
  for (int line = 0; line < kLines; line++) {
    std::string narrow;
    std::wstring wide;
    for (int c = 0; c < kCells; c++) {
      int i = (line * kCells + c) % 64;
      narrow += cells[i];
      wide += static_cast<wchar_t>(0x2800 + i);
    }
    gNarrow.push_back(narrow);
    gWide.push_back(wide);
  }
  return zqbench::RunWithDisplay(argc, argv);
}
