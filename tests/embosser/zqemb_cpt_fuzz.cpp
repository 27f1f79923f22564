// Fuzz target: the code-page reader over an arbitrary ".cpt" file, asked
// for a table that the shipped file has.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "embosser/zqemb_codepage.h"
#include "embosser/zqemb_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static char dir[32];  // plain storage: the exit handler runs after static objects are gone
  if (!dir[0]) {
    strcpy(dir, "/tmp/zqemb-fuzz-XXXXXX");
    if (!mkdtemp(dir)) abort();
    strcat(dir, "/");
    atexit([] { std::filesystem::remove_all(dir); });
  }
  FILE *f = fopen((std::string(dir) + "fuzz.cpt").c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  Emb_Model__struct model{};
  for (const char *table : {"North American English", "British"}) {
    if (load_new_encoding_file(&model, dir, "fuzz.cpt", table) == 0 && !model.codePages)
      abort();
  }
  while (Emb_CodePage__struct *c = model.codePages) {
    model.codePages = c->next;
    free(c);
  }
  return 0;
}
