// The codes list dialog: every formatting code and special character by
// category, the chosen one with its parameters into the opener's record.
#pragma once

#include "framework/zqwxXVT.h"

long DLG_CODES_LIST_eh(wxWindow *window, s_event *event);
// The category mask of the check boxes; value stands for box 8 ("all").
int categories_summary(wxWindow *dialog, int value);
// Fills the list again from the boxes.
void refill_codes_list(wxWindow *dialog);

// The boxes as the user left them, for the whole process.
extern int aCategoriesAll;
extern int aCategoriesFlags;

// Installs the handler for its opener.
void zorInstallCodesListDialog();
