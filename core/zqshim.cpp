// Windows C-library functions on glibc and wx.
#include "core/zqshim.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <cstdlib>
#include <cstring>

void zqwxSetThreadName(void *, const char *) {}

static char *FormatUnsigned(unsigned long value, char *buffer, int radix, bool negative) {
  char digits[72];
  int n = 0;
  do {
    int d = static_cast<int>(value % static_cast<unsigned long>(radix));
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    value /= static_cast<unsigned long>(radix);
  } while (value != 0);
  char *p = buffer;
  if (negative) *p++ = '-';
  while (n > 0) *p++ = digits[--n];
  *p = '\0';
  return buffer;
}

char *itoa(int value, char *buffer, int radix) {
  if (radix < 2 || radix > 36) radix = 10;
  if (radix == 10 && value < 0)
    return FormatUnsigned(0UL - static_cast<unsigned long>(static_cast<long>(value)), buffer, 10, true);
  return FormatUnsigned(static_cast<unsigned int>(value), buffer, radix, false);
}

char *ultoa(unsigned long value, char *buffer, int radix) {
  if (radix < 2 || radix > 36) radix = 10;
  return FormatUnsigned(value, buffer, radix, false);
}

wchar_t *zq_wcsdup(const wchar_t *text) {
  if (!text) return nullptr;
  size_t n = wcslen(text) + 1;
  auto *copy = static_cast<wchar_t *>(malloc(n * sizeof(wchar_t)));
  if (copy) wmemcpy(copy, text, n);
  return copy;
}

int zq_wcscasecmp(const wchar_t *a, const wchar_t *b) {
  return wxString(a ? a : L"").CmpNoCase(wxString(b ? b : L""));
}

int zq_wcsncasecmp(const wchar_t *a, const wchar_t *b, size_t n) {
  wxString sa(a ? a : L""), sb(b ? b : L"");
  return sa.Left(n).CmpNoCase(sb.Left(n));
}

char *_fullpath(char *target, const char *path, size_t size) {
  if (!target || !path || size == 0) return nullptr;
  wxFileName fn(wxString(path, wxConvFile));
  if (!fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE)) return nullptr;
  wxCharBuffer bytes = fn.GetFullPath().mb_str(wxConvFile);
  if (!bytes.data() || strlen(bytes.data()) >= size) return nullptr;
  strcpy(target, bytes.data());
  return target;
}

void zq_rewrite_wide_format(const wchar_t *format, wchar_t out[200]) {
  const size_t kMax = 199;
  size_t n = 0;
  bool inConversion = false;
  size_t lengthStart = 0;  // where the kept length letters of this conversion begin
  auto put = [&](wchar_t c) {
    if (n < kMax) out[n++] = c;
  };
  for (const wchar_t *p = format; p && *p; ++p) {
    wchar_t c = *p;
    if (!inConversion) {
      put(c);
      if (c == L'%') {
        inConversion = true;
        lengthStart = n;
      }
      continue;
    }
    switch (c) {
      case L'%': case L'd': case L'f': case L'g': case L'i': case L'p': case L'u':
      case L'x': case L'X': case L'o': case L'e': case L'E': case L'G':
        put(c);
        inConversion = false;
        break;
      case L'c': case L'C':
        // As with strings, "%c" is a wide character and "%C" a byte one;
        // glibc's "%c" would take a wide character for a byte and fail.
        n = lengthStart;
        if (c == L'c') put(L'l');
        put(L'c');
        inConversion = false;
        break;
      case L's': case L'S':
        // A string's width is chosen by the letter alone; a kept 'l' would
        // change its meaning, so length letters go.
        n = lengthStart;
        put(c == L's' ? L'S' : L's');
        inConversion = false;
        break;
      case L'l': case L'h': case L'z': case L'j': case L't': case L'L': case L'q':
        put(c);
        break;
      default:
        break;  // flags, width and precision are dropped
    }
  }
  out[n] = L'\0';
}

int _vsnwprintf(wchar_t *target, size_t size, const wchar_t *format, va_list args) {
  wchar_t rewritten[200];
  zq_rewrite_wide_format(format, rewritten);
  return vswprintf(target, size, rewritten, args);
}

int _snwprintf(wchar_t *target, size_t size, const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  int rc = _vsnwprintf(target, size, format, args);
  va_end(args);
  return rc;
}
