// Text inputs of the translation benchmarks: a whole file, and its words.
#pragma once

#include <cstdio>
#include <string>

namespace zqbench {

// Appends the code point u to r in UTF-8.
inline void PutUtf8(std::string &r, unsigned u) {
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

// The file's bytes, or "" when it cannot be read.
inline std::string Read(const std::string &path) {
  std::string s;
  if (FILE *f = fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
  }
  return s;
}

// Words as a reader counts them: runs between blanks and line ends.
inline long Words(const std::string &t) {
  long n = 0;
  bool in = false;
  for (char c : t) {
    bool w = c != ' ' && c != '\n';
    n += w && !in;
    in = w;
  }
  return n;
}

}  // namespace zqbench
