// The scrub engine: rewrites a byte stream with the find-and-replace rules
// of script tables (".sbt"). Each rule applies in one state (or in any) and
// may move the engine to another, so a table can describe a small state
// machine: inside or outside a construct, before or after a marker.
//
// A script table is text, one rule a line, up to five fields ended by '~':
//
//   find~replacement~state~new state~push/pop~
//
//   find         1..4096 bytes; its first byte picks the rule's bucket
//   replacement  0..4096 bytes
//   state        decimal, '-' flips the sign, blanks ignored; 0 = any state
//   new state    as state; 0 = unchanged
//   push/pop     '(' saves the state before the change, ')' restores it
//
// In the first two fields '|' escapes: three digits give that byte; 256 and
// 257 (first in a find string only) make a rule for the start or the end of
// the text; 258 is a line end (and makes reading or writing map line ends);
// "| " starts a comment; '|' at the line's end ends it; '|' and any other
// character give that character. An empty find string with a file name as
// replacement includes that table, at once or, for states 1..10, when the
// engine first enters the state.
#pragma once

#include <cstdint>

struct zqerr__s_report;
struct zqios__s_stream;

// Codes, recorded under "scrub".
enum {
  ZQSCB_E_NONAME = 100,     // an include line without a file name
  ZQSCB_E_FINDLONG = 110,   // find string longer than 4096 bytes
  ZQSCB_E_REPNEG = 120,     // replacement length negative
  ZQSCB_E_REPLONG = 130,    // replacement longer than 4096 bytes
  ZQSCB_E_NOTFOUND = 140,   // table not found
  ZQSCB_E_DIGITS = 200,     // a bar and a digit, but not three digits
  ZQSCB_E_ESCAPE = 210,     // escaped value above 258
  ZQSCB_E_FIELDS = 220,     // more than five fields
  ZQSCB_E_NUMBER = 230,     // number too large
  ZQSCB_E_STATECHAR = 240,  // other than a digit, '-' or a blank in a state field
  ZQSCB_E_OPEN = 250,       // line ends inside field 3, 4 or 5 with a value
  ZQSCB_E_POSITION = 260,   // 256 or 257 not first in the find string
  ZQSCB_E_NOMEM = 270,
  ZQSCB_E_DEPTH = 280,      // tables include each other deeper than ZQSCB_DEPTH
  ZQSCB_E_DEFER = 290,      // deferred-table slot taken or name too long (not recorded)
  ZQSCB_E_INACTIVE = 300,
  ZQSCB_E_ACTIVE = 310,
};

enum {
  ZQSCB_TEXT_MAX = 4096,    // longest find string or replacement; also the look-ahead
  ZQSCB_LINE_MAX = 8208,    // a longer table line continues as the next line
  ZQSCB_BUCKETS = 258,      // one per first byte, then the start and the end rules
  ZQSCB_STACK = 20,         // saved states
  ZQSCB_DEFERRED = 10,      // deferred tables, one per state 1..10
  ZQSCB_NAME_MAX = 50,      // deferred table names are shorter than this
  // Real tables include one or two levels deep; a table that includes
  // itself would otherwise recurse until the stack runs out.
  ZQSCB_DEPTH = 16,
};

struct zqscb__s_rule;

// A table waiting for its state.
struct zqscb__s_deferred {
  char name[ZQSCB_NAME_MAX];  // "" = slot free
  int state;                  // default state of its rules
  int new_state;              // default new state of its rules
};

// Caller-allocated; fields private by agreement.
struct zqscb__s_engine {
  int active;                          // 1 between activate and deactivate
  zqerr__s_report *report;             // first error goes here; not owned
  zqscb__s_rule **buckets;             // ZQSCB_BUCKETS lists in bucket order; owned
  uint64_t applied;                    // rules applied by the last process call
  int initial_state;                   // state of the next process call (1 after activate)
  int state;                           // current state
  int saved;                           // states on the stack
  int stack[ZQSCB_STACK];              // saved states
  int map_reading;                     // 1: input line ends mapped (a find string holds 258)
  int map_writing;                     // 1: output through the coded-text writer
  zqscb__s_deferred deferred[ZQSCB_DEFERRED];  // indexed by state - 1
};

// Clears the record and keeps report. Never fails.
void zqscb_engine_create(zqscb__s_engine *engine, zqerr__s_report *report);
// Reads the table from table (the caller's stream) and makes the engine
// active in state 1: 0, 310 when active, 270 without memory, or the table's
// error code (the engine is left inactive).
int zqscb_engine_activate(zqscb__s_engine *engine, zqios__s_stream *table);
// The same with the table found on the search prefixes: 140 when it is not.
int zqscb_engine_activate_tablename(zqscb__s_engine *engine, const char *name);
// Adds the rules of another table to an active engine, with the given
// defaults for its lines: 0, 300 when inactive, 140 not found, or the table's
// error code (rules read before the error stay).
int zqscb_engine_activate_additional(zqscb__s_engine *engine, zqios__s_stream *table, int state,
                                     int new_state);
int zqscb_engine_activate_additional_tablename(zqscb__s_engine *engine, const char *name,
                                               int state, int new_state);
// Registers a table to be read when the engine enters state (1..10): 0, 300
// when inactive, 290 (not recorded) when the slot is taken, the state is out
// of range or the name is too long.
int zqscb_engine_defer_table(zqscb__s_engine *engine, const char *name, int state,
                             int new_state);
// The state in which the next process call starts: 0, or 300 when inactive.
int zqscb_engine_set_initial_state(zqscb__s_engine *engine, int state);
// Rewrites the whole input into output: 0, 300 when inactive, 270 when the
// look-ahead cannot be allocated. Errors of deferred tables read on the way
// are recorded, and processing goes on.
int zqscb_engine_process(zqscb__s_engine *engine, zqios__s_stream *output,
                         zqios__s_stream *input);
// Frees every rule: 0, or 300 (recorded) when inactive.
int zqscb_engine_deactivate(zqscb__s_engine *engine);
// Deactivates an active engine; never records.
void zqscb_engine_destroy(zqscb__s_engine *engine);
