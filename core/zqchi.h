// Character codes of the core: the 8-bit vemsi code of document text, the
// 16-bit Quoricode in which one value is one character, their class and case
// operations, and the character tables loaded from "chitab.txt" with the
// single-character conversions over them.
#pragma once

#include <cstdio>

struct zqios__s_stream;

// ---- Quoricode values ----
//
// A one-byte vemsi character has the same value in Quoricode (0..255); a
// two-byte one is lead byte * 256 + second byte. Values travel in unsigned
// ints; only the low 16 bits are significant.
enum : unsigned {
  ZQCHI_CAPITAL_PREFIX = 0x9C,  // 0x9C00 + b: capital of a letter with no 8-bit capital
  ZQCHI_UNMAPPABLE = 0xF52A,    // what every conversion into Quoricode gives for no mapping
  ZQCHI_EOF = 0xFF7F,           // what the byte readers give for end of input (-1)
};

// Class flags of a vemsi byte.
enum {
  ZQCHI_DIGIT = 0x01,
  ZQCHI_LETTER = 0x02,
  ZQCHI_LOWER = 0x04,
  ZQCHI_UPPER = 0x08,
  ZQCHI_PRINTABLE = 0x10,  // space included
  ZQCHI_LEAD = 0x20,       // first byte of a two-byte character
};

// One entry of the class table: fixed data, independent of any data file.
struct zqchi__s_class {
  int flags;  // ZQCHI_ flags
  int lower;  // lower-case form (the byte itself when it has none)
  int upper;  // upper-case form; 0x9C in a lower-case letter: its capital is 0x9C00 + byte
};

// Class and case partners of every vemsi byte. The first 128 agree with ASCII.
extern const zqchi__s_class _vemsi[256];

// ---- Two-level maps over the 16-bit range ----
//
// 256 page pointers indexed by the high byte, each page 256 entries indexed by
// the low byte. A page without entries is the shared zero page, so a lookup
// never tests. Int maps and text maps have a zero page each.
struct zqchi__s_map {
  int *page[256];  // int entries; 0 = no entry
};
struct zqchi__s_textmap {
  const char **page[256];  // zero-terminated texts; null = no entry
};
extern int chicp[256];                // zero page of the int maps; never written
extern const char *chicp_text[256];  // zero page of the text maps; never written

inline int zqchi_map_get(const zqchi__s_map *map, unsigned c) {
  return map->page[(c >> 8) & 0xFF][c & 0xFF];
}
inline const char *zqchi_textmap_get(const zqchi__s_textmap *map, unsigned c) {
  return map->page[(c >> 8) & 0xFF][c & 0xFF];
}
// Sets one entry, giving its page a block of its own first; -1 without memory.
int zqchi_map_set(zqchi__s_map *map, unsigned c, int value);

// The tables filled by chiini (process-wide; empty until loaded).
extern zqchi__s_map chiul;         // capital -> its lower-case partner; below 0x61 a marker (1 combining)
extern zqchi__s_map chilu;         // lower-case letter -> its capital
extern zqchi__s_textmap chdiwa;    // character -> Windows ANSI text
extern zqchi__s_map chdiwas_t;     // character -> single Windows ANSI byte
extern zqchi__s_textmap chdimr;    // character -> Mac Roman text
extern zqchi__s_map chdimrs_t;     // character -> single Mac Roman byte
extern zqchi__s_map chdiu_t;       // character -> Unicode value
extern zqchi__s_map chudi_t;       // Unicode value (0..0xFFFF) -> character
extern int _wadi[128];             // Windows ANSI byte 0x80 + i -> character; 0 none
extern int _mrdi[128];             // Mac Roman byte 0x80 + i -> character; 0 none

enum { ZQCHI_COMBINING = 1 };  // marker in chiul

// ---- Classes and case (tables above 255 need chiini) ----

int chall(unsigned c);      // lower-case letter?
int chalu(unsigned c);      // upper-case letter?
unsigned chlwc(unsigned c); // lower-case form, or c
unsigned chupc(unsigned c); // upper-case form, or c (0x83 gives 0x9C83)
int chcmb(unsigned c);      // combining mark?

// Byte index of the vemsi form of c into *out; 1 while another byte follows.
int chdids(unsigned c, int index, char *out);
// Gathers a character from vemsi bytes into *acc: returns 1 while more bytes
// are needed (after a lead byte, whatever index is), 0 when it is complete.
// byte -1 (end of input) gives ZQCHI_EOF.
int chdsdi(int byte, int index, unsigned *acc);
// As chdsdi, for the byte form in which 0x9C before a lower-case letter means
// its capital.
int chibdi(int byte, int index, unsigned *acc);

// ---- Loading ----

// Loads the tables once per process from name (null: "chitab.txt"), found on
// the search prefixes by its lower-cased name, or as written when a given name
// is not found there. 0, or -1 when the file is missing or bad. A failed load
// leaves the tables empty, so the next call tries again instead of pretending.
int chiini(const char *name);
// The same loader over an open file (not closed here).
int chiini_fp(FILE *file);
// The same loader over an active stream (not closed here).
int chiini_stream(zqios__s_stream *stream);
// 1 once tables are loaded.
int chiini_succeeded();
// Frees the tables and returns to the unloaded state, so that a test or a tool
// can load another file.
void chifin();

// ---- Single-character conversions ----

int chdiwas(int c, char *out);  // single Windows ANSI byte ('*' none, '#' multi-byte)
int chdimrs(int c, char *out);  // single Mac Roman byte
// Byte index of the Windows ANSI text of c (or of "{D+%04x}"); 1 while more follow.
int chdiwam(int c, int index, char *out);
int chdimrm(int c, int index, char *out);
int chdiu(int c);    // Unicode value; '*' when none
int chudi(int u);    // character; ZQCHI_UNMAPPABLE when none
int chwadi(int b);   // character for a Windows ANSI byte; -1 gives ZQCHI_EOF
int chmrdi(int b);   // the same for Mac Roman
int chdias(int c);   // ASCII form; '*' when none
int chdigem(int c);  // 8-bit form: c up to 255, else '*'
