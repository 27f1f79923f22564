// The non-re-entrancy flag.
#include "core/zqcrt.h"

#include "core/zqerr.h"

void zqcrt_section_create(zqcrt__s_section *section, zqerr__s_report *report) {
  section->held = 0;
  section->report = report;
}

int zqcrt_section_activate(zqcrt__s_section *section) {
  if (section->held) {
    zqerr_report_activate(section->report, "zqcrt", -1);
    return -1;
  }
  section->held = 1;
  return 0;
}

int zqcrt_section_deactivate(zqcrt__s_section *section) {
  if (!section->held) {
    zqerr_report_activate(section->report, "zqcrt", -2);
    return -2;
  }
  section->held = 0;
  return 0;
}
