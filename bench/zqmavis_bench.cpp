// The mathematics translation over a generated LaTeX text of about 300 KB
// with 3,000 equations (fractions, scripts, roots, matrices).
#include <benchmark/benchmark.h>

#include <string>

#include "converters/zqmavis.h"
#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqios.h"

namespace {

std::string Document() {
  std::string s = "\\documentclass{article}\n\\newcommand{\\half}{\\frac{1}{2}}\n"
                  "\\begin{document}\n";
  for (int i = 0; i < 3000; i++) {
    s += "Paragraph " + std::to_string(i) + " states that ";
    switch (i % 4) {
      case 0: s += "$x_{" + std::to_string(i) + "}^2 + \\frac{a+b}{\\sqrt{c^3}} = \\half$"; break;
      case 1: s += "$\\sum_{k=1}^{n} \\frac{\\alpha_k}{k!} \\leq \\sqrt[3]{\\beta}$"; break;
      case 2: s += "$\\left( \\begin{array}{cc} 1 & x \\\\ y & 2 \\end{array} \\right)$"; break;
      default: s += "$\\sin^2 \\theta + \\cos^2 \\theta = 1$"; break;
    }
    s += " holds for all values.\n\n";
  }
  return s + "\\end{document}\n";
}

void BM_ConvertDocument(benchmark::State &state) {
  static const bool ready = zqcsp(ZQ_BENCH_RESOURCES) == 0 && chiini(nullptr) == 0;
  if (!ready) {
    state.SkipWithError("no resources folder");
    return;
  }
  std::string doc = Document();
  for (auto _ : state) {
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, &doc[0], doc.size());
    zqios_stream_activate_nul(&out, ZQIOS_WRITE_BINARY);
    benchmark::DoNotOptimize(zqmavis_convert(&out, &in, nullptr, 0));
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}
BENCHMARK(BM_ConvertDocument)->Unit(benchmark::kMillisecond);

}  // namespace
