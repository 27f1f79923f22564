// Fuzz target: the Elekul family's sheet template (a file in the resources
// folder a user may replace) read by a job of one page in each output form.
#include <wx/init.h>
#include <wx/log.h>

#include <sys/stat.h>

#include <cstdint>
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
#include "tests/support/zqfuzz.h"

namespace {

const char kElt[] =
    "\"Elekul 55\" { Driver = \"Emb_ElekulEmbosserDriver\" CanDoInterpoint\n"
    "  Form \"A4_FOLIO\" = 165 x 117; DoublePage; 34 x 28; 32 x 27 }\n";

void Write(const std::string &path, const void *data, size_t size) {
  if (FILE *f = fopen(path.c_str(), "wb")) {
    fwrite(data, 1, size, f);
    fclose(f);
  }
}

struct Setup {
  wxInitializer wx;
  wxLogNull quiet;
  std::string dir;
  Emb_Model_Set set{};
  Emb_Configuration__struct *c = nullptr;
  Setup() {
    dir = zqfuzz::ExitFolder("/tmp/zqemb-x55-fuzz-");
    setenv("HOME", dir.c_str(), 1);
    setenv("TMPDIR", dir.c_str(), 1);
    Write(dir + "emb.elt", kElt, strlen(kElt));
    std::ifstream cpt(ZQ_FUZZ_DATA "display.cpt", std::ios::binary);
    std::stringstream text;
    text << cpt.rdbuf();
    Write(dir + "display.cpt", text.str().data(), text.str().size());
    mkdir((dir + "drivers").c_str(), 0755);
    mkdir((dir + "drivers/print55").c_str(), 0755);
    Emb_Initialization_Params p{EMB_VERSION_MAJOR, EMB_VERSION_MINOR, dir.c_str(), "fuzz", 0};
    if (Emb_Initialize(&p, &set) != 0 ||
        Emb_Configuration_Create_Specific_Model(&set, &c, 0, sizeof(s__zqemb_braille_dim)) != 0)
      abort();
    Emb_Configuration_SetInt(c, EMB_ITEM_PortType, 2);
    Emb_Configuration_SetInt(c, EMB_ITEM_Interpoint, 1);
  }
};

void Job(Setup &s, const char *output) {
  Emb_Configuration_SetString(s.c, EMB_ITEM_PortName, (s.dir + output).c_str());
  s__zqemb_braille_dim dim{};
  strcpy(dim.Form, "A4_FOLIO");
  dim.LinesPerPage = 27;
  dim.CharsPerLine = 32;
  dim.Interpoint = 1;
  Emb_Job__struct *job = nullptr;
  if (Emb_Job_OpenEx(&job, s.c, nullptr, nullptr, "Fuzz", nullptr, nullptr, &dim, 3, 1, 4, 0, 0,
                     0, 0, nullptr, 0, nullptr, nullptr, 0) != 0)
    return;
  int rc = Emb_Job_PassStart(job);
  if (rc == 0) rc = Emb_Job_OpenCopy(job);
  for (int n = 1; rc == 0; n++) {
    int page = -1;
    if ((rc = Emb_Job_OrderPage(job, n, &page)) || page < 0) break;
    rc = Emb_Job_OpenPage(job, 1);
    if (rc == 0 && page > 0) rc = Emb_Job_SendLine(job, "ABC", 3, 1, 0);
    if (rc == 0) rc = Emb_Job_ClosePage(job);
  }
  if (rc == 0) rc = Emb_Job_CloseCopy(job);
  if (rc == 0) Emb_Job_PassEnd(job);
  Emb_Job_Close(&job);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Setup setup;
  Write(setup.dir + "drivers/print55/a4_folio.x55", data, size);
  Job(setup, "out.x55");
  Job(setup, "out.p55");
  return 0;
}
