// Whole embossing jobs through the job engine into a counting sink: 500
// Braillo pages with a picture page in ten, and 500 Index floating-dot pages.
// Each job should take well under two seconds.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

namespace {

const char kElt[] =
    "\"Braillo\" { Driver = \"Emb_BrailloEmbosserDriver\" SubModel = 7 CanDoInterpoint\n"
    "  BrailloVGapGraphics BrailloHGapGraphics\n"
    "  Form \"11_W\" = 110 x 115; SinglePage; 42 x 27; 40 x 25\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n"
    "\"Index\" { Driver = \"Emb_IndexEmbosserDriver\" IndexVersions = V - V Index20Graphics\n"
    "  Form \"A4\" = 83 x 117; SinglePage; 34 x 28; 32 x 27\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n";

// Definitions in a folder of their own, with the settings stores there too.
struct Library {
  std::string dir;
  Emb_Model_Set set{};
  Library() {
    char tmpl[] = "/tmp/zqemb-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    dir += "/";
    std::ofstream(dir + "emb.elt") << kElt;
    std::ifstream cpt(std::string(ZQ_BENCH_RESOURCES) + "display.cpt");
    std::stringstream text;
    text << cpt.rdbuf();
    std::ofstream(dir + "display.cpt") << text.str();
    setenv("HOME", dir.c_str(), 1);
    Emb_Initialization_Params p{EMB_VERSION_MAJOR, EMB_VERSION_MINOR, dir.c_str(), "bench", 0};
    if (Emb_Initialize(&p, &set) != 0) fprintf(stderr, "definitions did not load\n");
  }
  ~Library() {
    Emb_Finalize(&set);
    std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "%s failed\n", cmd.c_str());
  }
};

long g_bytes = 0;
int Count(Emb_Job__struct *, void *, const unsigned char *, int length) {
  g_bytes += length;
  return 0;
}

// One job of 500 pages of 25 lines of 30 cells; one page in `every` a
// graphics page.
void Job(benchmark::State &state, int model, const char *form, int every) {
  static Library lib;
  Emb_Configuration__struct *c = nullptr;
  Emb_Configuration_Create_Specific_Model(&lib.set, &c, model, sizeof(s__zqemb_braille_dim));
  Emb_Configuration_SetInt(c, EMB_ITEM_PortType, 2);
  Emb_Configuration_SetString(c, EMB_ITEM_PortName, (lib.dir + "out.prn").c_str());
  Emb_Configuration_SetInt(c, EMB_ITEM_Interpoint, 0);
  s__zqemb_braille_dim dim{};
  strcpy(dim.Form, form);
  dim.CharsPerLine = 30;
  dim.LinesPerPage = 25;
  const std::string line = "ABCDEFGHIJKLMNOPQRSTUVWXYZ=()!";
  for (auto _ : state) {
    Emb_Job__struct *job = nullptr;
    if (Emb_Job_OpenEx(&job, c, nullptr, nullptr, "Bench", nullptr, nullptr, &dim, 500, 1,
                       EMB_JOB_EXTRA_PASS, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0)) {
      state.SkipWithError("the job did not open");
      break;
    }
    job->sink = Count;  // past the port: the families' own work is measured
    g_bytes = 0;
    Emb_Job_PassStart(job);
    Emb_Job_OpenCopy(job);
    for (int n = 1;; n++) {
      int page = -1;
      if (Emb_Job_OrderPage(job, n, &page) || page < 0) break;
      Emb_Job_OpenPage(job, page % every == 0 ? 2 : 1);
      for (int l = 0; l < 25; l++) Emb_Job_SendLine(job, line.data(), int(line.size()), 1, 0);
      Emb_Job_ClosePage(job);
    }
    Emb_Job_CloseCopy(job);
    Emb_Job_PassEnd(job);
    Emb_Job_Close(&job);
    benchmark::DoNotOptimize(g_bytes);
  }
  state.counters["bytes"] = static_cast<double>(g_bytes);
  Emb_Configuration_Destroy(reinterpret_cast<void **>(&c));
}

void BM_BrailloPicturePages(benchmark::State &state) { Job(state, 0, "11_W", 10); }
BENCHMARK(BM_BrailloPicturePages)->Unit(benchmark::kMillisecond);

// Every page a floating-dot page: each dot its own text.
void BM_IndexFloatingDots(benchmark::State &state) { Job(state, 1, "A4", 1); }
BENCHMARK(BM_IndexFloatingDots)->Unit(benchmark::kMillisecond);

}  // namespace
