// Fuzz target: the input as an input table (".sct") read by the pass-through
// engine over a fixed coded text, and as coded text read with a fixed table.
#include "engines/zqtrb.h"

#include <cstdint>
#include <string>

#include "core/zqios.h"

namespace {

const char kTable[] =
    "-ninit 6\n0\n1\n|028\n|031\n1\n|012\np|031\n1\n1\n2\n4\n0\n1\n1\n1\n0\n1\nfts~b fte~b 2 33\n3\n1\n1\n"
    "|028\n|028\n|127\n|025\n1\nle0\nle1\nle2\nsr2\nsr0\nsr1\nsr3\nbl3\nbl0\nbl1\nbl2\n3\n5\n***\n";

const char kText[] =
    "Hello WORLD, THE END IS NEAR\n\nme@x.org \x1c" "fts~b\x1f" "bold words\x1c" "fte~b\x1f\t"
    "hush-hush al-be-it exam-\nple \x1cle0\x1f a\nb \x1c" "es~x\x1f \x1clnb\x1f" "after";

void pass(const std::string &table, const std::string &text) {
  std::string t = table, x = text;
  zqios__s_stream ts, xs, out;
  zqios_stream_create(&ts, nullptr);
  zqios_stream_create(&xs, nullptr);
  zqios_stream_create(&out, nullptr);
  zqios_stream_activate_buf(&ts, 1, t.empty() ? nullptr : &t[0], t.size());
  zqios_stream_activate_buf(&xs, 1, x.empty() ? nullptr : &x[0], x.size());
  zqios_stream_activate_nul(&out, 3);
  zqtrb__s_engine e;
  zqtrb_engine_create(&e, nullptr);
  if (zqtrb_engine_activate(&e, &ts, &xs, -1) == 0) zqtrb_engine_process(&e, &out);
  zqtrb_engine_destroy(&e);
  zqios_stream_destroy(&ts);
  zqios_stream_destroy(&xs);
  zqios_stream_destroy(&out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string input(reinterpret_cast<const char *>(data), size);
  pass(input, kText);
  pass(kTable, input);
  return 0;
}
