// Windows C-library functions that callers of the core expect, built on the C
// library and wx. Where glibc has a function of the same name with other
// rules, ours carries a zq_ prefix so the two never clash.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cwchar>

// Worker threads name themselves; nothing on this platform needs the name.
void zqwxSetThreadName(void *thread, const char *name);

// Writes value in the given radix (2..36) into buffer and returns buffer. As on
// Windows, only radix 10 writes a sign; other radices show the bits unsigned.
// A radix out of range writes decimal.
char *itoa(int value, char *buffer, int radix);
char *ultoa(unsigned long value, char *buffer, int radix);

// A malloc'ed copy of text; null for a null text or no memory.
wchar_t *zq_wcsdup(const wchar_t *text);

// Case-blind comparison through wxString::CmpNoCase; null counts as "".
int zq_wcscasecmp(const wchar_t *a, const wchar_t *b);
int zq_wcsncasecmp(const wchar_t *a, const wchar_t *b, size_t n);

// Absolute, normalised form of path ("~" expanded, "." and ".." removed) in
// target[size]; null when it does not fit or cannot be normalised.
char *_fullpath(char *target, const char *path, size_t size);

// Windows-style wide formatting: "%s" and "%c" take a wide string and a wide
// character, "%S" and "%C" byte ones. Flags, width and precision are dropped;
// length letters are kept so that 64-bit arguments are not cut. Returns
// vswprintf's result.
int _snwprintf(wchar_t *target, size_t size, const wchar_t *format, ...);
int _vsnwprintf(wchar_t *target, size_t size, const wchar_t *format, va_list args);

// The format rewriting of _vsnwprintf, exposed for its callers' tests:
// writes at most 199 characters and a terminator into out[200].
void zq_rewrite_wide_format(const wchar_t *format, wchar_t out[200]);
