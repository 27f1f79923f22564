// The page dialogs: page numbering, the page number set at the caret, and
// the step of a teaching series.
#pragma once

#include "framework/zqwxXVT.h"

long DLG_PAGE_NUMBERING_eh(wxWindow *window, s_event *event);
long DLG_SET_PAGE_eh(wxWindow *window, s_event *event);
long DLG_TOLLIP_eh(wxWindow *window, s_event *event);

// Installs the three handlers for their openers.
void zorInstallPageDialogs();
