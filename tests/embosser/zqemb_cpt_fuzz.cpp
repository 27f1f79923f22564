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
#include "tests/support/zqfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *dir = zqfuzz::ExitFolder("/tmp/zqemb-fuzz-");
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
