// Opening templates by name.
#include "files/zorTemplateFinder.h"

FILE *zorTemplateFinderBase::OpenTemplateFile(const wchar_t *name, const wchar_t *mode) const {
  if (!name || !mode) return nullptr;
  wxCharBuffer path = wxString(name).fn_str();
  wxCharBuffer how = wxString(mode).mb_str(wxConvLibc);
  if (!path.data() || !how.data() || !*path.data()) return nullptr;
  return std::fopen(path.data(), how.data());
}
