// Fuzz target: the input as a rule table, and a translation with whatever
// loaded over a fixed text and over the input itself. A damaged table must
// be refused or run without reading outside its arrays.
#include "engines/zqbte.h"

#include <cstdint>
#include <string>

#include "core/zqios.h"

namespace {

const char kInputTable[] =
    "-ninit 6\n0\n1\n|028\n|031\n1\n|012\np\n0\n0\n0\n4\n0\n1\n1\n0\n0\n0\n2\n0\n0\n"
    "|028\n|028\n|127\n|025\n0\nle0\nle1\nle2\nsr2\nsr0\nsr1\nsr3\nbl3\nbl0\nbl1\nbl2\n3\n0\n***\n";

void translate(zqbte__s_engine *e, const std::string &text) {
  zqios__s_stream in, out;
  zqios_stream_create(&in, nullptr);
  zqios_stream_create(&out, nullptr);
  std::string copy = text;
  zqios_stream_activate_buf(&in, 1, copy.empty() ? nullptr : &copy[0], copy.size());
  zqios_stream_activate_nul(&out, 3);
  zqbte__s_state st;
  zqbte_state_reset(&st);
  zqbte_engine_process(e, &in, &out, &st);
  zqios_stream_destroy(&in);
  zqios_stream_destroy(&out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string table(reinterpret_cast<const char *>(data), size);
  std::string sct = kInputTable;
  zqios__s_stream r, s;
  zqios_stream_create(&r, nullptr);
  zqios_stream_create(&s, nullptr);
  zqios_stream_activate_buf(&r, 1, table.empty() ? nullptr : &table[0], table.size());
  zqios_stream_activate_buf(&s, 1, &sct[0], sct.size());
  zqbte__s_engine e;
  zqbte_engine_create(&e, nullptr);
  if (zqbte_engine_activate(&e, 0, -1, nullptr, nullptr, nullptr, nullptr, &r, &s, 1) == 0) {
    std::string text = "Hello, World! 3.5 and 10,000 \x1cpg~12\x1f (x) \x17\x01 ";
    for (int c = 1; c < 256; ++c) text += char(c);
    translate(&e, text);
    translate(&e, table);
  }
  zqbte_engine_destroy(&e);
  zqios_stream_destroy(&r);
  zqios_stream_destroy(&s);
  return 0;
}
