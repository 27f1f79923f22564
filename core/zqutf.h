// Conversions between UTF-8 and code-point arrays, in the form of the
// published ConvertUTF routines: the source and target pointers are passed by
// address and advanced past what was converted. None of them checks that
// continuation bytes have the 10xxxxxx form.
#pragma once

#include <cstdint>

enum {
  ZQUTF_OK = 0,
  ZQUTF_SOURCE_EXHAUSTED = 1,  // a sequence runs past the end of the source
  ZQUTF_TARGET_EXHAUSTED = 2,  // the next sequence does not fit; nothing of it written
};

// Code points (a high surrogate followed by a low one is joined) to 1..6
// UTF-8 bytes each.
int ConvertUCS4toUTF8(const uint64_t **source_start, const uint64_t *source_end,
                      unsigned char **target_start, unsigned char *target_end);
// UTF-8 to code points; values above 0xFFFF as a surrogate pair, values above
// 0x7FFFFFFF as U+FFFD.
int ConvertUTF8toUCS4(const unsigned char **source_start, const unsigned char *source_end,
                      uint64_t **target_start, uint64_t *target_end);
// Units below 0x10000 to 1..3 UTF-8 bytes (larger units become U+FFFD).
int ConvertUCS2toUTF8(const uint32_t **source_start, const uint32_t *source_end,
                      unsigned char **target_start, unsigned char *target_end);
// UTF-8 to units; values above 0xFFFF become U+FFFD.
int ConvertUTF8toUCS2(const unsigned char **source_start, const unsigned char *source_end,
                      uint32_t **target_start, uint32_t *target_end);

// Continuation bytes that follow a UTF-8 lead byte (0 for 0x00..0xBF, up to 5).
int zqutf_trailing(unsigned char lead);
// What the accumulated value of a sequence of n continuation bytes is reduced by.
uint64_t zqutf_offset(int trailing);
// Writes code point (at most 0x7FFFFFFF) as UTF-8 into out[6]; the byte count,
// or 0 for a larger value.
int zqutf_encode(uint32_t code_point, unsigned char out[6]);
