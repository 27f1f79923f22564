// The edit buffer over a paged file with a 100 MB document: sequential
// insertion at the end (MB/s) and single-byte edits at random places
// (edits/s), with the application's buffer size and minimum slide.
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "core/zqios_ebw.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int64_t kDocument = 100 << 20;
constexpr int kBufferSize = 2048;  // "ebwsize"
constexpr int kMinSlide = 512;     // "ebwmnmr"

std::string Line(std::mt19937 &rng) {
  std::string s;
  for (int i = 0; i < 70; i++) s += static_cast<char>('a' + rng() % 26);
  return s + "\n";
}

// Writing a document through the stream kind that imports use, 256 bytes a write.
void BM_SequentialInsert(benchmark::State &state) {
  std::mt19937 rng(1);
  std::string chunk;
  while (chunk.size() < 256) chunk += Line(rng);
  chunk.resize(256);
  for (auto _ : state) {
    FILE *file = std::tmpfile();
    edch *pf = edcopn(file, 0, nullptr);
    std::vector<unsigned char> buffer(kBufferSize);
    ebwh *h = ebwini(pf, 0, 0, 0, buffer.data(), kBufferSize, 0, nullptr, 0, 0, kMinSlide);
    zqerr__s_report report;
    zqerr_report_create(&report);
    zqios__s_stream s;
    zqios_stream_create(&s, &report);
    zqios_stream_activate_ebw(&s, ZQIOS_WRITE_BINARY, h);
    for (int64_t done = 0; done < kDocument; done += static_cast<int64_t>(chunk.size()))
      zqios_stream_write(chunk.data(), 1, chunk.size(), &s);
    zqios_stream_destroy(&s);
    if (ebwgel(h) != kDocument) state.SkipWithError("document has the wrong length");
    ebwfin(h, 1);
    edccla(pf);
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * kDocument);
}
BENCHMARK(BM_SequentialInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

// Moving to a random place of the document and typing one byte there.
void BM_RandomEdits(benchmark::State &state) {
  std::mt19937 rng(2);
  FILE *file = std::tmpfile();
  edch *pf = edcopn(file, 0, nullptr);
  std::string block;
  while (block.size() < (1 << 20)) block += Line(rng);
  block.resize(1 << 20);
  for (int64_t at = 0; at < kDocument; at += static_cast<int64_t>(block.size()))
    edcwr(pf, at, block.data(), block.size());
  std::vector<unsigned char> buffer(kBufferSize);
  ebwh *h = ebwini(pf, kDocument, 0, kDocument, buffer.data(), kBufferSize, 0, nullptr, 0, 0, kMinSlide);
  for (auto _ : state) {
    ebwmca(h, static_cast<int64_t>(rng() % static_cast<uint64_t>(ebwgel(h))));
    ebwic(h, 'x');
  }
  state.SetItemsProcessed(state.iterations());
  ebwfin(h, 0);
  edccla(pf);
  std::fclose(file);
}
BENCHMARK(BM_RandomEdits)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Typing at one place: the keystroke path, in a document of state.range(0) MB.
// Every few hundred keystrokes the buffer's growth has to go back into the
// paged file, which moves the text behind the cursor: that cost grows with
// the document.
void BM_TypingInPlace(benchmark::State &state) {
  std::mt19937 rng(3);
  FILE *file = std::tmpfile();
  edch *pf = edcopn(file, 0, nullptr);
  std::string block;
  while (block.size() < (1 << 20)) block += Line(rng);
  block.resize(1 << 20);
  int64_t size = state.range(0) << 20;
  for (int64_t at = 0; at < size; at += static_cast<int64_t>(block.size()))
    edcwr(pf, at, block.data(), block.size());
  std::vector<unsigned char> buffer(kBufferSize);
  ebwh *h = ebwini(pf, size, 0, size, buffer.data(), kBufferSize, 0, nullptr, 0, 0, kMinSlide);
  ebwmca(h, size / 2);
  for (auto _ : state) {
    ebwic(h, 'x');
    ebwmcr(h);
  }
  state.SetItemsProcessed(state.iterations());
  ebwfin(h, 0);
  edccla(pf);
  std::fclose(file);
}
BENCHMARK(BM_TypingInPlace)->Arg(8)->Arg(100)->MinTime(1.0);

}  // namespace
