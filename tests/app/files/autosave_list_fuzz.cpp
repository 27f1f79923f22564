// The autosave list as recovery reads it, under arbitrary bytes: whatever
// the list holds, an entry is kept whole or not at all.
#include "files/zorAutoSave.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<zorAutoSaveEntry> entries;
  zorAutoSaveParseList(std::string(reinterpret_cast<const char *>(data), size), &entries);
  for (const zorAutoSaveEntry &e : entries) {
    if (e.number < 0 || e.number > 99999) abort();
    if (e.kind == ZOR_AUTOSAVE_UNTITLED) continue;
    if (e.file.name[0] == L'\0') abort();   // a saved or unsaved entry names its file
  }
  return 0;
}
