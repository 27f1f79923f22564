// WordPerfect date functions: the current date written in a stored format,
// in the language of the document, with names from "WP.LRS" when it has them.
#include "converters/zqwpf.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/zqios.h"
#include "core/zqtxt.h"

namespace {

// An empty record lets names be written as nothing when the caller supplies no defaults.
const wp_datestr kEmpty = {};
const wp_datestr *g_defaults = &kEmpty;  // the caller's default record
wp_datestr *g_work = nullptr;            // the caller's work area
char g_language[3] = "US";               // the current date language
bool g_loaded = false;                   // the work area holds that language
int64_t (*g_clock)() = nullptr;

// The work area takes precedence even before a language is found, because wprlrs fills it with the
// defaults first.
const wp_datestr &Names() { return g_work ? *g_work : *g_defaults; }

// Appends text to out within size, always terminated.
void Put(char *out, int size, int *n, const char *text) {
  while (*text && *n < size - 1) out[(*n)++] = *text++;
  // n stops at size - 1 at the latest, so there is room for the zero, and later calls simply add
  // nothing.
  out[*n] = '\0';
}

// The prefix selects the padding: the value 5 at width 2 becomes " 5" after '$', "05" after '%'
// and "5" without a prefix.
void PutNumber(char *out, int size, int *n, int value, int prefix, int width) {
  char number[16];
  if (prefix == '$')
    std::snprintf(number, sizeof number, "%*d", width, value);
  else if (prefix == '%')
    std::snprintf(number, sizeof number, "%*.*d", width, width, value);
  else
    std::snprintf(number, sizeof number, "%d", value);
  Put(out, size, n, number);
}

}  // namespace

// Both pointers are kept, not copied, so the records must outlive the later calls of wpdate.
// Nothing is read yet.
void wpdate_begin(const wp_datestr *defaults, wp_datestr *work) {
  g_defaults = defaults ? defaults : &kEmpty;
  g_work = work;
  std::strcpy(g_language, "US");
  g_loaded = false;
}

void wpdate_set_clock(int64_t (*now)()) { g_clock = now; }

// Only notes the language; clearing g_loaded makes the next wpdate read its names. A document that
// changes language but has no dates therefore never opens the file.
void wpdtin(const char *language) {
  g_language[0] = language && language[0] ? language[0] : '\0';
  g_language[1] = g_language[0] && language[1] ? language[1] : '\0';
  g_language[2] = '\0';
  g_loaded = false;
}

void wpdate(const unsigned char *format, int length, char *text, int size) {
  if (size <= 0) return;
  text[0] = '\0';
  if (!g_loaded) {
    // Set before the attempt, so a missing file or language isn't searched again for each date.
    // The next wpdtin allows a new attempt.
    g_loaded = true;
    if (g_work) wprlrs(g_language, g_work);
  }
  const wp_datestr &names = Names();
  std::time_t now = g_clock ? static_cast<std::time_t>(g_clock()) : std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // Hours 0 and 12 both become 12, and 13 becomes 1.
  const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  int n = 0;
  int prefix = 0;
  // Both kinds of code are handled in one loop, low byte values and the digits as characters.
  // "%2/%1" on 7 March gives "03/07": each '%' is remembered as a prefix, and the slash falls to
  // the default case.
  for (int i = 0; i < length && format[i]; ++i) {
    const int b = format[i];
    prefix = i > 0 ? format[i - 1] : 0;
    if (prefix != '$' && prefix != '%') prefix = 0;
    switch (b) {
      case 1: case '1': PutNumber(text, size, &n, t.tm_mday, prefix, 2); break;
      case 2: Put(text, size, &n, names.weekdays[t.tm_wday]); break;
      case 3: Put(text, size, &n, names.weekday_abbrevs[t.tm_wday]); break;
      case 4: case '2': PutNumber(text, size, &n, t.tm_mon + 1, prefix, 2); break;
      case 5: Put(text, size, &n, names.months[t.tm_mon]); break;
      case 6: Put(text, size, &n, names.month_abbrevs[t.tm_mon]); break;
      // 2005 gives 5, and "05" with '%'.
      case 7: case '5': PutNumber(text, size, &n, (t.tm_year + 1900) % 100, prefix, 2); break;
      case 9: case '4': PutNumber(text, size, &n, t.tm_year + 1900, prefix, 4); break;
      case 10: case '8': PutNumber(text, size, &n, hour12, prefix, 2); break;
      case 11: case '7': PutNumber(text, size, &n, t.tm_hour, prefix, 2); break;
      case 12: case '9': PutNumber(text, size, &n, t.tm_min, prefix, 2); break;
      case 14: case '0': Put(text, size, &n, t.tm_hour < 12 ? names.am : names.pm); break;
      // For names a prefix selects the short form instead of padding; this holds for '3' and '6'.
      case '3': Put(text, size, &n, prefix ? names.month_abbrevs[t.tm_mon] : names.months[t.tm_mon]); break;
      case '6': Put(text, size, &n, prefix ? names.weekday_abbrevs[t.tm_wday] : names.weekdays[t.tm_wday]); break;
      case 15: break;
      case 16: Put(text, size, &n, "/"); break;
      case 17: Put(text, size, &n, ":"); break;
      case 18: case 21: case 22: Put(text, size, &n, "?"); break;
      case '$':
      case '%': {
        // A prefix writes nothing by itself, since the next byte looks back at it. As the last
        // byte it has no successor and stands for itself.
        const bool last = i + 1 >= length || format[i + 1] == 0;
        if (last) {
          const char self[2] = {static_cast<char>(b), 0};
          Put(text, size, &n, self);
        }
        break;
      }
      default: {
        // If the byte after a prefix is no known code, the held-back prefix is written too: "$x"
        // comes out as "$x".
        const char other[3] = {static_cast<char>(prefix ? prefix : b), static_cast<char>(prefix ? b : 0), 0};
        Put(text, size, &n, other);
        break;
      }
    }
  }
}

// Reads one line and checks how it ends: 0 as expected, 1 for a different ending or damage, 2 at
// the end of the document. A null field drops the text, which the callers use to skip lines.
int read_line(wpf_context *c, char *field, int size, int end) {
  unsigned char buf[WPF_BUFFER];
  int n = 0, merges = 0, last_merge = 0;
  bool merge_last = false;
  if (field && size > 0) field[0] = '\0';
  for (;;) {
    int count = 0;
    const int token = wprdd5(c, buf, sizeof buf, &count);
    if (token == WPT_END) return 2;
    if (token >= WPT_DAMAGED) return 1;
    if (token == 10 || token == 12 || token == 308) break;
    if (token == 421) continue;
    // These tokens equal their byte values, 0x12 and 0x05. They are stored like text for now;
    // merge_last falls back to false if anything but token 421 follows before the line ends.
    if (token == 18 || token == 5) {
      ++merges;
      last_merge = token;
      merge_last = true;
    } else {
      merge_last = false;
    }
    for (int i = 0; i < (count < 1 ? 1 : count); ++i)
      if (field && n < size - 1) field[n++] = static_cast<char>(buf[i]);
  }
  if (field && size > 0) field[n < size ? n : size - 1] = '\0';
  // With end 0 the line must hold no merge code. Otherwise it must hold exactly one, the wanted
  // one, as its last item: "DE" followed by 0x12 passes for end 0x12 and leaves "DE".
  if (end == 0) return merges == 0 ? 0 : 1;
  if (merges != 1 || !merge_last || last_merge != end) return 1;
  if (field && n > 0) field[n - 1] = '\0';  // the merge code is no part of the text
  return 0;
}

// "WP.LRS": a 5.1 document of records; each names a language and gives its
// hour texts, months and weekdays, one field per line, groups ended by 0x12
// and records by 0x05. The first record is a heading.
int wprlrs(const char *language, wp_datestr *work) {
  *work = *g_defaults;
  // The work area already holds the defaults here, so a failure below leaves usable names. The
  // result is 0 when the language was found, 1 when it or the file wasn't, 2 when the file is no
  // 5.1 document.
  char found[4096];
  zqios__s_stream *stream = zqios_search_open("WP.LRS", found, sizeof found, ZQIOS_READ_BINARY, 0x120);
  if (!stream) return 1;
  wpf_context lrs{};
  int rc = 1;
  if (!wpinit(&lrs, stream) || lrs.file_type != 10 || lrs.major_version != 0 || lrs.minor_version != 1 ||
      zqios_stream_seek_set(stream, lrs.document_offset) != 0) {
    rc = 2;
  } else {
    lrs.reader_version = 1;
    int r;
    // Passes over the heading: lines with another ending return 1, and the one closed by 0x05
    // returns 0 and starts the records.
    while ((r = read_line(&lrs, nullptr, 0, 5)) == 1) {
    }
    while (r == 0) {
      wp_datestr record = {};
      r = read_line(&lrs, record.code, sizeof record.code, 0x12);
      // The code may be followed by one more line before its group ends; that line is read and
      // dropped.
      if (r == 1) r = read_line(&lrs, nullptr, 0, 0x12);
      if (r != 0) break;
      if (std::strlen(record.code) != 2 || !std::isalpha(static_cast<unsigned char>(record.code[0])) ||
          !std::isalpha(static_cast<unsigned char>(record.code[1])))
        break;
      // Each call takes one line from the file, so the order of the calls is the order of the
      // fields, and the first failure stops the rest.
      bool ok = read_line(&lrs, record.name, sizeof record.name, 0) == 0 &&
                read_line(&lrs, record.am, sizeof record.am, 0) == 0 &&
                read_line(&lrs, record.pm, sizeof record.pm, 0x12) == 0;
      // Only the last entry of each list may carry 0x12. A list that is too short or too long
      // fails at once, instead of shifting names into the wrong months.
      for (int i = 0; ok && i < 12; ++i) ok = read_line(&lrs, record.months[i], 52, i == 11 ? 0x12 : 0) == 0;
      for (int i = 0; ok && i < 12; ++i) ok = read_line(&lrs, record.month_abbrevs[i], 12, i == 11 ? 0x12 : 0) == 0;
      for (int i = 0; ok && i < 7; ++i) ok = read_line(&lrs, record.weekdays[i], 52, i == 6 ? 0x12 : 0) == 0;
      for (int i = 0; ok && i < 7; ++i) ok = read_line(&lrs, record.weekday_abbrevs[i], 12, i == 6 ? 0x12 : 0) == 0;
      if (!ok) break;
      // Reads on to the record's end before the comparison, so a record is accepted only if
      // properly closed, and otherwise the reader stands at the next one.
      while ((r = read_line(&lrs, nullptr, 0, 5)) == 1) {
      }
      if (r != 0) break;
      if (strcic(record.code, language) == 0) {
        *work = record;
        rc = 0;
        break;
      }
    }
  }
  wppkfn(&lrs);
  zqios_close(stream);
  return rc;
}
