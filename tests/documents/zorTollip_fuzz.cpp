// Fuzz target of the translation-table catalogue reader, and of what
// documents make of a catalogue: designators, series names and indices.
#include "docdata/zorTollip.h"

#include "core/zqslistr.h"
#include "docdata/zorWindSpecs.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  char path[] = "/tmp/zq_tollip_fuzz_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    int line = 0;
    zorReadLanguageFile(path, &line);
    zorWindSpecsBase d(nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_PRINT);
    for (int i = 0; i < zorMaximumLanguageIndex && i < ZOR_MAX_LANGUAGES; i++) {
      const zorLanguageSpec &lang = zorLanguageDefinition[i];
      for (zq_slistr_elt *e = zq_xvtr_slist_get_first(lang.stepDescriptions); e;
           e = zq_xvtr_slist_get_next(lang.stepDescriptions, e))
        zorTollipSeriesName(zq_xvtr_swlist_get(lang.stepDescriptions, e, nullptr));
      for (zq_slistr_elt *e = zq_xvtr_slist_get_first(lang.stepTables); e;
           e = zq_xvtr_slist_get_next(lang.stepTables, e)) {
        snprintf(d.m_TableNames[0], sizeof d.m_TableNames[0], "%s", zq_xvtr_slist_get(lang.stepTables, e, nullptr));
        d.m_LanguageIndex = i;
        zorComputeTollipIndex(&lang, &d);
        zorComputeTollipMenuID(&d);
      }
    }
    for (const auto &entry : gDesignatorHash) {
      char btb[16], sct[16];
      wxString designator = entry.first + ",x";
      zorTollipGetBTBSCT(nullptr, designator.utf8_str().data(), btb, sizeof btb, sct, sizeof sct);
    }
    zorFreeLanguageList();
  }
  close(fd);
  unlink(path);
  return 0;
}
