// Whole-string conversions between character forms, always through
// Quoricode, and the Unicode override map that imports use to write chosen
// Unicode values as chosen vemsi bytes.
//
// Byte forms are zero-terminated byte strings; Quoricode and Unicode strings
// are zero-terminated arrays of 32-bit unsigned ints.
#pragma once

struct zqios__s_stream;

// Forms that strconv converts between.
enum {
  ZQSTR_QUORICODE = 0,
  ZQSTR_VEMSI = 1,
  ZQSTR_ANSI = 2,        // Windows ANSI, one byte per character
  ZQSTR_MACROMAN = 3,    // Mac Roman, one byte per character
  ZQSTR_ANSI_TEXT = 4,   // Windows ANSI, multi-byte texts (target only)
  ZQSTR_MAC_TEXT = 5,    // Mac Roman, multi-byte texts (target only)
  ZQSTR_UNICODE = 6,
  ZQSTR_UTF8 = 7,
  ZQSTR_8BIT = 8,        // characters above 255 become '*' (target only)
  ZQSTR_ASCII = 9,       // target only
};

// Results of the direct converters.
enum {
  ZQSTR_E_SOURCE = -1,     // null or unusable source; strconv failures
  ZQSTR_E_TRUNCATED = -2,  // vemsi bytes end inside a two-byte character
  ZQSTR_E_MALFORMED = -3,  // malformed UTF-8
  ZQSTR_E_NULL = -4,       // null argument
  ZQSTR_E_SMALL = -5,      // target too small
};

// Unicode override map: 256 pages (null = none) of 256 texts, indexed by the
// high and low byte of a Unicode value; a text is the vemsi bytes to write.
struct zqchi__s_unimap {
  char **page[256];
};

// Converts source (form from_kind) into target (form to_kind, capacity length
// in units for forms 0 and 6, in bytes otherwise). The converter's result on
// success; the size needed when it does not fit (nothing written); 0 for an
// empty source (-1 for an empty vemsi one); -1 for a form that is not
// accepted. A result below length has the rest of the target zeroed. map, when
// not null, holds 256 overrides indexed by a byte (see the callers' notes:
// Quoricode strings for ANSI or Mac Roman into Quoricode, else byte texts).
int strconv(const void *source, int from_kind, void *target, int to_kind, int length,
            const void *const *map);

// Number of elements before the terminating 0.
int zqstrlen(const unsigned *chars);

// vemsi bytes to Quoricode. With a null target or n too small it measures
// (count + 1; 0 for an empty string), else converts (characters written, no
// terminator). -2 when the bytes end in a lead byte, -1 for a null source.
int strdsdi(const char *bytes, unsigned *target, int n);
// Windows ANSI or Mac Roman bytes to Quoricode, measured and converted as
// strdsdi does; a byte without a character becomes ZQCHI_UNMAPPABLE.
int strwadi(const char *bytes, unsigned *target, int n);
int strmrdi(const char *bytes, unsigned *target, int n);
// UTF-8 to Quoricode, measured and converted as strdsdi does; stops at a
// sequence that runs past the end.
int strutdi(const char *utf8, unsigned *target, int n);
// vemsi bytes or Quoricode to Unicode: count + 1; a non-null target gets at
// most n - 1 values and a terminator.
int strdsu(const char *bytes, unsigned *target, int n);
int strdiu(const unsigned *chars, unsigned *target, int n);
// Unicode to Quoricode: count + 1; with n above 1 the target gets at most
// n - 1 characters and always a terminator.
int strudi(const unsigned *values, unsigned *target, int n);
// Unicode to vemsi bytes (Hangul syllables decomposed into jamo, unimap
// overrides first): bytes written with the terminator; -5 when the next byte
// does not fit (what was written stays); -4 for a null source or target.
int struds(const unsigned *values, char *target, int n, const zqchi__s_unimap *unimap);
// UTF-8 to vemsi bytes, each character as struds writes it; -3 when malformed.
int strutf8ds(const char *utf8, char *target, int n, const zqchi__s_unimap *unimap);
// Quoricode to the byte forms. Measuring (null target or n too small): bytes
// needed + 1; converting: bytes written, no terminator.
int strdids(const unsigned *chars, char *target, int n);
int strdiwas(const unsigned *chars, char *target, int n);
int strdimrs(const unsigned *chars, char *target, int n);
int strdiwam(const unsigned *chars, char *target, int n);
int strdimrm(const unsigned *chars, char *target, int n);
int strdiut(const unsigned *chars, char *target, int n);
// Single-byte (multi == 0) or multi-byte forms.
int strdiwa(const unsigned *chars, char *target, int n, int multi);
int strdimr(const unsigned *chars, char *target, int n, int multi);
// Quoricode to ASCII or the 8-bit form: at most n - 1 bytes and a terminator;
// the count, or count + 1 when the count is n - 1 or more.
int strdias(const unsigned *chars, char *target, int n);
int strdigem(const unsigned *chars, char *target, int n);

// Byte index of the vemsi form of a Unicode value into *out; 1 while more
// bytes follow.
int chuds(unsigned value, int index, char *out, const zqchi__s_unimap *unimap);

// An empty override map, or null without memory.
zqchi__s_unimap *zqchi_unimap_create();
// Enters the lines "U+hhhh: text" of a stream into map (the last line for a
// value wins); "[" and "]" in the text stand for the code delimiters and
// "{U+hhhh}" for the vemsi bytes of that Unicode value. Always 0.
int zqchi_unimap_read(zqchi__s_unimap *map, zqios__s_stream *stream);
// The text for a Unicode value, or null.
const char *zqchi_unimap_get(const zqchi__s_unimap *map, unsigned value);
// Frees every text, every page and the map.
void zqchi_unimap_destroy(zqchi__s_unimap *map);
