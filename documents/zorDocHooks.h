// Entry points through which the document record reaches the areas that own
// the program's windows, messages, journal, table catalogue and contents
// styles. Each is null until its area installs it; what the record does
// without one is said beside it, and is never a silent loss of the request
// where a user would expect to see something.
#pragma once

#include <cstdarg>
#include <cstdint>

class wxString;
class wxWindow;
struct pidh;
struct PRINT_RCD;
class zorWindSpecs;
class zorWindSpecsBase;

struct zor__doc_hooks {
  // The journal: its mode and its output (null: the window layer's, whose
  // mode is 0, so that nothing is journaled).
  int (*journal_mode)();
  void (*journal_vprintf)(const char *format, va_list args);

  // Messages by string id with an optional text argument, and plain texts
  // (null: xdDisplayError, xdDisplayNote, the error box).
  void (*display_error)(int string_id, const char *argument);
  void (*display_note)(int string_id);
  void (*display_error_text)(const char *text);
  // Ends the program with code (null: the window layer's zq_xvt_terminate).
  void (*terminate)(int code);

  // The window update: change bits of the current event (null: ORed into
  // m_PendingChanges, accepted) and the update that the event ends with
  // (null: none).
  int (*set_change_flag)(zorWindSpecs *document, int bits);
  void (*update_window)(zorWindSpecs *document);
  // Formatting is invalid from offset on (null: the editor model's own
  // invalidation when the document has one).
  void (*invalidate_at_offset)(zorWindSpecs *document, int64_t offset);
  // Starts a selection at the caret, and ends any selection (null: the
  // record's selection fields only).
  void (*start_selection)(zorWindSpecs *document);
  void (*end_selection)(zorWindSpecs *document);

  // A document window's application data (null: xvt_vobj_get_data).
  void *(*window_data)(wxWindow *window);
  // Destroys a window, its handler receiving the destroy event (null:
  // xvt_vobj_destroy).
  void (*destroy_window)(wxWindow *window);
  // Destroys the accessibility helpers of a document (null: none exist).
  void (*destroy_accessibility)(zorWindSpecs *document);
  // Destroys a print record (null: xvt_print_destroy).
  void (*destroy_print_record)(PRINT_RCD *record);
  // Deletes embedded file id of a document and removes it from the array
  // (null: the array is freed, nothing on disk is touched).
  void (*delete_embedded_file)(zorWindSpecsBase *document, int32_t id);
  // Writes a panic copy of a document (null: none).
  void (*save_panic_copy)(zorWindSpecs *document, const char *name);

  // The program runs as an importer only (null: 0).
  int (*importer_mode)();
  // Recomputes a document's language and teaching-series indices and the
  // menus (null: nothing).
  void (*compute_language_and_tollip)(zorWindSpecsBase *document);
  // The contents style index of a template name, and the name of an index
  // (null: index 0 and "???").
  int (*toc_style_find_by_name)(const wxString &name);
  wxString (*toc_style_get_name)(int index);

  // The namer of the program's temporary files (null: a document's
  // temporary file is closed but not removed).
  const pidh *temp_namer;
};
extern zor__doc_hooks zor_doc_hooks;

// String ids of the messages the record shows.
enum {
  ERRSTR_CANNOT_PROCESS_HELPER_FILE = 2187,
  ERRSTR_TEMPLATE_OPEN_FAILED = 2765,
  NOTE_TABLES_UPDATED = 3541,
};

// The journal, through the hooks: its mode, and printf-style output.
int zorJournalMode();
void zorJournal(const char *format, ...) __attribute__((format(printf, 1, 2)));
