// The translator harness of the English table tests and benchmark.
#include "tests/engines/english_test.h"

#include <cstdlib>
#include <string>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqios.h"
#include "engines/zqnin.h"
#include "tests/support/zqtest.h"

namespace entest {

namespace {

struct In {
  std::string text;
  zqios__s_stream s;
  explicit In(const std::string &t) : text(t) {
    zqios_stream_create(&s, nullptr);
    zqios_stream_activate_buf(&s, 1, text.empty() ? nullptr : &text[0], text.size());
  }
  ~In() { zqios_stream_destroy(&s); }
};

}  // namespace

void Setup() {
  static bool done = false;
  if (done) return;
  zqcsp(zqtest::ResourcesDir().c_str());
  chiini(nullptr);
  done = true;
}

Tables::Tables(const char *btb, const char *sct, zqbte_table_fn fn, void *fn_data) {
  Setup();
  zqerr_report_create(&rep_);
  zqbte_engine_create(&e_, &rep_);
  In r(zqtest::ReadFile(zqtest::ResourcesDir() + btb));
  In s(zqtest::ReadFile(zqtest::ResourcesDir() + sct));
  rc_ = zqbte_engine_activate(&e_, 0, -1, nullptr, nullptr, fn, fn_data, &r.s, &s.s, 1);
}

void Tables::NoEndMarkers() { zqnin_engine_set_end_markers(&e_.nin, 0); }

Tables::~Tables() { zqbte_engine_destroy(&e_); }

std::string Tables::Run(const std::string &text) {
  In in(text);
  zqios__s_stream out;
  zqios_stream_create(&out, nullptr);
  zqios_stream_activate_autobuf(&out, 3, 4096, 4096);
  zqbte_engine_process(&e_, &in.s, &out, nullptr);
  char *block = nullptr;
  size_t len = 0;
  zqios_stream_capture_buf(&out, &block, 0, &len);
  std::string r(block ? block : "", len);
  free(block);
  zqios_stream_destroy(&out);
  return r;
}

}  // namespace entest
