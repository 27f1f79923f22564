// zq_mksplash: draws the start-up picture "splash_zor_256.bmp": the word
// "zindle" as raised braille dots (six-dot cells of the English braille
// code) on a dark page, written as an uncompressed 24-bit Windows bitmap.
//
//   usage: zq_mksplash out.bmp
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const int kSize = 256;

// Dots of each letter as the bits 1..6 of its cell (dot n is bit n - 1).
struct Cell {
  char letter;
  int dots;
};
const Cell kWord[] = {
    {'z', 0x35},   // dots 1 3 5 6
    {'i', 0x0A},   // dots 2 4
    {'n', 0x1D},   // dots 1 3 4 5
    {'d', 0x19},   // dots 1 4 5
    {'l', 0x07},   // dots 1 2 3
    {'e', 0x11},   // dots 1 5
};

void Put16(std::vector<uint8_t> &b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t> &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: zq_mksplash out.bmp\n");
    return 2;
  }
  // Pixels, top row first, as red, green, blue.
  std::vector<uint8_t> rgb(kSize * kSize * 3);
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) {
      uint8_t *p = &rgb[(y * kSize + x) * 3];
      p[0] = 20;
      p[1] = 40 + y / 8;
      p[2] = 90 + y / 4;
    }
  // Six cells in one row, centred: dot pitch 12, cell pitch 38.
  const double pitch = 12, cellPitch = 38, radius = 4.2;
  const double left = (kSize - (5 * cellPitch + pitch)) / 2, top = (kSize - 2 * pitch) / 2;
  for (int c = 0; c < 6; c++)
    for (int d = 0; d < 6; d++) {
      bool raised = kWord[c].dots & (1 << d);
      double cx = left + c * cellPitch + (d >= 3 ? pitch : 0), cy = top + (d % 3) * pitch;
      for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); y++)
        for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); x++) {
          double r = std::hypot(x - cx, y - cy);
          if (x < 0 || y < 0 || x >= kSize || y >= kSize || r > radius) continue;
          uint8_t *p = &rgb[(y * kSize + x) * 3];
          if (raised) {
            // Lit from the upper left, so that the dot looks raised.
            double shade = 1.0 - 0.35 * ((x - cx) + (y - cy)) / (2 * radius);
            int v = int(235 * shade);
            p[0] = p[1] = p[2] = uint8_t(v > 255 ? 255 : v);
          } else if (r > radius - 1.2) {
            p[0] += 25, p[1] += 25, p[2] += 25;   // the place of an absent dot, faintly
          }
        }
    }

  // BMP: 14-byte file header, 40-byte information header, rows bottom up as
  // blue, green, red (256 * 3 bytes is already a multiple of 4).
  const uint32_t imageBytes = kSize * kSize * 3;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + imageBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, kSize);
  Put32(out, kSize);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, imageBytes);
  Put32(out, 2835);   // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = kSize - 1; y >= 0; y--)
    for (int x = 0; x < kSize; x++) {
      const uint8_t *p = &rgb[(y * kSize + x) * 3];
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
    }
  FILE *f = fopen(argv[1], "wb");
  if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
    fprintf(stderr, "zq_mksplash: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
