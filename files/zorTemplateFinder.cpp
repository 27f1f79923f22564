// Opening templates by name: as given, or through the three template folders.
#include "files/zorTemplateFinder.h"

#include <cwchar>

#include "docdata/zorTemplates.h"

FILE *zorTemplateFinderBase::OpenTemplateFile(const wchar_t *name, const wchar_t *mode) const {
  if (!name || !mode) return nullptr;
  wxCharBuffer path = wxString(name).fn_str();
  wxCharBuffer how = wxString(mode).mb_str(wxConvLibc);
  if (!path.data() || !how.data() || !*path.data()) return nullptr;
  return std::fopen(path.data(), how.data());
}

namespace {

// The first folder that opens name: user, common, default. path gets the
// file's full name.
FILE *OpenInFolders(const wchar_t *name, const wchar_t *mode, wxString *path) {
  if (FILE *f = zorOpenUserTemplate(name, mode, path)) return f;
  if (FILE *f = zorOpenCommonTemplate(name, mode, path)) return f;
  return zorOpenDefaultTemplate(name, mode, path);
}

}  // namespace

FILE *zorTemplateFinder::OpenTemplateFile(const wchar_t *name, const wchar_t *mode) const {
  if (!name || !mode) return nullptr;
  if (std::wcschr(name, L'/'))
    if (FILE *f = zorTemplateFinderBase::OpenTemplateFile(name, mode)) return f;
  return OpenInFolders(name, mode, nullptr);
}

wxString zorTemplateFinder::GetFullPath(const wchar_t *name) const {
  if (!name) return wxString();
  if (std::wcschr(name, L'/')) {
    if (FILE *f = zorTemplateFinderBase::OpenTemplateFile(name, L"rb")) {
      std::fclose(f);
      return name;
    }
  }
  wxString path;
  FILE *f = OpenInFolders(name, L"rb", &path);
  if (!f) return wxString();
  std::fclose(f);
  return path;
}
