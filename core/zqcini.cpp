// Core start-up: environment, parameter file "zqprls.zqr", arguments, and the
// named parameters and search prefixes it leaves behind.
#include "core/zqcini.h"

#include "core/zqerr.h"
#include "core/zqios.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

char zqcprl[ZQC_PREFIX_AREA];
char zqcptl[65];
int zqcyep = 'y';
int zqcnop = 'n';
int zqcinf;

namespace {

// One stored parameter. Names and values keep their first 7 characters.
struct Param {
  char name[8];
  char value[8];
  unsigned char priority;  // 128 = a line for this program, 0 = a general line
};

Param *g_params = nullptr;
int g_capacity = 0;
int g_count = 0;
bool g_fullReported = false;

FILE *g_script = nullptr;  // script input of mode 3

void TrimRight(char *s) {
  size_t n = strlen(s);
  while (n > 0 && isspace(static_cast<unsigned char>(s[n - 1]))) s[--n] = '\0';
}

void CopyCut(char *to, const char *from, size_t n) {
  size_t len = strnlen(from, n);
  memcpy(to, from, len);
  to[len] = '\0';
}

// One line of at most size - 1 characters; CRs dropped; the character that
// does not fit is pushed back and starts the next line. Null at the end.
char *ReadLine(char *buffer, int size, FILE *f) {
  int n = 0, c = EOF;
  bool any = false;
  while ((c = getc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') continue;
    if (n == size - 1) {
      ungetc(c, f);
      break;
    }
    buffer[n++] = static_cast<char>(c);
  }
  buffer[n] = '\0';
  return any ? buffer : nullptr;
}

// Points stderr at file (appended) without losing it when the file cannot be
// opened.
void RedirectErrors(const char *file) {
  int fd = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  fflush(stderr);
  dup2(fd, STDERR_FILENO);
  close(fd);
}

void WriteBanner(const char *version) {
  char shown[17];
  size_t n = strcspn(version ? version : "", "/");
  CopyCut(shown, version ? version : "", n < 16 ? n : 16);
  fprintf(stderr, "%s %s\n", zqcmpn, shown);
}

// The system reads four parameters; a capacity far beyond any real file is
// a damaged header, and must not become a giant allocation.
const int kMaxParams = 4096;

bool AllocateParams(int capacity) {
  if (g_params) return true;  // a second "...101" keeps the table it has
  if (capacity < 0) capacity = 0;
  if (capacity > kMaxParams) capacity = kMaxParams;
  g_params = static_cast<Param *>(calloc(capacity ? capacity : 1, sizeof(Param)));
  if (!g_params) return false;
  g_capacity = capacity;
  g_count = 0;
  return true;
}

// Reads the parameter file. Format (text, lines of at most 254 characters,
// trailing blanks removed, ';' starts a comment line anywhere):
//   "for zqc 1"             opening line 1, exactly
//   <number>                opening line 2: prefix detail level of messages
//   <yes word> <no word>    opening lines 3, 4: first letters mean yes, no
//   six lines               opening lines 5-10, not used
//   "...100"                search prefixes, one a line, as written
//   "...101[:n]"            parameters ".name: value" or "prog.name: value";
//                           n = table capacity (16)
//   "...102"                the temporary folder
void ReadParameterFile() {
  FILE *f = fopes("zqprls.zqr", "r", nullptr);
  if (!f) return;
  char line[255];
  int opening = 1;
  int section = 0;
  size_t prefixUsed = 0;
  while (ReadLine(line, sizeof line, f)) {
    TrimRight(line);
    if (line[0] == ';') continue;
    size_t len = strlen(line);
    if (len > 3 && strncmp(line, "...", 3) == 0) {
      section = static_cast<int>(strtol(line + 3, nullptr, 10));
      if (section == 0) section = -1;  // an unknown section: its lines are skipped
      if (section == 100) {
        zqcprl[0] = zqcprl[1] = '\0';
        prefixUsed = 0;
      } else if (section == 101) {
        const char *colon = strchr(line + 3, ':');
        long n = colon ? strtol(colon + 1, nullptr, 10) : 16;
        if (!AllocateParams(n > kMaxParams ? kMaxParams : static_cast<int>(n < 0 ? 0 : n))) {
          erm("zqcini", -7, 200, nullptr);
          break;
        }
      } else if (section == 102) {
        zqcptl[0] = '\0';
      }
      continue;
    }
    if (section == 0) {
      switch (opening++) {
        case 1:
          if (strcmp(line, "for zqc 1") != 0) {
            erm("zqcini", -5, 50, line);
            section = -2;
          }
          break;
        case 2: zqcepl = static_cast<int>(strtol(line, nullptr, 10)); break;
        case 3: zqcyep = tolower(static_cast<unsigned char>(line[0])); break;
        case 4: zqcnop = tolower(static_cast<unsigned char>(line[0])); break;
        default: break;
      }
      if (section == -2) break;
    } else if (section == 100) {
      if (len == 0) continue;  // an empty prefix would end the list
      if (prefixUsed + len >= ZQC_PREFIX_AREA - 1) {
        erm("zqcini", -4, 50, line);
        break;
      }
      memcpy(zqcprl + prefixUsed, line, len + 1);
      prefixUsed += len + 1;
      zqcprl[prefixUsed] = '\0';
    } else if (section == 101) {
      size_t n = strlen(zqcmpn);
      if (line[0] == '.')
        getprm(line, 0);
      else if (n > 0 && strncasecmp(line, zqcmpn, n) == 0 && line[n] == '.')
        getprm(line + n, 128);
    } else if (section == 102) {
      CopyCut(zqcptl, line, 64);
    }
  }
  fclose(f);
}

}  // namespace

void zqxins() {
  if (const char *prefixes = getenv("QUORSPEC")) {
    // Trailing white space ends no prefix: a blank before a ';' (or a newline
    // at the end) must neither enter a path nor cut off the prefixes after it.
    size_t n = strnlen(prefixes, ZQC_PREFIX_AREA - 2);
    size_t out = 0, entryStart = 0;
    for (size_t i = 0; i <= n; ++i) {
      char c = i < n ? prefixes[i] : ';';
      if (c != ';') {
        zqcprl[out++] = c;
        continue;
      }
      while (out > entryStart && isspace(static_cast<unsigned char>(zqcprl[out - 1]))) --out;
      if (out > entryStart) zqcprl[out++] = '\0';
      entryStart = out;
    }
    zqcprl[out] = zqcprl[out + 1] = '\0';
  }
  if (const char *temp = getenv("QUORTEMP")) {
    CopyCut(zqcptl, temp, 64);
    if (zqcptl[0] == ';') zqcptl[0] = '\0';
    TrimRight(zqcptl);
  }
}

void zqcprm_reset() {
  free(g_params);
  g_params = nullptr;
  g_capacity = 0;
  g_count = 0;
  g_fullReported = false;
}

void zqcini(const char *program, const char *version, int first_year, int last_year, int argc,
            char **argv) {
  zqxins();
  zqcdmo = 0;
  zqcmel = 0;
  if (g_script) fclose(g_script);
  g_script = nullptr;
  CopyCut(zqcmpn, program ? program : "", 6);
  ermini();
  zqcumf = 1;
  zqcprm_reset();

  ReadParameterFile();

  if (argc <= 1 || !argv || !argv[1]) {
    zqcdmo = 2;
  } else {
    const char *a = argv[1];
    switch (a[0]) {
      case '!':
      case '?':
        WriteBanner(version);
        erm(zqcmpn, 1, 10, "");
        zqcfin();
      case ':':
        if (a[1]) RedirectErrors(a + 1);
        zqcdmo = 1;
        break;
      case '@':
        if (a[1]) RedirectErrors(a + 1);
        zqcdmo = 3;
        WriteBanner(version);
        if (argc < 3) {
          erm("zqcini", -2, 200, nullptr);
        } else if (!(g_script = fopes(argv[2], "r", nullptr))) {
          erm("zqcini", -3, 200, argv[2]);
        }
        break;
      default:
        zqcdmo = 1;
        break;
    }
  }

  if (!(zqcinf & 1) && zqcdmo != 3) {
    WriteBanner(version);
    if (zqcdmo == 2) erm("zqcini", -6, 10, nullptr);
  }
  (void)first_year;
  (void)last_year;
}

int zqcsp(const char *list) {
  zqcprl[0] = zqcprl[1] = '\0';
  if (!list) return 0;
  // At most this many characters, separators and added '/' included, so that
  // the list's own terminator always fits.
  const size_t kStored = 765;
  size_t used = 0;
  const char *p = list;
  while (*p) {
    size_t len = strcspn(p, ";");
    if (len > 0) {
      bool slash = p[len - 1] != '/';
      size_t need = len + (slash ? 1 : 0) + 1;
      if (used + need > kStored) {
        zqcprl[used] = '\0';  // the entry that does not fit goes whole
        return -1;
      }
      memcpy(zqcprl + used, p, len);
      if (slash) zqcprl[used + len++] = '/';
      zqcprl[used + len] = '\0';
      used += len + 1;
      zqcprl[used] = '\0';
    }
    p += len;
    if (*p == ';') ++p;
  }
  return 0;
}

const char *prmget(const char *name) {
  if (!name) return nullptr;
  for (int i = 0; i < g_count; ++i)
    if (strcasecmp(g_params[i].name, name) == 0) return g_params[i].value;
  return nullptr;
}

void getprm(const char *line, int priority) {
  if (!line || line[0] != '.') return;
  const char *p = line + 1;
  size_t nameLen = strcspn(p, ":");
  char name[8];
  size_t keep = nameLen < 7 ? nameLen : 7;
  memcpy(name, p, keep);
  name[keep] = '\0';
  TrimRight(name);
  char value[8] = "";
  if (p[nameLen] == ':') {
    const char *v = p + nameLen + 1;
    while (*v == ' ' || *v == '\t') ++v;
    CopyCut(value, v, 7);
  }

  for (int i = 0; i < g_count; ++i) {
    Param &e = g_params[i];
    if (strcasecmp(e.name, name) != 0) continue;
    if (priority > e.priority) {
      memcpy(e.value, value, sizeof value);
      e.priority = static_cast<unsigned char>(priority);
    } else if (priority == e.priority) {
      erm("zqcini", -9, 30, name);
    }
    return;
  }
  if (g_count >= g_capacity) {
    if (!g_fullReported) erm("zqcini", -8, 30, name);
    g_fullReported = true;
    return;
  }
  Param &e = g_params[g_count++];
  memcpy(e.name, name, sizeof name);
  memcpy(e.value, value, sizeof value);
  e.priority = static_cast<unsigned char>(priority);
}

int prmenm(const char *value, const char *words, const int *values) {
  if (!value) return -1;
  if (isdigit(static_cast<unsigned char>(value[0]))) {
    int n = 0;
    for (const char *p = value; isdigit(static_cast<unsigned char>(*p)); ++p) n = n * 10 + (*p - '0');
    return n;
  }
  if (!words) return -1;
  int position = 0;
  for (const char *w = words; *w; w += strlen(w) + 1, ++position)
    if (strcasecmp(w, value) == 0) return values ? values[position] : position;
  return -1;
}

int prmval(const char *name, const char *words, int default_value) {
  const char *value = prmget(name);
  if (!value) return default_value;
  if (!*value) {
    erm("prmval", -1, 30, name);
    return default_value;
  }
  int n = prmenm(value, words, nullptr);
  if (n >= 0) return n;
  char extra[32];
  snprintf(extra, sizeof extra, "%s %s", name, value);
  erm("prmval", -2, 30, extra);
  return default_value;
}

int prmboo(const char *name, int default_absent, int default_bad) {
  const char *value = prmget(name);
  if (!value) return default_absent;
  int c = tolower(static_cast<unsigned char>(value[0]));
  if (c == 0) return default_bad;
  if (c == zqcyep) return 1;
  if (c == zqcnop) return 0;
  if (c == '+' || c == '1') return 1;
  if (c == '-' || c == '0') return 0;
  erm("prmboo", -2, 30, name);
  return default_bad;
}
