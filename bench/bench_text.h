// Text inputs of the translation benchmarks: a whole file, and its words.
#pragma once

#include <cstdio>
#include <string>

namespace zqbench {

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
