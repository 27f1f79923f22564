// File-type detection by content.
#include "import/zqflc.h"

#include "converters/zqwrd.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqios_text.h"
#include "core/zqocd.h"
#include "docdata/zorDocHooks.h"
#include "import/zqxmlPackage.h"

#include <wx/string.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Byte classes of the code-page scoring.
enum { kNeutral = 0, kLetter = 1, kAccented = 2, kBox = 3, kImprobable = 4 };

struct Range { int from, to, cls; };

struct ClassTable {
  unsigned char cls[256];
  explicit ClassTable(std::initializer_list<Range> high) {
    for (int b = 0; b < 256; ++b) cls[b] = kNeutral;
    for (int b = 0; b <= 8; ++b) cls[b] = kImprobable;
    cls[0x0B] = kImprobable;
    for (int b = 0x0E; b <= 0x1F; ++b) cls[b] = kImprobable;
    cls[0x7F] = kImprobable;
    for (int b = 'A'; b <= 'Z'; ++b) cls[b] = kLetter;
    for (int b = 'a'; b <= 'z'; ++b) cls[b] = kLetter;
    for (const Range &r : high)
      for (int b = r.from; b <= r.to; ++b) cls[b] = static_cast<unsigned char>(r.cls);
  }
};

const ClassTable &WindowsTable() {
  static const ClassTable t{{0x80, 0x81, kImprobable}, {0x8A, 0x8A, kAccented},
                            {0x8D, 0x90, kImprobable}, {0x9A, 0x9A, kAccented},
                            {0x9D, 0x9E, kImprobable}, {0x9F, 0x9F, kAccented},
                            {0xC0, 0xD6, kAccented},   {0xD9, 0xFF, kAccented}};
  return t;
}

const ClassTable &DosTable() {
  static const ClassTable t{{0x80, 0x9A, kAccented},
                            {0xA0, 0xA5, kAccented},
                            {0xB0, 0xDF, kBox},
                            {0xE0, 0xFF, kImprobable}};
  return t;
}

const ClassTable &MacTable() {
  static const ClassTable t{{0x80, 0x9F, kAccented},
                            {0xCB, 0xCF, kAccented},
                            {0xD8, 0xD8, kAccented},
                            {0xD9, 0xFF, kImprobable}};
  return t;
}

int Score(const ClassTable &t, unsigned char d, unsigned char n) {
  int cd = t.cls[d], cn = t.cls[n];
  int s = 0;
  if ((cd == kLetter && cn == kAccented) || (cd == kAccented && cn == kLetter)) ++s;
  if (cd == kImprobable) --s;
  if (cd == kAccented && cn == kAccented) --s;
  return s;
}

bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return IsUpper(c) || IsLower(c); }

// Byte 26 is the end mark of braille-ready files, so it is text.
bool IsBinary(unsigned char c) {
  return c <= 8 || c == 11 || (c >= 14 && c <= 31 && c != 26);
}

bool IsMarkFollower(unsigned char c) {
  return (c != 0 && std::strchr("#'/:;<>", c) != nullptr) || IsLetter(c);
}

void CountMarks(const unsigned char *t, int length, zqflc__s_stats *stats) {
  for (int i = 0; i < length; ++i) {
    unsigned char c = t[i];
    if (c != '$' && c != '|') continue;
    if (i > 0 && !(t[i - 1] <= 0x20 || t[i - 1] > 0x7F)) continue;
    if (!IsMarkFollower(t[i + 1])) continue;
    if (c == '$') ++stats->dollars;
    else ++stats->bars;
  }
}

int LongestLine(const unsigned char *t, int length) {
  int longest = 0, run = 0;
  for (int i = 0; i < length; ++i) {
    if (t[i] == '\n' || t[i] == '\r' || t[i] == 12) run = 0;
    else if (++run > longest) longest = run;
  }
  return longest;
}

int BrailleScore(const unsigned char *t, int length) {
  int score = 0;
  const unsigned char *end = t + length;
  for (const unsigned char *p = t; p < end; ++p) {
    unsigned char p1 = p + 1 < end ? p[1] : 0, p2 = p + 2 < end ? p[2] : 0;
    if (*p == '#' && p1 == '[') {
      // A bracketed instruction of a note-taker file: skipped whole.
      const unsigned char *q = p + 2;
      if (end - q >= 18 && strncasecmp(reinterpret_cast<const char *>(q), "style=Section Info", 18) == 0) {
        while (q < end && *q != '\r' && *q != '\n') ++q;
      } else {
        const unsigned char *close = nullptr;
        for (const unsigned char *r = q; r + 1 < end; ++r)
          if (r[0] == ']' && r[1] == '#') {
            close = r + 2;
            break;
          }
        if (close) q = close;
        else
          while (q < end && *q != ' ' && *q != '\r' && *q != '\n') ++q;
      }
      p = q - 1;
      continue;
    }
    if (*p == '#' && ((p1 >= 'A' && p1 <= 'J') || (p1 >= 'a' && p1 <= 'j'))) ++score;
    if (*p == '#' && IsDigit(p1)) {
      bool underscore = false;
      for (const unsigned char *q = p + 1; q < end && *q != ' '; ++q)
        if (*q == '_') {
          underscore = true;
          break;
        }
      score += underscore ? 1 : -1;
    }
    if (*p == ' ' && p1 == ',') {
      const unsigned char *after = p2 == ',' ? p + 3 : p + 2;
      if (after >= end || *after != ' ') ++score;
    }
    if (*p == ' ' && p + 2 < end && p2 == ';') ++score;
    if (*p == ' ' && IsDigit(p1)) {
      const unsigned char *q = p + 1;
      while (q < end && IsDigit(*q)) ++q;
      if (q - (p + 1) >= 3 && q < end && *q == ' ') --score;
    }
    if (*p == ',' && p1 == ',') ++score;
    if (IsUpper(*p) && IsLower(p1)) --score;
    if (IsLower(*p) && IsUpper(p1)) --score;
    if (*p == '$' && p1 == ' ' && p > t && std::isalpha(p[-1])) ++score;
  }
  return score;
}

// Braille by its characters alone: nothing but the cells of ASCII braille
// and the line and page ends, letters of one case only, and a sign that
// print keeps out of words standing between two letters (a contraction or
// a number sign inside a word), or a capital sign or number sign before a
// word. Print text in capitals with a stray sign could pass; a few lines of
// braille would otherwise be translated as print a second time.
bool BrailleForm(const unsigned char *t, int length) {
  bool upper = false, lower = false, sign = false, text = false;
  auto letter = [](unsigned char c) { return IsUpper(c) || IsLower(c); };
  for (int i = 0; i < length; ++i) {
    unsigned char c = t[i];
    if (c == '\n' || c == '\r' || c == 12 || c == 0x1A) continue;
    if (c < 0x20 || c > 0x7E) return false;
    if (c == '`' || c == '~' || c == '{' || c == '}' || c == '|') return false;
    upper = upper || IsUpper(c);
    lower = lower || IsLower(c);
    text = text || c != ' ';
    unsigned char before = i > 0 ? t[i - 1] : ' ', after = i + 1 < length ? t[i + 1] : ' ';
    bool inside = letter(before) && letter(after);
    if (inside && (IsDigit(c) || std::strchr(";?!][\\^_@*+<>=%:", c))) sign = true;
    bool word_start = before == ' ' || before == '\n' || before == '\r' || i == 0;
    if (word_start && (c == ',' || c == '#') && letter(after)) sign = true;
  }
  return text && sign && !(upper && lower);
}

// Reads at most size - 1 bytes from the start of file into buffer,
// terminated; the count.
int ReadStart(FILE *file, char *buffer, int size) {
  if (!file || size <= 0) return 0;
  std::rewind(file);
  size_t n = std::fread(buffer, 1, size_t(size - 1), file);
  buffer[n] = 0;
  return int(n);
}

// Positions that start "</" or "<!--".
int ClosingTags(const char *text, int length) {
  int count = 0;
  for (int i = 0; i + 1 < length; ++i)
    if (text[i] == '<' && (text[i + 1] == '/' || (i + 3 < length && std::strncmp(text + i, "<!--", 4) == 0)))
      ++count;
  return count;
}

bool ContainsNoCase(const char *text, const char *what) {
  size_t n = std::strlen(what);
  for (const char *p = text; *p; ++p)
    if (strncasecmp(p, what, n) == 0) return true;
  return false;
}

// Whether the text opens, after a byte-order mark and blanks, as only
// markup does: an XML declaration, a document type or the html element.
// A web page's head can fill the bytes examined without closing a tag.
bool OpensAsMarkup(const char *text, int length) {
  int i = length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  while (i < length && std::strchr(" \t\r\n\f", text[i]) && text[i]) ++i;
  for (const char *start : {"<?xml", "<!doctype", "<html"}) {
    int n = int(std::strlen(start));
    if (length - i >= n && strncasecmp(text + i, start, size_t(n)) == 0) {
      // "<html" must be the whole name, not "<htmlfoo".
      if (start[1] != 'h' || length - i == n || !std::isalnum(static_cast<unsigned char>(text[i + n]))) return true;
    }
  }
  return false;
}

// The markup test shared by SGML and DAISY.
bool Markup(FILE *file, char *text, int *length) {
  *length = ReadStart(file, text, ZQFLC_TEXT_BYTES + 1);
  zqflc__s_stats stats;
  return *length > 0 && zqflc_check_ascii_buf(text, *length, &stats) &&
         (ClosingTags(text, *length) > 3 || OpensAsMarkup(text, *length));
}

wxCharBuffer FileName(const wchar_t *path) { return wxString(path ? path : L"").fn_str(); }

// Whether the compound document at path has the root stream name, with
// its first bytes in buffer when one is given.
bool CompoundStream(const wchar_t *path, const char *name, unsigned char *buffer, uint32_t size) {
  if (!path) return false;
  zqerr__s_report report;
  zqerr_report_create(&report);
  ZQOCD__s_storage storage;
  zqocd_storage_create(&storage, &report);
  bool ok = false;
  if (zqocd_storage_activate_w(&storage, path, ZQOCD_READ) == 0) {
    ZQOCD__s_stream stream;
    zqocd_stream_create(&stream, &report);
    if (zqocd_stream_activate(&stream, &storage, name, ZQOCD_READ) == 0) {
      uint32_t got = 0;
      ok = !buffer || (zqocd_stream_read(&stream, buffer, size, &got) == 0 && got == size);
      zqocd_stream_deactivate(&stream);
    }
    zqocd_stream_destroy(&stream);
    zqocd_storage_deactivate(&storage);
  }
  zqocd_storage_destroy(&storage);
  return ok;
}

// Text whose bytes above 0x7F all form UTF-8 sequences, with at least one
// of them; a sequence cut off by the end of the bytes examined counts.
bool IsUtf8Text(const unsigned char *t, int length) {
  bool multibyte = false;
  for (int i = 0; i < length;) {
    unsigned char c = t[i];
    int more = c < 0x80 ? 0 : c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
    if (more < 0) return false;
    for (int k = 1; k <= more && i + k < length; ++k)
      if ((t[i + k] & 0xC0) != 0x80) return false;
    multibyte = multibyte || more > 0;
    i += 1 + more;
  }
  return multibyte;
}

// +1 for a small letter of the code page, -1 for a capital, 0 otherwise.
int DosCase(unsigned char b) {
  if ((b >= 0x81 && b <= 0x8D) || b == 0x91 || (b >= 0x93 && b <= 0x98) || (b >= 0xA0 && b <= 0xA4)) return 1;
  if (b == 0x80 || (b >= 0x8E && b <= 0x90) || b == 0x92 || b == 0x99 || b == 0x9A || b == 0xA5) return -1;
  return 0;
}

int MacCase(unsigned char b) {
  if ((b >= 0x87 && b <= 0x9F) || b == 0xBE || b == 0xBF || b == 0xCF || b == 0xD8) return 1;
  if (b <= 0x86 && b >= 0x80) return -1;
  if (b == 0xAE || b == 0xAF || (b >= 0xCB && b <= 0xCE) || b == 0xD9) return -1;
  return 0;
}

// DOS and Mac Roman put accented letters on many of the same bytes, so
// their scores often tie; inside a word of small letters, the page that
// reads the byte as a small letter is the likelier. Above 0: DOS.
int DosOverMac(const unsigned char *t, int length) {
  int score = 0;
  for (int i = 0; i < length; ++i) {
    unsigned char b = t[i];
    if (b < 0x80) continue;
    bool inWord = (i > 0 && IsLower(t[i - 1])) || (i + 1 < length && IsLower(t[i + 1]));
    if (inWord) score += DosCase(b) - MacCase(b);
  }
  return score;
}

// The encoding of 16-bit text: ZQFLC_UTF16LE or ZQFLC_UTF16BE, by its
// byte-order mark or, without one, by the zero high bytes that text of
// the Latin, Greek and Cyrillic alphabets has on every other byte; 0 for
// anything else.
int Utf16Order(const unsigned char *t, int length) {
  if (length >= 2 && t[0] == 0xFF && t[1] == 0xFE) return ZQFLC_UTF16LE;
  if (length >= 2 && t[0] == 0xFE && t[1] == 0xFF) return ZQFLC_UTF16BE;
  int units = length / 2;
  if (units < 4) return 0;
  int evenZeros = 0, oddZeros = 0;
  for (int i = 0; i < units; ++i) {
    evenZeros += t[2 * i] == 0;
    oddZeros += t[2 * i + 1] == 0;
  }
  // Mostly zeros on one side, hardly any on the other.
  if (oddZeros * 10 >= units * 6 && evenZeros * 20 <= units) return ZQFLC_UTF16LE;
  if (evenZeros * 10 >= units * 6 && oddZeros * 20 <= units) return ZQFLC_UTF16BE;
  return 0;
}

std::string Utf16ToUtf8(const unsigned char *t, int length, int order) {
  std::string out;
  int i = length >= 2 && ((t[0] == 0xFF && t[1] == 0xFE) || (t[0] == 0xFE && t[1] == 0xFF)) ? 2 : 0;
  for (; i + 1 < length; i += 2) {
    unsigned u = order == ZQFLC_UTF16BE ? unsigned(t[i] << 8 | t[i + 1]) : unsigned(t[i] | t[i + 1] << 8);
    if (u < 0x80) {
      out += char(u);
    } else if (u < 0x800) {
      out += char(0xC0 | u >> 6);
      out += char(0x80 | (u & 0x3F));
    } else {
      // A surrogate stands for a character beyond the first plane: as
      // text, any letter-like character does for the statistics.
      out += char(0xE0 | u >> 12);
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  }
  return out;
}

bool HasPart(const wchar_t *path, const char *part) {
  return path && zqxml_zip_container_read_stream(path, part, nullptr, 0) != 0;
}

}  // namespace

zqflc__s_stats *zqflc_check_ascii_buf(const char *text, int length, zqflc__s_stats *stats) {
  if (!stats || !text || length < 0) return nullptr;
  std::memset(stats, 0, sizeof *stats);
  stats->length = length;
  const unsigned char *t = reinterpret_cast<const unsigned char *>(text);
  const ClassTable &w = WindowsTable(), &dos = DosTable(), &mac = MacTable();
  int W = 0, D = 0, M = 0, lf = 0, cr = 0;
  for (int i = 0; i < length; ++i) {
    unsigned char d = t[i], n = t[i + 1];
    W += Score(w, d, n);
    D += Score(dos, d, n);
    M += Score(mac, d, n);
    if (d >= 0xB0 && d <= 0xDF && n >= 0xB0 && n <= 0xDF) ++D;
    if (IsBinary(d)) return nullptr;
    if (d == 12) stats->formfeed = 1;
    if (d == '\n') ++lf;
    if (d == '\r') ++cr;
  }
  CountMarks(t, length, stats);
  stats->longest_line = LongestLine(t, length);
  stats->braille_score = BrailleScore(t, length);
  stats->braille_form = BrailleForm(t, length) ? 1 : 0;
  if (W < M) stats->code_page = D > M || (D == M && DosOverMac(t, length) > 0) ? 1 : 2;
  else stats->code_page = D > W ? 1 : 0;
  if (W <= 0 && D <= 0 && M <= 0) stats->code_page = -1;
  // Lines ended by CR alone are a Macintosh habit.
  if (lf == 0 && cr > 0) stats->code_page = 2;
  // UTF-8 read in an 8-bit code page would turn every letter beyond ASCII
  // into two or three wrong ones: valid UTF-8 is read as UTF-8.
  if (IsUtf8Text(t, length)) stats->code_page = -1;
  return stats;
}

int zqflc_check_txt(const zqflc__s_stats *s) {
  return s && !s->formfeed && s->dollars >= 3 && s->dollars > s->bars;
}

int zqflc_check_bru(const zqflc__s_stats *s) {
  return s && !s->formfeed && s->braille_score >= 3 && s->bars >= 4 && s->bars > s->dollars;
}

int zqflc_check_brf(const zqflc__s_stats *s) {
  return s && s->bars + s->dollars <= 2 && s->longest_line <= 45 && (s->braille_score >= 3 || s->braille_form);
}

int zqflc_check_pim(const zqflc__s_stats *s) { return s && s->bars + s->dollars <= 2; }

zqflc__s_stats *zqflc_check_ascii(FILE *file, char *buffer, int size, zqflc__s_stats *stats) {
  if (!file || !buffer || size <= 0) return nullptr;
  int n = ReadStart(file, buffer, size);
  int wide = Utf16Order(reinterpret_cast<const unsigned char *>(buffer), n);
  if (!wide) return zqflc_check_ascii_buf(buffer, n, stats);
  // 16-bit text is judged by its characters, and read in its own order.
  std::string narrow = Utf16ToUtf8(reinterpret_cast<const unsigned char *>(buffer), n, wide);
  n = int(std::min(narrow.size(), size_t(size - 1)));
  std::memcpy(buffer, narrow.data(), size_t(n));
  buffer[n] = 0;
  zqflc__s_stats *s = zqflc_check_ascii_buf(buffer, n, stats);
  if (s) s->code_page = wide;
  return s;
}

int zqflc_check_rtf(FILE *file) {
  char text[ZQFLC_RTF_BYTES + 1];
  int n = ReadStart(file, text, sizeof text);
  zqflc__s_stats stats;
  return n > 0 && zqflc_check_ascii_buf(text, n, &stats) && ContainsNoCase(text, "{\\rtf1\\");
}

int zqflc_check_sgml(FILE *file, int *charset) {
  char text[ZQFLC_TEXT_BYTES + 1];
  int n = 0;
  if (!Markup(file, text, &n)) return 0;
  if (charset) *charset = get_charset(text);
  return 1;
}

int zqflc_check_daisy(FILE *file, int *charset) {
  char text[ZQFLC_TEXT_BYTES + 1];
  int n = 0;
  if (!Markup(file, text, &n) || !ContainsNoCase(text, "<dtbook")) return 0;
  if (charset) *charset = get_charset(text);
  return 1;
}

int zqflc_check_tex(FILE *file) {
  char text[ZQFLC_TEXT_BYTES + 1];
  int n = ReadStart(file, text, sizeof text);
  zqflc__s_stats stats;
  return n > 0 && zqflc_check_ascii_buf(text, n, &stats) &&
         (std::strstr(text, "\\document") || std::strstr(text, "\\begin"));
}

int zqflc_check_sgml_w(FILE *file) {
  if (!file) return 0;
  std::rewind(file);
  unsigned char bytes[ZQFLC_WIDE_UNITS * 2];
  size_t n = std::fread(bytes, 1, sizeof bytes, file) / 2;
  auto unit = [&](size_t i) { return i < n ? unsigned(bytes[2 * i] | bytes[2 * i + 1] << 8) : 0u; };
  int count = 0;
  for (size_t i = 0; i + 1 < n; ++i)
    if (unit(i) == '<' && (unit(i + 1) == '/' ||
                           (unit(i + 1) == '!' && unit(i + 2) == '-' && unit(i + 3) == '-')))
      ++count;
  if (count > 3) return 1;
  // A page whose head is long opens as markup all the same.
  std::string start;
  for (size_t i = unit(0) == 0xFEFF ? 1 : 0; i < n && start.size() < 64; ++i)
    start += unit(i) < 0x80 ? char(unit(i)) : '?';
  return OpensAsMarkup(start.c_str(), int(start.size()));
}

int zqflc_wp_header(const unsigned char *h) {
  if (std::memcmp(h, "\xFF" "WPC", 4) != 0 || h[8] != 1) return 0;
  int t = h[9], v = h[10], m = h[11];
  return (t == 0x0A && v == 0 && m < 2) || (t == 0x0A && v == 2 && m < 4) ||
         (t == 0x2C && v == 2 && m == 1) || (t == 0x2C && v == 3 && m == 1);
}

int zqflc_check_wp_w(const wchar_t *path) {
  if (!path) return 0;
  unsigned char header[12];
  FILE *f = std::fopen(FileName(path), "rb");
  if (f) {
    bool got = std::fread(header, 1, 12, f) == 12;
    std::fclose(f);
    if (got && zqflc_wp_header(header)) return 1;
  }
  return CompoundStream(path, "PerfectOffice_MAIN", header, 12) && zqflc_wp_header(header);
}

int zqflc_check_hwp_w(const wchar_t *path) {
  return CompoundStream(path, "\x05HwpSummaryInformation", nullptr, 0);
}

int zqflc_check_excel97_w(const wchar_t *path) { return CompoundStream(path, "Workbook", nullptr, 0); }

int zqflc_check_word_w(const wchar_t *path) {
  if (!path) return 0;
  zqerr__s_report report;
  zqerr_report_create(&report);
  zqwrd__s_document *doc = zqwrd_document_malloc();
  if (!doc) {
      return 1;  // as the reader would have it: cannot tell, so try
  }
  zqwrd_document_create(doc, &report);
  int answer = 0;
  if (zqwrd_document_activate_w(doc, path) == 0) {
    zqwrd__s_stream *stream = zqwrd_document_main_stream(doc);
    if (zqwrd_stream_activate(stream, doc, "WordDocument") == 0) {
      int rc = zqwrd_read_header(doc);
      answer = rc == 0 || rc == ZQWRD_E_ENCRYPTED;
      zqwrd_stream_deactivate(stream, doc);
    }
    zqwrd_document_deactivate(doc);
  }
  zqwrd_document_destroy(doc);
  free(doc);
  return answer;
}

int zqflc_check_opendocument_w(const wchar_t *path) {
  if (!path) return 0;
  char text[ZQFLC_PART_BYTES + 1];
  if (!zqxml_zip_container_read_stream(path, "content.xml", text, sizeof text)) return 0;
  text[sizeof text - 1] = 0;
  // The root's name may be followed by any blank: writers break the line
  // there as often as they put a space.
  static const char kRoot[] = "<office:document-content";
  const size_t n = sizeof kRoot - 1;
  for (const char *p = text; *p; ++p)
    if (strncasecmp(p, kRoot, n) == 0 && p[n] && std::strchr(" \t\r\n", p[n])) return 1;
  return 0;
}

int zqflc_check_openxml_w(const wchar_t *path) { return HasPart(path, "word/document.xml"); }

int zqflc_check_excel2007_w(const wchar_t *path) { return HasPart(path, "xl/worksheets/sheet1.xml"); }

int zqflc_check_pages_w(const wchar_t *path, int *format) {
  int found = -1;
  if (HasPart(path, "index.xml")) found = 0;
  else if (HasPart(path, "Index/Document.iwa")) found = 1;
  if (found < 0) return 0;
  if (format) *format = found;
  return 1;
}

int zqflc_check_orbit(const wchar_t *path) {
  if (!path) return 0;
  FILE *f = std::fopen(FileName(path), "rb");
  if (!f) return 0;
  unsigned char bytes[49];
  size_t n = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  return n >= 37 && std::memcmp(bytes, "Orbit Research", 14) == 0 && bytes[35] == 0x1A;
}

int get_charset(const char *text) {
  if (!text) return 0;
  const char *p = text;
  for (;;) {
    const char *at = nullptr;
    for (const char *q = p; *q; ++q)
      if (strncasecmp(q, "charset", 7) == 0) {
        at = q;
        break;
      }
    if (!at) return 0;
    p = at + 7;
    while (*p == ' ') ++p;
    if (*p == '=') break;
  }
  ++p;
  while (*p == ' ') ++p;
  if (*p == '"') ++p;
  while (*p == ' ') ++p;
  char name[40];
  size_t n = 0;
  while (n < 39 && p[n] && p[n] != '"' && p[n] != '>') {
    name[n] = p[n];
    ++n;
  }
  name[n] = 0;

  char found[256];
  FILE *f = fopes_skip_unprefixed("sgmchr.txt", "r", found);
  if (!f) return 0;
  int value = 0;
  char line[200];
  while (fgl(line, sizeof line, f)) {
    if (!line[0] || line[0] == '|') continue;
    char *eq = std::strchr(line, '=');
    if (!eq) continue;
    *eq = 0;
    if (strcasecmp(line, name) == 0) {
      value = std::atoi(eq + 1);
      break;
    }
  }
  std::fclose(f);
  return value;
}

int zqflc_check_file_type(int check, const wchar_t *path, FILE *file, int *detail) {
  int ignored = 0;
  if (!detail) detail = &ignored;
  char text[ZQFLC_STATS_BYTES + 1];
  zqflc__s_stats stats;
  switch (check) {
    case ZOR_CHECK_WP: return zqflc_check_wp_w(path);
    case ZOR_CHECK_HWP: return zqflc_check_hwp_w(path);
    case ZOR_CHECK_WORD: return zqflc_check_word_w(path);
    case ZOR_CHECK_OPENDOCUMENT: return zqflc_check_opendocument_w(path);
    case ZOR_CHECK_OPENXML: return zqflc_check_openxml_w(path);
    case ZOR_CHECK_PAGES: return zqflc_check_pages_w(path, detail);
    case ZOR_CHECK_EXCEL2007: return zqflc_check_excel2007_w(path);
    case ZOR_CHECK_EXCEL97: return zqflc_check_excel97_w(path);
    case ZOR_CHECK_ORBIT: return zqflc_check_orbit(path);
    case ZOR_CHECK_SGML_W: return zqflc_check_sgml_w(file);
    case ZOR_CHECK_DAISY: return zqflc_check_daisy(file, detail);
    case ZOR_CHECK_SGML: return zqflc_check_sgml(file, detail);
    case ZOR_CHECK_TEX: return zqflc_check_tex(file);
    case ZOR_CHECK_RTF: return zqflc_check_rtf(file);
    case ZOR_CHECK_ASCII:
      return zqflc_check_ascii(file, text, sizeof text, &stats) != nullptr;
    case ZOR_CHECK_TXT:
    case ZOR_CHECK_BRU:
    case ZOR_CHECK_BRF:
    case ZOR_CHECK_PIM: {
      zqflc__s_stats *s = zqflc_check_ascii(file, text, sizeof text, &stats);
      if (!s) return 0;
      // Braille files are 8-bit: 16-bit text is print.
      bool wide = s->code_page == ZQFLC_UTF16LE || s->code_page == ZQFLC_UTF16BE;
      if (wide && (check == ZOR_CHECK_BRU || check == ZOR_CHECK_BRF)) return 0;
      int yes = check == ZOR_CHECK_TXT   ? zqflc_check_txt(s)
                : check == ZOR_CHECK_BRU ? zqflc_check_bru(s)
                : check == ZOR_CHECK_BRF ? zqflc_check_brf(s)
                                         : zqflc_check_pim(s);
      // Coded text and print image are read in the code page guessed.
      if (yes && (check == ZOR_CHECK_TXT || check == ZOR_CHECK_PIM)) *detail = s->code_page;
      return yes;
    }
    default: return 0;
  }
}
