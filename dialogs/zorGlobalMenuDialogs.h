// The Global menu's settings dialogs (autosave, default views, fonts,
// interface language, shortcut codes, remembered answers), the autosave
// recovery dialog, the question
// before a translation is translated again, and the About box.
#pragma once

#include <wx/string.h>

class wxWindow;
class zorWindSpecs;
struct s_event;
struct s_zq_slistr_sl_def;

long DLG_AUTOSAVE_OPTIONS_eh(wxWindow *dialog, s_event *ev);
long DLG_AUTOSAVE_WIZARD_eh(wxWindow *dialog, s_event *ev);
long DLG_DISPLAY_eh(wxWindow *dialog, s_event *ev);
long DLG_SHORTCUT_PREFS_eh(wxWindow *dialog, s_event *ev);
long reset_warnings_eh(wxWindow *dialog, s_event *ev);
long DLG_ABOUT_eh(wxWindow *dialog, s_event *ev);
long DLG_FONTS_eh(wxWindow *dialog, s_event *ev);
long DLG_INTERNATIONALIZATION_eh(wxWindow *dialog, s_event *ev);

// The autosave dialog's enabling, and its interval read from field 14:
// OK is enabled exactly when the interval is a number above 0.
void refresh_controls(wxWindow *dialog);
void handle_time(wxWindow *dialog);
// The interval as the field shows it: "%d" minutes, or "%d:%02d".
wxString zorAutoSaveIntervalText(int seconds);
// Minutes, optionally ":" and seconds, into seconds; false for anything else.
bool zorAutoSaveParseInterval(const wxString &text, int *seconds);

// The record of the recovery dialog: the documents shown, and the result
// (4 open them, 5 discard them, 6 exit).
enum { ZOR_AUTOSAVE_OPEN = 4, ZOR_AUTOSAVE_FINISH = 5, ZOR_AUTOSAVE_EXIT = 6 };
struct zorAutoSaveWizard {
  s_zq_slistr_sl_def *documents;
  int result;
};

// Openers: a copy of the settings block for the dialog, which stores what is
// accepted; false (with 2297) when the dialog cannot be made.
bool do_global_autosave();
bool do_global_display();
bool do_global_fonts();
// Dialog 1023; a dialog that cannot be made is not reported.
void zorResetWarnings();
// True to translate the translation again: asked unless "already_translated" is 1.
bool zorAskMultipleTranslate();

// The About box's texts, kept apart for their tests.
struct zorAboutInfo {
  wxString name, version, notice;
};
zorAboutInfo zorGetAboutInfo();
// Every "{PackageDate}" of text replaced by the year of the package stamp.
wxString zorAboutNotice(const wxString &text, const char *stamp);
void zorHelpAbout();

// The Global and Help menu items these dialogs serve, for the command
// dispatcher; false for any other item.
bool zorRunGlobalDialog(wxWindow *window, zorWindSpecs *document, int id);
