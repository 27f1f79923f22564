// Fuzz target: start-up over an arbitrary parameter file "zqprls.zqr".
#include "core/zqcini.h"
#include "core/zqerr.h"
#include "tests/support/zqfuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using zqfuzz::KeepGoing;
using zqfuzz::Scratch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string dir = [] {
    static Scratch scratch;
    std::string d = scratch.path;
    setenv("QUORSPEC", d.c_str(), 1);
    zqlog_set_fatal(KeepGoing);
    zqcinf = 1;
    return d;
  }();
  if (dir.empty()) return 0;
  std::string path = dir + "zqprls.zqr";
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  zqcini("zor", "12.7", 1975, 2023, 0, nullptr);
  static const char kWords[] = "no\0yes\0";
  prmval("tleheap", kWords, 36);
  prmboo("zq_dbg", 0, 1);
  prmget("ebwsize");
  ermclo();
  zqcprm_reset();
  return 0;
}
