// Fuzz target of the property-list reader: any bytes parse or are refused,
// and what parses writes back into a list that reads the same.
#include "framework/zqwxMacNSDictionaryConfig.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zqwxPlistDictionary dict;
  if (!zqwxPlistParse(reinterpret_cast<const char *>(data), size, &dict)) return 0;
  std::string out;
  if (!zqwxPlistFormat(dict, &out)) return 0;   // a control character in a key or text
  zqwxPlistDictionary again;
  if (!zqwxPlistParse(out.data(), out.size(), &again) || again.size() != dict.size()) std::abort();
  for (const auto &entry : dict) {
    auto it = again.find(entry.first);
    if (it == again.end() || it->second.kind != entry.second.kind) std::abort();
    if (entry.second.kind == zqwxPlistValue::kText && it->second.text != entry.second.text) std::abort();
    if (entry.second.kind == zqwxPlistValue::kLong && it->second.number != entry.second.number) std::abort();
  }
  return 0;
}
