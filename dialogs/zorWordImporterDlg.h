// The Word importer's settings dialog with its six typeform rules.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;
struct s_event;

// One entry of the typeform choice: the name shown (never translated) and
// the keyword stored.
struct zorTypeformChoice {
  const char *name;
  const char *keyword;
};
// The seven choices in their order, "(Unused)" first.
const zorTypeformChoice *getTypeformChoices(int *count);
// A rule's text before its first ":" (the whole text without one).
wxString baseTypeform(const wxString &rule);
// The value field after the choice list enabled exactly when the chosen
// keyword takes a value (ends with ":").
void enableOrDisableTypeformValue(wxWindow *dialog, int choiceControl);

long DLG_WORD_IMPORTER_eh(wxWindow *dialog, s_event *ev);
// Over a copy of the Word settings block; false (with 2297) when the dialog
// cannot be made.
bool do_global_word();
