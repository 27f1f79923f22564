#include "framework/zqwxXVTList.h"

#include "core/zqslistr.h"
#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTKeys.h"
#include "framework/zqwxXVTWin.h"
#include "tests/framework/xvt_calls_fixture.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/menu.h>

#include <memory>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <climits>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

using namespace xvtcalls;

namespace {

std::vector<std::string> Items(wxWindow *window) {
  std::vector<std::string> items;
  char buffer[64];
  for (int i = 0; i < xvt_list_count_all(window); i++) {
    EXPECT_TRUE(xvt_list_get_elt(window, i, buffer, sizeof buffer));
    items.push_back(buffer);
  }
  return items;
}

}  // namespace

TEST_F(CallsDialog, ListAddTakesTextsAndStringLists) {
  wxWindow *label = xvt_win_get_ctl(dialog_, kLabel);
  EXPECT_FALSE(xvt_list_add(label, 0, "x"));
  EXPECT_FALSE(xvt_list_add_w(label, 0, L"x"));
  EXPECT_FALSE(xvt_list_clear(label));
  EXPECT_EQ(0, xvt_list_count_all(label));
  EXPECT_EQ(-1, xvt_list_get_sel_index(label));

  for (int ctl : {kList, kChoice, kCombo}) {
    wxWindow *list = xvt_win_get_ctl(dialog_, ctl);
    ASSERT_TRUE(xvt_list_clear(list)) << ctl;
    s_zq_slistr_sl_def empty;
    zq_xvtr_slist_init(&empty, 0);
    EXPECT_TRUE(xvt_list_add(list, 0, reinterpret_cast<const char *>(&empty))) << ctl;
    EXPECT_EQ(0, xvt_list_count_all(list)) << ctl;

    EXPECT_TRUE(xvt_list_add(list, 5, "first"));   // the position is not used
    s_zq_slistr_sl_def narrow, wide;
    zq_xvtr_slist_init(&narrow, 0);
    zq_xvtr_slist_add_at_pos(&narrow, INT_MAX, "n1", 0);
    zq_xvtr_slist_add_at_pos(&narrow, INT_MAX, "n2", 0);
    zq_xvtr_swlist_init(&wide, 8);
    zq_xvtr_swlist_add_at_pos(&wide, INT_MAX, L"w1", 3);
    EXPECT_TRUE(xvt_list_add(list, 0, reinterpret_cast<const char *>(&narrow)));
    EXPECT_TRUE(xvt_list_add_w(list, 0, reinterpret_cast<const wchar_t *>(&wide)));
    EXPECT_TRUE(xvt_list_add_w(list, 0, L"last"));
    // A text that starts like a tag but is none is a text.
    EXPECT_TRUE(xvt_list_add(list, 0, "\xff" "SLI"));
    EXPECT_EQ(6, xvt_list_count_all(list));
    std::vector<std::string> items = Items(list);
    items.pop_back();
    EXPECT_EQ((std::vector<std::string>{"first", "n1", "n2", "w1", "last"}), items) << ctl;
    zq_xvtr_slist_destroy(&narrow);
    zq_xvtr_swlist_destroy(&wide);
  }
}

TEST_F(CallsDialog, GetEltOutsideTheItemsLeavesTheBuffer) {
  wxWindow *list = xvt_win_get_ctl(dialog_, kList);
  char buffer[16];
  wchar_t wide[16];
  strcpy(buffer, "kept");
  wcscpy(wide, L"kept");
  for (int index : {-1, 3}) {
    EXPECT_FALSE(xvt_list_get_elt(list, index, buffer, sizeof buffer)) << index;
    EXPECT_FALSE(xvt_list_get_elt_w(list, index, wide, 16)) << index;
  }
  EXPECT_STREQ("kept", buffer);
  EXPECT_STREQ(L"kept", wide);
  EXPECT_TRUE(xvt_list_get_elt(list, 2, buffer, 4));
  EXPECT_STREQ("Gam", buffer);
  EXPECT_TRUE(xvt_list_get_elt_w(list, 0, wide, 16));
  EXPECT_STREQ(L"Alpha", wide);
}

TEST_F(CallsDialog, SelectionsOfSingleAndMultipleLists) {
  wxWindow *list = xvt_win_get_ctl(dialog_, kList);
  int array[4] = {-9, -9, -9, -9};
  char text[16];
  wchar_t wide[16];
  EXPECT_EQ(0, zq_xvt_list_get_sel_items(list, array, 4));
  EXPECT_FALSE(xvt_list_get_first_sel(list, text, sizeof text));
  EXPECT_TRUE(xvt_list_set_sel(list, 1, true));
  EXPECT_EQ(1, xvt_list_get_sel_index(list));
  EXPECT_EQ(1, zq_xvt_list_get_sel_items(list, array, 4));
  EXPECT_EQ(1, array[0]);
  EXPECT_TRUE(xvt_list_get_first_sel(list, text, sizeof text));
  EXPECT_STREQ("Beta", text);
  EXPECT_TRUE(xvt_list_get_first_sel_w(list, wide, 16));
  EXPECT_STREQ(L"Beta", wide);
  EXPECT_TRUE(xvt_list_get_first_sel_w(list, text, sizeof text));
  EXPECT_STREQ("Beta", text);
  EXPECT_FALSE(xvt_list_set_sel(list, 3, true));   // no item 3: nothing selected
  EXPECT_EQ(1, xvt_list_get_sel_index(list));

  auto *multi = static_cast<wxListBox *>(xvt_win_get_ctl(dialog_, kMulti));
  for (int i : {1, 2, 3, 4, 5}) multi->SetSelection(i);
  int two[3] = {-9, -9, -9};
  EXPECT_EQ(5, zq_xvt_list_get_sel_items(multi, two, 2));
  EXPECT_EQ(1, two[0]);
  EXPECT_EQ(2, two[1]);
  EXPECT_EQ(-9, two[2]);
  EXPECT_EQ(5, zq_xvt_list_get_sel_items(multi, nullptr, 0));   // the count alone
  EXPECT_EQ(1, xvt_list_get_sel_index(multi));                 // the first of them
  EXPECT_TRUE(xvt_list_get_first_sel(multi, text, sizeof text));
  EXPECT_STREQ("m1", text);

  wxWindow *choice = xvt_win_get_ctl(dialog_, kChoice);
  xvt_list_set_sel(choice, 3, true);
  EXPECT_EQ(1, zq_xvt_list_get_sel_items(choice, array, 1));
  EXPECT_EQ(3, array[0]);
  EXPECT_EQ(0, zq_xvt_list_get_sel_items(xvt_win_get_ctl(dialog_, kLabel), array, 1));
}

TEST_F(CallsDialog, SuspendAndResumeFreezeTheList) {
  wxWindow *list = xvt_win_get_ctl(dialog_, kList);
  xvt_list_suspend(list);
  EXPECT_TRUE(list->IsFrozen());
  xvt_list_resume(list);
  EXPECT_FALSE(list->IsFrozen());
  xvt_list_resume(list);   // not frozen: wx would assert
}

// ---- Menu trees ----

namespace {

// An item whose shortcut wx knows although its label has no tab.
class AccelItem : public wxMenuItem {
 public:
  AccelItem(wxMenu *menu, int id, const wxString &label) : wxMenuItem(menu, id, label) {}
  wxAcceleratorEntry *GetAccel() const override { return new wxAcceleratorEntry(wxACCEL_CTRL, 'P'); }
};

struct Flat {
  int depth, tag, flags;
  std::wstring text;
  bool operator==(const Flat &o) const { return depth == o.depth && tag == o.tag && flags == o.flags && text == o.text; }
};

void Flatten(const s_menu_item *items, int depth, std::vector<Flat> *out) {
  for (const s_menu_item *e = items; e && e->tag != 0; e++) {
    EXPECT_EQ(0, e->reserved);
    out->push_back({depth, e->tag, e->flags, e->text ? e->text : L"(null)"});
    Flatten(e->child, depth + 1, out);
  }
}

// Frees an item array of a tree, as xvt_res_free_menu_tree does.
void FreeTreeItems(s_menu_item *items) {
  if (!items) return;
  for (s_menu_item *e = items; e->tag != 0; e++) {
    free(e->text);
    FreeTreeItems(e->child);
  }
  free(items);
}

class MenuTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadResources();
    const struct { int number; const char *name; } items[] = {
        {1101, "TEST_XVT_MB_FILE_NEW"},  {1102, "TEST_XVT_MB_FILE_OPEN"},      {1103, "TEST_XVT_MB_FILE_AUTO"},
        {1110, "TEST_XVT_MB_FILE_RECENT"}, {1111, "TEST_XVT_MB_FILE_RECENT_ONE"}, {1112, "TEST_XVT_MB_FILE_SAVE"},
        {5006, "TEST_XVT_MB_FILE_EXIT"}, {1201, "TEST_XVT_MB_EDIT_UNDO"},      {1202, "TEST_XVT_MB_EDIT_CUT"},
        {1305, "TEST_XVT_MB_VIEW_ZOOM"}, {1306, "TEST_XVT_MB_VIEW_FULL"},      {5014, "TEST_XVT_MB_HELP_ABOUT"},
    };
    for (const auto &i : items) zqwxXVTRegisterMenuItem(i.number, i.name);
  }
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "menus");
    wxMenuBar *bar = zqwxApp::LoadMenuBar(frame_, "TEST_XVT_MB");
    ASSERT_NE(nullptr, bar);
    for (size_t i = 0; i < bar->GetMenuCount(); i++) zqwxXVTApp::MapMenuIDs(bar->GetMenu(i));
    frame_->SetMenuBar(bar);
    frame_->Show();
  }
  void TearDown() override {
    frame_->Destroy();
    wxTheApp->ProcessIdle();
  }
  wxFrame *frame_ = nullptr;
};

}  // namespace

TEST_F(MenuTree, ReadsMenusItemsFlagsAndTexts) {
  s_menu_item *tree = xvt_menu_get_tree(frame_);
  ASSERT_NE(nullptr, tree);
  std::vector<Flat> flat;
  Flatten(tree, 0, &flat);
  const int E = ZQ_MENU_ENABLED, C = ZQ_MENU_CHECKABLE | ZQ_MENU_CHECKED, S = ZQ_MENU_SEPARATOR;
  wxMenuItem *sep = frame_->GetMenuBar()->GetMenu(0)->FindItemByPosition(2);
  int sepTag = static_cast<int16_t>(sep->GetId());   // wx's own separator id, or 1 for 0
  if (sepTag == 0) sepTag = 1;
  std::vector<Flat> want = {
      {0, 1100, E, L"&File"},
      {1, 1101, E, L"&New\tCtrl+N"},
      {1, 1102, E, L"Open...\tAlt+Shift+F1"},   // wx writes its own form
      {1, sepTag, E | S, L"(null)"},
      {1, sepTag, E | S, L"(null)"},
      {1, 1103, E | C, L"Autosave"},
      {1, 1110, E, L"Open Recent"},
      {2, 1111, E, L"One"},
      {1, 1112, 0, L"Save\tCtrl+Shift+S"},
      {1, 5006, E, L"Exit"},
      {0, 1200, E, L"Edit"},
      {1, 1201, E, L"Undo\tCtrl+Z"},
      {1, 1202, E, L"Cut"},
      {0, 1300, E, L"View"},   // smallest item 1305: its hundred, not 0
      {1, 1305, E, L"Zoom"},
      {1, 1306, E, L"Full"},
      {0, 5000, E, L"Help"},
      {1, 5014, E, L"About"},
  };
  EXPECT_EQ(want.size(), flat.size());
  for (size_t i = 0; i < want.size() && i < flat.size(); i++)
    EXPECT_TRUE(want[i] == flat[i]) << i << ": " << flat[i].tag << " " << flat[i].flags << " "
                                    << wxString(flat[i].text).utf8_string();
  xvt_res_free_menu_tree(tree);   // ASan: every text and array freed
}

TEST_F(MenuTree, UnderscoresBecomeAmpersandsAndTablessShortcutsAreAppended) {
  wxMenu *menu = new wxMenu;
  menu->Append(1401, "Save _As");
  menu->Append(new AccelItem(menu, 1402, "Print"));
  menu->Append(1403, "Plain");
  s_menu_item *items = xvt_menu_get_submenu(menu);
  ASSERT_NE(nullptr, items);
  EXPECT_STREQ(L"Save &As", items[0].text);
  EXPECT_STREQ(L"Print\tCtrl-P", items[1].text);
  EXPECT_STREQ(L"Plain", items[2].text);
  EXPECT_EQ(0, items[3].tag);
  xvt_res_free_menu_tree(items);
  delete menu;
}

TEST_F(MenuTree, PutBackKeepsEverythingButASeparatorRun) {
  s_menu_item *tree = xvt_menu_get_tree(frame_);
  ASSERT_NE(nullptr, tree);
  xvt_menu_set_tree(frame_, tree);
  xvt_res_free_menu_tree(tree);   // the tree stays the caller's

  wxMenuBar *bar = frame_->GetMenuBar();
  ASSERT_NE(nullptr, bar);
  ASSERT_EQ(4u, bar->GetMenuCount());
  EXPECT_EQ("&File", bar->GetMenuLabel(0));
  EXPECT_EQ("View", GetMenubarLabelTop(bar, 2));
  EXPECT_EQ("", GetMenubarLabelTop(bar, 4));
  wxMenu *file = bar->GetMenu(0);
  // New, Open, one separator, Autosave, Open Recent, Save, Exit.
  ASSERT_EQ(7u, file->GetMenuItemCount());
  EXPECT_TRUE(file->FindItemByPosition(2)->IsSeparator());
  EXPECT_FALSE(file->FindItemByPosition(3)->IsSeparator());

  wxMenuItem *item = bar->FindItem(1101);
  ASSERT_NE(nullptr, item);
  EXPECT_EQ("&New", item->GetItemLabel().BeforeFirst('\t'));
  std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
  ASSERT_TRUE(accel);
  EXPECT_EQ(wxACCEL_CTRL, accel->GetFlags());
  EXPECT_EQ('N', accel->GetKeyCode());
  accel.reset(bar->FindItem(1102)->GetAccel());
  ASSERT_TRUE(accel);
  EXPECT_EQ(wxACCEL_SHIFT | wxACCEL_ALT, accel->GetFlags());
  EXPECT_EQ(WXK_F1, accel->GetKeyCode());

  ASSERT_NE(nullptr, bar->FindItem(1103));
  EXPECT_TRUE(bar->FindItem(1103)->IsCheckable());
  EXPECT_TRUE(bar->FindItem(1103)->IsChecked());
  EXPECT_FALSE(bar->FindItem(1112)->IsEnabled());
  ASSERT_NE(nullptr, bar->FindItem(1111));   // in the submenu
  EXPECT_NE(nullptr, bar->FindItem(5006));   // GTK has no application menu: Exit stays
  EXPECT_NE(nullptr, bar->FindItem(5014));   // and so does About

  // A second round gives the same tree (the separator run is one now).
  s_menu_item *again = xvt_menu_get_tree(frame_);
  ASSERT_NE(nullptr, again);
  std::vector<Flat> flat;
  Flatten(again, 0, &flat);
  EXPECT_EQ(17u, flat.size());
  EXPECT_EQ(1300, again[2].tag);
  EXPECT_EQ(5000, again[3].tag);
  xvt_res_free_menu_tree(again);
}

TEST_F(MenuTree, SetTreeBuildsSeparatorsOnlyBetweenItems) {
  s_menu_item items[6] = {};
  items[0] = {1501, nullptr, 0, ZQ_MENU_SEPARATOR, nullptr};   // leading: kept, an item follows
  items[1] = {1502, const_cast<wchar_t *>(L"One"), 0, ZQ_MENU_ENABLED, nullptr};
  items[2] = {1503, nullptr, 0, ZQ_MENU_SEPARATOR, nullptr};
  items[3] = {1504, nullptr, 0, ZQ_MENU_SEPARATOR, nullptr};
  items[4] = {1505, nullptr, 0, ZQ_MENU_SEPARATOR, nullptr};   // trailing: dropped
  s_menu_item top[2] = {};
  top[0] = {1500, const_cast<wchar_t *>(L"Menu"), 0, 0, items};
  xvt_menu_set_tree(frame_, top);
  wxMenuBar *bar = frame_->GetMenuBar();
  ASSERT_EQ(1u, bar->GetMenuCount());
  EXPECT_FALSE(bar->IsEnabledTop(0));
  wxMenu *menu = bar->GetMenu(0);
  ASSERT_EQ(2u, menu->GetMenuItemCount());
  EXPECT_TRUE(menu->FindItemByPosition(0)->IsSeparator());
  EXPECT_EQ(1502, menu->FindItemByPosition(1)->GetId());
}

TEST_F(MenuTree, AnEmptyMenuDoesNotEndTheTree) {
  wxMenuBar *bar = frame_->GetMenuBar();
  bar->Insert(1, new wxMenu, "Empty");
  s_menu_item *tree = xvt_menu_get_tree(frame_);
  ASSERT_NE(nullptr, tree);
  EXPECT_EQ(-1, tree[1].tag);
  EXPECT_EQ(1200, tree[2].tag);
  xvt_menu_set_tree(frame_, tree);
  EXPECT_EQ(5u, frame_->GetMenuBar()->GetMenuCount());
  xvt_res_free_menu_tree(tree);
}

TEST_F(MenuTree, CheckAndEnableByItemOrByHundred) {
  wxMenuBar *bar = frame_->GetMenuBar();
  xvt_menu_set_item_checked(frame_, 1103, false);
  EXPECT_FALSE(bar->FindItem(1103)->IsChecked());
  xvt_menu_set_item_checked(frame_, 1103, true);
  EXPECT_TRUE(bar->FindItem(1103)->IsChecked());
  xvt_menu_set_item_checked(frame_, 1101, true);   // not checkable: left alone (wx would assert)
  xvt_menu_set_item_checked(frame_, 0, true);
  xvt_menu_set_item_checked(nullptr, 1103, false);
  EXPECT_TRUE(bar->FindItem(1103)->IsChecked());

  xvt_menu_set_item_enabled(frame_, 1200, false);   // the menu whose first item is 1201
  EXPECT_FALSE(bar->IsEnabledTop(1));
  EXPECT_TRUE(bar->IsEnabledTop(0));
  EXPECT_TRUE(bar->IsEnabledTop(2));
  xvt_menu_set_item_enabled(frame_, 1200, true);
  EXPECT_TRUE(bar->IsEnabledTop(1));
  xvt_menu_set_item_enabled(frame_, 1800, false);   // no such menu: nothing
  for (size_t i = 0; i < bar->GetMenuCount(); i++) EXPECT_TRUE(bar->IsEnabledTop(i));
  xvt_menu_set_item_enabled(frame_, 1102, false);
  EXPECT_FALSE(bar->FindItem(1102)->IsEnabled());
  xvt_menu_set_item_enabled(frame_, 1111, false);   // inside a submenu
  EXPECT_FALSE(bar->FindItem(1111)->IsEnabled());
  xvt_menu_update(frame_);
  xvt_menu_update(nullptr);
}

// A tree put on a frame whose bar has as many menus changes that bar in
// place: texts, checks and enabling where they differ, and a menu whose items
// are no longer the same ones is filled again while the others keep theirs.
// Another number of menus replaces the bar.
TEST_F(MenuTree, PutBackChangesTheBarInPlace) {
  s_menu_item *first = xvt_menu_get_tree(frame_);
  xvt_menu_set_tree(frame_, first);   // the File menu's separator run becomes one
  xvt_res_free_menu_tree(first);
  wxMenuBar *bar = frame_->GetMenuBar();
  wxMenuItem *undo = bar->FindItem(1201), *zoom = bar->FindItem(1305);
  const struct {
    const char *change;
    std::function<void(s_menu_item *)> edit;
    std::function<bool(wxMenuBar *)> shows;
    bool fileFilledAgain;
  } cases[] = {
      {"a text", [](s_menu_item *t) { free(t[1].child[0].text); t[1].child[0].text = wcsdup(L"Undo Typing\tCtrl+Z"); },
       [](wxMenuBar *b) { return b->FindItem(1201)->GetItemLabelText() == "Undo Typing"; }, false},
      {"a check", [](s_menu_item *t) { t[0].child[3].flags &= ~ZQ_MENU_CHECKED; },
       [](wxMenuBar *b) { return !b->FindItem(1103)->IsChecked(); }, false},
      {"an item's enabling", [](s_menu_item *t) { t[2].child[1].flags &= ~ZQ_MENU_ENABLED; },
       [](wxMenuBar *b) { return !b->FindItem(1306)->IsEnabled(); }, false},
      {"a menu's enabling", [](s_menu_item *t) { t[1].flags &= ~ZQ_MENU_ENABLED; },
       [](wxMenuBar *b) { return !b->IsEnabledTop(1); }, false},
      {"a menu's title", [](s_menu_item *t) { free(t[2].text); t[2].text = wcsdup(L"&Show"); },
       [](wxMenuBar *b) { return b->GetMenuLabel(2) == "&Show"; }, false},
      {"an item less", [](s_menu_item *t) { free(t[0].child[0].text); t[0].child[0].text = nullptr;
                                             t[0].child[0].flags = ZQ_MENU_SEPARATOR; },
       [](wxMenuBar *b) { return b->FindItem(1101) == nullptr && b->FindItem(1102) != nullptr; }, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.change);
    s_menu_item *tree = xvt_menu_get_tree(frame_);
    ASSERT_NE(nullptr, tree);
    wxMenuItem *open = bar->FindItem(1102);
    c.edit(tree);
    xvt_menu_set_tree(frame_, tree);
    xvt_res_free_menu_tree(tree);
    EXPECT_EQ(bar, frame_->GetMenuBar());
    EXPECT_TRUE(c.shows(bar));
    EXPECT_EQ(undo, bar->FindItem(1201));   // the other menus keep their items
    EXPECT_EQ(zoom, bar->FindItem(1305));
    if (!c.fileFilledAgain) {
      EXPECT_EQ(open, bar->FindItem(1102));
    }
  }
  s_menu_item *tree = xvt_menu_get_tree(frame_);
  free(tree[3].text);   // three menus now: a new bar
  tree[3].text = nullptr;
  FreeTreeItems(tree[3].child);
  tree[3].child = nullptr;
  tree[3].tag = 0;
  xvt_menu_set_tree(frame_, tree);
  xvt_res_free_menu_tree(tree);
  ASSERT_NE(nullptr, frame_->GetMenuBar());
  EXPECT_EQ(3u, frame_->GetMenuBar()->GetMenuCount());
}

// ---- Scroll bars ----

TEST(ScrollBar, RangeProportionAndPosition) {
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "scroll", wxDefaultPosition, wxSize(300, 200));
  wxWindow *window = new wxWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200), wxVSCROLL | wxHSCROLL);
  frame->Show();
  xvt_sbar_set_range(window, VSCROLL, 0, 500);
  EXPECT_EQ(500, window->GetScrollRange(wxVERTICAL));
  EXPECT_EQ(0, xvt_sbar_get_pos(window, VSCROLL));
  xvt_sbar_set_proportion(window, VSCROLL, 50);
  EXPECT_EQ(50, window->GetScrollThumb(wxVERTICAL));
  EXPECT_EQ(500, window->GetScrollRange(wxVERTICAL));
  xvt_sbar_set_pos(window, VSCROLL, 120);
  EXPECT_EQ(120, xvt_sbar_get_pos(window, VSCROLL));
  xvt_sbar_set_range(window, VSCROLL, 100, 400);   // the position goes back to the minimum
  EXPECT_EQ(300, window->GetScrollRange(wxVERTICAL));
  EXPECT_EQ(50, window->GetScrollThumb(wxVERTICAL));
  EXPECT_EQ(100, xvt_sbar_get_pos(window, VSCROLL));

  xvt_sbar_set_range(window, VSCROLL, 0, 0);   // the bar goes: nothing left to scroll
  EXPECT_EQ(0, xvt_sbar_get_pos(window, VSCROLL));
  EXPECT_LE(window->GetScrollRange(wxVERTICAL), window->GetScrollThumb(wxVERTICAL));

  xvt_sbar_set_range(window, HSCROLL, 0, 80);
  EXPECT_EQ(80, window->GetScrollRange(wxHORIZONTAL));
  xvt_sbar_set_range(window, 7, 0, 90);   // no such bar type
  EXPECT_EQ(80, window->GetScrollRange(wxHORIZONTAL));
  EXPECT_EQ(0, xvt_sbar_get_pos(window, 7));

  wxWindow *plain = new wxWindow(frame, wxID_ANY);   // made without scroll bars: wx would assert
  xvt_sbar_set_range(plain, VSCROLL, 0, 10);
  EXPECT_EQ(0, xvt_sbar_get_pos(plain, VSCROLL));
  frame->Destroy();
  wxTheApp->ProcessIdle();
}

namespace {

std::vector<s_event> gTaskEvents;
long TaskHandler(wxWindow *, s_event *ev) {
  gTaskEvents.push_back(*ev);
  return 0;
}

}  // namespace

// A frame without a menu bar reads the task window's, loaded and installed
// there; a tree put back still sends its commands to the task handler.
TEST_F(MenuTree, TaskWindowMenusAndCommandsOfAPutBackTree) {
  zqwxXVTRegisterMenuBar(1601, "TEST_XVT_MB");
  XVT_CONFIG config = {1601, 0, "zindle", "zindle", "tasks", 0, 0};
  gTaskEvents.clear();
  xvt_app_create(0, nullptr, 0, TaskHandler, &config);
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  auto *task = dynamic_cast<wxFrame *>(app->m_taskWin);
  ASSERT_NE(nullptr, task);
  task->SetMenuBar(nullptr);

  wxFrame *bare = new wxFrame(nullptr, wxID_ANY, "bare");
  s_menu_item *tree = xvt_menu_get_tree(bare);
  ASSERT_NE(nullptr, tree);
  EXPECT_EQ(1100, tree[0].tag);
  EXPECT_NE(nullptr, task->GetMenuBar());
  EXPECT_EQ(nullptr, bare->GetMenuBar());

  xvt_menu_set_tree(frame_, tree);
  xvt_res_free_menu_tree(tree);
  gTaskEvents.clear();
  wxMenu *file = nullptr;
  ASSERT_NE(nullptr, frame_->GetMenuBar()->FindItem(1102, &file));
  file->SendEvent(1102);
  ASSERT_EQ(1u, gTaskEvents.size());
  EXPECT_EQ(XVT_EV_COMMAND, gTaskEvents[0].type);
  EXPECT_EQ(1102, gTaskEvents[0].v.cmd.tag);

  bare->Destroy();
  app->m_taskWin = nullptr;
  task->Destroy();
  wxTheApp->ProcessIdle();
}

// Every bar is built from the resources' menus read once; new translations
// (a language switch) make them read again, so no bar keeps the old texts.
TEST_F(MenuTree, TheResourcesMenusAreReadOnceForEachSetOfTranslations) {
  zqwxXVTRegisterMenuBar(1601, "TEST_XVT_MB");
  XVT_CONFIG config = {1601, 0, "zindle", "zindle", "tasks", 0, 0};
  xvt_app_create(0, nullptr, 0, TaskHandler, &config);
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  auto *task = dynamic_cast<wxFrame *>(app->m_taskWin);
  ASSERT_NE(nullptr, task);
  const s_menu_item *first = xvt_res_menu_tree();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, xvt_res_menu_tree());
  std::vector<Flat> before;
  Flatten(first, 0, &before);
  wxMenuBar *one = zqwxXVTApp::LoadMenuBarForTaskWin();
  wxMenuBar *two = zqwxXVTApp::LoadMenuBarForTaskWin();
  ASSERT_TRUE(one && two);
  EXPECT_NE(one, two);   // each frame its own bar
  EXPECT_EQ(first, xvt_res_menu_tree());
  delete one;
  delete two;

  wxTranslations::Set(new wxTranslations);
  const s_menu_item *again = xvt_res_menu_tree();
  ASSERT_NE(nullptr, again);
  EXPECT_NE(first, again);
  std::vector<Flat> after;
  Flatten(again, 0, &after);
  EXPECT_TRUE(before == after);   // the same resources, read again

  app->m_taskWin = nullptr;
  task->Destroy();
  wxTheApp->ProcessIdle();
}

// An item whose text has no mnemonic (a document's name, a language) gets
// the first letter or digit no other item of its menu has; where there is
// none it stays as it is.
TEST(MenuMnemonics, ItemsWithoutOneGetTheFirstFreeCharacter) {
  wchar_t open[] = L"&Open", recent[] = L"Open recent", doc[] = L"print.zqp (print)\tCtrl+1", one[] = L"&1",
          eleven[] = L"11", amp[] = L"&&Co";
  s_menu_item items[7] = {};
  wchar_t *texts[] = {open, recent, doc, one, eleven, amp};
  for (int i = 0; i < 6; ++i) {
    items[i].tag = static_cast<int16_t>(1401 + i);
    items[i].text = texts[i];
    items[i].flags = ZQ_MENU_ENABLED;
  }
  std::unique_ptr<wxMenu> menu(get_wx_menu(items));
  const char *want[] = {"&Open", "O&pen recent", "p&rint.zqp (print)", "&1", "11", "&&&Co"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(menu->FindItem(1401 + i)->GetItemLabel().BeforeFirst('\t'), want[i]) << i;
}
