// The kept template list with each template's region mask.
#include "docdata/zorTemplates.h"

#include "base/zorFolders.h"
#include "core/zqmem.h"
#include "core/zqslistr.h"
#include "files/zorTemplateFinderWithDir.h"
#include "docdata/zorTollip.h"
#include "docdata/zorWindSpecs.h"
#include "files/zorTemplateReader.h"

#include <cwchar>

static_assert(sizeof(zorTranslationSpec) == sizeof(zorWindSpecsBase::m_TableNames),
              "a document's table names are a translation table set");

namespace {

s_zq_slistr_sl_def *gTemplateList = nullptr;   // the kept list
int gTemplateListMask = 0;                      // the folder mask it was built for

s_zq_slistr_sl_def *NewWideList() {
  auto *list = static_cast<s_zq_slistr_sl_def *>(zqc_alloc(sizeof(s_zq_slistr_sl_def)));
  if (!list) return nullptr;
  return zq_xvtr_swlist_init(list, ZQ_SLIST_OWNED | 8);
}

}  // namespace

FILE *zorTemplateFinderWithDir::OpenTemplateFile(const wchar_t *name, const wchar_t *mode) const {
  if (!name) return nullptr;
  size_t n = wcslen(name);
  if (n + 1 > XVT_NAME_CHARS) return nullptr;
  FILE_SPEC fs{};
  fs.dir = m_Folder;
  wmemcpy(fs.name, name, n + 1);
  return qws_fsys_open_file(&fs, mode);
}

long zorGetRegionMaskAsAppData(const DIRECTORY *folder, const wchar_t *fileName, const wchar_t *extension) {
  if (!folder || !fileName) return -1;
  zorTemplateFinderWithDir finder(*folder, extension);
  zorTemplateReader reader(finder, true);
  if ((reader.Open(fileName, nullptr) & 0xFF) != 1) return -1;
  // A record without windows, as a new document from a template starts.
  zorWindSpecsBase record(nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_PRINT);
  if (reader.ReadHeader(&record, 0) != 0) return -1;
  return zorFindRegionMask(&record.m_TableNames);
}

s_zq_slistr_sl_def *zorCreateTemplateList(int folderMask) {
  if (gTemplateList && gTemplateListMask != folderMask) zorInvalidateTemplateList();
  if (!gTemplateList) {
    gTemplateList = NewWideList();
    if (!gTemplateList) {
      gTemplateListMask = folderMask;
      return nullptr;
    }
  }
  static const struct {
    int bit;
    bool (*folder)(DIRECTORY *out, int create);
  } kFolders[] = {{ZOR_TEMPLATES_USER, zorGetUserTemplateDir},
                  {ZOR_TEMPLATES_COMMON, zorGetCommonTemplateDir},
                  {ZOR_TEMPLATES_DEFAULT, zorGetDefaultTemplateDir}};
  for (const auto &f : kFolders) {
    DIRECTORY dir;
    if ((folderMask & f.bit) && f.folder(&dir, 0))
      zorAddDirectoryFilesToList(gTemplateList, &dir, L".zqt", zorGetRegionMaskAsAppData);
  }
  gTemplateListMask = folderMask;
  return gTemplateList;
}

void zorInvalidateTemplateList() {
  zq_xvtr_swlist_destroy(gTemplateList);
  gTemplateList = nullptr;
  gTemplateListMask = 0;
}

void zorDestroyTemplateList() { zorInvalidateTemplateList(); }

