
#include "base/zorres_ids.h"
// Spell checking of print text: the one checker of the process with the
// main word list "english.dcb" and the user's own list, the walk over the
// words of a document between blanks and codes, suggestions, and the Spell
// Check command with its dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class zorWindSpecs;
struct lwe;
struct s_zq_slistr_sl_def;

using zorres::ERRSTR_END_OF_DOC;
using zorres::ERRSTR_END_OF_SELECTION;
using zorres::ERRSTR_LWE_INIT_FAIL;
using zorres::ERRSTR_LWE_NO_OVD;
using zorres::ERRSTR_LWE_NO_SPELLCHECKER;
using zorres::ERRSTR_SPELL_ADD_TO_DICT;
using zorres::ERRSTR_SPELL_LIST_ADD_ITEM;
using zorres::SPELL_SEARCH_SELECTION;
using zorres::SPELL_SEARCH_TO_END;

enum {
  ZOR_SPELL_WORD = 80,  // the word buffer of a check, terminator included
};

// Results of zorInitLWE.
enum { ZOR_LWE_OPEN = 0, ZOR_LWE_NO_USER_LIST = 1, ZOR_LWE_FAILED = 2 };

// Choices of the spelling dialog.
enum { ZOR_SPELL_IGNORE_ONCE = 0, ZOR_SPELL_IGNORE_ALL = 1, ZOR_SPELL_ADD = 2, ZOR_SPELL_REPLACE = 3 };

// One Spell Check run, shared with its dialog.
struct zorSpellCheckData {
  int32_t finished;           // 1 once the user confirmed a word, 0 when cancelled
  int32_t note;               // string shown at the end: ERRSTR_END_OF_SELECTION or _DOC
  int64_t start, end;         // the range still to check
  zorWindSpecs *document;
  char word[ZOR_SPELL_WORD];  // the word holding the misspelling
  int32_t scope;              // caption: SPELL_SEARCH_SELECTION or SPELL_SEARCH_TO_END
  int32_t choice;             // ZOR_SPELL_*
};

// The checker; null while none is open.
extern lwe *lwe_handle;

// Opens the checker: ZOR_LWE_OPEN with the user's list, ZOR_LWE_NO_USER_LIST
// when none can be read or made (words added are not kept), ZOR_LWE_FAILED
// without the main list.
int zorInitLWE();
// Writes the user's list back, safely (a new file renamed over the old one;
// on any failure the old one stays and the reason is logged), and closes
// the checker.
void zorWrapupLWE();

// 1 when a misspelling starting before to was found from from and selected,
// its word in word[size]; 0 at the end, or without a checker (after
// ERRSTR_LWE_NO_SPELLCHECKER).
int zorFindNextMisspelling(zorWindSpecs *document, int64_t from, int64_t to, char *word, size_t size);
// The misspelled part of the last word found, cut to size - 1 bytes.
char *zorFetchActualMisspelling(char *out, size_t size);
// The Spell Check command.
void zorSpellOptionsDlg(zorWindSpecs *document);
// Adds the suggestions for the last misspelling to list, sorted, each once.
void zorSetupReplacementSLIST(s_zq_slistr_sl_def *list);
// Adds word with mark ("+" accept, "-" reject, "*" accept until the
// program ends); 0 adds nothing.
void zorAddToDictionary(const char *word, int mark);

