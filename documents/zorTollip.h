// The translation-table catalogue "tollip.tlq": languages with their
// regions, table designators, four table names, help page and teaching
// series, read at start-up into a global table.
#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

struct s_zq_slistr_sl_def;

// Capacity of the catalogue: languages beyond it are refused.
enum { ZOR_MAX_LANGUAGES = 400 };

// Region bits of a language and of the region preference.
enum {
  ZOR_REGION_AMERICA = 0x01,
  ZOR_REGION_EUROPE = 0x02,
  ZOR_REGION_ASIA = 0x04,
  ZOR_REGION_AFRICA = 0x08,
  ZOR_REGION_PACIFIC = 0x10,
  ZOR_REGION_DEBUG = 0x80,
};

// A table base name: at most 8 characters and the terminator.
enum { ZOR_TRANSLATION_NAME_SIZE = 9 };

// The four table names of a document, in the order of a language's tables.
typedef char zorTranslationSpec[4][ZOR_TRANSLATION_NAME_SIZE];

// One language of the catalogue.
struct zorLanguageSpec {
  char name[100];                     // the header line (at most 99 characters)
  char helpPage[512];                 // the last line holding ".htm" read for it; "" for none
  int regionMask;                     // ZOR_REGION_ bits
  char tables[4][ZOR_TRANSLATION_NAME_SIZE];   // print-to-braille rules and input, braille-to-print rules and input
  s_zq_slistr_sl_def *stepDescriptions;   // wide step descriptions in file order, or null
  s_zq_slistr_sl_def *stepTables;         // each step's table base name, parallel; or null
};

WX_DECLARE_HASH_MAP(wxString, int, wxStringHash, wxStringEqual, zorDesignatorHash);

extern zorLanguageSpec zorLanguageDefinition[ZOR_MAX_LANGUAGES];
extern int zorMaximumLanguageIndex;             // languages in use
extern s_zq_slistr_sl_def *zorLanguageDisplayNames;   // sorted display names, data = index
extern zorDesignatorHash gDesignatorHash;       // designator -> language index
extern int gLangRegionPref;                     // setting "TranslationRegion" (defined with the settings)

// Frees the catalogue, then reads "tollip.tlq" from the table search path.
// 0, or the string number of the error (the languages completed before it
// stay) with the line count at the error in line; start-up shows it as a
// fatal message.
int zorReadLanguageList(int *line);
// Empties the catalogue: display names, step lists, count, designators.
void zorFreeLanguageList();
// The same from a named file.
int zorReadLanguageFile(const char *path, int *line);
// The number of teaching steps of a language; 0 without a series.
int zorTollipCountSteps(int language);
// The region mask of the first language whose second to fourth tables are
// spec's (letter case ignored) and whose first table or one of whose
// teaching steps is spec's first; -1 when none is.
int zorFindRegionMask(const zorTranslationSpec *spec);
