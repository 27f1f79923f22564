// Open method 7: a braille-ready file becomes a print document. The
// importer's coded braille goes through open method 3 into a braille
// document, which gets the tables of the file's braille code and is
// translated into the print document.
#include "documents/zorUEBImport.h"

#include "import/zorUEBImporter.h"

#include "documents/zorDocCreate.h"
#include "documents/zorDocInit.h"
#include "docdata/zorDocMessages.h"
#include "docdata/zorFileSpec.h"
#include "docdata/zorScrub.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxParamUI.h"
#include "framework/zqwxXVTMessages.h"

#include <wx/filename.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

void SetTables(zorWindSpecs *d, const char *rules, const char *input) {
  char(*names)[ZOR_TABLE_NAME_SIZE] = d->m_TableNames;
  std::memset(names[ZOR_TABLE_BACKWARD_RULES], 0, ZOR_TABLE_NAME_SIZE);
  std::memset(names[ZOR_TABLE_BACKWARD_INPUT], 0, ZOR_TABLE_NAME_SIZE);
  std::strncpy(names[ZOR_TABLE_BACKWARD_RULES], rules, ZOR_TABLE_NAME_SIZE - 1);
  std::strncpy(names[ZOR_TABLE_BACKWARD_INPUT], input, ZOR_TABLE_NAME_SIZE - 1);
}

}  // namespace

int zorImportBRFforUEB(zorWindSpecs **out, const FILE_SPEC *file, int untitled, int32_t kind,
                       const wchar_t *templateName, zorWindSpecs *, int detail,
                       const wchar_t *styleMap, char *errText, unsigned long errTextSize,
                       wchar_t *description, unsigned long descriptionSize, int *line) {
  (void)kind;
  // 1. The coded braille goes to a file of our own, made exclusively in
  // this user's private folder and removed when the import ends.
  zqwxTempFileName temp("zor");
  if (temp.empty() || !file) return -1;
  wchar_t sourcePath[ZOR_FULLNAME_SIZE];
  fullname_from_fs(sourcePath, file, ZOR_FULLNAME_SIZE);
  if (!sourcePath[0]) return -1;

  // 2. The import. A source that cannot be read is said so, and no
  // document is made.
  FILE *input = open_from_fs(file, "rb");
  if (!input) return -1;
  FILE *output = std::fopen(temp.utf8_str(), "wb");
  if (!output) {
    std::fclose(input);
    zorDocShowError(ERRSTR_FILE_OPEN_FAILED_PATH, temp);
    return -1;
  }
  int result;
  bool tooLong;
  {
    UEBImporter importer;
    result = importer.import(input, output);
    tooLong = importer.LinesTooLong();
  }
  std::fclose(input);
  bool written = std::fclose(output) == 0;
  if (tooLong) {
    // Lines wider than a braille page are no page layout: there is nothing
    // to read back, and an empty document would pass for an import.
    xdDisplayError(ERRSTR_BRF_LINES_TOO_LONG);
    return -1;
  }
  if (!written) {
    zorDocShowError(ERRSTR_FILE_OPEN_FAILED_PATH, temp);
    return -1;
  }

  // 3. The braille document through open method 3.
  FILE_SPEC tempSpec;
  std::wstring tempPath(temp.wc_str());
  fs_from_fullname(&tempSpec, tempPath.c_str());
  zorWindSpecs *braille = nullptr;
  int rc = zorInitializeDocInfo(&braille, &tempSpec, 0, ZOR_WDT_BRAILLE, templateName, nullptr,
                                METHOD_IMPORT_BRU, detail, styleMap, errText, errTextSize, description,
                                descriptionSize, line);
  if (rc) {
    zorDestroyDocument(braille);
    return rc;
  }

  // 4. The tables of the file's braille code.
  if (result == ZOR_UEB_RESULT_BRITISH) {
    SetTables(braille, "ENBRCB", "ENGZQB");
    int state = 1;
    zorScrubDocumentInPlace(braille, "ukueb.sbt", &state);
  } else if (result == ZOR_UEB_RESULT_AMERICAN) {
    SetTables(braille, "AMEBPC", "AMEZQB");
  }
  char kept[2][ZOR_TABLE_NAME_SIZE];
  std::memcpy(kept[0], braille->m_TableNames[ZOR_TABLE_BACKWARD_RULES], ZOR_TABLE_NAME_SIZE);
  std::memcpy(kept[1], braille->m_TableNames[ZOR_TABLE_BACKWARD_INPUT], ZOR_TABLE_NAME_SIZE);

  // 5. The intermediate document is named after the source, so that the
  // print document is too.
  wxFileName source{wxString(sourcePath)};
  wxFileName named(source.GetPath(), source.GetName(), "zqb");
  std::wstring namedPath(named.GetFullPath().wc_str());
  fs_from_fullname(&braille->m_FileSpec, namedPath.c_str());

  // 6. The print document.
  rc = zorInitializeDocInfo(out, nullptr, untitled, ZOR_WDT_PRINT, templateName, braille,
                            METHOD_TRANSLATION, detail, styleMap, errText, errTextSize, description,
                            descriptionSize, line);
  zorDestroyDocument(braille);
  if (rc) return rc;

  // 7.
  zorWindSpecs *d = *out;
  std::memcpy(d->m_TableNames[ZOR_TABLE_BACKWARD_RULES], kept[0], ZOR_TABLE_NAME_SIZE);
  std::memcpy(d->m_TableNames[ZOR_TABLE_BACKWARD_INPUT], kept[1], ZOR_TABLE_NAME_SIZE);
  d->m_OpenMethod = METHOD_IMPORT_BRF_FOR_UEB;
  return 0;
}
