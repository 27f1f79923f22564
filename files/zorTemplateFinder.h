// Opening templates by name: as given, or through the user, common and
// default "Templates" folders.
#pragma once

#include <wx/string.h>

#include <cstdio>

class zorTemplateFinderBase {
 public:
  virtual ~zorTemplateFinderBase() = default;
  // The file by the name exactly as given, opened with mode; null when it
  // does not open or name is null.
  virtual FILE *OpenTemplateFile(const wchar_t *name, const wchar_t *mode) const;
};

class zorTemplateFinder : public zorTemplateFinderBase {
 public:
  // A name with a '/' is opened as given first; then (or for a plain name)
  // the first of the user, common and default folders that opens it, with or
  // without ".zqt". A writing mode may create the user or common folder.
  FILE *OpenTemplateFile(const wchar_t *name, const wchar_t *mode) const override;
  // Where OpenTemplateFile would find name for reading; empty when nowhere.
  wxString GetFullPath(const wchar_t *name) const;
};
