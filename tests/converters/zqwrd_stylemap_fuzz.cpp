// Fuzz target of the Word style map reader: the input is written to a file
// and loaded as a map, with and without user styles; the tables are walked.
#include <cstdint>
#include <cstdio>
#include <string>

#include "converters/zqwrd_style.h"
#include "tests/support/zqfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string path = std::string(zqfuzz::ExitFolder("/tmp/zqwrd-map-")) + "input.mws";
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  std::wstring wide(path.begin(), path.end());
  for (int allowed = 0; allowed < 2; allowed++) {
    wchar_t error[40];
    int line = 0;
    if (zqwrd_stylemap_initialize(wide.c_str(), error, sizeof error, &line, allowed) == 0) {
      zqwrd_stylemap_iterate([](void *, int, const char *, const zqwrd__s_mapped_style *) {}, nullptr);
      char name[32], note[32];
      zqwrd_user_style_find_characteristics("My Style", name, note, nullptr);
      zqwrd_get_alt_style_name(name, sizeof name);
    }
    zqwrd_stylemap_finish();
  }
  return 0;
}
