// Fuzz target of the shipped English tables: any coded text (mathematics
// codes, unbalanced or nested without end, among them) through the
// uncontracted and contracted tables in both directions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "engines/zqbte.h"

namespace {

std::string Read(const std::string &path) {
  std::string bytes;
  if (FILE *f = fopen(path.c_str(), "rb")) {
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    fclose(f);
  }
  return bytes;
}

struct Table {
  zqerr__s_report report;
  zqbte__s_engine engine;
  Table(const char *btb, const char *sct) {
    zqerr_report_create(&report);
    zqbte_engine_create(&engine, &report);
    std::string rules = Read(std::string(ZQ_EN_FUZZ_DATA) + btb);
    std::string input = Read(std::string(ZQ_EN_FUZZ_DATA) + sct);
    zqios__s_stream r, s;
    zqios_stream_create(&r, nullptr);
    zqios_stream_create(&s, nullptr);
    zqios_stream_activate_buf(&r, ZQIOS_READ_BINARY, &rules[0], rules.size());
    zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, &input[0], input.size());
    if (rules.empty() || input.empty() ||
        zqbte_engine_activate(&engine, 0, -1, nullptr, nullptr, nullptr, nullptr, &r, &s, 1) != 0)
      abort();
    zqios_stream_destroy(&r);
    zqios_stream_destroy(&s);
  }
  void Run(const uint8_t *data, size_t size) {
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, const_cast<uint8_t *>(data), size);
    zqios_stream_activate_nul(&out, ZQIOS_WRITE_BINARY);
    zqbte_engine_process(&engine, &in, &out, nullptr);
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&out);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = false;
  if (!ready) {
    if (zqcsp(ZQ_EN_FUZZ_DATA) != 0 || chiini(nullptr) != 0) abort();
    ready = true;
  }
  static Table tables[] = {{"ueb1.btb", "ueb1.sct"}, {"ueb1b.btb", "ueb1b.sct"},
                           {"ueb2.btb", "ueb2.sct"}, {"ueb2b.btb", "ueb2b.sct"}};
  for (Table &t : tables) t.Run(data, size);
  return 0;
}
