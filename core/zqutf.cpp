// UTF-8 conversions.
#include "core/zqutf.h"

#include <cassert>

namespace {

constexpr uint64_t kReplacement = 0xFFFD;
constexpr uint64_t kMaximumUCS4 = 0x7FFFFFFF;
constexpr uint64_t kHighStart = 0xD800, kHighEnd = 0xDBFF;
constexpr uint64_t kLowStart = 0xDC00, kLowEnd = 0xDFFF;

}  // namespace

int zqutf_trailing(unsigned char lead) {
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

uint64_t zqutf_offset(int trailing) {
  // The marker bits of the lead byte and of each continuation byte. Values
  // accumulate in 64 bits, so the six-byte offset keeps its top bits.
  static const uint64_t kOffsets[6] = {0x00000000ULL, 0x00003080ULL,   0x000E2080ULL,
                                       0x03C82080ULL, 0xFA082080ULL, 0x3F82082080ULL};
  assert(trailing >= 0 && trailing < 6);
  return kOffsets[trailing];
}

int zqutf_encode(uint32_t ch, unsigned char out[6]) {
  static const unsigned char kFirstMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
  int n;
  if (ch < 0x80)
    n = 1;
  else if (ch < 0x800)
    n = 2;
  else if (ch < 0x10000)
    n = 3;
  else if (ch < 0x200000)
    n = 4;
  else if (ch < 0x4000000)
    n = 5;
  else if (ch <= kMaximumUCS4)
    n = 6;
  else
    return 0;
  for (int i = n - 1; i > 0; --i) {
    out[i] = static_cast<unsigned char>((ch & 0x3F) | 0x80);
    ch >>= 6;
  }
  out[0] = static_cast<unsigned char>(ch | kFirstMark[n]);
  return n;
}

namespace {

// Decodes one sequence at *s; false when it runs past end (nothing consumed).
bool Decode(const unsigned char **s, const unsigned char *end, uint64_t *value) {
  const unsigned char *p = *s;
  int extra = zqutf_trailing(*p);
  if (end - p < extra + 1) return false;
  uint64_t ch = 0;
  for (int i = 0; i <= extra; ++i) ch = (ch << 6) + *p++;
  *value = ch - zqutf_offset(extra);
  *s = p;
  return true;
}

}  // namespace

int ConvertUCS4toUTF8(const uint64_t **source_start, const uint64_t *source_end,
                      unsigned char **target_start, unsigned char *target_end) {
  const uint64_t *s = *source_start;
  unsigned char *t = *target_start;
  int rc = ZQUTF_OK;
  while (s < source_end) {
    const uint64_t *before = s;
    uint64_t ch = *s++;
    if (ch >= kHighStart && ch <= kHighEnd && s < source_end && *s >= kLowStart &&
        *s <= kLowEnd) {
      ch = ((ch - kHighStart) << 10) + (*s - kLowStart) + 0x10000;
      ++s;
    }
    if (ch > kMaximumUCS4) ch = kReplacement;
    unsigned char bytes[6];
    int n = zqutf_encode(static_cast<uint32_t>(ch), bytes);
    if (target_end - t < n) {
      s = before;  // the character stays unconverted
      rc = ZQUTF_TARGET_EXHAUSTED;
      break;
    }
    for (int i = 0; i < n; ++i) *t++ = bytes[i];
  }
  *source_start = s;
  *target_start = t;
  return rc;
}

int ConvertUTF8toUCS4(const unsigned char **source_start, const unsigned char *source_end,
                      uint64_t **target_start, uint64_t *target_end) {
  const unsigned char *s = *source_start;
  uint64_t *t = *target_start;
  int rc = ZQUTF_OK;
  while (s < source_end) {
    const unsigned char *before = s;
    uint64_t ch;
    if (!Decode(&s, source_end, &ch)) {
      rc = ZQUTF_SOURCE_EXHAUSTED;
      break;
    }
    if (ch > kMaximumUCS4) ch = kReplacement;
    if (ch > 0xFFFF) {
      if (target_end - t < 2) {
        s = before;
        rc = ZQUTF_TARGET_EXHAUSTED;
        break;
      }
      ch -= 0x10000;
      *t++ = (ch >> 10) + kHighStart;
      *t++ = (ch & 0x3FF) + kLowStart;
      continue;
    }
    if (t >= target_end) {
      s = before;
      rc = ZQUTF_TARGET_EXHAUSTED;
      break;
    }
    *t++ = ch;
  }
  *source_start = s;
  *target_start = t;
  return rc;
}

int ConvertUCS2toUTF8(const uint32_t **source_start, const uint32_t *source_end,
                      unsigned char **target_start, unsigned char *target_end) {
  const uint32_t *s = *source_start;
  unsigned char *t = *target_start;
  int rc = ZQUTF_OK;
  while (s < source_end) {
    uint32_t ch = *s;
    if (ch > 0xFFFF) ch = static_cast<uint32_t>(kReplacement);
    unsigned char bytes[6];
    int n = zqutf_encode(ch, bytes);
    if (target_end - t < n) {
      rc = ZQUTF_TARGET_EXHAUSTED;
      break;
    }
    for (int i = 0; i < n; ++i) *t++ = bytes[i];
    ++s;
  }
  *source_start = s;
  *target_start = t;
  return rc;
}

int ConvertUTF8toUCS2(const unsigned char **source_start, const unsigned char *source_end,
                      uint32_t **target_start, uint32_t *target_end) {
  const unsigned char *s = *source_start;
  uint32_t *t = *target_start;
  int rc = ZQUTF_OK;
  while (s < source_end) {
    if (t >= target_end) {
      rc = ZQUTF_TARGET_EXHAUSTED;
      break;
    }
    uint64_t ch;
    if (!Decode(&s, source_end, &ch)) {
      rc = ZQUTF_SOURCE_EXHAUSTED;
      break;
    }
    *t++ = ch > 0xFFFF ? static_cast<uint32_t>(kReplacement) : static_cast<uint32_t>(ch);
  }
  *source_start = s;
  *target_start = t;
  return rc;
}
