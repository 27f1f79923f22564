// Fuzz target: the configuration text reader over an arbitrary text, with
// both settings stores in a private folder, then a walk over the list of
// what it stored.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_model.h"
#include "embosser/zqemb_settings.h"
#include "tests/support/zqfuzz.h"

namespace {

Emb_Model_Set g_set;

// A private folder made once per process, holding two models and the stores.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::string dir = zqfuzz::ExitFolder("/tmp/zqemb-fuzz-");
  std::string table = "North American English\n";
  for (int i = 0; i < 64; i++) table += std::to_string(32 + i) + "\n";
  const std::string elt =
      "\"X1\" { Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n"
      "\"Idx\" V1 - V3 { Driver = \"Emb_IndexEmbosserDriver\" }\n";
  for (const auto &file : {std::make_pair("display.cpt", table), std::make_pair("emb.elt", elt)}) {
    FILE *f = fopen((dir + file.first).c_str(), "wb");
    if (!f) abort();
    fwrite(file.second.data(), 1, file.second.size(), f);
    fclose(f);
  }
  setenv("HOME", dir.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  std::filesystem::create_directories(dir + "etc");
  zqembConfig::SetFolders(nullptr, (dir + "etc/").c_str());
  Emb_Initialization_Params p{EMB_VERSION_MAJOR, EMB_VERSION_MINOR, dir.c_str(), "fuzz", 0};
  if (Emb_Initialize(&p, &g_set) != 0 || g_set.count != 2) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Setup();
  const std::string text(reinterpret_cast<const char *>(data), size);
  if (Emb_Configuration_Buf_To_Reg(&g_set, text.c_str()) != 0) abort();
  long count = 0;
  if (Emb_ConfigList_Count(g_set.tag, &count) == 0) {
    for (int i = 1; i <= count; i++) {
      char name[300];
      if (Emb_ConfigList_GetName(g_set.tag, i, name, sizeof name) != 0) abort();
      Emb_Configuration__struct *c = nullptr;
      if (Emb_Configuration_Create(&g_set, &c, 0) != 0) abort();
      // What was stored loads again, and names stay one group deep.
      if (strchr(name, '/') || Emb_Configuration_Load(&g_set, c, name) != 0) abort();
      Emb_Configuration_Destroy(reinterpret_cast<void **>(&c));
    }
  }
  std::filesystem::remove(std::string(zqembConfig::FileName(ZQEMB_ALL_USERS, g_set.tag).mb_str()));
  return 0;
}
