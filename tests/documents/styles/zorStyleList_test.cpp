// The style list operations and the style dialog sequences on real document
// frames, with the style dialogs stood in for by handlers that fill the
// record as a user would.
#include "docdata/zorStyleList.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <cstring>

#include "base/zorSettings.h"
#include "tests/documents/styles/styles_fixture.h"

namespace {

using stylestest::Answer;
using stylestest::Answers;

class StyleList : public stylestest::Styles {};

TEST_F(StyleList, RemovingTheLastStyleIsRefused) {
  zorWindSpecs *d = FiveStyles();
  doctest::MessageSink messages;
  for (const char *n : {"a", "b", "c", "d"}) EXPECT_EQ(1, zorRemoveStyle(d, n, 0));
  EXPECT_EQ(0, zorRemoveStyle(d, "e", 0));
  EXPECT_EQ("error A document must keep at least one style.;", messages.Shown());
  EXPECT_EQ(std::vector<std::string>{"e"}, Names(d));
  EXPECT_EQ(0, zorRemoveStyle(d, "nosuch", 0));
}

TEST_F(StyleList, RemovingAPairKeepsTheNumbersDenseAndTheCodesTheirOwn) {
  zorWindSpecs *d = FiveStyles();
  ASSERT_EQ(1, zorRemoveStyle(d, "c", 0));
  std::vector<int64_t> pairs;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(d->m_StyleNames); e; e = zq_xvtr_slist_get_next(d->m_StyleNames, e)) {
    int64_t p = -1;
    zq_xvtr_slist_get(d->m_StyleNames, e, &p);
    pairs.push_back(p);
  }
  EXPECT_EQ((std::vector<int64_t>{0, 1, 2, 3}), pairs);
  EXPECT_EQ(8, zq_xvtr_slist_count(d->m_StyleCodes));
  for (const char *n : {"a", "b", "d", "e"}) EXPECT_EQ(std::string("\x1Cs-") + n + "\x1F", Start(d, n));
}

TEST_F(StyleList, TheQuestionsDecideAndANegativeAnswerChangesNothing) {
  struct Case {
    int button;   // 1 positive, 2 negative, 77 an answer the box does not offer
    int added, removed;
    const char *shown;
  };
  const Case kCases[] = {{1, 1, 1, ""}, {2, 0, 1, ""}, {77, 0, 0, "error Saving gave an answer that was not expected. The document stays open.;"}};
  for (const Case &c : kCases) {
    zorWindSpecs *d = FiveStyles();
    int undo = UndoEntries(d);
    doctest::MessageSink messages;
    {
      Answers answers(c.button);
      EXPECT_EQ(c.added, zorAddStyleToList(d, "B", "\x1Cnew\x1F", "", ZOR_STYLE_ASK | ZOR_STYLE_UNDO));
      EXPECT_EQ(1, answers.asked);
    }
    if (c.added) {
      EXPECT_EQ("\x1Cnew\x1F", Start(d, "b"));
      EXPECT_EQ(undo + 1, UndoEntries(d)) << "one entry for the replacement";
    } else {
      EXPECT_EQ("\x1Cs-b\x1F", Start(d, "b"));
      EXPECT_EQ(5u, Names(d).size());
      EXPECT_EQ(undo, UndoEntries(d));
    }
    {
      Answers answers(c.button);
      EXPECT_EQ(c.removed, zorRemoveStyle(d, "a", ZOR_STYLE_ASK | ZOR_STYLE_UNDO));
    }
    EXPECT_EQ(c.button == 1 ? "<none>" : "\x1Cs-a\x1F", Start(d, "a")) << c.button;
    EXPECT_EQ(std::string(c.shown) + (c.button == 77 ? "error Saving gave an answer that was not expected. The document stays open.;" : ""), messages.Shown());
    zorDestroyDocument(d);
  }
}

TEST_F(StyleList, WithoutAskOrReplaceAnExistingNameIsKept) {
  zorWindSpecs *d = FiveStyles();
  EXPECT_EQ(0, zorAddStyleToList(d, "a", "\x1Cx\x1F", "", 0));
  EXPECT_EQ(1, zorAddStyleToList(d, "a", "\x1Cx\x1F", "", ZOR_STYLE_REPLACE));
  EXPECT_EQ("\x1Cx\x1F", Start(d, "a"));
  // Null codes only remove the old style.
  EXPECT_EQ(0, zorAddStyleToList(d, "a", nullptr, nullptr, ZOR_STYLE_REPLACE));
  EXPECT_EQ("<none>", Start(d, "a"));
  // A replacement of the only style leaves one style of that name.
  zorWindSpecs *one = New("x");
  one->m_StyleNames = one->m_StyleCodes = nullptr;
  ASSERT_EQ(1, one->AddStyle("only", "1", "2", 0));
  EXPECT_EQ(1, zorAddStyleToList(one, "ONLY", "3", "4", ZOR_STYLE_REPLACE));
  EXPECT_EQ(std::vector<std::string>{"ONLY"}, Names(one));
  EXPECT_EQ("3", Start(one, "only"));
}

TEST_F(StyleList, AddingCodesAlreadyContainedChangesNothing) {
  zorWindSpecs *d = FiveStyles();
  int undo = UndoEntries(d);
  EXPECT_EQ(0, zorAddCodesToStyle(d, "a", "\x1Cs-a\x1F", nullptr));
  EXPECT_EQ("\x1Cs-a\x1F", Start(d, "a"));
  EXPECT_EQ(undo, UndoEntries(d));
  EXPECT_EQ(0, zorAddCodesToStyle(d, "a", "\x1Cmore\x1F", ""));
  EXPECT_EQ("\x1Cs-a\x1F\x1Cmore\x1F", Start(d, "a"));
  EXPECT_EQ(0, zorAddCodesToStyle(d, "fresh", "\x1C" "f\x1F", nullptr));
  EXPECT_EQ("\x1C" "f\x1F", Start(d, "fresh"));
}

TEST_F(StyleList, NamesAreLettersDigitsAndThreeMarks) {
  int saved = globalSettings.BypassStyleNameValidityCheck;
  globalSettings.BypassStyleNameValidityCheck = 0;
  const std::pair<const char *, int> kCases[] = {{"a b", 0},   {"h1.", 1}, {"x_y-z", 1}, {"", 1},
                                                 {"a:b", 0},   {"\xc3\xa9", 0}};
  for (const auto &c : kCases) EXPECT_EQ(c.second, zorStyleNameValid(c.first)) << c.first;
  globalSettings.BypassStyleNameValidityCheck = 1;
  EXPECT_EQ(1, zorStyleNameValid("a b"));
  globalSettings.BypassStyleNameValidityCheck = saved;
}

TEST_F(StyleList, TheFilterFlags) {
  struct Case {
    int index, inUse, unmarked, all;
  };
  const Case kCases[] = {{0, 0, 1, 0}, {1, 1, 0, 0}, {2, 1, 1, 0}, {3, 1, 1, 1}, {7, 1, 1, 0}, {-1, 1, 1, 0}};
  for (const Case &c : kCases) {
    zorStyleFilterFlags f = zorStyleFilterGetFlags(c.index);
    EXPECT_EQ(c.inUse, f.m_InUse) << c.index;
    EXPECT_EQ(c.unmarked, f.m_Unmarked) << c.index;
    EXPECT_EQ(c.all, f.m_All) << c.index;
  }
}

TEST_F(StyleList, WhichStylesAreShown) {
  zorWindSpecs *d = FiveStyles("x[es~b]y[ee~b]");
  zorAddStyleToList(d, "TOC:left", "", "", 0);
  zorAddStyleToList(d, "marked", "\x1CYPR0\x1F", "", 0);
  zorAddStyleToList(d, "markedused", "\x1Cypr0\x1F", "", 0);
  struct Case {
    const char *name;
    int filter;
    int shown;
  };
  const Case kCases[] = {
      {"TOC:left", 3, 0}, {"TOC:left", 2, 0}, {"a", 3, 1},      {"a", 1, 0},      {"b", 1, 1},
      {"marked", 0, 0},   {"a", 0, 1},        {"marked", 2, 0}, {"marked", 3, 1}, {"marked", 7, 0},
  };
  for (const Case &c : kCases)
    EXPECT_EQ(c.shown, is_style_shown(d, c.name, nullptr, zorStyleFilterGetFlags(c.filter)))
        << c.name << " " << c.filter;
  EXPECT_EQ(0, is_style_shown(d, nullptr, nullptr, zorStyleFilterGetFlags(3)));
}

TEST_F(StyleList, StyleUsedLooksForTheStartCode) {
  zorWindSpecs *d = FiveStyles("[es~older]x[ee~b]");
  EXPECT_FALSE(zorStyleUsed(d, "old"));
  EXPECT_TRUE(zorStyleUsed(d, "older"));
  EXPECT_FALSE(zorStyleUsed(d, "b"));
}

TEST_F(StyleList, TheFilterListFillsTheStyleListOfARealDialog) {
  zorWindSpecs *d = FiveStyles();
  zorAddStyleToList(d, "TOC:left", "", "", 0);
  // A dialog of no resource: its controls are found by their numbers.
  wxDialog dialog(nullptr, wxID_ANY, "styles");
  auto *filter = new wxListBox(&dialog, 4320);
  auto *list = new wxListBox(&dialog, 4321);
  auto *ok = new wxButton(&dialog, 5100, "OK");
  zorStyleFilterInit(d, &dialog, 4320, 4321, "(none)");
  ASSERT_EQ(4u, filter->GetCount());
  EXPECT_EQ(2, filter->GetSelection());
  ASSERT_EQ(6u, list->GetCount());
  EXPECT_EQ("(none)", list->GetString(0));
  EXPECT_EQ(0, list->GetSelection());
  EXPECT_TRUE(ok->IsEnabled());
  list->SetSelection(3);   // "c"
  filter->SetSelection(3);
  zorStyleFilterInit(d, &dialog, 4320, 4321, nullptr);
  ASSERT_EQ(5u, list->GetCount()) << "TOC:left stays hidden under the filter that shows all";
  EXPECT_EQ(2, list->GetSelection()) << "the remembered style is selected again";
  list->SetSelection(1);
  EXPECT_EQ(1, zorStyleNameIndexFromList(list, d, zorStyleFilterGetFlags(3)));
  // Nothing in use: an empty list and OK disabled.
  filter->SetSelection(1);
  zorStyleFilterInit(d, &dialog, 4320, 4321, nullptr);
  EXPECT_EQ(0u, list->GetCount());
  EXPECT_FALSE(ok->IsEnabled());
  EXPECT_EQ(-1, zorStyleNameIndexFromList(list, d, zorStyleFilterGetFlags(1)));
}

TEST_F(StyleList, ACodesFieldWithLettersIsRefusedSelectedAndFocused) {
  wxDialog dialog(nullptr, wxID_ANY, "codes");
  auto *text = new wxTextCtrl(&dialog, 4322);
  doctest::MessageSink messages;
  EXPECT_EQ(0, zorCheckStyleCodesForText(&dialog, 4322, "", 2135));
  EXPECT_EQ(0, zorCheckStyleCodesForText(&dialog, 4322, "\x1Cp\x1F\x1Cx y\x1F", 2135));
  EXPECT_EQ("", messages.Shown());
  text->ChangeValue("abc");
  EXPECT_EQ(1, zorCheckStyleCodesForText(&dialog, 4322, "\x1Cp\x1F" "abc", 2135));
  EXPECT_EQ("error The style could not be added.;", messages.Shown());
  long from = -1, to = -1;
  text->GetSelection(&from, &to);
  EXPECT_EQ(0, from);
  EXPECT_EQ(3, to);
}

TEST_F(StyleList, TheAddSequenceRunsBothDialogsAndAdds) {
  zorWindSpecs *d = FiveStyles();
  std::vector<int> seen;
  Answer() = [&](wxWindow *, void *data) {
    auto *r = static_cast<zorAddStyle *>(data);
    EXPECT_EQ(d, r->doc);
    EXPECT_EQ(d->m_StyleNames, r->names);
    seen.push_back(r->startCodes[0] ? 2 : 1);
    if (!r->name[0]) std::strcpy(r->name, "new.");
    else std::strcpy(r->startCodes, "\x1Cp\x1F");
    r->result = 1;
  };
  Answers answers(1);
  zorAddStyleDlg(d);
  EXPECT_EQ((std::vector<int>{1, 1}), seen);
  EXPECT_EQ("\x1Cp\x1F", Start(d, "new."));
  // A dialog ending without OK ends the command.
  Answer() = [&](wxWindow *, void *data) { std::strcpy(static_cast<zorAddStyle *>(data)->name, "never"); };
  zorAddStyleDlg(d);
  EXPECT_EQ("<none>", Start(d, "never"));
}

TEST_F(StyleList, TheModifySequenceAsksAndReplacesTheCodes) {
  struct Case {
    int button;
    const char *want;
  };
  const Case kCases[] = {{1, "\x1Cnew\x1F"}, {2, "\x1Cs-b\x1F"}};
  for (const Case &c : kCases) {
    zorWindSpecs *d = FiveStyles();
    s_zq_slistr_sl_def *codes = d->m_StyleCodes;
    Answer() = [&](wxWindow *, void *data) {
      auto *r = static_cast<zorAddStyle *>(data);
      EXPECT_NE(codes, r->codes) << "the dialogs edit a clone";
      std::strcpy(r->name, "b");
      std::strcpy(r->startCodes, "\x1Cnew\x1F");
      std::strcpy(r->endCodes, "\x1C" "e-b\x1F");
      r->result = 1;
    };
    Answers answers(c.button);
    zorModifyStyleDlg(d);
    EXPECT_EQ(1, answers.asked);
    EXPECT_EQ(c.want, Start(d, "b"));
    EXPECT_EQ("\x1Cs-c\x1F", Start(d, "c"));
    zorDestroyDocument(d);
  }
}

TEST_F(StyleList, RenamingInTheTextReplacesOnlyThatStylesCodes) {
  zorWindSpecs *d = FiveStyles("[es~old]x[ee~old] [es~older]y[ee~older]");
  zorAddStyleToList(d, "old", "\x1Cq\x1F", "", 0);
  Answer() = [&](wxWindow *, void *data) {
    auto *r = static_cast<zorRenameStyle *>(data);
    EXPECT_STREQ("old", r->oldName);
    std::strcpy(r->newName, "new");
    r->inText = 1;
    r->result = 1;
  };
  Answers answers(1);
  zorRenameStyleDlg(d, "old");
  EXPECT_EQ("[es~new]x[ee~new] [es~older]y[ee~older]", edittest::Shown(doctest::Text(d)));
  EXPECT_EQ("\x1Cq\x1F", Start(d, "new"));
  EXPECT_EQ("<none>", Start(d, "old"));
  EXPECT_EQ(6u, Names(d).size());
}

TEST_F(StyleList, TheSequencesSayWhenADialogCannotBeMade) {
  zorWindSpecs *d = FiveStyles();
  for (int dialog : {1025, 1026, 1027}) zorSetCodeDialogHandler(dialog, nullptr);
  doctest::MessageSink messages;
  zorAddStyleDlg(d);
  zorModifyStyleDlg(d);
  zorRenameStyleDlg(d, "a");
  EXPECT_EQ("error The dialog could not be shown.;error The dialog could not be shown.;error The dialog could not be shown.;", messages.Shown());
  EXPECT_EQ(5u, Names(d).size());
}

}  // namespace
