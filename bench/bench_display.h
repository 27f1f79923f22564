// The benchmarks that draw or open windows run inside a toolkit
// application on the display (DISPLAY, or Xvfb).
#pragma once

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

namespace zqbench {

class DisplayApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Runs the registered benchmarks in the application; atEnd (may be null)
// runs before the toolkit ends, for what holds windows. 1 without a display.
inline int RunWithDisplay(int argc, char **argv, void (*atEnd)() = nullptr) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new DisplayApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "wx could not start: no display\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (atEnd) atEnd();
  wxEntryCleanup();
  return 0;
}

}  // namespace zqbench
