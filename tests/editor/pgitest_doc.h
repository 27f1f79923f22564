// A formatter handle over a text held in a string, one byte per character,
// for the tests of the formatter's readers.
#pragma once

#include <string>

#include "editor/pgi.h"

namespace pgitest {

struct Doc {
  std::string text;
  pgigh *handle;

  explicit Doc(std::string t = "") : text(std::move(t)) {
    handle = pgigin(ReadChar, this, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  }
  ~Doc() { pgigfi(handle); }
  Doc(const Doc &) = delete;
  Doc &operator=(const Doc &) = delete;

  static int ReadChar(void *data, int64_t offset, int64_t *next) {
    const std::string &t = static_cast<Doc *>(data)->text;
    int64_t size = static_cast<int64_t>(t.size());
    if (offset < 0 || offset >= size) {
      *next = -1;
      return -1;
    }
    *next = offset + 1 < size ? offset + 1 : -1;
    return static_cast<unsigned char>(t[offset]);
  }
};

}  // namespace pgitest
