// ueb_check: runs files of published Unified English Braille cases through
// the shipped English tables and prints, per file, the share of cases whose
// braille comes out as given and the share whose braille reads back to its
// print, then the cases that differ. Run by hand; it is a measure, not a test.
//
//   bench_ueb_check [-q] [-u] FILE.tsv...
//
// A line of a case file is the print in UTF-8, a tab, and the braille in
// lower-case braille ASCII. Files whose name starts with "grade1" are run
// through the uncontracted tables, the others through the contracted ones;
// -u runs the files after it through the uncontracted tables too (the
// symbols list gives letters standing alone without the grade 1 indicator
// that contracted braille needs). -q prints the shares only. Some lines
// of the published files keep the escape of the list they were copied from,
// a doubled backslash for one: it is read as one, on both sides.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqios.h"
#include "engines/zqbte.h"

namespace {

struct Translator {
  zqbte__s_engine e;
  int rc;
  Translator(const std::string &btb, const std::string &sct) {
    zqbte_engine_create(&e, nullptr);
    std::string r = std::string(ZQ_BENCH_RESOURCES) + btb, s = std::string(ZQ_BENCH_RESOURCES) + sct;
    rc = zqbte_engine_activate_tablename(&e, 0, -1, nullptr, nullptr, nullptr, nullptr, r.c_str(), s.c_str(), 1);
  }
  ~Translator() { zqbte_engine_destroy(&e); }
  Translator(const Translator &) = delete;
  Translator &operator=(const Translator &) = delete;
  std::string Run(const std::string &text) {
    std::string copy = text;
    zqios__s_stream in, o;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&o, nullptr);
    zqios_stream_activate_buf(&in, 1, copy.empty() ? nullptr : &copy[0], copy.size());
    zqios_stream_activate_autobuf(&o, 3, 4096, 4096);
    zqbte_engine_process(&e, &in, &o, nullptr);
    char *block = nullptr;
    size_t len = 0;
    zqios_stream_capture_buf(&o, &block, 0, &len);
    std::string r(block ? block : "", len);
    free(block);
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&o);
    // Line ends of the output stage stand for spaces.
    for (char &c : r)
      if (c == '\n') c = ' ';
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
  }
};

// UTF-8 into coded text; a character without a code becomes '?'.
std::string Coded(const std::string &u8) {
  std::string r;
  for (size_t i = 0; i < u8.size();) {
    unsigned char b = u8[i];
    unsigned u = b;
    int n = 0;
    if (b >= 0xf0) u = b & 7, n = 3;
    else if (b >= 0xe0) u = b & 15, n = 2;
    else if (b >= 0xc0) u = b & 31, n = 1;
    ++i;
    for (; n > 0 && i < u8.size(); --n, ++i) u = (u << 6) | (u8[i] & 0x3f);
    if (u < 0x80) {
      r += char(u);
      continue;
    }
    int c = chudi(int(u));
    if (c == ZQCHI_UNMAPPABLE || c < 0) {
      r += '?';
      continue;
    }
    char out = 0;
    for (int k = 0; chdids(unsigned(c), k, &out); ++k) r += out;
    r += out;
  }
  return r;
}

void Put(std::string &r, unsigned u) {
  if (u < 0x80) {
    r += char(u);
  } else if (u < 0x800) {
    r += char(0xc0 | (u >> 6));
    r += char(0x80 | (u & 0x3f));
  } else if (u < 0x10000) {
    r += char(0xe0 | (u >> 12));
    r += char(0x80 | ((u >> 6) & 0x3f));
    r += char(0x80 | (u & 0x3f));
  } else {
    r += char(0xf0 | (u >> 18));
    r += char(0x80 | ((u >> 12) & 0x3f));
    r += char(0x80 | ((u >> 6) & 0x3f));
    r += char(0x80 | (u & 0x3f));
  }
}

// Coded text back into UTF-8; codes (0x1c .. 0x1f) are dropped.
std::string Utf8(const std::string &coded) {
  std::string r;
  unsigned acc = 0;
  int index = 0;
  for (size_t i = 0; i < coded.size(); ++i) {
    if (chibdi(static_cast<unsigned char>(coded[i]), index, &acc)) {
      ++index;
      continue;
    }
    index = 0;
    if (acc < 0x80) {
      Put(r, acc);
      continue;
    }
    int u = chdiu(int(acc));
    Put(r, u == '*' ? 0xfffd : unsigned(u));
  }
  return r;
}

std::string Unescape(const std::string &s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    r += s[i];
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') ++i;
  }
  return r;
}

struct Share {
  int cases = 0, forward = 0, back = 0;
};

Share Check(const char *path, bool quiet, bool uncontracted) {
  Share s;
  FILE *f = fopen(path, "rb");
  if (!f) {
    fprintf(stderr, "%s: cannot open\n", path);
    return s;
  }
  const char *base = strrchr(path, '/');
  base = base ? base + 1 : path;
  std::string pair = uncontracted || strncmp(base, "grade1", 6) == 0 ? "ueb1" : "ueb2";
  Translator fw(pair + ".btb", pair + ".sct"), bw(pair + "b.btb", pair + "b.sct");
  if (fw.rc != 0 || bw.rc != 0) {
    fprintf(stderr, "%s: the %s tables do not load\n", path, pair.c_str());
    fclose(f);
    return s;
  }
  char line[8192];
  int n = 0;
  while (fgets(line, sizeof line, f)) {
    ++n;
    std::string l = line;
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    size_t tab = l.find('\t');
    if (l.empty() || tab == std::string::npos) continue;
    std::string print = Unescape(l.substr(0, tab)), want = Unescape(l.substr(tab + 1));
    std::string got = fw.Run(Coded(print));
    std::string back = Utf8(bw.Run(want));
    ++s.cases;
    bool ok = got == want, rt = back == print;
    s.forward += ok;
    s.back += rt;
    if (!quiet && !ok) printf("%s:%d >\t%s\n\twant\t%s\n\tgot\t%s\n", base, n, print.c_str(), want.c_str(), got.c_str());
    if (!quiet && !rt) printf("%s:%d <\t%s\n\tread\t%s\n", base, n, want.c_str(), back.c_str());
  }
  fclose(f);
  return s;
}

}  // namespace

int main(int argc, char **argv) {
  bool quiet = false, uncontracted = false;
  std::vector<std::pair<const char *, bool>> files;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-q") == 0) quiet = true;
    else if (strcmp(argv[i], "-u") == 0) uncontracted = true;
    else files.push_back({argv[i], uncontracted});
  }
  if (files.empty()) {
    fprintf(stderr, "usage: bench_ueb_check [-q] [-u] FILE.tsv...\n");
    return 2;
  }
  zqcsp(ZQ_BENCH_RESOURCES);
  if (chiini(nullptr) != 0) {
    fprintf(stderr, "the character tables do not load\n");
    return 1;
  }
  for (auto &[p, u] : files) {
    Share s = Check(p, quiet, u);
    if (s.cases == 0) continue;
    printf("%s%s: %d cases, braille %.1f%% (%d), read back %.1f%% (%d)\n", p, u ? " (uncontracted)" : "", s.cases,
           100.0 * s.forward / s.cases, s.forward, 100.0 * s.back / s.cases, s.back);
  }
  return 0;
}
