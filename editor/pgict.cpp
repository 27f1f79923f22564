// The code-name table: loading "dolcn.phb" and looking names up.
#include "editor/pgict.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "core/zqios.h"

unsigned char *dolcna = nullptr;
unsigned char *dolcnh = nullptr;
int dolcnn = 0;

int pgicti_file(FILE *file) {
  assert(file && "no file");
  pgictf();
  unsigned char head[PGICT_HEADER_SIZE];
  size_t got = std::fread(head, 1, sizeof head, file);
  // A header that is absent is a wrong file (2), not a short one (3).
  if (got < 10 || head[0] != 0xFF || head[1] != 0x51 || head[2] != 0x52 || head[3] != 0x4E)
    return 2;
  if (((head[6] << 8) | head[7]) != 1 || ((head[8] << 8) | head[9]) != 1) return 2;
  if (got < sizeof head) return 3;
  int n = head[10];
  dolcnh = static_cast<unsigned char *>(std::malloc(PGICT_SLOTS));
  dolcna = static_cast<unsigned char *>(std::malloc(n > 0 ? n * PGICT_ENTRY_SIZE : 1));
  if (!dolcnh || !dolcna) {
    pgictf();
    return 4;
  }
  if (std::fread(dolcnh, 1, PGICT_SLOTS, file) != PGICT_SLOTS ||
      std::fread(dolcna, PGICT_ENTRY_SIZE, n, file) != static_cast<size_t>(n)) {
    pgictf();
    return 3;
  }
  // Entry numbers beyond n, an index without an empty slot and unterminated
  // names come only from a damaged file. Refusing them here keeps every
  // lookup inside the entries, and an empty slot is what ends a probe for a
  // name the table does not hold (several slots may name one entry, so
  // n < 255 alone does not leave one empty).
  bool anyEmpty = false;
  for (int s = 0; s < PGICT_SLOTS; ++s) {
    if (dolcnh[s] == PGICT_EMPTY) anyEmpty = true;
    else if (dolcnh[s] >= n) {
      pgictf();
      return 2;
    }
  }
  if (!anyEmpty) {
    pgictf();
    return 2;
  }
  for (int i = 0; i < n; ++i) dolcna[i * PGICT_ENTRY_SIZE + PGICT_ENTRY_SIZE - 1] = 0;
  dolcnn = n;
  return 0;
}

int pgicti() {
  char found[1024] = "";
  FILE *file = fopes("dolcn.phb", "rb", found);
  if (!file) return 1;
  int rc = pgicti_file(file);
  std::fclose(file);
  return rc;
}

void pgictf() {
  std::free(dolcna);
  std::free(dolcnh);
  dolcna = nullptr;
  dolcnh = nullptr;
  dolcnn = 0;
}

int dolcn_lookup(const char *name) {
  assert(name && "no name");
  if (!dolcnh || !dolcna) return PGICT_UNKNOWN_TYPE;
  unsigned h = pgict_hash(name);
  // The loader guarantees an empty slot; the bound on the probes keeps a
  // lookup finite whatever the index holds.
  for (int probes = 0; probes < PGICT_SLOTS && dolcnh[h] != PGICT_EMPTY; ++probes) {
    const unsigned char *entry = dolcna + dolcnh[h] * PGICT_ENTRY_SIZE;
    if (std::strcmp(reinterpret_cast<const char *>(entry + 1), name) == 0) return entry[0];
    h = (h + 1) & (PGICT_SLOTS - 1);
  }
  return PGICT_UNKNOWN_TYPE;
}
