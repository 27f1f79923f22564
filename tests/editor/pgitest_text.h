// Coded text written readably for the page-loop tests: a document held in a
// string, and "[" / "]" standing for the code marks 0x1C / 0x1F.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/pgi.h"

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

// Line i of a formatted page as text; cells beyond 8 bits show as '?'.
inline std::string PageLine(const pgih *p, int i) {
  std::string s;
  for (int c = 0; c < p->line_len[i]; ++c) {
    uint32_t ch = p->cells[i][c].ch;
    s += ch < 256 ? static_cast<char>(ch) : '?';
  }
  return s;
}

// Every page as text, each headed "--- page N", as the golden files hold them.
inline std::string RenderPages(const std::vector<pgih *> &pages) {
  std::string out;
  for (size_t k = 0; k < pages.size(); ++k) {
    out += "--- page " + std::to_string(k + 1) + "\n";
    for (int i = 0; i < pages[k]->rows; ++i) out += PageLine(pages[k], i) + "\n";
  }
  return out;
}

}  // namespace pgitest
