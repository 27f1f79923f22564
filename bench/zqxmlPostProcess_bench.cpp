// Post-processing of a large marked-XML document: paragraphs with mapped
// styles and character runs, numeric references, tabs, list numbers and
// spreadsheet cells, into a growing buffer; then the passes after it over
// the same text: the Word recipe's scrub tables, the Unicode map (and its
// loading) and the hyperlink pass.
#include "import/zqxmlHyperlinks.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlPostProcess.h"
#include "import/zqxmlStyleMap.h"

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "engines/unimap.h"
#include "engines/zqscb.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Document(int paragraphs) {
  std::string text = "<body>";
  for (int i = 0; i < paragraphs; i++) {
    text += "<p class=\"Body\">  <zor:num lvl=\"0\" num-format=\"a\"/>Some <b>bold</b> and "
            "<span class=\"Emph\">stressed</span> text &#233;t&#233;<zor:tab/>with "
            "<a href=\"http://example.org/a/long/path?x=1\">a link</a>.\n</p>";
    if (i % 10 == 0)
      text += "<zor:xlc r=\"B" + std::to_string(i + 2) + "\" num=\"1234.5\" format=\"#,##0.00\"/>";
  }
  return text + "</body>";
}

const char kMap[] =
    "<m><x element='p' class='Body' style='para.'/><x element='b' style='b'/>"
    "<x element='span' style='%class%'/></m>";

// One pass of text through an engine, from a buffer into a growing one.
template <typename Pass>
void RunPass(benchmark::State &state, std::string &input, Pass pass) {
  for (auto _ : state) {
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, &input[0], input.size());
    zqios_stream_activate_autobuf(&out, ZQIOS_WRITE_BINARY, 1 << 20, 1 << 20);
    pass(&out, &in);
    benchmark::DoNotOptimize(out.written);
    zqios_stream_destroy(&out);
    zqios_stream_destroy(&in);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void BM_PostProcess(benchmark::State &state) {
  std::string input = Document(int(state.range(0)));
  zqxmlStyleMap map;
  {
    std::string m = kMap;
    zqios__s_stream in, rules;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&rules, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, &m[0], m.size());
    zqios_stream_activate_nul(&rules, ZQIOS_WRITE_BINARY);
    map.Load(&in, &rules);
    zqios_stream_destroy(&rules);
    zqios_stream_destroy(&in);
  }
  zqxmlPackage package(wxString(), wxFile::read);
  RunPass(state, input, [&](zqios__s_stream *out, zqios__s_stream *in) {
    zqxml_post_process(&package, nullptr, 0, map, out, in, 0, nullptr, nullptr, nullptr, 0, 0);
  });
}
BENCHMARK(BM_PostProcess)->Arg(1000)->Arg(10000);

// The shipped tables the Word recipe runs after post-processing whatever the
// document holds, each a pass of its own.
void BM_ScrubTables(benchmark::State &state) {
  zqcsp(ZQ_BENCH_RESOURCES);
  std::string input = Document(10000);
  static const char *const kTables[] = {"xmlcodes.sbt", "xmltags.sbt", "xmlent.sbt", "wrdcodes.sbt",
                                        "han2zor.sbt", "dashinf.sbt", "amspco.sbt"};
  zqerr__s_report report;
  zqerr_report_create(&report);
  std::vector<zqscb__s_engine> engines(sizeof kTables / sizeof *kTables);
  for (size_t k = 0; k < engines.size(); ++k) {
    zqscb_engine_create(&engines[k], &report);
    if (zqscb_engine_activate_tablename(&engines[k], kTables[k]) != 0) {
      state.SkipWithError(kTables[k]);
      return;
    }
  }
  RunPass(state, input, [&](zqios__s_stream *out, zqios__s_stream *in) {
    for (auto &e : engines) {
      zqios_stream_rewind(in, ZQIOS_READ_BINARY);
      zqscb_engine_process(&e, out, in);
    }
  });
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()) * int64_t(engines.size()));
  for (auto &e : engines) zqscb_engine_destroy(&e);
}
BENCHMARK(BM_ScrubTables)->Unit(benchmark::kMillisecond);

void BM_UnicodeMap(benchmark::State &state) {
  unimapEngineImpl engine(ZQ_BENCH_RESOURCES "UniMap/");
  engine.LoadFiles();
  if (!engine.IsOk()) {
    state.SkipWithError("the Unicode maps did not load");
    return;
  }
  std::string input = Document(10000);
  RunPass(state, input, [&](zqios__s_stream *out, zqios__s_stream *in) {
    engine.Process(out, in, UNIMAP_HAN_NONE, false, false);
  });
}
BENCHMARK(BM_UnicodeMap)->Unit(benchmark::kMillisecond);

// Reading the shipped maps, as every import's first mapping pass does; the
// Han readings are parsed only by a pass that meets an ideograph in one.
void BM_UnicodeMapLoad(benchmark::State &state) {
  for (auto _ : state) {
    unimapEngineImpl engine(ZQ_BENCH_RESOURCES "UniMap/");
    engine.LoadFiles();
    if (!engine.IsOk()) {
      state.SkipWithError("the Unicode maps did not load");
      return;
    }
  }
}
BENCHMARK(BM_UnicodeMapLoad)->Unit(benchmark::kMillisecond);

// The hyperlink pass over coded vemsi text: links written as text and
// address, bare addresses tagged, Latin letters of two bytes here and there.
void BM_Hyperlinks(benchmark::State &state) {
  zqcsp(ZQ_BENCH_RESOURCES);
  chiini(nullptr);
  std::string input;
  for (int i = 0; i < 10000; i++) {
    input += "\x1C" "es~para." "\x1F" "Some plain words of a paragraph, caf\xE9 and na\xEFve, then ";
    if (i % 10 == 0) input += "\x10" "http://example.org/a?x=1" "\x10" "a link" "\x10" " and www.x.org or a@b.org";
    input += "." "\x1C" "ee~para." "\x1F";
  }
  RunPass(state, input, [&](zqios__s_stream *out, zqios__s_stream *in) {
    zqxml_process_hyperlinks(out, in, ZQXML_LINK_BOTH, 1, ZQXML_TAG_STYLE);
  });
}
BENCHMARK(BM_Hyperlinks)->Unit(benchmark::kMillisecond);

}  // namespace
