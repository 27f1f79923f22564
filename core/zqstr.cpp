// String conversions through Quoricode.
#include "core/zqstr.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/zqchi.h"
#include "core/zqutf.h"

namespace {

// Byte texts written in place of chosen characters: table[c] for c < limit.
struct Overrides {
  const char *const *table = nullptr;
  unsigned limit = 0;
  const char *Get(unsigned c) const { return c < limit ? table[c] : nullptr; }
};

enum { kMaxCharBytes = 96 };  // longest text of one character (80) with room

// The bytes of character c in byte form kind into buf; their number, or -1
// for a form that is not a byte form.
int CharBytes(int kind, unsigned c, char *buf) {
  int i = 0;
  switch (kind) {
    case ZQSTR_VEMSI:
      while (chdids(c, i, &buf[i])) ++i;
      return i + 1;
    case ZQSTR_ANSI:
      chdiwas(static_cast<int>(c), buf);
      return 1;
    case ZQSTR_MACROMAN:
      chdimrs(static_cast<int>(c), buf);
      return 1;
    case ZQSTR_ANSI_TEXT:
      while (chdiwam(static_cast<int>(c), i, &buf[i]) && i < kMaxCharBytes - 1) ++i;
      return i + 1;
    case ZQSTR_MAC_TEXT:
      while (chdimrm(static_cast<int>(c), i, &buf[i]) && i < kMaxCharBytes - 1) ++i;
      return i + 1;
    case ZQSTR_UTF8:
      return zqutf_encode(static_cast<uint32_t>(chdiu(static_cast<int>(c))),
                          reinterpret_cast<unsigned char *>(buf));
    case ZQSTR_8BIT:
      buf[0] = static_cast<char>(chdigem(static_cast<int>(c)));
      return 1;
    case ZQSTR_ASCII:
      buf[0] = static_cast<char>(chdias(static_cast<int>(c)));
      return 1;
    default:
      return -1;
  }
}

// Quoricode to a byte form: measuring (null target or n too small) gives the
// bytes needed + 1, converting the bytes written without a terminator.
int ToBytes(int kind, const unsigned *chars, char *target, int n, const Overrides &over) {
  if (!chars) return ZQSTR_E_SOURCE;
  char buf[kMaxCharBytes];
  int total = 0;
  for (const unsigned *p = chars; *p; ++p) {
    const char *o = over.Get(*p);
    total += o ? static_cast<int>(strlen(o)) : CharBytes(kind, *p, buf);
  }
  if (!target || n < total + 1) return total + 1;
  char *out = target;
  for (const unsigned *p = chars; *p; ++p) {
    if (const char *o = over.Get(*p)) {
      size_t len = strlen(o);
      memcpy(out, o, len);
      out += len;
      continue;
    }
    int len = CharBytes(kind, *p, buf);
    memcpy(out, buf, static_cast<size_t>(len));
    out += len;
  }
  return total;
}

// Quoricode to one byte per character through f: at most n - 1 bytes and a
// terminator; the count, or count + 1 when it reaches n - 1.
int ToSingleBytes(const unsigned *chars, char *target, int n, int (*f)(int)) {
  if (!chars) return ZQSTR_E_SOURCE;
  int count = zqstrlen(chars);
  if (!target || n <= 0) return count + 1;
  int i = 0;
  for (; i < count && i < n - 1; ++i) target[i] = static_cast<char>(f(static_cast<int>(chars[i])));
  target[i] = '\0';
  return count >= n - 1 ? count + 1 : count;
}

// Bytes of a one-byte code page to Quoricode through f; a byte with no
// character becomes the unmappable one rather than ending the string. With
// inserts, a byte that has an entry stands for that Quoricode string.
int FromCodePage(const char *bytes, unsigned *target, int n, int (*f)(int),
                 const void *const *inserts) {
  if (!bytes) return ZQSTR_E_SOURCE;
  int count = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes); *p; ++p)
    count += inserts && inserts[*p] ? zqstrlen(static_cast<const unsigned *>(inserts[*p])) : 1;
  if (!target || n <= count) return count + 1;
  unsigned *out = target;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes); *p; ++p) {
    if (inserts && inserts[*p]) {
      for (const unsigned *q = static_cast<const unsigned *>(inserts[*p]); *q; ++q) *out++ = *q;
      continue;
    }
    int c = f(*p);
    *out++ = c ? static_cast<unsigned>(c) : ZQCHI_UNMAPPABLE;
  }
  return count;
}

// The vemsi bytes of a Unicode value: *bytes points at buf[kMaxCharBytes] or
// at the override text; returns their number.
int UnicodeBytes(unsigned value, char *buf, const char **bytes, const zqchi__s_unimap *unimap) {
  *bytes = buf;
  if (value == 0) {
    buf[0] = 0;
    return 1;
  }
  if (unimap && value <= 0xFFFF) {
    if (const char *text = zqchi_unimap_get(unimap, value)) {
      *bytes = text;
      return static_cast<int>(strlen(text));
    }
  }
  unsigned s = value - 0xAC00;
  if (value >= 0xAC00 && s <= 0x2BAF) {  // Hangul syllable: initial, vowel, final jamo
    unsigned l = s / 588, v = (s / 28) % 21, t = s % 28;
    unsigned vowel = 0x91 + v;
    if (vowel == ZQCHI_CAPITAL_PREFIX) vowel = 0x2C;  // 0x9C is a lead byte
    int n = 0;
    buf[n++] = static_cast<char>(0xE6);
    buf[n++] = static_cast<char>(0x30 + l);
    buf[n++] = static_cast<char>(0xE6);
    buf[n++] = static_cast<char>(vowel);
    if (t) {
      buf[n++] = static_cast<char>(0xE7);
      buf[n++] = static_cast<char>(0x57 + t);
    }
    return n;
  }
  unsigned c = static_cast<unsigned>(chudi(static_cast<int>(value)));
  int i = 0;
  while (chdids(c, i, &buf[i])) ++i;
  return i + 1;
}

// Appends bytes to target[n]; false when one does not fit.
struct ByteOut {
  char *target;
  int n;
  int used = 0;
  bool Put(const char *bytes, int len) {
    if (used + len > n) {
      int room = n - used;
      memcpy(target + used, bytes, static_cast<size_t>(room));  // what fits stays
      used = n;
      return false;
    }
    memcpy(target + used, bytes, static_cast<size_t>(len));
    used += len;
    return true;
  }
};

}  // namespace

int zqstrlen(const unsigned *chars) {
  int n = 0;
  if (chars)
    while (chars[n]) ++n;
  return n;
}

int strdsdi(const char *bytes, unsigned *target, int n) {
  if (!bytes) return ZQSTR_E_SOURCE;
  int count = 0;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
  while (*p) {
    unsigned acc = 0;
    int index = 0;
    while (chdsdi(*p, index, &acc)) {
      ++p, ++index;
      if (!*p) return ZQSTR_E_TRUNCATED;
    }
    ++p;
    ++count;
  }
  if (count == 0) return 0;
  if (!target || n <= count) return count + 1;
  p = reinterpret_cast<const unsigned char *>(bytes);
  for (int i = 0; i < count; ++i) {
    unsigned acc = 0;
    int index = 0;
    while (chdsdi(*p++, index++, &acc)) {
    }
    target[i] = acc;
  }
  return count;
}

int strwadi(const char *bytes, unsigned *target, int n) {
  return FromCodePage(bytes, target, n, chwadi, nullptr);
}
int strmrdi(const char *bytes, unsigned *target, int n) {
  return FromCodePage(bytes, target, n, chmrdi, nullptr);
}

int strutdi(const char *utf8, unsigned *target, int n) {
  if (!utf8) return ZQSTR_E_SOURCE;
  const unsigned char *end = reinterpret_cast<const unsigned char *>(utf8) + strlen(utf8);
  // Two passes, so that a target too small is measured and left untouched.
  auto pass = [&](unsigned *out) {
    const unsigned char *s = reinterpret_cast<const unsigned char *>(utf8);
    int count = 0;
    uint32_t chunk[64];
    while (s < end) {
      uint32_t *t = chunk;
      int rc = ConvertUTF8toUCS2(&s, end, &t, chunk + 64);
      for (uint32_t *q = chunk; q < t; ++q, ++count)
        if (out) out[count] = static_cast<unsigned>(chudi(static_cast<int>(*q)));
      if (rc == ZQUTF_SOURCE_EXHAUSTED) break;
    }
    return count;
  };
  int count = pass(nullptr);
  if (!target || n <= count) return count + 1;
  return pass(target);
}

int strdsu(const char *bytes, unsigned *target, int n) {
  if (!bytes) return ZQSTR_E_SOURCE;
  int count = 0;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
  while (*p) {
    unsigned acc = 0;
    int index = 0;
    while (chdsdi(*p, index, &acc) && p[1]) ++p, ++index;
    ++p;
    if (target && count < n - 1) target[count] = static_cast<unsigned>(chdiu(static_cast<int>(acc)));
    ++count;
  }
  if (target && n > 0) target[count < n - 1 ? count : n - 1] = 0;
  return count + 1;
}

int strdiu(const unsigned *chars, unsigned *target, int n) {
  if (!chars) return ZQSTR_E_SOURCE;
  int count = 0;
  for (; chars[count]; ++count)
    if (target && count < n - 1)
      target[count] = static_cast<unsigned>(chdiu(static_cast<int>(chars[count])));
  if (target && n > 0) target[count < n - 1 ? count : n - 1] = 0;
  return count + 1;
}

int strudi(const unsigned *values, unsigned *target, int n) {
  if (!values) return ZQSTR_E_SOURCE;
  int count = 0;
  for (; values[count]; ++count)
    if (target && n > 1 && count < n - 1)
      target[count] = static_cast<unsigned>(chudi(static_cast<int>(values[count])));
  // Always terminated, also when the text fills the target.
  if (target && n > 1) target[count < n - 1 ? count : n - 1] = 0;
  return count + 1;
}

int chuds(unsigned value, int index, char *out, const zqchi__s_unimap *unimap) {
  assert(out);
  char buf[kMaxCharBytes];
  const char *bytes;
  int n = UnicodeBytes(value, buf, &bytes, unimap);
  if (index < 0 || index >= n) {
    *out = ' ';
    return 0;
  }
  *out = bytes[index];
  return index + 1 < n;
}

int struds(const unsigned *values, char *target, int n, const zqchi__s_unimap *unimap) {
  if (!values || !target) return ZQSTR_E_NULL;
  ByteOut out{target, n};
  char buf[kMaxCharBytes];
  const char *bytes;
  for (const unsigned *p = values; *p; ++p) {
    int len = UnicodeBytes(*p, buf, &bytes, unimap);
    if (!out.Put(bytes, len)) return ZQSTR_E_SMALL;
  }
  if (!out.Put("", 1)) return ZQSTR_E_SMALL;
  return out.used;
}

int strutf8ds(const char *utf8, char *target, int n, const zqchi__s_unimap *unimap) {
  if (!utf8 || !target) return ZQSTR_E_NULL;
  ByteOut out{target, n};
  char buf[kMaxCharBytes];
  const char *bytes;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8);
  while (*p) {
    int extra = zqutf_trailing(*p);
    uint64_t v = *p++;
    bool ended = false;
    for (int i = 0; i < extra; ++i, ++p) {
      if (!*p) {  // the source ends inside a sequence: the conversion ends here
        ended = true;
        break;
      }
      if (*p < 0x80 || *p > 0xBF) return ZQSTR_E_MALFORMED;
      v = (v << 6) + *p;
    }
    if (ended) break;
    v -= zqutf_offset(extra);
    if (v > 0x7FFFFFFF) return ZQSTR_E_MALFORMED;
    int len = UnicodeBytes(static_cast<unsigned>(v), buf, &bytes, unimap);
    if (!out.Put(bytes, len)) return ZQSTR_E_SMALL;
  }
  if (!out.Put("", 1)) return ZQSTR_E_SMALL;
  return out.used;
}

int strdids(const unsigned *chars, char *target, int n) {
  return ToBytes(ZQSTR_VEMSI, chars, target, n, Overrides{});
}
int strdiwas(const unsigned *chars, char *target, int n) {
  return ToBytes(ZQSTR_ANSI, chars, target, n, Overrides{});
}
int strdimrs(const unsigned *chars, char *target, int n) {
  return ToBytes(ZQSTR_MACROMAN, chars, target, n, Overrides{});
}
int strdiwam(const unsigned *chars, char *target, int n) {
  return ToBytes(ZQSTR_ANSI_TEXT, chars, target, n, Overrides{});
}
int strdimrm(const unsigned *chars, char *target, int n) {
  return ToBytes(ZQSTR_MAC_TEXT, chars, target, n, Overrides{});
}
int strdiut(const unsigned *chars, char *target, int n) {
  return ToBytes(ZQSTR_UTF8, chars, target, n, Overrides{});
}
int strdiwa(const unsigned *chars, char *target, int n, int multi) {
  return multi ? strdiwam(chars, target, n) : strdiwas(chars, target, n);
}
int strdimr(const unsigned *chars, char *target, int n, int multi) {
  return multi ? strdimrm(chars, target, n) : strdimrs(chars, target, n);
}
int strdias(const unsigned *chars, char *target, int n) {
  return ToSingleBytes(chars, target, n, chdias);
}
int strdigem(const unsigned *chars, char *target, int n) {
  return ToSingleBytes(chars, target, n, chdigem);
}

int strconv(const void *source, int from_kind, void *target, int to_kind, int length,
            const void *const *map) {
  if (!source) return ZQSTR_E_SOURCE;
  auto zero_rest = [&](int result) {
    if (!target || result < 0 || result >= length) return;
    if (to_kind == ZQSTR_QUORICODE || to_kind == ZQSTR_UNICODE)
      memset(static_cast<unsigned *>(target) + result, 0,
             sizeof(unsigned) * static_cast<size_t>(length - result));
    else
      memset(static_cast<char *>(target) + result, 0, static_cast<size_t>(length - result));
  };

  // Unicode and UTF-8 go straight into vemsi bytes.
  if ((from_kind == ZQSTR_UNICODE || from_kind == ZQSTR_UTF8) && to_kind == ZQSTR_VEMSI) {
    int rc = from_kind == ZQSTR_UNICODE
                 ? struds(static_cast<const unsigned *>(source), static_cast<char *>(target),
                          length, nullptr)
                 : strutf8ds(static_cast<const char *>(source), static_cast<char *>(target),
                             length, nullptr);
    zero_rest(rc);
    return rc;
  }

  bool code_page = from_kind == ZQSTR_ANSI || from_kind == ZQSTR_MACROMAN;
  int (*byte_to_char)(int) = from_kind == ZQSTR_ANSI ? chwadi : chmrdi;
  const void *const *inserts = code_page && to_kind == ZQSTR_QUORICODE ? map : nullptr;
  Overrides over;
  const char **reindexed = nullptr;  // the byte overrides by the bytes' characters
  if (map && code_page && to_kind != ZQSTR_QUORICODE) {
    reindexed = static_cast<const char **>(calloc(65536, sizeof(char *)));
    if (!reindexed) return ZQSTR_E_SOURCE;
    for (int b = 1; b < 256; ++b) {
      if (!map[b]) continue;
      int c = byte_to_char(b);
      reindexed[(c ? c : static_cast<int>(ZQCHI_UNMAPPABLE)) & 0xFFFF] =
          static_cast<const char *>(map[b]);
    }
    over.table = reindexed;
    over.limit = 65536;
  } else if (map && from_kind == ZQSTR_QUORICODE) {
    over.table = reinterpret_cast<const char *const *>(map);
    over.limit = 256;
  }

  // The source as a Quoricode string.
  const unsigned *chars = nullptr;
  unsigned *owned = nullptr;
  int measured = 0;
  if (from_kind == ZQSTR_QUORICODE) {
    chars = static_cast<const unsigned *>(source);
  } else {
    const char *bytes = static_cast<const char *>(source);
    const unsigned *values = static_cast<const unsigned *>(source);
    switch (from_kind) {
      case ZQSTR_VEMSI: measured = strdsdi(bytes, nullptr, 0); break;
      case ZQSTR_ANSI: measured = FromCodePage(bytes, nullptr, 0, chwadi, inserts); break;
      case ZQSTR_MACROMAN: measured = FromCodePage(bytes, nullptr, 0, chmrdi, inserts); break;
      case ZQSTR_UNICODE: measured = strudi(values, nullptr, 0); break;
      case ZQSTR_UTF8: measured = strutdi(bytes, nullptr, 0); break;
      default: measured = -1; break;
    }
    if (measured <= 0) {
      free(reindexed);
      return ZQSTR_E_SOURCE;
    }
    owned = static_cast<unsigned *>(calloc(static_cast<size_t>(measured), sizeof(unsigned)));
    if (!owned) {
      free(reindexed);
      return ZQSTR_E_SOURCE;
    }
    switch (from_kind) {
      case ZQSTR_VEMSI: strdsdi(bytes, owned, measured); break;
      case ZQSTR_ANSI: FromCodePage(bytes, owned, measured, chwadi, inserts); break;
      case ZQSTR_MACROMAN: FromCodePage(bytes, owned, measured, chmrdi, inserts); break;
      case ZQSTR_UNICODE: strudi(values, owned, measured); break;
      case ZQSTR_UTF8: strutdi(bytes, owned, measured); break;
    }
    chars = owned;
  }

  int m = zqstrlen(chars);
  int result = 0;
  if (m > 0) {
    switch (to_kind) {
      case ZQSTR_QUORICODE:
        if (m + 1 <= length) {
          if (target) memcpy(target, chars, sizeof(unsigned) * static_cast<size_t>(m + 1));
          result = m;
        } else {
          result = m + 1;
        }
        break;
      case ZQSTR_UNICODE:
        result = strdiu(chars, nullptr, 0);
        if (result <= length && target) strdiu(chars, static_cast<unsigned *>(target), length);
        break;
      case ZQSTR_8BIT:
      case ZQSTR_ASCII:
        if (!over.table) {
          result = m + 1;
          if (result <= length && target)
            result = to_kind == ZQSTR_ASCII ? strdias(chars, static_cast<char *>(target), length)
                                            : strdigem(chars, static_cast<char *>(target), length);
          break;
        }
        [[fallthrough]];
      case ZQSTR_VEMSI:
      case ZQSTR_ANSI:
      case ZQSTR_MACROMAN:
      case ZQSTR_ANSI_TEXT:
      case ZQSTR_MAC_TEXT:
      case ZQSTR_UTF8:
        result = ToBytes(to_kind, chars, nullptr, 0, over);
        if (result <= length && target)
          result = ToBytes(to_kind, chars, static_cast<char *>(target), length, over);
        break;
      default:
        result = ZQSTR_E_SOURCE;
        break;
    }
  }
  free(owned);
  free(reindexed);
  zero_rest(result);
  return result;
}
