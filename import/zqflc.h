// File-type detection by content: the packages and compound documents by
// their parts and streams, and text by one statistics pass over its start
// (binary data, code marks of coded text, braille-ASCII patterns, the
// longest line and a guess of the 8-bit code page).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cwchar>

// The statistics of a text's start.
struct zqflc__s_stats {
  int length;         // bytes examined
  int formfeed;       // a byte 12 was seen
  int bars;           // code marks "|"
  int braille_score;  // braille-ASCII patterns minus print patterns
  int dollars;        // code marks "$"
  int longest_line;   // bytes of the longest line
  int braille_form;   // 1: cells of ASCII braille only, in one case, with a sign of the
                      // braille code inside a word: braille however short
  int code_page;      // -1 no evidence, 0 Windows ANSI, 1 DOS 437, 2 Mac Roman,
                      // or ZQFLC_UTF16LE / ZQFLC_UTF16BE for 16-bit text
};

// The encoding indexes of 16-bit text, as the importer numbers them.
enum { ZQFLC_UTF16LE = 3, ZQFLC_UTF16BE = 5 };

// Bytes read by the tests on an open file.
enum {
  ZQFLC_STATS_BYTES = 512,   // the coded-text and braille decisions
  ZQFLC_TEXT_BYTES = 2048,   // markup and TeX
  ZQFLC_RTF_BYTES = 256,
  ZQFLC_WIDE_UNITS = 1023,   // 16-bit units of the wide markup test
  ZQFLC_PART_BYTES = 1023,   // of a package part
};

// Fills stats from text[0..length) (text[length] is a zero byte); stats, or
// null for binary data (stats then is not valid).
zqflc__s_stats *zqflc_check_ascii_buf(const char *text, int length, zqflc__s_stats *stats);

// Tests on the statistics; false for null.
int zqflc_check_txt(const zqflc__s_stats *stats);
int zqflc_check_bru(const zqflc__s_stats *stats);
int zqflc_check_brf(const zqflc__s_stats *stats);
int zqflc_check_pim(const zqflc__s_stats *stats);

// Tests on an open file; each reads from the start.
// Reads at most size - 1 bytes into buffer, terminated; null for binary.
// 16-bit text is judged by its characters (buffer then holds them as
// UTF-8) and its code page is its encoding.
zqflc__s_stats *zqflc_check_ascii(FILE *file, char *buffer, int size, zqflc__s_stats *stats);
int zqflc_check_rtf(FILE *file);
// charset, when not null, gets get_charset of the text on a match.
int zqflc_check_sgml(FILE *file, int *charset);
int zqflc_check_daisy(FILE *file, int *charset);
int zqflc_check_tex(FILE *file);
int zqflc_check_sgml_w(FILE *file);

// Tests on a path; each opens and closes the file.
int zqflc_check_wp_w(const wchar_t *path);
int zqflc_check_hwp_w(const wchar_t *path);
int zqflc_check_word_w(const wchar_t *path);
int zqflc_check_excel97_w(const wchar_t *path);
int zqflc_check_opendocument_w(const wchar_t *path);
int zqflc_check_openxml_w(const wchar_t *path);
int zqflc_check_excel2007_w(const wchar_t *path);
// format, when not null: 0 the older Pages package ("index.xml"), 1 the
// newer ("Index/Document.iwa").
int zqflc_check_pages_w(const wchar_t *path, int *format);
int zqflc_check_orbit(const wchar_t *path);

// The WordPerfect header test on 12 bytes.
int zqflc_wp_header(const unsigned char *header);
// The encoding index declared by an SGML or HTML text through
// "sgmchr.txt" on the search prefixes; 0 when none or unknown.
int get_charset(const char *text);

// The document layer's check_file_type over these tests: ZOR_CHECK_* on the
// path or the open file; the detail is the character set, the code-page
// guess (coded text and print image) or the Pages format.
int zqflc_check_file_type(int check, const wchar_t *path, FILE *file, int *detail);
