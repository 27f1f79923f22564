// Sine tones as WAV files.
#include "files/zorWavTone.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The block, all numbers little-endian:
//
//   OFFSET SIZE CONTENT
//   0      4    "RIFF"
//   4      4    samples + 36
//   8      4    "WAVE"
//   12     4    "fmt "
//   16     4    16, the format chunk's size
//   20     2    1, PCM
//   22     2    1 channel
//   24     4    11025 samples a second
//   28     4    11025 bytes a second
//   32     2    1, block align
//   34     2    8 bits a sample
//   36     4    "data"
//   40     4    samples
//   44     n    the samples, unsigned; 128 is silence

namespace {

const int kRate = 11025;
const int kHeader = 44;

void Put(unsigned char *at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) at[i] = static_cast<unsigned char>(v & 0xFF);
}

long Samples(int milliseconds) {
  if (milliseconds <= 0) return 0;
  return static_cast<long>(static_cast<long long>(milliseconds) * kRate / 1000);
}

}  // namespace

unsigned char *alloc_wavtone(int frequency, int milliseconds) {
  const long n = Samples(milliseconds);
  auto *b = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(kHeader + n)));
  if (!b) return nullptr;
  std::memcpy(b, "RIFF", 4);
  Put(b + 4, static_cast<uint32_t>(n + 36), 4);
  std::memcpy(b + 8, "WAVE", 4);
  std::memcpy(b + 12, "fmt ", 4);
  Put(b + 16, 16, 4);
  Put(b + 20, 1, 2);
  Put(b + 22, 1, 2);
  Put(b + 24, kRate, 4);
  Put(b + 28, kRate, 4);
  Put(b + 32, 1, 2);
  Put(b + 34, 8, 2);
  std::memcpy(b + 36, "data", 4);
  Put(b + 40, static_cast<uint32_t>(n), 4);
  const double step = 2.0 * M_PI * frequency / kRate;
  for (long i = 0; i < n; ++i) {
    int v = static_cast<int>((std::sin(step * static_cast<double>(i)) + 1.0) * 128.0);
    // Only a sine of exactly 1 reaches 256, one past the byte.
    b[kHeader + i] = static_cast<unsigned char>(v > 255 ? 255 : v);
  }
  return b;
}
