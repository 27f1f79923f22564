// Line reads shared by the format and hyphenation table readers.
#pragma once

struct zqerr__s_report;
struct zqtbl__s_lintbl;

// Next line into buf[size]; a table that has no line left was cut short:
// -100, reported under "rtbl". Else what the line-table read returns.
int pgilt_read_line(zqtbl__s_lintbl *t, zqerr__s_report *report, char *buf, int size);
// A line that must hold an integer within [lo, hi]; *out is set only then, so
// a refused value leaves the setting as it was (-160, reported under "rtbl").
int pgilt_read_int(zqtbl__s_lintbl *t, zqerr__s_report *report, int lo, int hi, int *out);
