// Core start-up: the program's settings, the search prefix list through which
// every data file is found, and the named parameters of "zqprls.zqr".
#pragma once

// Size of the search prefix list: prefixes one after the other, each ended by
// a NUL, the list ended by an empty string.
enum { ZQC_PREFIX_AREA = 768 };

extern char zqcprl[ZQC_PREFIX_AREA];  // the search prefix list
extern char zqcptl[65];               // temporary folder (QUORTEMP or section 102)
extern int zqcyep;                    // letter meaning yes in boolean parameters
extern int zqcnop;                    // letter meaning no
extern int zqcinf;                    // start-up flags set before zqcini; bit 0: no banner

// Initialises the core once, before anything else of it is used: reads the
// environment, resets the messages, reads "zqprls.zqr" through the prefixes in
// force, and records the arguments (argc <= 1: interactive). The application
// passes "zor", "12.7", 1975, 2023, 0, null.
void zqcini(const char *program, const char *version, int first_year, int last_year, int argc,
            char **argv);
// Reads QUORSPEC (search prefixes, ';'-separated) and QUORTEMP.
void zqxins();
// Replaces the search prefixes with a ';'-separated list ('/' added where
// missing); null empties it. 0, or -1 when the list was cut after its last
// whole entry.
int zqcsp(const char *list);

// Value text of a stored parameter (name without case), or null.
const char *prmget(const char *name);
// The parameter as a number or as an index into words (NUL-separated, ended
// by an empty word; may be null); default_value when absent or bad.
int prmval(const char *name, const char *words, int default_value);
// The parameter as 1 or 0; default_absent when absent, default_bad when empty
// or not a boolean.
int prmboo(const char *name, int default_absent, int default_bad);
// The decimal value of a value that starts with a digit, else the position of
// the equal word (or values[position]); -1 when no word is equal.
int prmenm(const char *value, const char *words, const int *values);
// Stores one parameter line, starting at its '.', with priority 128 (for this
// program) or 0 (general).
void getprm(const char *line, int priority);

// Empties the parameter table and forgets its capacity (for tests and for a
// host that starts the core again).
void zqcprm_reset();
