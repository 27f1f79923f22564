// The change gate.
#include "documents/zorChangeFlags.h"

#include "app/zorMenus.h"
#include "app/zorSettings.h"
#include "documents/zorWindSpecs.h"
#include "framework/zqwxXVTMessages.h"

enum { ERRSTR_WRITE_PROTECTED = 2937 };

int zorSetChangeFlag(zorWindSpecs *document, int bits) {
  if (!document) return 0;
  if (bits & ZOR_CHANGE_UNSAVED) {
    if (gDisallowEdits || (document->m_ChangeState & ZOR_CHANGE_REFUSED)) {
      xdDisplayError(ERRSTR_WRITE_PROTECTED);
      return 0;
    }
    bool first = (document->m_ChangeState & ZOR_CHANGE_UNSAVED) == 0;
    document->m_ChangeState |= bits & ZOR_CHANGE_UNSAVED;
    // Saving becomes possible with the first unsaved change.
    if (first && document->m_MainWindow) zorEnableMenus(document);
  }
  document->m_PendingChanges |= bits;
  return 1;
}
