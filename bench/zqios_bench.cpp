// Streams one byte at a time, as the engines read and write every character.
#include "core/zqios.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

// putc into a growing buffer with a small step: the allocation must not
// follow the step, or every few bytes would reallocate.
static void BM_AutobufPutc(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    zqios__s_stream s;
    zqios_stream_create(&s, nullptr);
    zqios_stream_activate_autobuf(&s, 3, 16, 16);
    for (int i = 0; i < n; ++i) zqios_stream_putc('a' + (i & 15), &s);
    char *block = nullptr;
    size_t len = 0;
    zqios_stream_capture_buf(&s, &block, 0, &len);
    benchmark::DoNotOptimize(block);
    free(block);
    zqios_stream_destroy(&s);
  }
  state.SetBytesProcessed(state.iterations() * n);
}
BENCHMARK(BM_AutobufPutc)->Arg(1 << 16)->Arg(1 << 20);

static void BM_BufGetc(benchmark::State &state) {
  std::string text(static_cast<size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    zqios__s_stream s;
    zqios_stream_create(&s, nullptr);
    zqios_stream_activate_buf(&s, 1, text.data(), text.size());
    long sum = 0;
    for (int c; (c = zqios_stream_getc(&s)) >= 0;) sum += c;
    benchmark::DoNotOptimize(sum);
    zqios_stream_destroy(&s);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BufGetc)->Arg(1 << 20);
