// The Table menu: the table-start code that the properties dialog writes or
// rewrites, the body of a new table, and the entries that do nothing yet.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "base/zorres_ids.h"
#include "framework/zqwxXVT.h"

class wxWindow;
class zorWindSpecs;

using zorres::DLG_TABLE_INSERT_SPECIAL;
using zorres::DLG_TABLE_INSERT_TNOTE;
using zorres::DLG_TABLE_PROPERTIES;

// Controls of the properties dialog.
enum {
  ZOR_TABLE_CTL_TYPE = 7,
  ZOR_TABLE_CTL_SWAP = 9,
  ZOR_TABLE_CTL_ROWS = 11,
  ZOR_TABLE_CTL_HEAD_ROWS = 13,
  ZOR_TABLE_CTL_COLS = 15,
  ZOR_TABLE_CTL_HEAD_COLS = 17,
};

// Texts of the two lists: one entry a line.
using zorres::DLG_TABLE_PROP_SWAP_FIRST;
using zorres::DLG_TABLE_PROP_TYPE_FIRST;

// The type and layout characters of each entry of the type list.
struct zorTableTypeEntry {
  char type, layout;
};
extern const zorTableTypeEntry zorTableTypes[8];
// The type entry a start code's type and layout characters select.
int zorTableTypeEntryOf(char type, char layout);

// The record of the properties dialog.
struct ZOR_TABLE_DLG_AD {
  explicit ZOR_TABLE_DLG_AD(zorWindSpecs *document);

  zorWindSpecs *doc;
  bool edit;              // the caret is in a table: its start code is changed
  int32_t rows = 3;
  int32_t cols = 4;
  char type = 'r';
  int32_t headRows = 1;
  int32_t headCols = 1;
  char param = 'b';
  char swap = 'n';
  char layout = 'a';
  wxString code;          // the existing start code's text; empty when creating
  int64_t start = 0;      // the table's codes: start and end offsets
  int64_t end = 0;
  int32_t startCodes = 0; // table-start and table-end codes inside the selection
  int32_t endCodes = 0;
};

// The text of the table's start code (without its delimiters), or empty.
wxString read_htbs_code(ZOR_TABLE_DLG_AD &record);
void take_sel_inventory(ZOR_TABLE_DLG_AD &record);
// The record's start code written in place of the old one (editing) or at
// the caret (creating); change gets the text's change of length, end (when
// given) the offset after the code.
void write_htbs_code(ZOR_TABLE_DLG_AD &record, int64_t &change, int64_t *end);
// The start code's text that the record describes.
wxString zorTableCodeText(const ZOR_TABLE_DLG_AD &record);

// Table > Create and Table > Properties.
void zorTableProperties(zorWindSpecs *doc);
long table_properties_eh(wxWindow *dialog, s_event *ev);
// The two dialogs that only close, for their registration.
long table_insert_special_eh(wxWindow *dialog, s_event *ev);
long table_insert_tnote_eh(wxWindow *dialog, s_event *ev);

// Entries without function yet.
void zorTableRowProperties(zorWindSpecs *doc);
void zorTableColProperties(zorWindSpecs *doc);
void zorTableCopy(zorWindSpecs *doc);
void zorTableDelRow(zorWindSpecs *doc);
void zorTableDelCol(zorWindSpecs *doc);
void zorTableInsertFormatHint(zorWindSpecs *doc);
void zorTableInsertSpecial(zorWindSpecs *doc);
void zorTableInsertTranscribersNote(zorWindSpecs *doc);

// The message of a selection that holds a table boundary.
extern const char *const zorTableBoundaryMessage;
