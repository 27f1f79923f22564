// Fuzz target of the TeX source reader: the input is parsed batch by batch
// against a small grammar, with a theorem store, as a LaTeX document or as
// plain TeX, macros of a preamble included.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "converters/zqtex_grammar.h"
#include "converters/zqtex_log.h"
#include "converters/zqtex_parser.h"
#include "core/zqios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::unique_ptr<Grammar> grammar;
  if (!grammar) {
    FILE *f = fopen(ZQTEX_FUZZ_GRAMMAR, "rb");
    if (!f) return 0;
    grammar = std::make_unique<Grammar>(f, Grammar::kByName);
    fclose(f);
  }
  FILE *sink = fopen("/dev/null", "w");
  if (!sink) return 0;
  {
    zqios__s_stream in;
    zqios_stream_create(&in, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, const_cast<uint8_t *>(data), size);
    LogFiler log(sink);
    NewTheoremStore theorems(*grammar);
    uint64_t offset = 0;
    Parser parser(grammar.get(), &in, &log, &offset);
    for (int status = Parser::kBatch; status == Parser::kBatch;)
      DisposeTList(parser.ParseBatch(&offset, &status));
    zqios_stream_destroy(&in);
    grammar->SetSrcFile(nullptr);
  }
  fclose(sink);
  return 0;
}
