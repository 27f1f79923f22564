
#include "base/zorres_ids.h"
// Braille code pages: which character a screen font or an exported file uses
// for each six-dot cell, and which typed characters mean each cell, read from
// the named pages of "display.cpt"; the lists of code pages that dialogs
// show; and the conversion of coded braille text into display characters.
#pragma once

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstdint>
#include <cstdio>

class wxWindow;
struct s_zq_slistr_sl_def;

// Cells of the six-dot code; a cell number has bit 0 for dot 1 ... bit 5 for dot 6.
enum { ZOR_CODEPAGE_CELLS = 64 };
// Bytes of one line of "display.cpt", its terminator included: a longer line
// is read as several.
enum { ZOR_CODEPAGE_LINE = 100 };

// String ids of the code-page messages (the resource list holds the same numbers).
using zorres::ERRSTR_CANT_OPEN_DC_FILE;
using zorres::ERRSTR_DC_FILE_SHORT_1;
using zorres::ERRSTR_DC_FILE_SHORT_2;
using zorres::ERRSTR_DC_SECTION_TOO_LONG;
using zorres::ERRSTR_DC_SECTION_TOO_SHORT;

// Typed character to cell number. The toolkit's hash map starts from the
// first prime of its series not below the size asked for and grows to the
// next one at a load of 0.85.
WX_DECLARE_HASH_MAP(uint32_t, uint32_t, wxIntegerHash, wxIntegerEqual, zorKeyMapHash);
enum { ZOR_KEYMAP_BUCKETS = 100 };

// The built-in display table: North American ASCII braille in cell order.
extern const char defaultTable[ZOR_CODEPAGE_CELLS + 1];
// ASCII-braille byte to cell number: the inverse of defaultTable for 32 to
// 95, 96 to 126 folded onto 64 to 94 (small letters are capitals), any other
// byte cell 0.
extern const unsigned char zorDefaultMITCodeTable[256];

class zorCodePage {
 public:
  // The built-in table and its key map; nothing is read.
  zorCodePage();
  // The page at index of "display.cpt" (Load).
  explicit zorCodePage(int index);
  // The page of that name (letter case ignored); a name the file does not
  // have gives index -1: no page, every character 0, no keys, no message.
  explicit zorCodePage(const wxString &name);
  zorCodePage(const zorCodePage &) = delete;
  zorCodePage &operator=(const zorCodePage &) = delete;

  void SetDefault();
  // Stores index, clears the page and loads it.
  void SetIndex(int index);
  int GetIndex() const { return index; }
  // Reads this page's index from "display.cpt". Never fails to the caller:
  // a missing or damaged file, or an index past its pages, is reported and
  // the built-in table used. The display code page of the settings then
  // gives the document model its table of display characters.
  void Load();
  // The built-in characters type their cells, small letters also as capitals.
  void SetDefaultKeyMap();
  // The internal ASCII-braille character of a typed one; a character no
  // line lists comes back unchanged.
  wchar_t keyToInternal(wchar_t c) const;

  int32_t index;                                // position in "display.cpt", 0 the first page
  int32_t hasWideValues;                        // a value of the page is above 255
  int32_t wideDisplayChars;                     // a display character is above 255
  uint32_t displayChars[ZOR_CODEPAGE_CELLS];    // display character by cell number
  zorKeyMapHash keyMap;                         // typed character to cell number

 private:
  void Clear();   // flags and characters 0, no keys
};

// The internal characters of the cells: the built-in table, never loaded.
extern zorCodePage zorDefaultCodePage;
// Called with the display characters whenever the settings' display code
// page is loaded, so that the documents' text follows it.
extern void (*zorDisplayCodePageLoaded)(const uint32_t displayChars[ZOR_CODEPAGE_CELLS]);

// Reads an open code-page file. Page names go into list (a list control,
// may be null) and names (a narrow list, may be null) with their 1-based
// page numbers; the page of index requested is loaded into page (may be
// null). *pageCount gets the pages seen and *line the lines read. 0, or
// ERRSTR_DC_SECTION_TOO_SHORT or ERRSTR_DC_SECTION_TOO_LONG at *line.
int zorParseCodePageFile(FILE *file, wxWindow *list, s_zq_slistr_sl_def *names, int requested, int *line,
                         zorCodePage *page, int *pageCount);

// Appends the page names of "display.cpt" to list in file order, each with
// its page number from 1; false when the file does not open (nothing
// added) or has a format error (the names before it stay).
bool zorAddBrailleCodePagesToSLIST(s_zq_slistr_sl_def *list);
// "12.4 Compatible (CAPS)", then the pages of "display.cpt"; built once per run.
wxArrayString zorBrailleCodePages();
// The encodings used where none was chosen.
wxString zorGetDefaultPrfEncoding();   // "MacRoman"
wxString zorGetDefaultBrfEncoding();   // "North American English"

// Fills the list control id of window (the window itself for id 0) with the
// pages of file and selects page's index: 1, or 0 after a file that does not
// open or is damaged (reported; the window destroyed when closeOnError is
// set), 0 without a file name and 1 without the control. An index past the
// pages is reported and becomes 0.
int zorIntlFillDisplayCodeList(wxWindow *window, int id, const wxString &file, zorCodePage *page,
                               bool closeOnError);
// The control's selection becomes page's index and the page is loaded;
// nothing without the control.
void zorIntlReadDisplayCodeData(wxWindow *window, int id, zorCodePage *page);
// Index 0; nothing else changes.
void zorIntlGetDefaultCodePage(zorCodePage *page);

// Coded braille into display characters of the display code page: code
// text (0x1C ... 0x1F) is copied, 0x1D and 0xEC41 become "-", any other
// character outside a code becomes the display character of its cell. Each
// writes a terminating 0 of its output width.
// 16-bit characters, at most max of them, stopping at 0; without map only
// the hyphens change.
void zorUnicharBrailleToNativeCodepage(uint16_t *out, const uint16_t *in, int max, bool map);
// vemsi bytes (or 32-bit units with wideIn) into bytes (or 32-bit units with
// wideOut) up to the terminating 0; the last argument is not used.
void zorConvertToNativeCodepage(void *out, const void *in, bool wideOut, bool wideIn, int unused);
// The same for count characters at most.
void zorConvertCharsToNativeCodepage(void *out, const void *in, int count, bool wideOut, bool wideIn);
