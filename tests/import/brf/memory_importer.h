// An importer fed from memory: the bytes come from a string and what it
// writes is collected, through the importer's own virtual operations.
#pragma once

#include "import/zorUEBImporter.h"

#include <cstdarg>
#include <string>
#include <vector>

namespace brftest {

class MemoryImporter : public UEBImporter {
 public:
  // The result of import over input; the coded text in Out().
  int Run(const std::string &input) {
    in_ = input;
    at_ = 0;
    out_.clear();
    return import(nullptr, nullptr);
  }
  const std::string &Out() const { return out_; }

  void print(const char *format, ...) override {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
      std::vector<char> text(static_cast<size_t>(n) + 1);
      std::vsnprintf(text.data(), text.size(), format, args);
      out_.append(text.data(), static_cast<size_t>(n));
    }
    va_end(args);
  }
  void setpos(int64_t position) override { at_ = static_cast<size_t>(position); }
  void getpos(int64_t *position) override { *position = static_cast<int64_t>(at_); }
  int getc() override { return at_ < in_.size() ? static_cast<unsigned char>(in_[at_++]) : EOF; }

 private:
  std::string in_;
  size_t at_ = 0;
  std::string out_;
};

// A page of a braille-ready file: lines padded so that text and a page
// number meet the right margin of width cells.
inline std::string Right(const std::string &text, const std::string &number, int width = 40) {
  int pad = width - static_cast<int>(text.size()) - static_cast<int>(number.size());
  return text + std::string(pad > 3 ? pad : 3, ' ') + number;
}

inline std::string Centred(const std::string &text, int width = 40) {
  int pad = (width - static_cast<int>(text.size())) / 2;
  return std::string(pad > 0 ? pad : 0, ' ') + text;
}

}  // namespace brftest
