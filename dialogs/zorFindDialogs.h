// The dialogs of searching and moving through a document: Find, Replace
// with its confirmation at each match, Go To and the spelling dialog. Each
// runs over the record its opener in documents/ hands it and fills it; the
// confirmation and the spelling dialog act on the document themselves.
#pragma once

#include "framework/zqwxXVT.h"

struct zorSpellCheckData;
class zorWindSpecs;

long DLG_FIND_eh(wxWindow *window, s_event *event);
long DLG_REPLACE_eh(wxWindow *window, s_event *event);
long DLG_REPLACE_CONFIRM_eh(wxWindow *window, s_event *event);
long DLG_GOTO_eh(wxWindow *window, s_event *event);
long DLG_SPELL_OPTIONS_eh(wxWindow *window, s_event *event);

// The spelling dialog's steps: the next misspelling shown with its
// suggestions (0 when none is left), and OK with the dialog's choice.
int do_find_next(wxWindow *dialog, zorSpellCheckData *run, wxWindow *list, wxWindow *word);
void do_OK(wxWindow *dialog, zorSpellCheckData *run, wxWindow *replacement);

// The events a dialog of a document answers with its record's document.
enum {
  ZOR_EV_DOCUMENT_QUERY = 20,    // event type
  ZOR_DOCUMENT_QUERY_ID = 15001, // in v.ctl.id; v.ctl.ci.win carries the address of a zorWindSpecs *
};

// Answers the document query with document.
void zorAnswerDocumentQuery(s_event *event, zorWindSpecs *document);

// Installs the handlers of these dialogs for their openers.
void zorInstallFindDialogs();
