// The 10-byte header at the start of every binary data file of the system
// (documents and templates, the code-name table, spelling word lists, the
// WordPerfect style file). What the three fields mean is each format's own.
#pragma once

#include <cstdint>
#include <cstdio>

// The header in memory.
struct zq_gbf {
  uint16_t first;   // first field (typically the file kind)
  uint16_t second;  // second field (typically a flag or sub-kind)
  uint16_t third;   // third field (typically the format version)
  int64_t length;   // 10 once a header was read or written
};

enum { ZQ_GBF_SIZE = 10 };

// Writes the magic and the three fields into buffer[10]; sets the length.
void zqsgbf(unsigned char *buffer, zq_gbf *header);
// Reads a header from bytes[10]: 1, or 0 (header unchanged) for a wrong magic.
int zqfgbf(zq_gbf *header, const unsigned char *bytes);
// Reads the header from the start of file (rewound first), leaving it at
// offset 10: 1, or 0 for a short file or a wrong magic.
int zqogbf(FILE *file, zq_gbf *header);
