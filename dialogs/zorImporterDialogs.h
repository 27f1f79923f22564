// The importers' option dialogs of the Global menu: the WordPerfect
// importer, the import options (hyperlinks, unknown and Chinese characters,
// spaces) and the formatted-braille importer.
#pragma once

class wxWindow;
struct s_event;

long DLG_WP_IMPORTER_eh(wxWindow *dialog, s_event *ev);
long DLG_IMPORT_OPTIONS_eh(wxWindow *dialog, s_event *ev);
long DLG_ZAZOVE_SETTINGS_eh(wxWindow *dialog, s_event *ev);

// The four sample texts of the import options dialog from its record.
void refresh_hyperlink_samples(wxWindow *dialog);

// Openers over a copy of their settings block; false (with 2297) when the
// dialog cannot be made.
bool do_global_importer();
bool do_global_import_options();
bool do_global_zazove_setup();
