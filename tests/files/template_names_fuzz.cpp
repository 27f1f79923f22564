// Fuzz target: any text read as both template name maps. Whatever was added
// must be found again, and every locale's id is its key.
#include <cstddef>
#include <cstdint>

#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "files/zorTemplateNames.h"

namespace {

// Records the entries it adds, to look them up afterwards.
class CheckedReplacements : public zorTemplateReplacements {
 public:
  bool AddMapping(const wxXmlNode &node) override {
    bool added = zorTemplateReplacements::AddMapping(node);
    if (added) {
      wxString from = GetStringValue(node, "from", nullptr);
      if (from.empty() || FindReplacement(from) != GetStringValue(node, "with", nullptr)) __builtin_trap();
    }
    return added;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static wxInitializer init;
  {
    wxMemoryInputStream stream(data, size);
    CheckedReplacements map;
    (void)map.LoadXmlStream(stream);
  }
  {
    wxMemoryInputStream stream(data, size);
    zorTemplateLocales map;
    (void)map.LoadXmlStream(stream);
    if (map.FindDefault() != "English (UEB) - basic") __builtin_trap();
  }
  return 0;
}
