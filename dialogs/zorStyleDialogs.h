// The dialogs that edit a document's styles: Add Style, the style codes,
// Modify Style, Rename Style, Delete Style and Select Style. Each runs over
// the record its opener in documents/ (zorStyleList.h) hands it and fills it;
// the opener applies the result.
#pragma once

#include "framework/zqwxXVT.h"

struct zorAddStyle;

long DLG_ADD_STYLE_eh(wxWindow *window, s_event *event);
long DLG_MOD_CODES_eh(wxWindow *window, s_event *event);
long DLG_MODIFY_STYLE_eh(wxWindow *window, s_event *event);
long DLG_RENAME_STYLE_eh(wxWindow *window, s_event *event);
long DLG_DELETE_STYLE_eh(wxWindow *window, s_event *event);
long DLG_SELECT_STYLE_eh(wxWindow *window, s_event *event);

// Copies the codes of the basis style chosen in basisList (whose first entry
// stands for no basis) into the record and into the dialog's code fields.
void zorGetIndexAndSetCodes(zorAddStyle *record, wxWindow *basisList, wxWindow *filter, wxWindow *dialog);

// Installs the handlers of these dialogs for their openers.
void zorInstallStyleDialogs();
