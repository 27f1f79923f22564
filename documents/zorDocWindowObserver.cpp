// The observer that document creation gives a document with windows.
#include "documents/zorDocWindowObserver.h"

#include "docdata/zorWindSpecs.h"
#include "documents/zorAccessible.h"
#include "documents/zorFont.h"
#include "documents/zorMenus.h"
#include "documents/zorSelection.h"
#include "documents/zorWindowUpdate.h"

const zorDocObserver zorWindowObserver = {
    // Saving becomes possible with the first unsaved change.
    [](zorWindSpecs *d) {
      if (d->m_MainWindow) zorEnableMenus(d);
    },
    [](zorWindSpecs *d, bool on) {
      if (on) zorStartSel(d);
      else zorEndSel(d);
    },
    [](zorWindSpecs *d) {
      if (d->m_HighlightMode) zorToggleHighlightMode(d);
    },
    zorUpdateDocWindow,
    zorUpdateWindow,
    zorDestroyAccessibilityHelpers,
};
