// The emboss and print job dialogs: copies, the pages, the embosser and its
// paper or interline print, over the job's record.
#pragma once

class wxWindow;
struct s_event;
struct zorPrintingInfo;

// Dialogs 1038 and 1039.
long DLG_EMBOSS_eh(wxWindow *dialog, s_event *ev);
// Dialog 1040.
long DLG_PRINT_eh(wxWindow *dialog, s_event *ev);

// Runs the job dialog of the record's dialogId modally over it; true when it
// was accepted. A dialog that cannot be made shows ERRSTR_DLG_FAILED.
bool zorRunJobDialogRes(zorPrintingInfo *job);
