// What every menu item does: the rows of the menu command dispatcher, run
// inside do_EDITING_MB's undo chain and event context.
#pragma once

#include "framework/zqwxXVT.h"

#include <cstddef>
#include <cstdint>

class wxWindow;
class zorWindSpecs;

// Change kinds of the rows, as the change gate takes them.
enum {
  ZOR_KIND_CARET = 1,
  ZOR_KIND_STRUCTURE = 8,
  ZOR_KIND_SETTINGS = 16,
  ZOR_KIND_REPAINT = 32,
  ZOR_KIND_CARET_REPAINT = 33,
  ZOR_KIND_STRUCTURE_REPAINT = 40,
  ZOR_KIND_CARET_SETTINGS_REPAINT = 49,
};

// The dynamic items.
enum {
  ZOR_MENU_RECENT_FIRST = 1115, ZOR_MENU_RECENT_LAST = 1119,
  ZOR_MENU_OPEN_DOC_FIRST = 1312, ZOR_MENU_OPEN_DOC_LAST = 1399,
  ZOR_MENU_LANGUAGE_FIRST = 9000, ZOR_MENU_LANGUAGE_LAST = 9399,
  ZOR_MENU_TOLLIP_FIRST = 9500,
};

// Runs the action of menu item id for the target document (null: none);
// window is the window the command was aimed at. An action that closes the
// document clears the reference. Items without an action do nothing.
void zorRunMenuCommand(wxWindow *window, zorWindSpecs *&document, int id);

// True when the caret's row is among the rows the window shows.
bool zorCaretIsOnScreen(zorWindSpecs *document);

// The translation-region bit of items 2701 to 2705 (1, 2, 4, 8, 16), -1 for
// "All regions" (2706), 0 for any other item.
int zorRegionBitOf(int id);

// Apply last style: from the start of the selection (else the caret) back
// to the nearest style end whose style is linear; its name into name
// (size bytes). False when there is none.
bool zorFindLastLinearStyle(zorWindSpecs *document, char *name, size_t size);

// The dialogs of the Global and Help menus sit above the shell: the program
// joins their runner at its entry (true when it served the item), and the
// question before a translation is translated again (true to translate).
// While they are null those items do nothing.
extern bool (*zorGlobalDialogHook)(wxWindow *window, zorWindSpecs *document, int id);
extern bool (*zorAskMultipleTranslateHook)();
// The translation-setup dialog, joined the same way; it may change the
// document's table names, so it runs as a settings change.
extern int (*zorSelectContractionsHook)(zorWindSpecs *document);

// Emboss: the document's embosser setup must have a name (else
// ERRSTR_USE_DOC_EMBOSSER_SETUP); the job dialog runs with font size 2 when
// the setup says 1 and interline print is off, and both values are put
// back afterwards whatever the dialog did. False when nothing ran.
bool zorEmbossAroundJobDialog(zorWindSpecs *document, void (*job)(zorWindSpecs *, void *), void *data);

// Whether a row's action is in place: the rows whose services have not come
// yet do nothing.
bool zorMenuCommandIsWired(int id);

// The help page of a menu number, from the same rows: a path inside the
// help book. Numbers 9000 to 9399 (translation-table languages) are
// answered from the catalogue in one static buffer that the next such call
// overwrites. The second argument is not read.
const char *zorMenuItemHelpTopic(int menuNumber, int *second);
