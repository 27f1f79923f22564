// The description file "id" of an interface language under arbitrary bytes.
#include "docdata/zorIntl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  wxString key = "INTERFACE_LANG_XX", native;
  zorIntlReadDescription(std::string(reinterpret_cast<const char *>(data), size), &key, &native);
  if (key.empty()) abort();   // only a line of its own replaces the key
  if (native.Contains("\n")) abort();
  return 0;
}
