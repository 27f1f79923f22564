// The file import dialog: the import filter that detection chose, the
// template of the new document and the code page of a text or braille file,
// confirmed or changed by the user over a zorImportSpec.
#pragma once

#include "base/zorres_ids.h"
#include "framework/zqwxXVT.h"

struct zorImportSpec;

using zorres::DLG_FILE_IMPORT;

long DLG_FILE_IMPORT_eh(wxWindow *window, s_event *event);
// Takes the filter selected in the dialog's filter list into request's method
// and codePageKind, refilling codePageList (when given) for a new kind; with
// updateDetail a user-defined filter's importer index goes into detail.
void read_filter_selection(wxWindow *dialog, zorImportSpec *request, wxWindow *filterList, bool updateDetail,
                           wxWindow *codePageList);

// Runs the dialog modally over request, which detection has filled (method,
// detail, templateName) and the caller has given templateEnabled; on OK
// request->accepted is 1. False when the dialog cannot be made: the caller
// reports it (ERRSTR_MEMORY_IMPORT).
bool zorFileImportDialog(zorImportSpec *request);

// Installs the handler and makes it the import dialog of File > Open.
void zorInstallFileImportDialog();
