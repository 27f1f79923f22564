// Text forms and arithmetic of FIXED_2 amounts.
#include "base/zorFixed2.h"

#include <climits>
#include <cstring>

char *fixed2toa(char *out, long value) {
  char *p = out;
  unsigned long v;
  if (value < 0) {
    *p++ = '-';
    v = 0UL - static_cast<unsigned long>(value);
  } else {
    v = static_cast<unsigned long>(value);
  }
  // The smallest power of ten, at least 1000, above the amount.
  unsigned long base = 1000;
  while (v >= base && base <= ULONG_MAX / 10) base *= 10;
  if (v >= base) {   // only the largest amounts: one more digit in front
    unsigned long lead = v / base;
    *p++ = static_cast<char>('0' + lead);
    v %= base;
  }
  while (base >= 10) {
    unsigned long before = base;
    base /= 10;
    *p++ = static_cast<char>('0' + v / base);
    v %= base;
    if (before == 1000) *p++ = '.';
  }
  *p = '\0';
  return out;
}

long atofixed2(const char *text) {
  if (!text) return 0;
  const char *p = text;
  long whole = 0;
  bool overflow = false;
  for (; *p >= '0' && *p <= '9'; p++) {
    int digit = *p - '0';
    if (whole > (LONG_MAX / 100 - digit) / 10) overflow = true;
    else whole = whole * 10 + digit;
  }
  if (overflow) return LONG_MAX / 100 * 100;
  if (*p != '.') return whole * 100;
  p++;
  long thousandths = 0;
  static const int kWeights[3] = {100, 10, 1};
  for (int i = 0; i < 3 && *p >= '0' && *p <= '9'; i++, p++) thousandths += (*p - '0') * kWeights[i];
  return whole * 100 + (thousandths + 5) / 10;
}

int fixed_2_to_int(long value) { return static_cast<int>((value + 50) / 100); }

long fixed_2_mul(long a, long b) { return (a * b + 50) / 100; }

long fixed_2_div(long a, long b) { return b == 0 ? 0 : a * 100 / b; }
