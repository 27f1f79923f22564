
#include "base/zorres_ids.h"
// The set-up of a print or emboss job: the document's embosser settings
// checked, the job record filled, the page map and default range built, the
// job dialog, the loop, and what the job made freed again. Main thread only.
#pragma once

#include <cstdint>

class zorWindSpecs;
struct doeh;
struct ebwh;
struct edch;
struct zorPrintingInfo;

// Job dialogs.
enum {
  ZOR_DLG_EMBOSS_TRANSEND = 1038,
  ZOR_DLG_EMBOSS = 1039,
  ZOR_DLG_PRINT = 1040,
};

// How zorCheckEmbosserSettings reports a problem.
enum {
  ZOR_EMBSET_SILENT = 0,   // the document embosser setup: nothing shown
  ZOR_EMBSET_ASK = 1,      // a job: warn, or ask whether to go on
  ZOR_EMBSET_WARN = 2,     // opening a file: warn and go on
};

// String numbers of the job set-up's messages.
using zorres::ERRSTR_EMBSET_LAYOUT;
using zorres::ERRSTR_EMBSET_LAYOUT_QUESTION;
using zorres::ERRSTR_EMBSET_LAYOUT_REFUSED;
using zorres::ERRSTR_EMBSET_PAPER_UNKNOWN;
using zorres::ERRSTR_NO_PRINT_RCD;
using zorres::ERRSTR_PRINT_DOCUMENT_SETTINGS_INVALID;
enum {
  ZOR_UNTITLED_WINDOW_NAME = 3636,
};

// The job dialog of the record's dialogId, run modally over the record; true
// when it was accepted. Installed by the dialogs; while none is installed a
// job runs as with the dialog skipped.
extern bool (*zorRunJobDialog)(zorPrintingInfo *job);

// Prints (dialog 1040) or embosses (1039; 1038 is chosen here for an
// embosser that sends ink through RizuRedi RA) the document. Title may be
// null (the window's title, else the untitled name). False when the job did
// not run to its end: the settings check refused it, the dialog was
// cancelled, or it failed (the failure was shown).
bool zorPrintJobDialog(zorWindSpecs *document, const char *title, int dialogId, bool skipDialog,
                       int copies);

// Whether the document's page layout may go to its embosser, reporting a
// problem as behaviour says. True to go on.
bool zorCheckEmbosserSettings(zorWindSpecs *document, int behaviour);

// A temporary document of the text between two offsets (either order),
// paginated as the document is. The outs are all null on failure;
// zorSelectionDocDestroy frees them.
void zorSelectionDocCreate(doeh **model, ebwh **buffer, unsigned char **memory, int64_t **marks,
                           edch **pagedFile, zorWindSpecs *document, int64_t start, int64_t end);
