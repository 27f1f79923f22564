// Fuzz target: the text controls' RTF reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/zqwxTextCtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zqwxAttributedString out;
  bool ok = zqwxReadRtf(reinterpret_cast<const char *>(data), size, &out);
  if (out.attrs.size() != out.text.length()) abort();   // one attribute set per character
  if (!ok && !out.text.empty()) abort();                // a refused text leaves nothing
  return 0;
}
