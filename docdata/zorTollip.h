
#include "base/zorres_ids.h"
// The translation-table catalogue "tollip.tlq": languages with their
// regions, table designators, four table names, help page and teaching
// series, read at start-up into a global table.
#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstdint>
#include <string>

class wxWindow;
class zorWindSpecs;
class zorWindSpecsBase;
struct s_menu_item;
struct s_zq_slistr_sl_def;

// String numbers of the catalogue's errors.
using zorres::ERRSTR_TQ_CANT_ADD_STRING;
using zorres::ERRSTR_TQ_CANT_CREATE_LIST;
using zorres::ERRSTR_TQ_CANT_OPEN_FILE;
using zorres::ERRSTR_TQ_DUPLICATE_TABLENAMES;
using zorres::ERRSTR_TQ_FILE_EMPTY;
using zorres::ERRSTR_TQ_NO_REGIONS;
using zorres::ERRSTR_TQ_NO_SECTION;
using zorres::ERRSTR_TQ_NO_TABLENAMES;
using zorres::ERRSTR_TQ_SECTION_EMPTY;
using zorres::ERRSTR_TQ_TOO_MANY_LANGUAGES;
using zorres::ERRSTR_TQ_UNKNOWN_STATE;

// Menu items of the teaching series: the submenu, its two fixed entries and
// the first series item.
enum { ZOR_MENU_TOLLIP = 2800, ZOR_MENU_SERIES_FIRST = 9500 };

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
// wanted's (letter case ignored) and whose first table or one of whose
// teaching steps is wanted's first; -1 when none is.
int zorFindRegionMask(const zorTranslationSpec *wanted);

// Frees the catalogue and reads it again, so that the display names follow
// the interface language; the same results as zorReadLanguageList.
int zorLocalizeLanguageList(int *line);

// The table designator callback of the translator and the editor model: the
// language of designator (text after a "," names an explicit rules table,
// which a print document uses) gives the rules file into btb[btbSize] and
// the input file into sct[sctSize], from the document's pair. 1 when the
// designator is known; 0, nothing written, otherwise.
int zorTollipGetBTBSCT(void *document, const char *designator, char *btb, unsigned long btbSize,
                       char *sct, unsigned long sctSize);

// The series a step description belongs to; empty for none.
std::wstring zorTollipSeriesName(const wchar_t *description);
// -1 when the document's first table is the language's own; the position
// of the step whose table it is; -2 when no step is.
int zorComputeTollipIndex(const zorLanguageSpec *language, const zorWindSpecsBase *document);
// The document's series item: 9500 on for its step's series; without a
// step 2801 when its style "initial" holds "g1", else 2802.
int zorComputeTollipMenuID(const zorWindSpecsBase *document);
// Finds the document's language, step and series item from its tables;
// without a match the default template's, and without that language 0's.
void zorComputeLanguageAndTollipIndices(zorWindSpecsBase *document);
// Puts the series items of the document's language between 2801 and 2802
// of the teaching submenu in menu; 1, or 0 when the menu could not be made.
int zorUpdateTollipMenu(zorWindSpecs *document, s_menu_item *menu);
// The teaching-series dialog: fills list box control of dialog with the
// steps of the series seriesMenuId and selects the document's step;
// *firstStep gets the index of the series' first step.
void zorFillTollipDotsListBox(zorWindSpecs *document, wxWindow *dialog, int control, int seriesMenuId,
                              int *firstStep);
// The step selected in the list box becomes the document's first table and
// step, and its contraction level is recomputed.
void zorTollipDotsSetTablename(zorWindSpecs *document, wxWindow *dialog, int control, int firstStep);

// The teaching-series step dialog and its record.
using zorres::DLG_TOLLIP;
struct zorTollipInfo {
  zorWindSpecs *doc;     // the frontmost document
  int16_t seriesMenuId;  // the series' menu item, 9500 on
  int32_t stepOffset;    // set by the dialog: the language's tables before the series
};
// Runs the dialog for the series item over the frontmost document; the
// dialog itself applies the chosen step. Nothing without a document.
void zorTollipDlg(int seriesMenuId);
