// Opening and line reads shared by the format and hyphenation table readers.
#pragma once

struct zqerr__s_report;
struct zqios__s_stream;
struct zqtbl__s_lintbl;

// Next line into buf[size]; a table that has no line left was cut short:
// -100, reported under "rtbl". Else what the line-table read returns.
int pgilt_read_line(zqtbl__s_lintbl *t, zqerr__s_report *report, char *buf, int size);
// A line that must hold an integer within [lo, hi]; *out is set only then, so
// a refused value leaves the setting as it was (-160, reported under "rtbl").
int pgilt_read_int(zqtbl__s_lintbl *t, zqerr__s_report *report, int lo, int hi, int *out);
// Creates s and opens the table file name on it, found along the search path
// (the name as given, then with the prefixes): 0, and the caller destroys s;
// else nonzero, and s is already destroyed.
int pgilt_open(zqios__s_stream *s, zqerr__s_report *report, const char *name);
