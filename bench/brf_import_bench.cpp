// UEBImporter::import over a 500-page braille-ready file laid out at 40
// cells by 25 lines: numbered pages with a running head, headings,
// paragraphs and lists, read from memory into memory. (The back-translation
// of the result is the translator's own benchmark.)
#include "import/zorUEBImporter.h"

#include <benchmark/benchmark.h>

#include <string>

#include "tests/import/brf/memory_importer.h"

namespace {

std::string Page(int number) {
  using brftest::Centred;
  using brftest::Right;
  std::string page;
  auto line = [&](const std::string &l) { page += l + "\n"; };
  char top[16], bottom[16];
  UEBImporter::brlpg(number / 2 + 1, top);
  UEBImporter::brlpg(number, bottom);
  line(Right(",,A ,RUNN+ ,H1D", top));
  line(Centred(",*APT] " + std::to_string(number)));
  line("");
  for (int p = 0; p < 3; ++p) {
    line("  ,! QUICK BR[N FOX JUMP$ OV] ! LAZY DOG");
    line("& ,X 0 A GD DAY = ALL ( ! ANIMALS 9");
    line("! =E/4 ,?AT IS ALL");
  }
  line("    ,F/ ITEM ( ! LI/");
  line("    ,SECOND ITEM ( ! LI/");
  for (int p = 0; p < 10; ++p) line("  ,MORE TEXT ON ! PAGE 6 FILL IT UP4");
  line(Right("", bottom));
  return page + "\f";
}

void BM_ImportBrailleReadyFile(benchmark::State &state) {
  std::string file;
  for (int i = 1; i <= 500; ++i) file += Page(i);
  brftest::MemoryImporter importer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(importer.Run(file));
    benchmark::DoNotOptimize(importer.Out().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_ImportBrailleReadyFile)->Unit(benchmark::kMillisecond);

}  // namespace
