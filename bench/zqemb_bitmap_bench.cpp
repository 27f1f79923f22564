// The tactile picture on screen: a full embosser page of dots drawn into a
// memory context, and the update of one cell (a dot edited), which must stay
// far below a screen refresh. Needs a display (run under Xvfb).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "embosser/zqemb_bitmap.h"

namespace {

const wxSize kDot(6, 6), kGap(3, 3);

struct Page {
  zqwxBumpyPic picture;
  Page() {
    picture.SetSize(180, 280, true);
    for (int y = 0; y < picture.GetDotHeight(); y++)
      for (int x = 0; x < picture.GetDotWidth(); x++)
        if ((x * 7 + y * 3) % 5 == 0) picture.SetDot(x, y, 255);
  }
  wxSize Pixels() const {
    return wxSize(zqwxBumpyPic::PicToScreenX(picture.GetDotWidth(), kDot, kGap),
                  zqwxBumpyPic::PicToScreenY(picture.GetDotHeight(), kDot, kGap));
  }
};

// Draws the update rectangle of the page again and again.
void DrawUpdates(benchmark::State &state, const wxRect &update) {
  Page page;
  const wxSize size = page.Pixels();
  wxBitmap bitmap(size.x, size.y, 24);
  wxMemoryDC dc(bitmap);
  const zqwxBumpyPicColourSet colours;
  const wxRect area = update.IsEmpty() ? wxRect(wxPoint(0, 0), size) : update;
  for (auto _ : state)
    page.picture.DrawEditable(dc, wxPoint(0, 0), colours, kDot, kGap, true, false, wxRect(), area);
  state.counters["dots"] = page.picture.GetDotWidth() * page.picture.GetDotHeight();
}

void BM_DrawWholePage(benchmark::State &state) { DrawUpdates(state, wxRect()); }
BENCHMARK(BM_DrawWholePage)->Unit(benchmark::kMillisecond);

void BM_DrawOneCell(benchmark::State &state) {
  DrawUpdates(state, wxRect(zqwxBumpyPic::PicToScreenX(40, kDot, kGap),
                            zqwxBumpyPic::PicToScreenY(60, kDot, kGap), 2 * kDot.x, 3 * kDot.y));
}
BENCHMARK(BM_DrawOneCell)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  wxEntryCleanup();
  return 0;
}
