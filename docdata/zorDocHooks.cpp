// The document layer's entry points into other areas, and the journal.
#include "docdata/zorDocHooks.h"

#include <cstdarg>

#include "framework/zqwxXVTWin.h"

zor__doc_hooks zor_doc_hooks = {};
zor__open_hooks zor_open_hooks = {};

int zorJournalMode() {
  return zq_xvtwin_journal_mode(0);
}

void zorJournal(const char *format, ...) {
  va_list args;
  va_start(args, format);
  zq_xvtwin_journal_vprintf(format, args);
  va_end(args);
}
