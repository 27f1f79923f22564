// Fuzz target of the text-with-codes reader: any file, with or without a
// byte order mark, into a document's paged file.
#include "docdata/zorScrub.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/log.h>

#include "core/zqebw.h"
#include "core/zqedc.h"
#include "docdata/zorFileSpec.h"
#include "docdata/zorWindSpecs.h"
#include "tests/support/zqfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static zqfuzz::Scratch scratch;
  if (scratch.path.empty()) return 0;
  // The reader's messages go to the log, which no one reads here.
  wxLog::EnableLogging(false);
  std::string path = scratch.path + "in.txt";
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  auto *d = new zorWindSpecs(nullptr, METHOD_IMPORT_TXX, ZOR_WDT_PRINT);
  d->m_TempFile = std::tmpfile();
  d->m_PagedFile = edcopn(d->m_TempFile, 0, nullptr);
  fs_from_fullname(&d->m_FileSpec, std::wstring(path.begin(), path.end()).c_str());
  long length = 0;
  if (zorReadTXXText(d, &length) == 0 && (length < 0 || static_cast<size_t>(length) > 2 * size))
    std::abort();  // never more than two bytes a character
  zorWindSpecs::DeleteIfSafe(d);
  return 0;
}
