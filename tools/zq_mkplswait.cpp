// zq_mkplswait: draws "PlsWait.png", the picture shown in place of an
// embedded image that has none yet: an hourglass of braille-like dots on a
// light grey card with a dark frame, 96 x 64 pixels, 8-bit RGB. Written as
// a PNG whose deflate stream uses stored blocks, so no compressor is needed.
//
//   usage: zq_mkplswait out.png
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const int kWidth = 96, kHeight = 64;

uint32_t Crc(const uint8_t *p, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; i++) {
    crc ^= p[i];
    for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

void Put32(std::vector<uint8_t> &b, uint32_t v) {
  for (int i = 3; i >= 0; i--) b.push_back((v >> (8 * i)) & 0xFF);
}

void Chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: zq_mkplswait out.png\n");
    return 2;
  }
  // Rows as the PNG filter byte 0 and red, green, blue.
  std::vector<uint8_t> raw;
  const double cx = kWidth / 2.0, cy = kHeight / 2.0;
  for (int y = 0; y < kHeight; y++) {
    raw.push_back(0);
    for (int x = 0; x < kWidth; x++) {
      uint8_t v = 225;
      if (x < 2 || y < 2 || x >= kWidth - 2 || y >= kHeight - 2) v = 60;   // the frame
      // Dots on a 6-pixel grid inside the two triangles of an hourglass.
      int gx = (x + 3) / 6 * 6, gy = (y + 3) / 6 * 6;
      double dy = std::fabs(gy - cy), dx = std::fabs(gx - cx);
      bool inside = dy <= 22 && dx <= dy * 0.8 + 1 && dy >= 3;
      if (inside && std::hypot(x - gx, y - gy) <= 2.0) v = 40;
      raw.push_back(v);
      raw.push_back(v);
      raw.push_back(v);
    }
  }
  // zlib: header, stored blocks of at most 65535 bytes, Adler-32.
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t at = 0; at < raw.size();) {
    size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(n & 0xFF);
    z.push_back(n >> 8);
    z.push_back(~n & 0xFF);
    z.push_back((~n >> 8) & 0xFF);
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, kWidth);
  Put32(ihdr, kHeight);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  FILE *f = fopen(argv[1], "wb");
  if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
    fprintf(stderr, "zq_mkplswait: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
