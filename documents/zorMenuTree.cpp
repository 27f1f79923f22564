// Editing menu trees: finding, freeing, filling and replacing items.
#include "documents/zorMenus.h"

#include "core/zqslistr.h"
#include "framework/zqwxXVTList.h"
#include "framework/zqwxXVTMessages.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>


int zorCountMenuItems(const s_menu_item *items) {
  int n = 0;
  if (items)
    while (items[n].tag != 0) n++;
  return n;
}

s_menu_item *get_menu_ptr(s_menu_item *tree, int16_t tag, s_menu_item **containing) {
  if (!tree) return nullptr;
  for (s_menu_item *e = tree; e->tag != 0; e++) {
    if (e->tag == tag) return e;
    if (e->child) {
      s_menu_item *inner = nullptr;
      if (s_menu_item *found = get_menu_ptr(e->child, tag, &inner)) {
        if (containing) *containing = inner ? inner : e;
        return found;
      }
    }
  }
  return nullptr;
}

void free_mitem_info(s_menu_item *item) {
  if (!item) return;
  free(item->text);
  item->text = nullptr;
  if (item->child) xvt_res_free_menu_tree(item->child);
  item->child = nullptr;
}

void insert_separator(s_menu_item *item, int16_t tag) {
  item->tag = tag;
  item->text = nullptr;
  item->reserved = 0;
  item->flags = ZQ_MENU_SEPARATOR;
  item->child = nullptr;
}

namespace {

bool IsWide(const s_zq_slistr_sl_def *list) { return list && list->tag[1] == 'W'; }

// The text of element n as a wide string.
wxString EntryText(const s_zq_slistr_sl_def *list, int n) {
  if (IsWide(list)) {
    const wchar_t *w = zq_xvtr_swlist_get_elt(list, n, nullptr);
    return w ? wxString(w) : wxString();
  }
  const char *s = zq_xvtr_slist_get_elt(list, n, nullptr);
  if (!s) return wxString();
  wxString text = wxString::FromUTF8(s);
  return text.empty() && *s ? wxString(s, wxConvISO8859_1) : text;
}

wchar_t *Copy(const wxString &text) {
  std::wstring w = text.ToStdWstring();
  auto *out = static_cast<wchar_t *>(malloc((w.size() + 1) * sizeof(wchar_t)));
  if (out) wcscpy(out, w.c_str());
  return out;
}

// The menu array that holds the item tagged tag: its start, or null.
s_menu_item *ArrayHolding(s_menu_item *tree, int16_t tag, s_menu_item **containing) {
  s_menu_item *holder = nullptr;
  s_menu_item *item = get_menu_ptr(tree, tag, &holder);
  if (!item) return nullptr;
  if (containing) *containing = holder;
  return holder ? holder->child : tree;
}

}  // namespace

int init_menu(const s_zq_slistr_sl_def *list, s_menu_item *items, int16_t first, zorMenuTagMap map, void *mapData,
              int itemFlags, int skip, int separators, bool terminate) {
  s_menu_item *e = items;
  if (separators & ZOR_SEP_BEFORE) insert_separator(e++, ZOR_NO_COMMAND_TAG);
  int count = zq_xvtr_slist_count(list);
  for (int i = 0; i < count; i++) {
    if (i == skip) continue;
    int16_t tag = map ? map(static_cast<int16_t>(first + i), mapData) : static_cast<int16_t>(first + i);
    if (tag == 0) continue;
    memset(e, 0, sizeof *e);
    e->tag = tag;
    wxString text = EntryText(list, i);
    if (itemFlags & ZOR_ITEM_NUMBERED) {
      // At most 1,280 characters, as the "%s" copy allows; the first nine
      // get the shortcuts 1 to 9 (Ctrl is the design's Command key).
      text.Truncate(1280);
      if (i < 9) text << "\tCtrl+" << static_cast<char>('1' + i);
    }
    if (itemFlags & (ZOR_ITEM_NUMBERED | ZOR_ITEM_TEXT)) {
      e->text = Copy(text);
      if (!e->text) return 0;
    }
    e->flags = ZQ_MENU_ENABLED | ((itemFlags & ZOR_ITEM_CHECKABLE) ? ZQ_MENU_CHECKABLE : 0);
    e++;
  }
  if (separators & ZOR_SEP_AFTER) insert_separator(e++, ZOR_NO_COMMAND_TAG);
  if (terminate) memset(e, 0, sizeof *e);
  return 1;
}

void strip_from_tree(s_menu_item *tree, const int16_t *ids) {
  if (!tree || !ids || !ids[0]) return;
  auto listed = [ids](int16_t tag) {
    for (const int16_t *p = ids; *p; p++)
      if (*p == tag) return true;
    return false;
  };
  int n = zorCountMenuItems(tree);
  int out = 0;
  for (int i = 0; i < n; i++) {
    s_menu_item &e = tree[i];
    if (listed(e.tag)) {
      free_mitem_info(&e);
      continue;
    }
    if (e.child) strip_from_tree(e.child, ids);
    tree[out++] = e;
  }
  // A separator left doubled, or at the end behind another, goes too.
  int kept = 0;
  for (int i = 0; i < out; i++) {
    bool sep = tree[i].flags & ZQ_MENU_SEPARATOR;
    bool prevSep = kept > 0 && (tree[kept - 1].flags & ZQ_MENU_SEPARATOR);
    if (sep && prevSep) continue;
    tree[kept++] = tree[i];
  }
  while (kept > 1 && (tree[kept - 1].flags & ZQ_MENU_SEPARATOR) && (tree[kept - 2].flags & ZQ_MENU_SEPARATOR)) kept--;
  memset(&tree[kept], 0, sizeof(s_menu_item) * (n - kept + 1));
}

int add_to_menu(s_menu_item *tree, int itemFlags, int16_t anchor, const s_zq_slistr_sl_def *list) {
  s_menu_item *holder = nullptr;
  s_menu_item *array = ArrayHolding(tree, anchor, &holder);
  if (!array && anchor == 1113) {
    anchor = 1111;
    array = ArrayHolding(tree, anchor, &holder);
  }
  // The anchor must be an item of a menu: the top-level array is the
  // caller's and cannot grow here.
  if (!array || !holder) return 0;
  int n = zorCountMenuItems(array), at = 0;
  while (array[at].tag != anchor) at++;
  for (int i = at + 1; i < n; i++) free_mitem_info(&array[i]);
  int entries = zq_xvtr_slist_count(list);
  int size = at + 1 + (entries ? 1 + entries : 0) + 1;
  auto *grown = static_cast<s_menu_item *>(realloc(array, size * sizeof(s_menu_item)));
  if (!grown) {
    memset(&array[at + 1], 0, sizeof(s_menu_item));   // the array ends at the anchor
    return 0;
  }
  holder->child = grown;
  memset(&grown[at + 1], 0, (size - at - 1) * sizeof(s_menu_item));
  if (entries == 0) return 1;
  insert_separator(&grown[at + 1], static_cast<int16_t>(anchor + 1));
  if (!init_menu(list, &grown[at + 2], static_cast<int16_t>(anchor + 2), nullptr, nullptr, itemFlags, -1, 0, true)) {
    for (int i = at + 2; i < size; i++) free_mitem_info(&grown[i]);
    memset(&grown[at + 1], 0, (size - at - 1) * sizeof(s_menu_item));
    return 0;
  }
  return 1;
}

int zorInsertIntoMenu(s_menu_item *tree, int itemFlags, int16_t parent, int16_t follow, int16_t precede, int16_t first,
                      zorMenuTagMap map, void *mapData, const s_zq_slistr_sl_def *list, bool separators) {
  s_menu_item *menu = get_menu_ptr(tree, parent, nullptr);
  if (!menu || !menu->child) return 0;
  s_menu_item *items = menu->child;
  int n = zorCountMenuItems(items);
  int entries = 0, count = zq_xvtr_slist_count(list);
  for (int i = 0; i < count; i++)
    if (!map || map(static_cast<int16_t>(first + i), mapData) != 0) entries++;
  int from = 0;
  while (from < n && items[from].tag != follow) from++;
  if (from == n) {
    xvt_dm_post_fatal_exit("theTagToFollow not found!");
    return 0;
  }
  int to = from + 1;
  if (precede != 0) {
    while (to < n && items[to].tag != precede) to++;
    if (to == n) {
      xvt_dm_post_fatal_exit("theTagToPrecede not found!");
      return 0;
    }
  } else {
    to = n;
  }
  int made = separators ? (entries ? entries + 2 : 0) : entries;
  int old = to - from - 1;
  for (int i = from + 1; i < to; i++) free_mitem_info(&items[i]);
  int size = n - old + made;
  if (made > old) {
    auto *grown = static_cast<s_menu_item *>(realloc(items, (size + 1) * sizeof(s_menu_item)));
    if (!grown) {
      memmove(&items[from + 1], &items[to], (n - to + 1) * sizeof(s_menu_item));
      return 0;
    }
    items = menu->child = grown;
  }
  memmove(&items[from + 1 + made], &items[to], (n - to + 1) * sizeof(s_menu_item));   // the tail with its terminator
  if (made == 0) return 1;
  int rc = init_menu(list, &items[from + 1], first, map, mapData, itemFlags, -1,
                     separators ? (ZOR_SEP_BEFORE | ZOR_SEP_AFTER) : 0, false);
  if (!rc) {
    for (int i = from + 1; i < from + 1 + made; i++) free_mitem_info(&items[i]);
    memmove(&items[from + 1], &items[from + 1 + made], (size - from - made) * sizeof(s_menu_item));
  }
  return rc;
}

void zorEnableMenuRunOn(wxWindow *window, bool enable, const int16_t *ids) {
  auto *frame = dynamic_cast<wxFrame *>(window);
  wxMenuBar *bar = frame ? frame->GetMenuBar() : nullptr;
  if (!bar || !ids) return;
  static const int16_t kTop[] = {1100, 1200, 1300, 1400, 1500, 2600, 3000, 3100};
  for (const int16_t *id = ids; *id; id++) {
    int position = -1;
    for (int i = 0; i < 8; i++)
      if (kTop[i] == *id) position = i;
    if (position >= 0) {
      if (static_cast<size_t>(position) < bar->GetMenuCount()) bar->EnableTop(position, enable);
    } else {
      xvt_menu_set_item_enabled(window, *id, enable);
    }
  }
}
