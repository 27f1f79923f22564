
#include "base/zorres_ids.h"
// The operations on a document's style lists that the style commands and
// the style dialogs use: adding, replacing, removing and renaming styles,
// adding codes to one, which styles a dialog's list shows, and the check of
// a codes field. The style dialogs themselves are the dialogs area's; they
// run through the handlers it registers (zorSetCodeDialogHandler).
#pragma once

#include <cstdint>

class wxWindow;
class zorWindSpecs;
struct s_zq_slistr_sl_def;
struct zq_slistr_elt;

// Dialogs of the style commands.
using zorres::DLG_ADD_STYLE;
using zorres::DLG_DELETE_STYLE;
using zorres::DLG_MODIFY_STYLE;
using zorres::DLG_MOD_CODES;
using zorres::DLG_RENAME_STYLE;
using zorres::DLG_SELECT_STYLE;

// Questions and messages of the style operations.
using zorres::ASK_CHANGE_CODES;
using zorres::ASK_REMOVE_STYLE;
using zorres::ASK_REPLACE_EXISTING;
using zorres::ASK_RESPONSE_INVALID;
using zorres::ERRSTR_ADD_STYLE_FAILED;
using zorres::ERRSTR_ALWAYS_ONE_STYLE;
using zorres::ERRSTR_STYLE_DELETE_FAILED;
using zorres::ERRSTR_STYLE_INSERT_FAILED;
using zorres::ERRSTR_STYLE_NAME_INVALID;
using zorres::ERRSTR_WRITE_PROTECTED;
using zorres::STYLE_FILTER_ALL;
using zorres::STYLE_FILTER_DEFAULT;
using zorres::STYLE_FILTER_IN_USE;
using zorres::STYLE_FILTER_RECOMMENDED;

// Flags of zorAddStyleToList and rem_style_from_list.
enum {
  ZOR_STYLE_ASK = 1,        // ask before replacing or removing
  ZOR_STYLE_REPLACE = 2,    // replace an existing style without asking
  ZOR_STYLE_REFORMAT = 4,   // invalidate the formatting afterwards
  ZOR_STYLE_UNDO = 8,       // record a style undo entry
};

// Sizes of the dialog record's texts, terminator included.
enum { ZOR_STYLE_NAME_SIZE = 32, ZOR_STYLE_CODES_SIZE = 1001 };

// The record the style dialogs fill.
struct zorAddStyle {
  zorWindSpecs *doc;
  int32_t result;                  // non-zero: the dialog ended with OK
  int32_t pair;                    // the chosen style's pair number
  s_zq_slistr_sl_def *names;       // the document's names list
  s_zq_slistr_sl_def *codes;       // its codes list, or a clone the dialog edits
  char name[ZOR_STYLE_NAME_SIZE];
  char startCodes[ZOR_STYLE_CODES_SIZE];
  char endCodes[ZOR_STYLE_CODES_SIZE];
};

// The record of the rename dialog.
struct zorRenameStyle {
  zorWindSpecs *doc;
  int32_t result;                  // non-zero: OK
  char oldName[ZOR_STYLE_NAME_SIZE];
  char newName[ZOR_STYLE_NAME_SIZE];
  int32_t inText;                  // non-zero: rename the style's codes in the text too
};

struct zorStyleFilterFlags {
  int32_t m_InUse;      // styles whose codes occur in the text
  int32_t m_Unmarked;   // styles whose start codes lack the code "ypr0"
  int32_t m_All;        // every style
};

// The record of Delete Style and Select Style.
struct zorStyleChoice {
  zorWindSpecs *doc;
  int32_t result;               // non-zero: OK
  int32_t index;                // the chosen style's index in the names list; -1 none
  zorStyleFilterFlags flags;    // the filter the list was shown with
};

// 1 when added or replaced; 0 when refused, answered negatively, or when
// both code arguments are null (then a replacement only removed the old).
int zorAddStyleToList(zorWindSpecs *doc, const char *name, const char *startCodes, const char *endCodes,
                      int flags);
// Removes the style at index of the names list; 1 also when the question
// was answered negatively (nothing removed), 0 on refusal.
int rem_style_from_list(zorWindSpecs *doc, int index, int flags);
// The same by name (without case); 0 when the document has no such style.
int zorRemoveStyle(zorWindSpecs *doc, const char *name, int flags);
// The text holds the style-start code of name.
bool zorStyleUsed(zorWindSpecs *doc, const char *name);
// Appends the codes to the style's unless already contained there; a style
// that does not exist is created with them. 0, or -1 without memory.
int zorAddCodesToStyle(zorWindSpecs *doc, const char *name, const char *startCodes, const char *endCodes);
// Non-zero when name may name a style.
int zorStyleNameValid(const char *name);

zorStyleFilterFlags zorStyleFilterGetFlags(int index);
// Non-zero when a dialog's style list shows the style name.
int is_style_shown(zorWindSpecs *doc, const char *name, zq_slistr_elt *element, const zorStyleFilterFlags &flags);
// Fills the filter list (when empty) and the style list of dialog; extra
// (may be null) becomes the style list's first entry.
void zorStyleFilterInit(zorWindSpecs *doc, wxWindow *dialog, int filterId, int listId, const char *extra);
// The index in the names list of the style selected in list; -1 for none.
int zorStyleNameIndexFromList(wxWindow *list, zorWindSpecs *doc, const zorStyleFilterFlags &flags);
// 1, with the error shown and the field selected and focused, when the
// codes text holds anything but codes; else 0.
int zorCheckStyleCodesForText(wxWindow *dialog, int control, const char *codes, int errorId);

// The dialog sequences of the style commands.
void zorAddStyleDlg(zorWindSpecs *doc);
void zorModifyStyleDlg(zorWindSpecs *doc);
void zorRenameStyleDlg(zorWindSpecs *doc, const char *name);
// Document > Delete Style: the dialog removes what the user chooses.
void zorDeleteStyleDlg(zorWindSpecs *doc);
// Layout > Apply Style: the chosen style around the selection or the caret.
void zorSelectStyleDlg(zorWindSpecs *doc);
