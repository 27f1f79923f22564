// Format tables (".fct"): the format-control settings of a formatter handle.
#pragma once

struct pgigh;
struct zqerr__s_report;
struct zqios__s_stream;

// Reads the format table name, found on the search path, into the handle's
// settings: 0, 1 when the file is not found, else the line-table reader's
// error (also recorded in report). Settings read before a fault keep their
// new values; a refused value leaves the one before it.
int pgirft(zqerr__s_report *report, pgigh *handle, const char *name);
// The same from an active stream, which is deactivated at the end.
int pgirft_stream(zqerr__s_report *report, pgigh *handle, zqios__s_stream *stream);
