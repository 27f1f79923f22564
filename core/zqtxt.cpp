// Small text utilities of the core.
#include "core/zqtxt.h"

#include <cassert>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <unistd.h>

#include "core/zqchi.h"

// ---- Roman numerals ----

char *nroman(int n, char *text) {
  assert(text);
  if (n < 1 || n > 3999) {
    strcpy(text, "?");
    return text;
  }
  static const struct {
    int value;
    const char *letters;
  } kSteps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
                {50, "L"},   {40, "XL"},  {10, "X"},  {9, "IX"},   {5, "V"},   {4, "IV"},
                {1, "I"}};
  char *p = text;
  for (const auto &s : kSteps)
    for (; n >= s.value; n -= s.value)
      for (const char *l = s.letters; *l; ++l) *p++ = *l;
  *p = '\0';
  return text;
}

namespace {

int RomanValue(int c) {
  switch (c) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
  }
}

int RomanUpper(char c) { return _vemsi[static_cast<unsigned char>(c)].upper; }

}  // namespace

int romann(const char *text) {
  assert(text);
  size_t n = strlen(text);
  long long sum = 0;
  int largest = 0;
  for (size_t i = n; i-- > 0;) {
    int v = RomanValue(RomanUpper(text[i]));
    if (!v) return -2;
    if (v < largest) {
      sum -= v;
    } else {
      sum += v;
      largest = v;
    }
    if (sum > INT_MAX) return -1;
  }
  return static_cast<int>(sum);
}

int roman_len(const char *text) {
  assert(text);
  int n = 0;
  while (text[n] && RomanValue(RomanUpper(text[n]))) ++n;
  return n;
}

// ---- Big-endian stores ----

unsigned char *spis(unsigned char *buffer, int n, int64_t value) {
  assert(buffer && n >= 0);
  uint64_t bits = static_cast<uint64_t>(value);
  unsigned char fill = value < 0 ? 0xFF : 0x00;
  for (int i = 0; i < n; ++i) {
    int shift = 8 * (n - 1 - i);
    buffer[i] = shift >= 64 ? fill : static_cast<unsigned char>(bits >> shift);
  }
  return buffer + n;
}

unsigned char *spiu(unsigned char *buffer, int n, uint64_t value) {
  assert(buffer && n >= 0);
  for (int i = 0; i < n; ++i) {
    int shift = 8 * (n - 1 - i);
    buffer[i] = shift >= 64 ? 0 : static_cast<unsigned char>(value >> shift);
  }
  return buffer + n;
}

// ---- Bounded strings ----

namespace {

template <typename C>
C *CopyBounded(C *target, const C *source, size_t size) {
  assert(target && source);
  if (size == 0) return target;
  size_t i = 0;
  for (; i + 1 < size && source[i]; ++i) target[i] = source[i];
  target[i] = 0;
  return target;
}

template <typename C>
C *AppendBounded(C *target, const C *source, size_t size) {
  assert(target && source);
  if (size == 0) return target;
  size_t used = 0;
  while (used < size && target[used]) ++used;
  if (used == size) {
    target[size - 1] = 0;
    return target;
  }
  CopyBounded(target + used, source, size - used);
  return target;
}

// Lower-cased as tolower would, without handing it values it must not get.
int LowerByte(unsigned char c) { return c < 0x80 ? tolower(c) : c; }

}  // namespace

char *strcpx(char *target, const char *source, size_t size) {
  return CopyBounded(target, source, size);
}
char *strcax(char *target, const char *source, size_t size) {
  return AppendBounded(target, source, size);
}
wchar_t *wcscpx(wchar_t *target, const wchar_t *source, size_t size) {
  return CopyBounded(target, source, size);
}
wchar_t *wcscax(wchar_t *target, const wchar_t *source, size_t size) {
  return AppendBounded(target, source, size);
}

int strcic(const char *a, const char *b) {
  assert(a && b);
  for (;; ++a, ++b) {
    int x = static_cast<signed char>(LowerByte(static_cast<unsigned char>(*a)));
    int y = static_cast<signed char>(LowerByte(static_cast<unsigned char>(*b)));
    if (x != y) return x - y;
    if (!x) return 0;
  }
}

const char *sisic(const char *haystack, const char *needle) {
  assert(haystack && needle);
  size_t n = strlen(needle);
  for (const char *h = haystack;; ++h) {
    size_t i = 0;
    while (i < n && h[i] &&
           LowerByte(static_cast<unsigned char>(h[i])) ==
               LowerByte(static_cast<unsigned char>(needle[i])))
      ++i;
    if (i == n) return h;
    if (!*h) return nullptr;
  }
}

const wchar_t *wsiwsic(const wchar_t *haystack, const wchar_t *needle) {
  assert(haystack && needle);
  size_t n = wcslen(needle);
  auto lower = [](wchar_t c) { return c < 0x80 ? static_cast<wchar_t>(tolower(c)) : c; };
  for (const wchar_t *h = haystack;; ++h) {
    size_t i = 0;
    while (i < n && h[i] && lower(h[i]) == lower(needle[i])) ++i;
    if (i == n) return h;
    if (!*h) return nullptr;
  }
}

// ---- Files ----

namespace {

bool Narrow(const wchar_t *wide, char *out, size_t size) {
  if (!wide) return false;
  size_t n = wcstombs(out, wide, size);
  return n != static_cast<size_t>(-1) && n < size;
}

}  // namespace

FILE *zq_wfopen(const wchar_t *path, const wchar_t *mode) {
  char p[257], m[21];
  if (!Narrow(path, p, sizeof p) || !Narrow(mode, m, sizeof m)) return nullptr;
  return fopen(p, m);
}

FILE *zq_wfreopen(const wchar_t *path, const wchar_t *mode, FILE *file) {
  char p[257], m[21];
  if (!Narrow(path, p, sizeof p) || !Narrow(mode, m, sizeof m)) return nullptr;
  return freopen(p, m, file);
}

int yfdss(FILE *file, int64_t length) {
  assert(file);
  fflush(file);
  return ftruncate(fileno(file), static_cast<off_t>(length));
}

// ---- Random numbers ----

namespace {
int g_ix = 1, g_iy = 1, g_iz = 1;

int Seed(int v) {
  long long a = v < 0 ? -static_cast<long long>(v) : v;
  if (a == 0) a = 1;
  return static_cast<int>((a - 1) % 30000 + 1);
}
}  // namespace

void whraii(int a, int b, int c) {
  g_ix = Seed(a);
  g_iy = Seed(b);
  g_iz = Seed(c);
}

void whrini() {
  time_t now = time(nullptr);
  struct tm local;
  if (now == static_cast<time_t>(-1) || !localtime_r(&now, &local)) {
    whraii(2, 15, 42);
    return;
  }
  whraii(local.tm_year + local.tm_sec, local.tm_mon + local.tm_min, local.tm_mday + local.tm_hour);
}

int whrani() {
  g_ix = 171 * (g_ix % 177) - 2 * (g_ix / 177);
  g_iy = 172 * (g_iy % 176) - 35 * (g_iy / 176);
  g_iz = 170 * (g_iz % 178) - 63 * (g_iz / 178);
  if (g_ix < 0) g_ix += 30269;
  if (g_iy < 0) g_iy += 30307;
  if (g_iz < 0) g_iz += 30323;
  return g_ix ^ g_iy ^ g_iz;
}

void whravi(int *ix, int *iy, int *iz) {
  if (ix) *ix = g_ix;
  if (iy) *iy = g_iy;
  if (iz) *iz = g_iz;
}

// ---- Byte-range scanners ----

namespace {

size_t Count(const char *start, size_t length, char byte) {
  size_t n = 0;
  for (size_t i = 0; i < length; ++i) n += start[i] == byte;
  return n;
}

const char *LastBefore(const char *end, size_t length, char a, char b) {
  for (size_t i = 1; i <= length; ++i)
    if (end[-static_cast<ptrdiff_t>(i)] == a || end[-static_cast<ptrdiff_t>(i)] == b)
      return end - i;
  return nullptr;
}

const char *FirstOf(const char *start, size_t length, char a, char b) {
  for (size_t i = 0; i < length; ++i)
    if (start[i] == a || start[i] == b) return start + i;
  return nullptr;
}

}  // namespace

size_t ylmcrb(const char *start, size_t length) { return Count(start, length, '\n'); }
size_t ylmcfb(const char *start, size_t length) { return Count(start, length, '\f'); }
const char *ylmlcb(const char *start, size_t length, int byte) {
  return FirstOf(start, length, static_cast<char>(byte), static_cast<char>(byte));
}
const char *ylmlct(const char *end, size_t length, int byte) {
  return LastBefore(end, length, static_cast<char>(byte), static_cast<char>(byte));
}
const char *ylmlfb(const char *start, size_t length) { return FirstOf(start, length, '\f', '\f'); }
const char *ylmlft(const char *end, size_t length) { return LastBefore(end, length, '\f', '\f'); }
const char *ylmlrt(const char *end, size_t length) { return LastBefore(end, length, '\n', '\n'); }
const char *ylmlsb(const char *start, size_t length) { return FirstOf(start, length, '\n', '\f'); }

void ylmfcb(char *start, size_t length, int byte) {
  if (length) memset(start, byte, length);
}

int ylmocb(char *target, const char *source, size_t length) {
  if (!length || memcmp(target, source, length) == 0) return 0;
  memmove(target, source, length);
  return 1;
}
