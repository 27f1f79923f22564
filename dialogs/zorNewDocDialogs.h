// The dialogs that start documents and templates: New Document with its
// template region filter, Create Template and Delete Template.
#pragma once

#include "base/zorres_ids.h"
#include "framework/zqwxXVT.h"

class zorWindSpecs;
struct zorNewDocumentSpec;

using zorres::DLG_NEW;
using zorres::DLG_SELECT_REGION;

long DLG_NEW_eh(wxWindow *window, s_event *event);
// Opened without a record: its OK rebuilds the list of hidden templates.
long DLG_SELECT_REGION_eh(wxWindow *window, s_event *event);
long DLG_CREATE_TEMPLATE_eh(wxWindow *window, s_event *event);
long DLG_TEMPLATE_DELETE_eh(wxWindow *window, s_event *event);

// Runs the New Document dialog modally over newDoc; false when it cannot be
// made (the caller reports it).
bool zorNewDocumentDialog(zorNewDocumentSpec *newDoc);

// Installs the four handlers for their openers.
void zorInstallNewDocDialogs();
