// Fuzz target of the grammar file reader: the input is read as a grammar in
// both lookup modes, looked up, dumped, and its templates are run by the
// parser over a fixed piece of TeX.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "converters/zqtex_grammar.h"
#include "converters/zqtex_log.h"
#include "converters/zqtex_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const char kNames[][24] = {"x", "{", "\\frac", "\\begin{proof}", "_m_", "$", "\\par"};
  static const char kSource[] =
      "a b $\\frac{x}{y}^2 \\sqrt[3]{z} \\row x&y\\\\$ \\begin{proof}[t]q\\end{proof} {}\\par c";
  for (int mode = 0; mode < 2; mode++) {
    FILE *f = fmemopen(const_cast<uint8_t *>(size ? data : reinterpret_cast<const uint8_t *>("")),
                       size ? size : 1, "rb");
    if (!f) return 0;
    Grammar g(f, mode);
    fclose(f);
    const char *uid = nullptr, *def = nullptr;
    for (const char *name : kNames) {
      g.GetGrammarDataFromName(name, uint16_t(strlen(name)), "TEXT", &uid, &def);
      g.GetGrammarDataFromName(name, uint16_t(strlen(name)), "GENERIC", &uid, &def);
      g.GetMacroDef(name, uint16_t(strlen(name)), &def);
    }
    g.GetGrammarDataFromUID("5.1.0", "MATH", &uid, &def);
    g.GetQualifiersDef("5.202.0", &def);
    if (tagTNODE *n = g.GetContextNode("TEXT", 1)) DisposeTNode(n);
    FILE *sink = fopen("/dev/null", "w");
    if (sink) {
      g.Dump(sink);
      LogFiler log(sink);
      NewTheoremStore theorems(g);
      Parser parser(&g, nullptr, &log, nullptr);
      ByteArray src;
      src += kSource;
      DisposeTList(parser.Parse(src, mode));
      fclose(sink);
    }
  }
  return 0;
}
