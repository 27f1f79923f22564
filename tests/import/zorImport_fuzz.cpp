// Fuzz target of recipe imports: any bytes as an HTML or SGML file, as coded
// text and as a DAISY book, through the shipped recipes, their stylesheets,
// style maps and scrub tables.
#include "import/zorImporter.h"

#include "core/zqcini.h"
#include "docdata/zorWindSpecs.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool searchPath = [] {
    zqcsp(ZQ_FUZZ_RESOURCES);
    return true;
  }();
  (void)searchPath;
  for (int method : {METHOD_IMPORT_SGML, METHOD_IMPORT_TXT, METHOD_IMPORT_DAISY}) {
    wxCharBuffer buffer(size);
    if (size) std::memcpy(buffer.data(), data, size);
    zorImportBuf(nullptr, method, buffer);
  }
  return 0;
}
