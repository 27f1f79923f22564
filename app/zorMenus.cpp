// Menu state: the two phases of a menu rebuild and the enabling that
// follows the document a menu bar belongs to.
#include "app/zorMenus.h"

#include "app/zorSettings.h"
#include "core/zqslistr.h"
#include "documents/zorDocLists.h"
#include "documents/zorTollip.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTList.h"

#include <wx/frame.h>

int menuChangesPending = 0;
s_menu_item *taskwin_new_menu = nullptr;
zorWindSpecs *adForPendingMenuChanges = nullptr;

namespace {

// Identifiers the setup step can strip from the tree; this program strips none.
const int16_t kRemovalList[] = {0};

// The items that need a document, enabled and disabled together.
const int16_t kDocumentItems[] = {1103, 1106, 1108, 1110, 1200, 1300, 1400, 1700, 1800, 1900, 2000,
                                  2100, 2200, 2300, 2400, 2500, 1500, 2600, 2700, 2900, 0};

void CheckRegion(wxWindow *window) {
  static const struct {
    int mask;
    int16_t item;
  } kRegions[] = {{1, 2701}, {2, 2702}, {4, 2703}, {8, 2704}, {16, 2705}};
  int16_t checked = 2706;
  for (const auto &r : kRegions)
    if (gLangRegionPref == r.mask) checked = r.item;
  for (int16_t item = 2701; item <= 2706; item++) xvt_menu_set_item_checked(window, item, item == checked);
}

}  // namespace

wxWindow *zorMenuWindow(zorWindSpecs *document) {
  if (document) return nullptr;
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  return app ? app->m_taskWin : nullptr;
}

int zorSetupMenuChanges(zorWindSpecs *document, int what) {
  if (menuChangesPending) return 0;
  if ((what & ZOR_MENU_RECENT) && rec_doc_list) zq_xvtr_slist_elt_list_free(rec_doc_list);
  if (what) {
    wxWindow *window = zorMenuWindow(document);
    auto *frame = dynamic_cast<wxFrame *>(window);
    if ((what & ZOR_MENU_RELOAD) || !frame || !frame->GetMenuBar()) {
      zq_xvt_reload_menu(window);
      zq_xvt_reload_accel();
    }
    if (what & ZOR_MENU_LANGUAGES) CheckRegion(window);
    if (taskwin_new_menu) xvt_res_free_menu_tree(taskwin_new_menu);
    taskwin_new_menu = xvt_menu_get_tree(window);
    if (!taskwin_new_menu) return 0;
    if (what & ZOR_MENU_STRIP) strip_from_tree(taskwin_new_menu, kRemovalList);
    if ((what & ZOR_MENU_LANGUAGES) && !zorAddLanguageListToMenuBar(taskwin_new_menu)) return 0;
    if ((what & ZOR_MENU_RECENT) && !add_to_menu(taskwin_new_menu, ZOR_ITEM_NUMBERED, 1113, rec_doc_list)) return 0;
    if ((what & ZOR_MENU_OPEN_DOCS) &&
        !add_to_menu(taskwin_new_menu, ZOR_ITEM_NUMBERED | ZOR_ITEM_CHECKABLE, 1310, open_doc_list))
      return 0;
  }
  menuChangesPending = 1;
  adForPendingMenuChanges = document;
  return 1;
}

void zorExecuteMenuChanges() {
  if (menuChangesPending && taskwin_new_menu) {
    zorWindSpecs *document = adForPendingMenuChanges;
    xvt_menu_set_tree(zorMenuWindow(document), taskwin_new_menu);
    zorEnableAllMenus(document);
  }
  menuChangesPending = 0;
  adForPendingMenuChanges = nullptr;
  zorFreeAllNewMenus();
}

void zorFreeAllNewMenus() {
  if (taskwin_new_menu) xvt_res_free_menu_tree(taskwin_new_menu);
  taskwin_new_menu = nullptr;
}

void zorEnableAllMenus(zorWindSpecs *document) {
  wxWindow *window = zorMenuWindow(document);
  zorEnableMenuRunOn(window, document != nullptr, kDocumentItems);
  if (!document) {
    static const int16_t kSaveEmboss[] = {1105, 1111, 0};
    zorEnableMenuRunOn(window, false, kSaveEmboss);
  }
  xvt_menu_update(window);
}

int16_t lookup_language_menu_tag(int16_t n, void *displayNames) {
  auto *names = static_cast<s_zq_slistr_sl_def *>(displayNames);
  int64_t index = 0;
  if (!zq_xvtr_swlist_get_elt(names, n, &index) || n < 0) return 9000;
  if (index < 0 || index >= ZOR_MAX_LANGUAGES) return 0;
  if (zorLanguageDefinition[index].regionMask & gLangRegionPref) return static_cast<int16_t>(9000 + index);
  return 0;
}

int zorAddLanguageListToMenuBar(s_menu_item *tree) {
  if (!zorLanguageDisplayNames) return 1;
  return zorInsertIntoMenu(tree, ZOR_ITEM_TEXT | ZOR_ITEM_CHECKABLE, 2700, 2706, 0, 0, lookup_language_menu_tag,
                           zorLanguageDisplayNames, zorLanguageDisplayNames, true);
}
