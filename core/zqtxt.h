// Small text utilities of the core: Roman numerals, big-endian stores,
// bounded string copies and case-blind search, wide file opening, the random
// generator, byte-range scanners and file truncation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- Roman numerals ----

// n (1..3999) as an upper-case numeral into text[16]; "?" otherwise. Returns text.
char *nroman(int n, char *text);
// Value of a numeral in either case, read right to left (a smaller letter
// subtracts); 0 for "", -2 for a character that is no Roman letter, -1 when
// the sum would pass INT_MAX.
int romann(const char *text);
// Number of leading characters that are Roman letters (either case).
int roman_len(const char *text);

// ---- Big-endian stores; each returns buffer + n so stores chain ----

unsigned char *spis(unsigned char *buffer, int n, int64_t value);   // beyond 8 bytes: the sign
unsigned char *spiu(unsigned char *buffer, int n, uint64_t value);  // beyond 8 bytes: zeros

// ---- Bounded strings (sizes count the terminator; results are the target) ----

// Copies at most size - 1 bytes and always terminates (size 0 writes nothing).
char *strcpx(char *target, const char *source, size_t size);
// Appends within size bytes in all, always terminated; a target with no
// terminator in its first size bytes is terminated at size - 1.
char *strcax(char *target, const char *source, size_t size);
wchar_t *wcscpx(wchar_t *target, const wchar_t *source, size_t size);
wchar_t *wcscax(wchar_t *target, const wchar_t *source, size_t size);
// Case-blind compare (ASCII letters); the difference of the first differing
// pair as signed bytes, so bytes above 127 sort before ASCII.
int strcic(const char *a, const char *b);
// First case-blind occurrence of needle, or null; "" matches at the start.
const char *sisic(const char *haystack, const char *needle);
const wchar_t *wsiwsic(const wchar_t *haystack, const wchar_t *needle);

// ---- Files ----

// fopen / freopen with wide path (at most 256 bytes converted) and mode
// (at most 20 bytes); null when either does not convert or fit.
FILE *zq_wfopen(const wchar_t *path, const wchar_t *mode);
FILE *zq_wfreopen(const wchar_t *path, const wchar_t *mode, FILE *file);
// Flushes file and truncates it to length bytes; ftruncate's result.
int yfdss(FILE *file, int64_t length);

// ---- Random numbers (Wichmann-Hill, AS 183, integer form) ----

void whraii(int a, int b, int c);  // seeds, each brought into 1..30000
void whrini();                     // seeds from the local time
int whrani();                      // next value, 0..32767
void whravi(int *ix, int *iy, int *iz);

// ---- Byte-range scanners (a length of 0 touches nothing) ----

size_t ylmcrb(const char *start, size_t length);  // LF bytes in the range
size_t ylmcfb(const char *start, size_t length);  // form feeds in the range
const char *ylmlcb(const char *start, size_t length, int byte);  // first byte, or null
const char *ylmlct(const char *end, size_t length, int byte);    // last before end, or null
const char *ylmlfb(const char *start, size_t length);            // first form feed
const char *ylmlft(const char *end, size_t length);              // last form feed before end
const char *ylmlrt(const char *end, size_t length);              // last LF before end
const char *ylmlsb(const char *start, size_t length);            // first LF or form feed
void ylmfcb(char *start, size_t length, int byte);               // fills the range
// Copies source over target only where they differ: 1 when it copied.
int ylmocb(char *target, const char *source, size_t length);
