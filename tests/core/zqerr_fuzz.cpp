// Fuzz target: the message writer over an arbitrary catalogue.
#include "core/zqcini.h"
#include "core/zqerr.h"
#include "tests/support/zqfuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using zqfuzz::KeepGoing;
using zqfuzz::Scratch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string dir = [] {
    static Scratch scratch;
    std::string d = scratch.path;
    zqlog_set_fatal(KeepGoing);
    return d;
  }();
  if (dir.empty()) return 0;
  for (const char *name : {"fz.erm", "zqc.erm"}) {
    FILE *f = fopen((dir + name).c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
  }
  zqcsp(dir.c_str());
  strcpy(zqcmpn, "fz");
  zqcumf = 1;
  zqcdmo = 2;
  zqcepl = 2;
  ermini();
  // Forward, backward, missing, and across both catalogues.
  const int numbers[] = {1, 2, 3, -1, 2, 1, 0, 999, -5};
  for (int n : numbers) erm("fz", n, n < 0 ? 200 : 30, n == 3 ? "" : "extra");
  erm("fz", 1, 0, nullptr);
  ermclo();
  return 0;
}
