// The menu bar as a tree of plain records that the application reads,
// changes and puts back.
#include "framework/zqwxXVTList.h"

#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTKeys.h"
#include "framework/zqwxXVTMaps.h"
#include "framework/zqwxXVTTaskWin.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stockitem.h>
#include <wx/translation.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <vector>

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

// An item's text as a tree holds it: '&' before the mnemonic, a tab and the
// shortcut.
static wxString TreeText(wxMenuItem *item) {
  wxString text = item->GetItemLabel();
  text.Replace("_", "&");
  if (text.Find('\t') == wxNOT_FOUND) {
    std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
    if (accel) text << '\t' << zqwxGetStringFromAccel(*accel);
  }
  return text;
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
    wxString text = TreeText(item);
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

static s_menu_item *TreeOfBar(wxMenuBar *bar) {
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
  return TreeOfBar(bar);
}

static s_menu_item *CopyItems(const s_menu_item *items) {
  size_t count = 0;
  while (items[count].tag != 0) count++;
  auto *copy = static_cast<s_menu_item *>(calloc(count + 1, sizeof(s_menu_item)));
  if (!copy) return nullptr;
  for (size_t i = 0; i < count; i++) {
    copy[i] = items[i];
    copy[i].text = nullptr;
    copy[i].child = nullptr;
    bool ok = true;
    if (items[i].text) ok = (copy[i].text = CopyText(items[i].text)) != nullptr;
    if (ok && items[i].child) ok = (copy[i].child = CopyItems(items[i].child)) != nullptr;
    if (!ok) {
      // The entry may end the array already: free it by hand.
      free(copy[i].text);
      FreeItems(copy[i].child);
      copy[i] = s_menu_item{};
      FreeItems(copy);
      return nullptr;
    }
  }
  return copy;
}

s_menu_item *xvt_menu_copy_tree(const s_menu_item *tree) { return tree ? CopyItems(tree) : nullptr; }

namespace {

// The resources' menu bar as a tree, read once for each set of resources,
// translations, interface language and bar: every frame's bar is built
// from it instead of from the resources.
struct ResourceTree {
  s_menu_item *tree = nullptr;
  const void *resources = nullptr, *translations = nullptr;
  int language = 0;
  wxString name;
};
ResourceTree gResourceTree;

}  // namespace

const s_menu_item *xvt_res_menu_tree() {
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  auto *task = app ? dynamic_cast<zqwxXVTTaskWin *>(app->m_taskWin) : nullptr;
  if (!task || !task->GetConfig()) return nullptr;
  const wxString name = gZQWXXVTMenuBars[task->GetConfig()->menu_bar_ID];
  const void *resources = wxXmlResource::Get(), *translations = wxTranslations::Get();
  const int language = zqwxApp::GetInterfaceLanguage();
  ResourceTree &r = gResourceTree;
  if (r.tree && r.resources == resources && r.translations == translations && r.language == language && r.name == name)
    return r.tree;
  wxMenuBar *bar = zqwxXVTApp::LoadResourceMenuBar(name);
  if (!bar) return nullptr;
  s_menu_item *tree = TreeOfBar(bar);
  delete bar;
  if (!tree) return nullptr;
  xvt_res_free_menu_tree(r.tree);
  r = {tree, resources, translations, language, name};
  return tree;
}

static wxString TextOf(const s_menu_item &e) { return e.text ? wxString(e.text) : wxString(); }

// wx takes an empty label only for its stock items, whose label it supplies.
static wxString LabelOf(const s_menu_item &e) {
  wxString text = TextOf(e);
  if (text.empty() && !wxIsStockID(e.tag)) text = " ";
  return text;
}

// The mnemonic of a label ('&' before it, "&&" being an ampersand), in
// lower case; 0 for none.
static wxUniChar MnemonicOf(const wxString &label) {
  const wxString text = label.BeforeFirst('\t');
  for (size_t i = 0; i + 1 < text.length(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return wxTolower(text[i + 1]);
  }
  return 0;
}

// The labels of the items, in order. The keyboard and a screen reader reach
// an item by its mnemonic: one whose text has none (a document's name, a
// language, a course) gets the first letter or digit of its text that no
// other item of the menu has as its mnemonic, when there is one.
static std::vector<wxString> LabelsOf(const s_menu_item *items) {
  std::vector<wxString> labels;
  std::vector<wxUniChar> taken;
  for (const s_menu_item *e = items; e && e->tag != 0; e++) {
    labels.push_back(LabelOf(*e));
    if (wxUniChar m = MnemonicOf(labels.back())) taken.push_back(m);
  }
  auto unused = [&](wxUniChar c) { return std::find(taken.begin(), taken.end(), wxTolower(c)) == taken.end(); };
  size_t k = 0;
  for (const s_menu_item *e = items; e && e->tag != 0; e++, k++) {
    wxString &label = labels[k];
    if ((!e->child && (e->flags & ZQ_MENU_SEPARATOR)) || MnemonicOf(label) || wxString(label).Trim().empty()) continue;
    const size_t end = std::min(label.find('\t'), label.length());
    for (size_t i = 0; i < end; ++i) {
      if (!wxIsalnum(label[i]) || !unused(label[i])) continue;
      taken.push_back(wxTolower(label[i]));
      label.insert(i, 1, '&');
      break;
    }
  }
  return labels;
}

// Appends the items to menu: runs of separators give one, a trailing one none.
static void AppendItems(wxMenu *menu, const s_menu_item *items) {
  if (!items) return;
  const std::vector<wxString> labels = LabelsOf(items);
  for (const s_menu_item *e = items; e->tag != 0; e++) {
    const wxString &label = labels[static_cast<size_t>(e - items)];
    bool enabled = (e->flags & ZQ_MENU_ENABLED) != 0;
    if (e->child) {
      wxMenuItem *item = menu->Append(e->tag, label, get_wx_menu(e->child), wxString());
      item->Enable(enabled);
    } else if (e->flags & ZQ_MENU_SEPARATOR) {
      const s_menu_item *next = e + 1;
      if (next->tag != 0 && !(next->flags & ZQ_MENU_SEPARATOR)) menu->AppendSeparator();
    } else if (e->flags & ZQ_MENU_CHECKABLE) {
      wxMenuItem *item = menu->AppendCheckItem(e->tag, label);
      item->Enable(enabled);
      item->Check((e->flags & ZQ_MENU_CHECKED) != 0);
    } else {
      wxMenuItem *item = menu->Append(e->tag, label);
      item->Enable(enabled);
    }
  }
}

wxMenu *get_wx_menu(const s_menu_item *items) {
  auto *menu = new wxMenu;
  AppendItems(menu, items);
  return menu;
}

// Whether item is what entry e builds.
static bool SameKind(wxMenuItem *item, const s_menu_item &e) {
  if (e.child) return item->GetSubMenu() && item->GetId() == e.tag;
  if (e.flags & ZQ_MENU_SEPARATOR) return item->IsSeparator();
  if (item->IsSeparator() || item->GetSubMenu() || item->GetId() != e.tag) return false;
  return item->IsCheckable() == ((e.flags & ZQ_MENU_CHECKABLE) != 0);
}

// Makes menu what AppendItems would build from items: in place where the
// items are the same ones (texts, checks and enabling set where they
// differ), else by filling the menu again.
static void SyncMenu(wxMenu *menu, const s_menu_item *items) {
  std::vector<const s_menu_item *> wanted;
  for (const s_menu_item *e = items; e && e->tag != 0; e++) {
    if (!e->child && (e->flags & ZQ_MENU_SEPARATOR)) {
      const s_menu_item *next = e + 1;
      if (next->tag == 0 || (next->flags & ZQ_MENU_SEPARATOR)) continue;
    }
    wanted.push_back(e);
  }
  const wxMenuItemList &have = menu->GetMenuItems();
  bool same = have.size() == wanted.size();
  size_t i = 0;
  for (auto it = have.begin(); same && it != have.end(); ++it, ++i) same = SameKind(*it, *wanted[i]);
  if (!same) {
    while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
    AppendItems(menu, items);
    return;
  }
  const std::vector<wxString> labels = LabelsOf(items);
  i = 0;
  for (wxMenuItem *item : have) {
    const s_menu_item &e = *wanted[i++];
    if (item->IsSeparator()) continue;
    const wxString &label = labels[static_cast<size_t>(&e - items)];
    if (TreeText(item) != label) item->SetItemLabel(label);
    bool enabled = (e.flags & ZQ_MENU_ENABLED) != 0;
    if (item->IsEnabled() != enabled) item->Enable(enabled);
    if (item->IsCheckable()) {
      bool checked = (e.flags & ZQ_MENU_CHECKED) != 0;
      if (item->IsChecked() != checked) item->Check(checked);
    }
    if (e.child) SyncMenu(item->GetSubMenu(), e.child);
  }
}

// Commands of every menu bar go to the task handler, as those loaded from
// the resources do; bound once.
static void BindToTask(wxMenuBar *bar) {
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  if (auto *task = app ? dynamic_cast<zqwxXVTTaskWin *>(app->m_taskWin) : nullptr) {
    bar->Unbind(wxEVT_MENU, &zqwxXVTTaskWin::OnMenu, task);
    bar->Bind(wxEVT_MENU, &zqwxXVTTaskWin::OnMenu, task);
  }
}

wxMenuBar *xvt_menu_build_bar(const s_menu_item *tree) {
  if (!tree) return nullptr;
  auto *bar = new wxMenuBar;
  for (const s_menu_item *e = tree; e->tag != 0; e++) bar->Append(get_wx_menu(e->child), TextOf(*e));
  BindToTask(bar);
  return bar;
}

void xvt_menu_set_tree(wxWindow *frameWindow, const s_menu_item *tree) {
  auto *frame = dynamic_cast<wxFrame *>(frameWindow);
  if (!frame || !tree) return;
  size_t count = 0;
  while (tree[count].tag != 0) count++;
  // A frame's bar is built once: later trees with the same menus change it
  // in place, so a rebuild that changes nothing costs nothing.
  if (wxMenuBar *current = frame->GetMenuBar(); current && current->GetMenuCount() == count) {
    for (size_t i = 0; i < count; i++) {
      SyncMenu(current->GetMenu(i), tree[i].child);
      if (current->GetMenuLabel(i) != TextOf(tree[i])) current->SetMenuLabel(i, TextOf(tree[i]));
      bool enabled = (tree[i].flags & ZQ_MENU_ENABLED) != 0;
      if (current->IsEnabledTop(i) != enabled) current->EnableTop(i, enabled);
    }
    BindToTask(current);
    current->Refresh();
    return;
  }
  wxMenuBar *bar = xvt_menu_build_bar(tree);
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
