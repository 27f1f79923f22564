// Fuzz target: any bytes read as a code-page file, the first page loaded.
// Every key must name a cell and the page count must match the names listed.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <wx/init.h>

#include "core/zqslistr.h"
#include "base/zorCodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static wxInitializer init;
  FILE *file = size ? fmemopen(const_cast<uint8_t *>(data), size, "rb") : std::tmpfile();
  if (!file) return 0;
  zorCodePage page;
  s_zq_slistr_sl_def names;
  zq_xvtr_slist_init(&names, 8);
  int line = 0, pages = 0;
  int rc = zorParseCodePageFile(file, nullptr, &names, 0, &line, &page, &pages);
  std::fclose(file);
  if (rc != 0 && rc != ERRSTR_DC_SECTION_TOO_SHORT && rc != ERRSTR_DC_SECTION_TOO_LONG) __builtin_trap();
  if (zq_xvtr_slist_count(&names) != pages) __builtin_trap();
  for (const auto &key : page.keyMap)
    if (key.first > 65535 || key.second >= ZOR_CODEPAGE_CELLS) __builtin_trap();
  for (int i = 0; i < 300; i++) (void)page.keyToInternal(static_cast<wchar_t>(i * 97));
  zq_xvtr_slist_destroy(&names);
  return 0;
}
