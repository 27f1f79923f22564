// Hyphenation: where a word that does not fit may be divided, from marks in
// the text, dashes, existing hyphens and a table-driven automaton read from a
// ".hct" file.
#pragma once

struct wordata;
struct zqerr__s_report;
struct zqios__s_stream;

enum {
  PGH_ROW = 225,     // a class or state row: 224 entries (characters 32..255) and a NUL
  PGH_STATES = 16,
  PGH_AUTO_MAX = 159,  // longer words skip the automaton
};

// A hyphenation table (made by pghini, freed by pghfin).
struct pghtab {
  int hy_mode;           // 0 marks only, 1 also dashes, 2 also hyphens, 3 also the automaton
  int dash_first;        // the two characters of a dash
  int dash_second;
  int dash_first2;       // a second dash, 0 for none (a braille code whose
  int dash_second2;      // dash differs from the print one)
  int hyphen_char;       // inserted at a division; also an existing hyphen
  int min_word;          // least word length for the table's rules
  int dash_min;          // least cells before a dash division
  int min_before;        // least cells before an existing-hyphen division
  int min_prefix;        // least cells before an automaton division
  int no_auto_char;      // a word starting with it is not divided by the automaton
  char lead_class[PGH_ROW];             // '1': skipped at the start of a word
  int state_count;                      // 2 to 16
  char states[PGH_STATES][PGH_ROW];     // automaton rows, indexed by character - 32
  char edge_class[PGH_ROW];             // '1': skipped at either end
};

// Reads the table name from the search path; null on any failure (the
// reader's error is in report).
pghtab *pghini(zqerr__s_report *report, const char *name);
// The same from an active stream (left active).
pghtab *pghini_stream(zqerr__s_report *report, zqios__s_stream *stream);
void pghfin(pghtab *table);

// Looks for a division of the context's current word after cell from; the
// part on this line may take room cells; width is the line width. Returns the
// cells that go on the line (an inserted hyphen included), 0 or less for none.
// Without a table only marked points and the width rule divide.
int pghyp(pghtab *table, int from, int room, int width);
// The position just after the last punctuation at which word may be broken
// within limit cells, or 0 or minus the last position examined for none.
int pghcbc(int limit, const wordata *word);
