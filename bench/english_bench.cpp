// Contracted English (Unified English Braille) translation of a large text:
// about two megabytes of The Devil's Dictionary, print to braille and the
// braille back to print, in MB/s and words/s; and the same print in the
// paragraph and heading styles of an imported Word document, each style
// code asking the style lookup for its codes (those of the shipped template).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqios.h"
#include "bench/bench_text.h"
#include "engines/zqbte.h"

namespace {

using zqbench::Read;

using zqbench::Words;

// A translator over two tables of the resources folder.
struct Translator {
  zqbte__s_engine e;
  int rc;
  Translator(const char *btb, const char *sct, zqc_style_fn style = nullptr) {
    chiini(nullptr);
    zqbte_engine_create(&e, nullptr);
    std::string r = std::string(ZQ_BENCH_RESOURCES) + btb, s = std::string(ZQ_BENCH_RESOURCES) + sct;
    rc = zqbte_engine_activate_tablename(&e, 0, -1, style, nullptr, nullptr, nullptr, r.c_str(), s.c_str(), 1);
  }
  ~Translator() { zqbte_engine_destroy(&e); }
  // Translates text into out (or into nothing when out is null).
  void Run(const std::string &text, std::string *out) {
    std::string copy = text;
    zqios__s_stream in, o;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&o, nullptr);
    zqios_stream_activate_buf(&in, 1, &copy[0], copy.size());
    if (out) zqios_stream_activate_autobuf(&o, 3, 1 << 20, 1 << 20);
    else zqios_stream_activate_nul(&o, 3);
    zqbte_engine_process(&e, &in, &o, nullptr);
    if (out) {
      char *block = nullptr;
      size_t len = 0;
      zqios_stream_capture_buf(&o, &block, 0, &len);
      out->assign(block ? block : "", len);
      free(block);
    }
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&o);
  }
};

const std::string &Print() {
  static std::string text = [] {
    std::string one = Read(ZQ_BENCH_PROSE);
    std::string t;
    while (!one.empty() && t.size() < (2u << 20)) t += one;
    return t;
  }();
  return text;
}

// The paragraph and heading styles of the template, as the document's
// style lookup answers for them.
zqc_style TemplateStyle(const char *, const char *name, int end, char **found) {
  struct Style {
    const char *name, *start, *end;
  };
  static const Style kStyles[] = {
      {"para.", "\x1c" "p\x1f", ""},
      {"h2.", "\x1c" "sk1\x1f\x1c" "ind4\x1f\x1c" "rps2\x1f", "\x1c" "rpe\x1f\x1c" "<\x1f\x1c" "sk1\x1f"},
  };
  for (const Style &s : kStyles)
    if (strcasecmp(s.name, name) == 0) {
      if (found) *found = const_cast<char *>(s.name);
      return zqc_style{s.name, s.start, s.end, end == 1 ? s.end : end == 0 ? s.start : nullptr};
    }
  if (found) *found = nullptr;
  return zqc_style{nullptr, nullptr, nullptr, nullptr};
}

// The print in paragraphs of 160 characters, each in its style, a heading
// in its own before every twelfth.
const std::string &StyledPrint() {
  static std::string text = [] {
    const std::string &plain = Print();
    std::string t;
    for (size_t at = 0, n = 0; at + 160 <= plain.size(); at += 160, ++n) {
      if (n % 12 == 0) t += "\x1c" "es~h2.\x1f" "Chapter " + std::to_string(n / 12 + 1) + "\x1c" "ee~h2.\x1f";
      std::string piece = plain.substr(at, 160);
      for (char &c : piece)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
      t += "\x1c" "es~para.\x1f" + piece + "\x1c" "ee~para.\x1f";
    }
    return t;
  }();
  return text;
}

void Report(benchmark::State &state, const std::string &text) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["words/s"] = benchmark::Counter(double(Words(text)) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_ContractedPrintToBraille(benchmark::State &state) {
  Translator t("ueb2.btb", "ueb2.sct");
  if (t.rc != 0 || Print().empty()) {
    state.SkipWithError("tables or text not found");
    return;
  }
  for (auto _ : state) t.Run(Print(), nullptr);
  Report(state, Print());
}
BENCHMARK(BM_ContractedPrintToBraille)->Unit(benchmark::kMillisecond);

void BM_ContractedStyledPrintToBraille(benchmark::State &state) {
  Translator t("ueb2.btb", "ueb2.sct", TemplateStyle);
  if (t.rc != 0 || StyledPrint().empty()) {
    state.SkipWithError("tables or text not found");
    return;
  }
  for (auto _ : state) t.Run(StyledPrint(), nullptr);
  Report(state, StyledPrint());
}
BENCHMARK(BM_ContractedStyledPrintToBraille)->Unit(benchmark::kMillisecond);

void BM_ContractedBrailleToPrint(benchmark::State &state) {
  Translator fw("ueb2.btb", "ueb2.sct");
  Translator t("ueb2b.btb", "ueb2b.sct");
  if (fw.rc != 0 || t.rc != 0 || Print().empty()) {
    state.SkipWithError("tables or text not found");
    return;
  }
  std::string braille;
  fw.Run(Print(), &braille);
  for (auto _ : state) t.Run(braille, nullptr);
  Report(state, braille);
}
BENCHMARK(BM_ContractedBrailleToPrint)->Unit(benchmark::kMillisecond);

}  // namespace
