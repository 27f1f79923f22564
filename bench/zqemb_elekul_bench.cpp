// A 500-page job of the Elekul family in each output form, through the job
// engine into a counting sink: every page drawn, every sheet built, and the
// XML document holding every sheet until the job's end formats it. Runs in
// the embosser benchmarks' program (with its display):
// bench_embosser --benchmark_filter=ElekulJob
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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
    "\"Elekul 55\" { Driver = \"Emb_ElekulEmbosserDriver\" CanDoInterpoint\n"
    "  Form \"A4\" = 83 x 117; SinglePage; 34 x 28; 32 x 27\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n";

std::string Read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The definitions in a scratch folder of their own, with the shipped code
// page and sheet template.
struct Setup {
  std::string dir;
  Emb_Model_Set set{};
  Emb_Configuration__struct *c = nullptr;
  Setup() {
    char tmpl[] = "/tmp/zqemb-bench-XXXXXX";
    dir = std::string(mkdtemp(tmpl)) + "/";
    setenv("HOME", dir.c_str(), 1);
    Write(dir + "emb.elt", kElt);
    Write(dir + "display.cpt", Read(ZQ_BENCH_RESOURCES "display.cpt"));
    std::system(("mkdir -p '" + dir + "drivers/print55'").c_str());
    Write(dir + "drivers/print55/a4.x55", Read(ZQ_BENCH_RESOURCES "drivers/print55/a4.x55"));
    Emb_Initialization_Params p{EMB_VERSION_MAJOR, EMB_VERSION_MINOR, dir.c_str(), "bench", 0};
    if (Emb_Initialize(&p, &set) != 0 ||
        Emb_Configuration_Create_Specific_Model(&set, &c, 0, sizeof(s__zqemb_braille_dim)) != 0)
      abort();
    Emb_Configuration_SetInt(c, EMB_ITEM_PortType, 2);
    Emb_Configuration_SetInt(c, EMB_ITEM_Interpoint, 1);
    Emb_Configuration_SetInt(c, EMB_ITEM_VShift, 1);
  }
  ~Setup() {
    Emb_Configuration_Destroy(reinterpret_cast<void **>(&c));
    Emb_Finalize(&set);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
};

long g_bytes = 0;
int Count(Emb_Job__struct *, void *, const unsigned char *, int length) {
  g_bytes += length;
  return 0;
}

void ElekulJob(benchmark::State &state, const char *output) {
  Setup setup;
  Emb_Configuration_SetString(setup.c, EMB_ITEM_PortName, (setup.dir + output).c_str());
  s__zqemb_braille_dim dim{};
  strcpy(dim.Form, "A4");
  dim.LinesPerPage = 27;
  dim.CharsPerLine = 32;
  dim.Interpoint = 1;
  const int pages = 500;
  // A full page of varied cells, as a contracted text gives.
  std::string line;
  for (int i = 0; i < 32; i++) line += static_cast<char>('A' + (i * 7) % 26);
  for (auto _ : state) {
    Emb_Job__struct *job = nullptr;
    char f[64], t[64];
    int l = 0;
    if (Emb_Job_OpenEx(&job, setup.c, nullptr, nullptr, "Bench", nullptr, nullptr, &dim, pages, 1,
                       4, 0, 0, 0, 0, f, sizeof f, &l, t, sizeof t) != 0)
      abort();
    job->sink = Count;  // the file port's thread stays idle: only the family is measured
    g_bytes = 0;
    int rc = Emb_Job_PassStart(job);
    job->sink = Count;
    if (rc == 0) rc = Emb_Job_OpenCopy(job);
    for (int n = 1; rc == 0; n++) {
      int page = -1;
      if ((rc = Emb_Job_OrderPage(job, n, &page)) || page < 0) break;
      rc = Emb_Job_OpenPage(job, 1);
      for (int i = 0; i < 27 && rc == 0 && page > 0; i++)
        rc = Emb_Job_SendLine(job, line.data(), static_cast<int>(line.size()), 1, 0);
      if (rc == 0) rc = Emb_Job_ClosePage(job);
    }
    if (rc == 0) rc = Emb_Job_CloseCopy(job);
    if (rc == 0) rc = Emb_Job_PassEnd(job);
    if (rc != 0) abort();
    Emb_Job_Close(&job);
    benchmark::DoNotOptimize(g_bytes);
  }
  state.counters["bytes"] = static_cast<double>(g_bytes);
}

}  // namespace

BENCHMARK_CAPTURE(ElekulJob, Xml, "out.x55")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ElekulJob, Binary, "out.p55")->Unit(benchmark::kMillisecond);
