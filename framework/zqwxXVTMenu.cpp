// The menu bar as a tree of plain records that the application reads,
// changes and puts back.
#include "framework/zqwxXVTList.h"

#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTKeys.h"
#include "framework/zqwxXVTTaskWin.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stockitem.h>

#include <cstdlib>
#include <cwchar>
#include <memory>

static void FreeItems(s_menu_item *items) {
  if (!items) return;
  for (s_menu_item *e = items; e->tag != 0; e++) {
    free(e->text);
    FreeItems(e->child);
  }
  free(items);
}

void xvt_res_free_menu_tree(s_menu_item *tree) { FreeItems(tree); }

static wchar_t *CopyText(const wxString &text) {
  size_t n = text.length();
  auto *copy = static_cast<wchar_t *>(malloc((n + 1) * sizeof(wchar_t)));
  if (!copy) return nullptr;
  size_t i = 0;
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) copy[i++] = static_cast<wchar_t>((*it).GetValue());
  copy[i] = L'\0';
  return copy;
}

static wxMenuBar *MenuBarOf(wxWindow *window) {
  auto *frame = dynamic_cast<wxFrame *>(window);
  return frame ? frame->GetMenuBar() : nullptr;
}

s_menu_item *xvt_menu_get_submenu(wxMenu *menu) {
  if (!menu) return nullptr;
  size_t count = menu->GetMenuItemCount();
  auto *items = static_cast<s_menu_item *>(calloc(count + 1, sizeof(s_menu_item)));
  if (!items) return nullptr;
  size_t i = 0;
  for (wxMenuItem *item : menu->GetMenuItems()) {
    s_menu_item &e = items[i++];
    unsigned char flags = 0;
    if (item->IsCheckable()) {
      flags |= ZQ_MENU_CHECKABLE;
      if (item->IsChecked()) flags |= ZQ_MENU_CHECKED;
    }
    if (item->IsEnabled()) flags |= ZQ_MENU_ENABLED;
    if (item->IsSeparator()) flags |= ZQ_MENU_SEPARATOR;
    e.flags = flags;
    e.reserved = 0;
    // 0 would end the array: an item without a number of ours gets 1.
    e.tag = static_cast<int16_t>(item->GetId());
    if (e.tag == 0) e.tag = 1;
    if (wxMenu *sub = item->GetSubMenu()) {
      e.child = xvt_menu_get_submenu(sub);
      if (!e.child) {
        FreeItems(items);
        return nullptr;
      }
    }
    wxString text = item->GetItemLabel();
    text.Replace("_", "&");
    if (text.Find('\t') == wxNOT_FOUND) {
      std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
      if (accel) text << '\t' << zqwxGetStringFromAccel(*accel);
    }
    if (!text.empty()) {
      e.text = CopyText(text);
      if (!e.text) {
        FreeItems(items);
        return nullptr;
      }
    }
  }
  return items;
}

// The number of a top-level menu: the hundred of the smallest item number
// before the first entry without text. (Menus whose smallest item is not
// n01 or n02 get their hundred too: a 0 here would end the array.) An empty
// menu, or one of items below 100, has no hundred but 0 and gets -1, which
// matches no menu number.
static int16_t MenuTag(const s_menu_item *items) {
  int smallest = 0;
  bool any = false;
  for (const s_menu_item *e = items; e->tag != 0 && e->text; e++) {
    if (!any || e->tag < smallest) smallest = e->tag;
    any = true;
  }
  int hundred = smallest - smallest % 100;
  if (!any || hundred == 0) return -1;
  return static_cast<int16_t>(hundred);
}

s_menu_item *xvt_menu_get_tree(wxWindow *frame) {
  wxMenuBar *bar = MenuBarOf(frame);
  if (!bar) {
    zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
    auto *task = app ? dynamic_cast<zqwxXVTTaskWin *>(app->m_taskWin) : nullptr;
    if (!task) return nullptr;
    bar = zqwxXVTApp::LoadMenuBarForTaskWin();
    if (!bar) return nullptr;
    task->SetMenuBar(bar);
  }
  size_t count = bar->GetMenuCount();
  auto *tree = static_cast<s_menu_item *>(calloc(count + 1, sizeof(s_menu_item)));
  if (!tree) return nullptr;
  for (size_t i = 0; i < count; i++) {
    s_menu_item &e = tree[i];
    e.child = xvt_menu_get_submenu(bar->GetMenu(i));
    e.flags = bar->IsEnabledTop(i) ? ZQ_MENU_ENABLED : 0;
    e.tag = e.child ? MenuTag(e.child) : 0;
    e.text = CopyText(bar->GetMenuLabel(i));
    if (!e.child || !e.text) {
      // The entry may end the array already: free it by hand.
      free(e.text);
      FreeItems(e.child);
      e.text = nullptr;
      e.child = nullptr;
      e.tag = 0;
      FreeItems(tree);
      return nullptr;
    }
  }
  return tree;
}

static wxString TextOf(const s_menu_item &e) { return e.text ? wxString(e.text) : wxString(); }

// wx takes an empty label only for its stock items, whose label it supplies.
static wxString LabelOf(const s_menu_item &e) {
  wxString text = TextOf(e);
  if (text.empty() && !wxIsStockID(e.tag)) text = " ";
  return text;
}

wxMenu *get_wx_menu(const s_menu_item *items) {
  auto *menu = new wxMenu;
  if (!items) return menu;
  for (const s_menu_item *e = items; e->tag != 0; e++) {
    bool enabled = (e->flags & ZQ_MENU_ENABLED) != 0;
    if (e->child) {
      wxMenuItem *item = menu->Append(e->tag, LabelOf(*e), get_wx_menu(e->child), wxString());
      item->Enable(enabled);
    } else if (e->flags & ZQ_MENU_SEPARATOR) {
      // Runs of separators give one, a trailing one none.
      const s_menu_item *next = e + 1;
      if (next->tag != 0 && !(next->flags & ZQ_MENU_SEPARATOR)) menu->AppendSeparator();
    } else if (e->flags & ZQ_MENU_CHECKABLE) {
      wxMenuItem *item = menu->AppendCheckItem(e->tag, LabelOf(*e));
      item->Enable(enabled);
      item->Check((e->flags & ZQ_MENU_CHECKED) != 0);
    } else {
      wxMenuItem *item = menu->Append(e->tag, LabelOf(*e));
      item->Enable(enabled);
    }
  }
  return menu;
}

void xvt_menu_set_tree(wxWindow *frameWindow, const s_menu_item *tree) {
  auto *frame = dynamic_cast<wxFrame *>(frameWindow);
  if (!frame || !tree) return;
  auto *bar = new wxMenuBar;
  size_t count = 0;
  for (const s_menu_item *e = tree; e->tag != 0; e++, count++) bar->Append(get_wx_menu(e->child), TextOf(*e));
  // Commands of every menu bar go to the task handler, as those loaded from
  // the resources do.
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  if (auto *task = app ? dynamic_cast<zqwxXVTTaskWin *>(app->m_taskWin) : nullptr)
    bar->Bind(wxEVT_MENU, &zqwxXVTTaskWin::OnMenu, task);
  if (dynamic_cast<zqwxXVTTaskWin *>(frame)) {
    frame->SetMenuBar(bar);   // deletes the bar it replaces
  } else {
    wxMenuBar *old = frame->GetMenuBar();
    frame->SetMenuBar(bar);
    delete old;   // wx only detaches it
  }
  for (size_t i = 0; i < count; i++) bar->EnableTop(i, (tree[i].flags & ZQ_MENU_ENABLED) != 0);
  bar->Refresh();
}

void xvt_menu_set_item_checked(wxWindow *window, int16_t id, bool check) {
  wxMenuBar *bar = MenuBarOf(window);
  if (!bar || id == 0) return;
  wxMenuItem *item = bar->FindItem(id);
  if (item && item->IsCheckable()) item->Check(check);
}

void xvt_menu_set_item_enabled(wxWindow *window, int16_t id, bool enable) {
  wxMenuBar *bar = MenuBarOf(window);
  if (!bar) return;
  if (id > 0 && id % 100 == 0) {
    for (size_t i = 0; i < bar->GetMenuCount(); i++) {
      wxMenu *menu = bar->GetMenu(i);
      if (!menu || menu->GetMenuItemCount() == 0) continue;
      if (menu->FindItemByPosition(0)->GetId() / 100 == id / 100) {
        bar->EnableTop(i, enable);
        return;
      }
    }
    // Not a top-level menu: a submenu, whose item carries the hundred.
  }
  if (id == 0) return;
  if (wxMenuItem *item = bar->FindItem(id)) item->Enable(enable);
}

void xvt_menu_update(wxWindow *window) {
  // Each frame carries its own menu bar on GTK: redrawing it is all there is.
  if (wxMenuBar *bar = MenuBarOf(window)) bar->Refresh();
}

wxString GetMenubarLabelTop(wxMenuBar *bar, int position) {
  if (!bar || position < 0 || static_cast<size_t>(position) >= bar->GetMenuCount()) return wxString();
  return bar->GetMenuLabel(static_cast<size_t>(position));
}
