// Fuzz target: any "compatab.txt" read by a document's table check, in both
// directions, with and without an initial style.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <wx/log.h>

#include "core/zqcini.h"
#include "docdata/zorWindSpecs.h"
#include "tests/support/zqfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const char *dir = zqfuzz::ExitFolder("/tmp/zqfuzz-compatab-");
  static bool ready = [] {
    zqcsp(dir);
    // The table check's messages go to the log, which no one reads here.
    wxLog::EnableLogging(false);
    return true;
  }();
  (void)ready;
  std::string path = std::string(dir) + "compatab.txt";
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  zorWindSpecs *d = new zorWindSpecs(nullptr, 0, ZOR_WDT_PRINT);
  d->ReadTollipTables(1, 8, "", "", "", "");
  d->CheckTranslationTables(1, 1);  // adds "initial" when a line matches
  d->CheckTranslationTables(0, 0);
  d->CheckTranslationTables(1, 0);
  for (auto &name : d->m_TableNames)
    if (name[ZOR_TABLE_NAME_SIZE - 1] != 0) __builtin_trap();  // names stay terminated
  zorWindSpecs::DeleteIfSafe(d);
  return 0;
}
