// Fuzz target: the embosser definitions parser over an arbitrary "emb.elt",
// in a folder whose "display.cpt" holds one good table, then a walk over
// whatever models it built.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "embosser/zqemb_model.h"
#include "tests/support/zqfuzz.h"

namespace {

// A private folder made once per process, with a one-table display.cpt.
std::string Folder() {
  static const std::string dir = [] {
    const std::string d = zqfuzz::ExitFolder("/tmp/zqemb-fuzz-");
    std::string table = "North American English\n";
    for (int i = 0; i < 64; i++) table += std::to_string(32 + i) + "\n";
    if (FILE *f = fopen((d + "display.cpt").c_str(), "wb")) {
      fwrite(table.data(), 1, table.size(), f);
      fclose(f);
    }
    setenv("XDG_CONFIG_HOME", (d + "config").c_str(), 1);  // no user definitions
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string dir = Folder();
  FILE *f = fopen((dir + "emb.elt").c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  Emb_Model_Set set{};
  Emb_Initialization_Params p{EMB_VERSION_MAJOR, EMB_VERSION_MINOR, dir.c_str(),
                              nullptr, 0};
  if (Emb_Initialize(&p, &set) == 0) {
    for (int i = 0; i < set.count; i++) {
      for (const Emb_Form_Paper__struct *form = set.models[i].forms; form; form = form->next) {
        if (form->name[sizeof form->name - 1] != '\0') abort();  // names stay terminated
      }
      Emb_Model_Find_Alt_Name(&set.models[i], "x");
    }
  } else if (set.count != 0) {
    abort();  // a failure leaves the set empty
  }
  Emb_Finalize(&set);
  return 0;
}
