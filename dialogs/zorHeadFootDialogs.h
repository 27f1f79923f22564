// The running header and footer dialogs: the text of a running head or
// foot and the pages it stands on, into the record of their opener.
#pragma once

#include "framework/zqwxXVT.h"

long DLG_HEADER_eh(wxWindow *window, s_event *event);
long DLG_FOOTER_eh(wxWindow *window, s_event *event);

// Installs both handlers for their opener.
void zorInstallHeadFootDialogs();
