// Fuzz target of the TactileView model list: any bytes, in any encoding.
#include "devices/zqembConfiguration.h"

#include <wx/convauto.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  wxString text(reinterpret_cast<const char *>(data), wxConvAuto(), size);
  for (const char *model : {"Alpha", "", "Fix", "#"})
    zqembConfiguration::LookupTactileViewModelNameInText(text, model);
  return 0;
}
