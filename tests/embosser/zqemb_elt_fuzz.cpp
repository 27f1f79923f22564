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

namespace {

char g_dir[32];  // plain storage: the exit handler runs after static objects are gone

void RemoveFolder() { std::filesystem::remove_all(g_dir); }

// A private folder made once per process, with a one-table display.cpt.
std::string Folder() {
  if (!g_dir[0]) {
    strcpy(g_dir, "/tmp/zqemb-fuzz-XXXXXX");
    if (!mkdtemp(g_dir)) abort();
    strcat(g_dir, "/");
    atexit(RemoveFolder);
    std::string table = "North American English\n";
    for (int i = 0; i < 64; i++) table += std::to_string(32 + i) + "\n";
    if (FILE *f = fopen((std::string(g_dir) + "display.cpt").c_str(), "wb")) {
      fwrite(table.data(), 1, table.size(), f);
      fclose(f);
    }
    setenv("XDG_CONFIG_HOME", (std::string(g_dir) + "config").c_str(), 1);  // no user definitions
  }
  return g_dir;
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
