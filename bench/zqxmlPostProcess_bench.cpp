// Post-processing of a large marked-XML document: paragraphs with mapped
// styles and character runs, numeric references, tabs, list numbers and
// spreadsheet cells, into a growing buffer.
#include "import/zqxmlPackage.h"
#include "import/zqxmlPostProcess.h"
#include "import/zqxmlStyleMap.h"

#include "core/zqios.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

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
  for (auto _ : state) {
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, &input[0], input.size());
    zqios_stream_activate_autobuf(&out, ZQIOS_WRITE_BINARY, 1 << 20, 1 << 20);
    zqxml_post_process(&package, nullptr, 0, map, &out, &in, 0, nullptr, nullptr, nullptr, 0, 0);
    char *block = nullptr;
    size_t len = 0;
    zqios_stream_capture_buf(&out, &block, 0, &len);
    benchmark::DoNotOptimize(block);
    free(block);
    zqios_stream_destroy(&out);
    zqios_stream_destroy(&in);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_PostProcess)->Arg(1000)->Arg(10000);

}  // namespace
