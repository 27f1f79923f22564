// Error reports, numbered messages from the message catalogues, and the
// process-wide logging hooks of the core runtime.
#pragma once

#include <cstdarg>

// The first failure of a job. The caller owns the record (usually a local),
// hands it to every stream, engine and reader of the job, and reads it at the
// end. Fields are visible because callers allocate it; only the functions
// below write them.
struct zqerr__s_report {
  int active;           // 0 = nothing recorded; 1 = an error is recorded
  int step;             // 0 after creation; the core never changes it
  const char *program;  // component that failed first ("zqios", "zqcrt"...); static text
  int code;             // that component's error code
};

// Clears every field. A null report is ignored.
void zqerr_report_create(zqerr__s_report *report);
// Records the first failure: -1 for a null report, -2 (report unchanged) when
// one is already recorded, else 0.
int zqerr_report_activate(zqerr__s_report *report, const char *program, int code);
// The recorded code; -1 for a null report, -3 when nothing is recorded.
int zqerr_report_get_errno(const zqerr__s_report *report);

// Process-wide message state, set by zqcini.
extern char zqcmpn[7];  // program's short name, stem of its catalogue file
extern int zqcepl;      // detail level of the message prefix; 0 = none
extern int zqcdmo;      // run mode: 0 before zqcini, 1 batch, 2 interactive, 3 script
extern int zqcmel;      // highest level passed to erm so far
extern int zqcumf;      // 1 once zqcini ran: catalogues are consulted

enum { ZQCMPA_SIZE = 81 };
// The message parameter: a text a later message can show (a reader's
// diagnostic). Set with zqcmpa_set, cut to fit and always terminated.
extern char zqcmpa[ZQCMPA_SIZE];
void zqcmpa_set(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Writes message number of component name to the error output with its
// severity mark, then extra (may be null). A level of 200 or more, or 100 to
// 199 outside interactive mode, ends the process with exit code 4, unless a
// fatal hook is installed (zqlog_set_fatal): then the hook is told and erm
// returns, and the caller goes on to return its own failure. The result
// carries no meaning.
int erm(const char *name, int number, int level, const char *extra);
// Resets the catalogue reader: nothing open, nothing pending or positioned.
void ermini();
// Closes the open catalogue, if any, and forgets the pending header.
void ermclo();
// Positions the catalogue reader at a message; 1 when found, else 0.
int ermgmg(const char *name, int number);
// Next text line of the positioned message into buffer[size] (cut), or into
// the reader's own line buffer when buffer is null; 0 at the message's end.
int ermnxl(char *buffer, int size);
// The reader's own line buffer, filled by ermnxl(nullptr, 0).
const char *ermlin();

// Ends the process at once with exit code 4.
[[noreturn]] void zqcfif();
// Ends the process with the exit code of the highest level written:
// 0 up to 29, 1 for 30-99, 2 for 100-199, 4 from 200.
[[noreturn]] void zqcfin();
// The exit code zqcfin would use now.
int zqcfin_code();

// Logging hooks: library code writes trace lines through these; they do
// nothing until the application installs a function with zqlog_setup.
typedef void (*zqlog__vprintf_fn)(int level, const char *format, va_list args);
extern void (*zqlog_printf)(int level, const char *format, ...);
extern zqlog__vprintf_fn zqlog_vprintf;
// With a function: zqlog_vprintf becomes it and zqlog_printf forwards to it.
// With null: both go back to doing nothing.
void zqlog_setup(zqlog__vprintf_fn vprintf_function);

// The application's fatal hook. A message that would end the process calls
// the hook instead (after the message is written), so that an interactive
// program can keep its open documents; erm then returns. Returns the previous
// hook; null restores ending the process.
typedef void (*zqlog__fatal_fn)(const char *name, int number, int level);
zqlog__fatal_fn zqlog_set_fatal(zqlog__fatal_fn hook);
