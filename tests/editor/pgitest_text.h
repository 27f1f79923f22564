// Coded text written readably for the page-loop tests: a document held in a
// string, and "[" / "]" standing for the code marks 0x1C / 0x1F.
#pragma once

#include <cstdint>
#include <string>

namespace pgitest {

struct TextDoc {
  std::string text;
  // Past the end the formatter reads blanks; the next offset -1 ends it.
  static int ReadChar(void *data, int64_t offset, int64_t *next) {
    const std::string &t = static_cast<TextDoc *>(data)->text;
    if (offset < 0 || offset >= static_cast<int64_t>(t.size())) {
      *next = -1;
      return ' ';
    }
    *next = offset + 1 < static_cast<int64_t>(t.size()) ? offset + 1 : -1;
    return static_cast<unsigned char>(t[offset]);
  }
};

inline std::string Coded(const std::string &s) {
  std::string out = s;
  for (char &c : out) {
    if (c == '[') c = 0x1C;
    else if (c == ']') c = 0x1F;
  }
  return out;
}

}  // namespace pgitest
