// Fuzz target: any bytes read as a dot-graphics file. Every code that comes
// out must be a whole picture code: its header, exactly width x height data
// characters, no code byte and no upper-case letter among them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/zorPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size);
  for (const std::string &code : zorDotPictureCodes(bytes)) {
    if (code.compare(0, 3, "gd~") != 0) __builtin_trap();
    size_t colon = code.find(':');
    std::string type = code.substr(3, colon - 3);
    if (colon == std::string::npos || (type != "vp" && type != "in20" && type != "in16")) __builtin_trap();
    if (code[colon + 1] != 'c') __builtin_trap();
    char *end = nullptr;
    unsigned long w = std::strtoul(code.c_str() + colon + 2, &end, 10);
    if (*end != 'x') __builtin_trap();
    unsigned long h = std::strtoul(end + 1, &end, 10);
    if (*end != '~' || w == 0 || h == 0) __builtin_trap();
    std::string dots = end + 1;
    if (dots.size() != w * h) __builtin_trap();
    for (char c : dots)
      if (c < 0x21 || c > 0x7E || (c >= 'A' && c <= 'Z')) __builtin_trap();
  }
  return 0;
}
