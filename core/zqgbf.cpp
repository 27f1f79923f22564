// The generic binary file header.
//
//   OFFSET SIZE CONTENT (numbers big-endian)
//   0      4    magic FF 51 52 4E (0xFF and "QRN")
//   4      2    first field
//   6      2    second field
//   8      2    third field
//   10          the format's own data
#include "core/zqgbf.h"

#include <cassert>
#include <cstring>

#include "core/zqtxt.h"

namespace {
const unsigned char kMagic[4] = {0xFF, 'Q', 'R', 'N'};
}

void zqsgbf(unsigned char *buffer, zq_gbf *header) {
  assert(buffer && header);
  memcpy(buffer, kMagic, sizeof kMagic);
  unsigned char *p = spiu(buffer + 4, 2, header->first);
  p = spiu(p, 2, header->second);
  spiu(p, 2, header->third);
  header->length = ZQ_GBF_SIZE;
}

int zqfgbf(zq_gbf *header, const unsigned char *bytes) {
  assert(header && bytes);
  if (memcmp(bytes, kMagic, sizeof kMagic) != 0) return 0;
  header->first = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  header->second = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  header->third = static_cast<uint16_t>((bytes[8] << 8) | bytes[9]);
  header->length = ZQ_GBF_SIZE;
  return 1;
}

int zqogbf(FILE *file, zq_gbf *header) {
  assert(file && header);
  rewind(file);
  unsigned char bytes[ZQ_GBF_SIZE];
  if (fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return 0;
  return zqfgbf(header, bytes);
}
