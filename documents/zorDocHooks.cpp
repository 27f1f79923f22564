// The document layer's entry points into other areas, and the journal.
#include "documents/zorDocHooks.h"

#include <cstdarg>

zor__doc_hooks zor_doc_hooks = {};

int zorJournalMode() { return zor_doc_hooks.journal_mode ? zor_doc_hooks.journal_mode() : 0; }

void zorJournal(const char *format, ...) {
  if (!zor_doc_hooks.journal_vprintf) return;
  va_list args;
  va_start(args, format);
  zor_doc_hooks.journal_vprintf(format, args);
  va_end(args);
}
