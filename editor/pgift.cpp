// Format tables: reading ".fct" files into the handle's settings.
#include "editor/pgift.h"

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqtbl.h"
#include "editor/pgi.h"
#include "editor/pgilt.h"

// A format table is a line table:
//   LINE  CONTENT                                    SETTING
//   1     "-prdtbf 5"                                header
//   2     up to 15 characters: [0] unused, [1..10]   digit_letters
//         [11] number sign, [12] leader,             number_sign, cont_char,
//         [13] letter sign, [14] roman case          letter_sign, roman_case
//   3-7   integers, 0 or more                        heading_keep, heading_blank,
//                                                    keep_lines, blank_lines,
//                                                    first_numbered_page
//   8, 9  integers 0 to 50                           title_gap, para_blank_lines
//   10    integer, 1 or more                         para_indent
//   11    boolean (anything but a leading '0')       para_indent_relative
//   12,13 integers 0 to 1                            pind_style, no_cont_letter
//   14-21 lines of up to 80 characters               not used
//   22-   lines up to the first beginning with "*"   not used
namespace {

const char kHeader[] = "-prdtbf 5";


int read_settings(zqtbl__s_lintbl *t, zqerr__s_report *report, pgigh *h) {
  char line[300];
  int rc = zqtbl_lintbl_read(t, line, 16);
  if (rc) return rc;
  // Characters a short line lacks keep their values: a NUL digit letter or
  // sign would put an invisible cell into every page number.
  size_t n = std::strlen(line);
  for (size_t i = 1; i <= 10 && i < n; ++i) h->digit_letters[i - 1] = static_cast<unsigned char>(line[i]);
  if (n > 11) h->number_sign = static_cast<unsigned char>(line[11]);
  if (n > 12) h->cont_char = static_cast<unsigned char>(line[12]);
  if (n > 13) h->letter_sign = static_cast<unsigned char>(line[13]);
  if (n > 14) h->roman_case = static_cast<unsigned char>(line[14]);

  struct IntLine { int lo, hi; int *out; };
  const IntLine ints[] = {
      {0, INT_MAX, &h->heading_keep}, {0, INT_MAX, &h->heading_blank},
      {0, INT_MAX, &h->keep_lines},   {0, INT_MAX, &h->blank_lines},
      {0, INT_MAX, &h->first_numbered_page}, {0, 50, &h->title_gap},
      {0, 50, &h->para_blank_lines},  {1, INT_MAX, &h->para_indent},
  };
  for (const IntLine &l : ints)
    if ((rc = pgilt_read_int(t, report, l.lo, l.hi, l.out))) return rc;

  if ((rc = pgilt_read_line(t, report, line, sizeof line))) return rc;
  h->para_indent_relative = line[0] != '0';
  if ((rc = pgilt_read_int(t, report, 0, 1, &h->pind_style))) return rc;
  if ((rc = pgilt_read_int(t, report, 0, 1, &h->no_cont_letter))) return rc;

  for (int i = 0; i < 8; ++i)
    if ((rc = zqtbl_lintbl_read(t, line, 81))) return rc;
  // Free text up to a line beginning with "*" (the end line is one).
  for (;;) {
    if ((rc = zqtbl_lintbl_read(t, line, sizeof line))) return rc;
    if (!line[0] || line[0] == '*') break;
  }
  return 0;
}

}  // namespace

int pgirft_stream(zqerr__s_report *report, pgigh *handle, zqios__s_stream *stream) {
  assert(handle && "no handle");
  if (!stream) return 1;
  zqtbl__s_lintbl t;
  zqtbl_lintbl_create(&t, report);
  int rc = zqtbl_lintbl_activate(&t, stream, kHeader);
  if (rc == 0) {
    rc = read_settings(&t, report, handle);
    // The end line was consumed as the closing "*" line; its check adds nothing.
    t.active = 0;
  }
  zqtbl_lintbl_destroy(&t);
  zqios_stream_deactivate(stream, nullptr);
  return rc;
}

int pgirft(zqerr__s_report *report, pgigh *handle, const char *name) {
  zqios__s_stream s;
  if (pgilt_open(&s, report, name) != 0) return 1;
  int rc = pgirft_stream(report, handle, &s);
  zqios_stream_destroy(&s);
  return rc;
}
