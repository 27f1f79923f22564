// Editing menu trees: the dynamic parts of File, View and the Document
// menu's translation-table and teaching-series submenus.
#include "documents/zorMenus.h"

#include "core/zqslistr.h"
#include "framework/zqwxXVTList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct Shape {
  int16_t tag;
  const wchar_t *text;   // null for a separator
  std::vector<Shape> children;
};

s_menu_item *Build(const std::vector<Shape> &shapes) {
  auto *items = static_cast<s_menu_item *>(calloc(shapes.size() + 1, sizeof(s_menu_item)));
  for (size_t i = 0; i < shapes.size(); i++) {
    s_menu_item &e = items[i];
    e.tag = shapes[i].tag;
    e.flags = shapes[i].text ? ZQ_MENU_ENABLED : ZQ_MENU_SEPARATOR;
    if (shapes[i].text) {
      e.text = static_cast<wchar_t *>(malloc((wcslen(shapes[i].text) + 1) * sizeof(wchar_t)));
      wcscpy(e.text, shapes[i].text);
    }
    if (!shapes[i].children.empty()) e.child = Build(shapes[i].children);
  }
  return items;
}

// The tags of an array with their texts: "1113 Exit", "1114 -", ...
std::vector<std::string> Show(const s_menu_item *items) {
  std::vector<std::string> out;
  for (const s_menu_item *e = items; e && e->tag; e++) {
    std::string text;
    if (e->flags & ZQ_MENU_SEPARATOR) text = "-";
    else if (e->text) text = wxString(e->text).utf8_string();
    if (e->flags & ZQ_MENU_CHECKABLE) text += " [c]";
    out.push_back(std::to_string(e->tag) + " " + text);
  }
  return out;
}

struct Tree {
  Tree() {
    tree = Build({
        {1100, L"File", {{1101, L"New", {}}, {1111, L"Emboss", {}}, {-2, nullptr, {}}, {1113, L"Exit", {}}}},
        {1300, L"View", {{1301, L"Full page", {}}, {1310, L"Translated line", {}}}},
        {2600, L"Document", {{2700, L"Tables", {{2701, L"America", {}}, {2706, L"All", {}}}},
                             {2800, L"Series", {{2801, L"Uncontracted", {}}, {2802, L"Contracted", {}}}}}},
    });
  }
  ~Tree() { xvt_res_free_menu_tree(tree); }
  const s_menu_item *Menu(int16_t tag) { return get_menu_ptr(tree, tag, nullptr)->child; }
  s_menu_item *tree;
};

struct List {
  explicit List(bool wide, std::initializer_list<const char *> texts) {
    if (wide) zq_xvtr_swlist_init(&list, 8);
    else zq_xvtr_slist_init(&list, 8);
    int i = 0;
    for (const char *t : texts) {
      if (wide) zq_xvtr_swlist_add_at_elt(&list, nullptr, wxString(t).wc_str(), i++);
      else zq_xvtr_slist_add_at_elt(&list, nullptr, t, i++);
    }
  }
  ~List() { zq_xvtr_slist_elt_list_free(&list); }
  s_zq_slistr_sl_def list;
};

TEST(MenuTree, FindsItemsAndTheirMenus) {
  Tree t;
  s_menu_item *holder = nullptr;
  s_menu_item *item = get_menu_ptr(t.tree, 2801, &holder);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(holder->tag, 2800);
  holder = reinterpret_cast<s_menu_item *>(1);
  EXPECT_EQ(get_menu_ptr(t.tree, 1100, &holder)->tag, 1100);
  EXPECT_EQ(get_menu_ptr(t.tree, 1234, nullptr), nullptr);
  EXPECT_EQ(zorCountMenuItems(t.Menu(1100)), 4);
  EXPECT_EQ(zorCountMenuItems(nullptr), 0);
}

TEST(MenuTree, RecentFilesFollowExit) {
  Tree t;
  List none(false, {});
  ASSERT_EQ(add_to_menu(t.tree, ZOR_ITEM_NUMBERED, 1113, &none.list), 1);
  EXPECT_EQ(Show(t.Menu(1100)).back(), "1113 Exit");   // no separator 1114
  List two(false, {"a.zqp", "b.zqb"});
  ASSERT_EQ(add_to_menu(t.tree, ZOR_ITEM_NUMBERED, 1113, &two.list), 1);
  EXPECT_EQ(Show(t.Menu(1100)), (std::vector<std::string>{"1101 New", "1111 Emboss", "-2 -", "1113 Exit", "1114 -",
                                                           "1115 a.zqp\tCtrl+1", "1116 b.zqb\tCtrl+2"}));
  // A second call replaces what the first made.
  List one(false, {"c.zqp"});
  ASSERT_EQ(add_to_menu(t.tree, ZOR_ITEM_NUMBERED, 1113, &one.list), 1);
  EXPECT_EQ(Show(t.Menu(1100)).size(), 6u);
  EXPECT_EQ(Show(t.Menu(1100)).back(), "1115 c.zqp\tCtrl+1");
  ASSERT_EQ(add_to_menu(t.tree, ZOR_ITEM_NUMBERED, 1113, &none.list), 1);
  EXPECT_EQ(Show(t.Menu(1100)).back(), "1113 Exit");
}

TEST(MenuTree, OpenDocumentsFollowTheTranslatedLineWithCheckMarks) {
  Tree t;
  List titles(true, {"Untitled print 1", "report.zqb"});
  ASSERT_EQ(add_to_menu(t.tree, ZOR_ITEM_NUMBERED | ZOR_ITEM_CHECKABLE, 1310, &titles.list), 1);
  EXPECT_EQ(Show(t.Menu(1300)), (std::vector<std::string>{"1301 Full page", "1310 Translated line", "1311 -",
                                                           "1312 Untitled print 1\tCtrl+1 [c]",
                                                           "1313 report.zqb\tCtrl+2 [c]"}));
}

TEST(MenuTree, MissingAnchors) {
  Tree t;
  List one(false, {"x"});
  // Without Exit the recent files follow Emboss.
  s_menu_item *exitItem = get_menu_ptr(t.tree, 1113, nullptr);
  exitItem->tag = 1112;
  ASSERT_EQ(add_to_menu(t.tree, ZOR_ITEM_NUMBERED, 1113, &one.list), 1);
  EXPECT_EQ(Show(t.Menu(1100)), (std::vector<std::string>{"1101 New", "1111 Emboss", "1112 -", "1113 x\tCtrl+1"}));
  EXPECT_EQ(add_to_menu(t.tree, ZOR_ITEM_NUMBERED, 1399, &one.list), 0);
  EXPECT_EQ(add_to_menu(t.tree, ZOR_ITEM_NUMBERED, 1300, &one.list), 0);   // a top-level menu is no anchor
}

// Languages 0 to 3; language 2 lies outside the region asked for.
int16_t LanguageTag(int16_t n, void *) { return n == 2 ? 0 : static_cast<int16_t>(9000 + n); }

TEST(MenuTree, LanguagesAfterAllRegionsWithSeparators) {
  Tree t;
  List names(true, {"English", "French", "German", "Spanish"});
  ASSERT_EQ(zorInsertIntoMenu(t.tree, ZOR_ITEM_TEXT | ZOR_ITEM_CHECKABLE, 2700, 2706, 0, 0, LanguageTag, nullptr,
                              &names.list, true),
            1);
  EXPECT_EQ(Show(t.Menu(2700)), (std::vector<std::string>{"2701 America", "2706 All", "-1 -", "9000 English [c]",
                                                           "9001 French [c]", "9003 Spanish [c]", "-1 -"}));
  // Again with fewer languages: the items between 2706 and the end are replaced.
  List one(true, {"English"});
  ASSERT_EQ(zorInsertIntoMenu(t.tree, ZOR_ITEM_TEXT | ZOR_ITEM_CHECKABLE, 2700, 2706, 0, 0, LanguageTag, nullptr,
                              &one.list, true),
            1);
  EXPECT_EQ(Show(t.Menu(2700)),
            (std::vector<std::string>{"2701 America", "2706 All", "-1 -", "9000 English [c]", "-1 -"}));
  List none(true, {});
  ASSERT_EQ(zorInsertIntoMenu(t.tree, ZOR_ITEM_TEXT, 2700, 2706, 0, 0, nullptr, nullptr, &none.list, true), 1);
  EXPECT_EQ(Show(t.Menu(2700)), (std::vector<std::string>{"2701 America", "2706 All"}));
}

TEST(MenuTree, TeachingStepsBetweenUncontractedAndContracted) {
  Tree t;
  List series(true, {"Grade 1...", "Grade 2..."});
  ASSERT_EQ(zorInsertIntoMenu(t.tree, ZOR_ITEM_TEXT | ZOR_ITEM_CHECKABLE, 2800, 2801, 2802, 9500, nullptr, nullptr,
                              &series.list, true),
            1);
  EXPECT_EQ(Show(t.Menu(2800)), (std::vector<std::string>{"2801 Uncontracted", "-1 -", "9500 Grade 1... [c]",
                                                           "9501 Grade 2... [c]", "-1 -", "2802 Contracted"}));
}

TEST(MenuTree, StripRemovesItemsAndTheSeparatorsTheyLeave) {
  Tree t;
  const int16_t none[] = {0};
  strip_from_tree(t.tree, none);
  EXPECT_EQ(Show(t.Menu(1100)).size(), 4u);
  const int16_t exitOnly[] = {1113, 2801, 0};
  strip_from_tree(t.tree, exitOnly);
  EXPECT_EQ(Show(t.Menu(1100)), (std::vector<std::string>{"1101 New", "1111 Emboss", "-2 -"}));
  EXPECT_EQ(Show(t.Menu(2800)), (std::vector<std::string>{"2802 Contracted"}));
}

}  // namespace
