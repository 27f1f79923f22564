// Opening and line reads shared by the format and hyphenation table readers.
#include "editor/pgilt.h"

#include <cstdlib>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqtbl.h"

int pgilt_read_line(zqtbl__s_lintbl *t, zqerr__s_report *report, char *buf, int size) {
  int rc = zqtbl_lintbl_read(t, buf, size);
  if (rc) return rc;
  if (buf[0]) return 0;
  zqerr_report_activate(report, "rtbl", ZQTBL_E_NOEND);
  return ZQTBL_E_NOEND;
}

int pgilt_read_int(zqtbl__s_lintbl *t, zqerr__s_report *report, int lo, int hi, int *out) {
  char line[100];
  int rc = pgilt_read_line(t, report, line, sizeof line);
  if (rc) return rc;
  long v = std::strtol(line, nullptr, 10);
  if (v < lo || v > hi) {
    zqerr_report_activate(report, "rtbl", ZQTBL_E_RANGE);
    return ZQTBL_E_RANGE;
  }
  *out = static_cast<int>(v);
  return 0;
}

int pgilt_open(zqios__s_stream *s, zqerr__s_report *report, const char *name) {
  zqios_stream_create(s, report);
  char found[1024];
  int rc = zqios_stream_activate_filename_search(s, name, found, sizeof found, ZQIOS_READ_BINARY,
                                                 ZQIOS_NAME_THEN_PREFIX);
  if (rc != 0) zqios_stream_destroy(s);
  return rc;
}
