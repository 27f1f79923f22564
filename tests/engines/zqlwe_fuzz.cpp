// Fuzz target: a main word list from the input; words checked against it
// and suggestions made.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engines/zqlwe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string path = [] {
    char pattern[] = "/tmp/lwe-fuzz-XXXXXX";
    return std::string(mkdtemp(pattern)) + "/list.dcb";
  }();
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  lwe *h = lweini(path.c_str(), nullptr, 0);
  if (h) {
    std::string text = "the wrod Teh DICTIONARY can't ''x'' aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    h->text = text.c_str();
    h->text_len = static_cast<int>(text.size());
    h->scan_start = 0;
    for (int words = 0; words < 20 && h->scan_start < h->text_len; ++words) {
      if (!lwelw(h)) {
        h->sg_state = 0;
        for (int i = 0; i < 5 && lwesg(h); ++i) {
        }
      }
    }
    lwefin(h);
  }
  unlink(path.c_str());
  return 0;
}
