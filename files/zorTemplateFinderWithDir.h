// The template opener of one folder: the template list reads each template
// of a folder through it.
#pragma once

#include "files/zorTemplateFinder.h"
#include "framework/zqwxXVTFile.h"

class zorTemplateFinderWithDir : public zorTemplateFinderBase {
 public:
  zorTemplateFinderWithDir(const DIRECTORY &folder, const wchar_t *extension)
      : m_Folder(folder), m_Extension(extension) {}
  // The file name in the folder, opened with mode; the extension is not
  // added (names come from the folder's listing, whole). Null when it does
  // not open.
  FILE *OpenTemplateFile(const wchar_t *name, const wchar_t *mode) const override;

  DIRECTORY m_Folder;          // where the templates are
  const wchar_t *m_Extension;  // the extension listed; not owned, not used to open
};
