// Menu state of the program: check marks and enabling that follow the
// document a menu bar belongs to, and the menus rebuilt from lists (recent
// files, open documents, translation-table languages, teaching steps) in two
// phases: a setup step edits a copy of the menu tree, an execute step
// installs it. At most one change is pending.
#pragma once

#include <cstdint>

class wxWindow;
class zorWindSpecs;
struct s_menu_item;
struct s_zq_slistr_sl_def;

// Bits of zorSetupMenuChanges.
enum {
  ZOR_MENU_RECENT = 1,        // recent files behind File > Exit
  ZOR_MENU_OPEN_DOCS = 2,     // open documents behind View > translated line
  ZOR_MENU_RELOAD = 8,        // reload the menu bar from the resources first
  ZOR_MENU_STRIP = 16,        // apply the removal list
  ZOR_MENU_LANGUAGES = 32,    // translation-table region marks and languages
  ZOR_MENU_TEACHING = 64,     // teaching-series steps
};

// Flags of the items that init_menu makes.
enum {
  ZOR_ITEM_NUMBERED = 1,      // text through "%s"; shortcuts 1 to 9 for the first nine
  ZOR_ITEM_TEXT = 2,          // text as it is
  ZOR_ITEM_CHECKABLE = 4,     // the item can carry a check mark
};

// Separators that init_menu writes around the entries.
enum { ZOR_SEP_BEFORE = 1, ZOR_SEP_AFTER = 2 };

// The tag of a separator or other made item that carries no command.
enum : int16_t { ZOR_NO_COMMAND_TAG = -1 };

// The pending change.
extern int menuChangesPending;
extern s_menu_item *taskwin_new_menu;
extern zorWindSpecs *adForPendingMenuChanges;

// The tag of list entry n for a made item; 0 makes no item for it.
typedef int16_t (*zorMenuTagMap)(int16_t n, void *data);

// ---- Tree helpers ----

// The number of items before the terminator.
int zorCountMenuItems(const s_menu_item *items);
// The item tagged tag anywhere in the tree (depth first, in item order), or
// null; containing gets the item whose submenu holds it (null at the top).
s_menu_item *get_menu_ptr(s_menu_item *tree, int16_t tag, s_menu_item **containing);
// Frees the item's text and submenu (not the item).
void free_mitem_info(s_menu_item *item);
// Makes item a separator tagged tag: no text, no submenu.
void insert_separator(s_menu_item *item, int16_t tag);
// Fills items from list (see the flags); 1, or 0 when memory ran out.
int init_menu(const s_zq_slistr_sl_def *list, s_menu_item *items, int16_t first, zorMenuTagMap map, void *mapData,
              int itemFlags, int skip, int separators, bool terminate);
// Removes every item whose tag is in the zero-terminated ids, with any
// separator that the removal leaves doubled or trailing.
void strip_from_tree(s_menu_item *tree, const int16_t *ids);
// Replaces everything behind the anchor in its menu by a separator tagged
// anchor + 1 and one item per list entry, tagged anchor + 2 on (nothing when
// the list is empty). A missing 1113 falls back to 1111. 1, or 0 on failure.
int add_to_menu(s_menu_item *tree, int itemFlags, int16_t anchor, const s_zq_slistr_sl_def *list);
// Replaces the items strictly between follow and precede (0: the end) of the
// submenu of parent by the list's entries. A missing follow or precede is a
// fatal error ("theTagToFollow not found!", "theTagToPrecede not found!").
// 1, or 0 on failure.
int zorInsertIntoMenu(s_menu_item *tree, int itemFlags, int16_t parent, int16_t follow, int16_t precede, int16_t first,
                      zorMenuTagMap map, void *mapData, const s_zq_slistr_sl_def *list, bool separators);

// ---- Enabling ----

// Enables or disables each identifier of the zero-terminated list on the
// menu bar of window: a top-level menu by its position, anything else by
// item (a multiple of 100 stands for a submenu). Nothing without a bar.
void zorEnableMenuRunOn(wxWindow *window, bool enable, const int16_t *ids);

// ---- The two phases ----

// Edits a copy of the menu tree of the document's frame (the task window
// without a document) as the bits ask; 1 when the change is now pending, 0
// when one was pending already (nothing done) or no tree could be made.
int zorSetupMenuChanges(zorWindSpecs *document, int what);
// Installs the pending tree, enables and checks it again; frees it always.
void zorExecuteMenuChanges();
// Frees a pending tree without installing it.
void zorFreeAllNewMenus();

// Check marks from the document's fields, on its frame's menu bar.
void zorCheckMenuFullPage(zorWindSpecs *document);      // 1301
void zorCheckMenuFont(zorWindSpecs *document);          // 1303 to 1305
void zorCheckMenuSixKey(zorWindSpecs *document);        // 1307
void zorCheckMenuCodes(zorWindSpecs *document);         // 1309
void zorCheckMenuTransLine(zorWindSpecs *document);     // 1310
void zorCheckMenuTransTable(zorWindSpecs *document);    // 9000 + language, 2800, 9500 on, 2801, 2802
void zorCheckMenuHyphenTable(zorWindSpecs *document);   // 2901 to 2905
// All of them, then the open documents' items 1312 on.
void zorCheckMenuItems(zorWindSpecs *document);

// The zero-terminated identifiers enabled or disabled on the document's
// menu bar (the task window's without a document).
void zorEnableMenuRun(zorWindSpecs *document, int enable, ...);
// The items whose state follows the document: Save, Emboss, spelling,
// Go to, the views and fonts, undo, find again and the table items.
void zorEnableMenus(zorWindSpecs *document);
void zorEnableUndo(zorWindSpecs *document);
void zorEnableFindAgain(zorWindSpecs *document);
// Paste (1205) while the clipboard holds something to paste.
void zorEnablePaste(zorWindSpecs *document);
// Create table (1501) outside a table, Table properties (1503) in one; both
// off without a document.
void zorEnableTableMenu(zorWindSpecs *document);

// Enables the items that need a document (disables them, with Save and
// Emboss, without one) and redraws the menu bar.
void zorEnableAllMenus(zorWindSpecs *document);

// The window whose menu bar belongs to the document: its frame; the task
// window without a document.
wxWindow *zorMenuWindow(zorWindSpecs *document);

// ---- Translation-table languages ----

// The menu tag of the n-th display name: 9000 + its language index when the
// language lies in the preferred regions; 0 (no item) otherwise; 9000 past
// the end of the list.
int16_t lookup_language_menu_tag(int16_t n, void *displayNames);
// Puts one item per listed language behind "All regions" (2706) of the
// translation-table submenu, with separators; 1, or 0 on failure.
int zorAddLanguageListToMenuBar(s_menu_item *tree);
