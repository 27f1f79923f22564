// The code-name table "dolcn.phb": code names of coded text mapped to the
// one-byte code types that the page formatter acts on.
#pragma once

#include <cstddef>
#include <cstdio>

// File layout (big-endian; the header is the generic binary header):
//   OFFSET SIZE CONTENT
//        0    4 magic FF 51 52 4E
//        4    2 first header number (not checked)
//        6    2 second header number, must be 1
//        8    2 third header number, must be 1
//       10    1 n, the number of entries (0 to 255)
//       11 1024 hash index: slot -> entry number, 255 for an empty slot
//     1035  8*n entries: byte 0 the code type, bytes 1..7 the name, NUL-ended
enum {
  PGICT_SLOTS = 1024,       // 10-bit hash
  PGICT_EMPTY = 255,        // empty index slot; also why n stays below 256
  PGICT_ENTRY_SIZE = 8,     // type byte + 7 name bytes
  PGICT_NAME_MAX = 6,       // longest name: the gatherer cuts names to 6
  PGICT_HEADER_SIZE = 11,   // generic header + entry count
  PGICT_UNKNOWN_TYPE = 2,   // type of a name the table does not hold
};

// Process-wide table, loaded once at start-up (main thread only).
extern unsigned char *dolcna;  // entries, dolcnn x 8 bytes, in file order; null when not loaded
extern unsigned char *dolcnh;  // hash index, 1024 bytes; null when not loaded
extern int dolcnn;             // number of entries

// 10-bit hash of a code name. The table builder uses the same function, so
// it lives here. An empty name hashes to 0.
inline unsigned pgict_hash(const char *name) {
  unsigned h = static_cast<unsigned char>(name[0]);
  if (h == 0) return 0;
  for (const char *p = name + 1; *p; ++p) {
    h = h <= 31 ? h << 5 : (h << 5) | (h >> 5);
    h = (h + static_cast<unsigned char>(*p)) & 1023;
  }
  return h;
}

// Loads "dolcn.phb" from the table search path: 0 on success, 1 when the file
// cannot be opened, 2 when the header is missing or its second or third
// number is not 1 or the index is damaged (a slot names no entry, or no slot
// is empty), 3 when the file ends early, 4 when memory runs out.
int pgicti();
// Loads the table from an open binary file (left open); results as pgicti.
int pgicti_file(FILE *file);
// Frees the entries and the index.
void pgictf();
// The code type of a name; 2 when the table does not hold it (or is not loaded).
int dolcn_lookup(const char *name);
