// Error reports, the message writer and its catalogue reader, logging hooks.
#include "core/zqerr.h"

#include "core/zqios.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void zqerr_report_create(zqerr__s_report *report) {
  if (!report) return;
  report->active = 0;
  report->step = 0;
  report->program = nullptr;
  report->code = 0;
}

int zqerr_report_activate(zqerr__s_report *report, const char *program, int code) {
  if (!report) return -1;
  if (report->active) return -2;  // the first failure is the one the owner needs
  report->active = 1;
  report->program = program;
  report->code = code;
  return 0;
}

int zqerr_report_get_errno(const zqerr__s_report *report) {
  if (!report) return -1;
  if (!report->active) return -3;
  return report->code;
}

char zqcmpn[7];
int zqcepl;
int zqcdmo;
int zqcmel;
int zqcumf;
char zqcmpa[ZQCMPA_SIZE];

void zqcmpa_set(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(zqcmpa, sizeof zqcmpa, format, args);
  va_end(args);
}

// ---- Catalogue reader ----
//
// Catalogue file format (text, line by line):
//   ';' ...            comment, anywhere
//   '>' name ' ' num   header of message num of component name (exact text)
//   anything else      a text line of the message whose header came last
// CRs are dropped; a line holds at most 80 characters and the character after
// the 80th starts a new line. Negative numbers live in "zqc.erm", the others
// in the program's own file (zqcmpn + ".erm").

namespace {

enum Catalogue { kNone, kCore, kProgram };
const int kLineMax = 80;
const int kKeyMax = 14;

struct Reader {
  Catalogue open = kNone;
  FILE *file = nullptr;
  char line[kLineMax + 1] = {};
  char pending[kKeyMax + 1] = {};  // a header that ended the previous message
  bool hasPending = false;
  bool positioned = false;
};
Reader g_reader;

void CloseCatalogue() {
  if (g_reader.file) fclose(g_reader.file);
  g_reader.file = nullptr;
  g_reader.open = kNone;
  g_reader.hasPending = false;
  g_reader.positioned = false;
}

bool OpenCatalogue(Catalogue which) {
  char name[16];
  if (which == kCore)
    snprintf(name, sizeof name, "zqc.erm");
  else
    snprintf(name, sizeof name, "%s.erm", zqcmpn);
  g_reader.file = fopes(name, "r", nullptr);
  // fopes gives stdin for an empty name; a catalogue is never that.
  if (g_reader.file == stdin) g_reader.file = nullptr;
  g_reader.open = g_reader.file ? which : kNone;
  return g_reader.file != nullptr;
}

// Next physical line of the open catalogue into g_reader.line; false at the end.
bool ReadLine() {
  FILE *f = g_reader.file;
  if (!f) return false;
  int n = 0, c;
  bool any = false;
  while (n < kLineMax && (c = getc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') continue;
    g_reader.line[n++] = static_cast<char>(c);
  }
  g_reader.line[n] = '\0';
  return any;
}

}  // namespace

void ermini() { CloseCatalogue(); }

void ermclo() { CloseCatalogue(); }

const char *ermlin() { return g_reader.line; }

int ermgmg(const char *name, int number) {
  char key[kKeyMax + 1];
  snprintf(key, sizeof key, ">%s %d", name ? name : "", number);
  Catalogue want = number < 0 ? kCore : kProgram;
  g_reader.positioned = false;
  if (g_reader.open != kNone && g_reader.open != want) CloseCatalogue();
  if (g_reader.open == kNone && !OpenCatalogue(want)) return 0;

  // Once around the file, starting where the last message ended: messages
  // asked for in file order cost a single pass.
  bool wrapped = false;
  for (;;) {
    if (g_reader.hasPending) {
      g_reader.hasPending = false;
      snprintf(g_reader.line, sizeof g_reader.line, "%s", g_reader.pending);
    } else if (!ReadLine()) {
      if (wrapped) {
        CloseCatalogue();
        return 0;
      }
      wrapped = true;
      CloseCatalogue();
      if (!OpenCatalogue(want)) return 0;
      continue;
    }
    if (strcmp(g_reader.line, key) == 0) {
      g_reader.positioned = true;
      return 1;
    }
  }
}

int ermnxl(char *buffer, int size) {
  while (g_reader.positioned) {
    if (!ReadLine()) {
      CloseCatalogue();
      return 0;
    }
    if (g_reader.line[0] == ';') continue;
    if (g_reader.line[0] == '>') {
      size_t n = strnlen(g_reader.line, kKeyMax);
      memcpy(g_reader.pending, g_reader.line, n);
      g_reader.pending[n] = '\0';
      g_reader.hasPending = true;
      g_reader.positioned = false;
      return 0;
    }
    if (buffer && size > 0) snprintf(buffer, static_cast<size_t>(size), "%s", g_reader.line);
    return 1;
  }
  return 0;
}

// ---- Ending the process ----

namespace {
zqlog__fatal_fn g_fatal = nullptr;
}

zqlog__fatal_fn zqlog_set_fatal(zqlog__fatal_fn hook) {
  zqlog__fatal_fn old = g_fatal;
  g_fatal = hook;
  return old;
}

void zqcfif() {
  fflush(nullptr);
  exit(4);
}

int zqcfin_code() {
  if (zqcmel <= 29) return 0;
  if (zqcmel <= 99) return 1;
  if (zqcmel <= 199) return 2;
  return 4;
}

void zqcfin() {
  fflush(nullptr);
  exit(zqcfin_code());
}

// ---- The message writer ----

static char SeverityMark(int level) {
  if (level <= 0) return '-';
  if (level <= 10) return '*';
  if (level <= 30) return '?';
  if (level <= 99) return '#';
  if (level <= 199) return zqcdmo == 2 ? '#' : '!';
  return '!';
}

int erm(const char *name, int number, int level, const char *extra) {
  if (!name) name = "";
  FILE *out = stderr;
  if (level > zqcmel) zqcmel = level;
  fprintf(out, "%c ", SeverityMark(level));
  size_t lineLength = 1;  // an estimate, as the separator before extra needs

  if (level > 0 && zqcepl > 0) {
    fputs(number < 0 ? "zqc" : zqcmpn, out);
    lineLength += 8;
    if (zqcepl >= 2) {
      fprintf(out, "/%s", name);
      lineLength += 7;
    }
    fputs(": ", out);
  }

  bool found = zqcumf && number >= -20000 && ermgmg(name, number);
  if (found) {
    bool first = true;
    char line[kLineMax + 1];
    while (ermnxl(line, sizeof line)) {
      if (!first) fputc('\n', out);
      fputs(line, out);
      lineLength = strlen(line);
      first = false;
    }
  } else {
    fprintf(out, "%s message #%d\n", name, number);
    lineLength = 0;
  }

  if (extra) {
    fputc(strlen(extra) + lineLength < 78 ? ' ' : '\n', out);
    fputs(extra, out);
  }
  if (level == 0) {
    fputs("?:\n", out);
    fflush(out);
    return 0;
  }
  fputc('\n', out);
  fflush(out);

  if (level >= 200 || (level >= 100 && zqcdmo != 2)) {
    // An interactive program must not lose its open documents to a core
    // message: with a hook installed the application decides what happens.
    if (g_fatal) {
      g_fatal(name, number, level);
      return 0;
    }
    zqcfif();
  }
  return 0;
}

// ---- Logging hooks ----

namespace {
void NoVprintf(int, const char *, va_list) {}
void NoPrintf(int, const char *, ...) {}
void ForwardPrintf(int level, const char *format, ...) {
  va_list args;
  va_start(args, format);
  zqlog_vprintf(level, format, args);
  va_end(args);
}
}  // namespace

void (*zqlog_printf)(int level, const char *format, ...) = NoPrintf;
zqlog__vprintf_fn zqlog_vprintf = NoVprintf;

void zqlog_setup(zqlog__vprintf_fn vprintf_function) {
  if (vprintf_function) {
    zqlog_vprintf = vprintf_function;
    zqlog_printf = ForwardPrintf;
  } else {
    zqlog_vprintf = NoVprintf;
    zqlog_printf = NoPrintf;
  }
}
