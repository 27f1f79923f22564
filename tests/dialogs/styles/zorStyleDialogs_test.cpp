// The style dialogs over real documents with five styles: each opened
// modeless over its record and worked by the toolkit's own events, and the
// Add, Delete and Apply Style commands run whole through their modal dialogs.
#include "dialogs/zorStyleDialogs.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/zorDlgUtil.h"
#include "app/zorMenuCommands.h"
#include "base/zorResStrings.h"
#include "dialogs/zorFindDialogs.h"
#include "documents/zorFind.h"
#include "documents/zorReplace.h"
#include "docdata/zorStyleList.h"
#include "framework/zqwxTextCtrl.h"
#include "tests/documents/styles/styles_fixture.h"
#include "tests/support/zqtest_dialogs.h"

namespace {

wxWindow *Ctl(wxWindow *dialog, int control) { return xvt_win_get_ctl(dialog, control); }

void Click(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  ASSERT_NE(w, nullptr) << control;
  zqtest::ClickControl(w);
}
void TypeIn(wxWindow *dialog, int control, const std::string &text) {
  auto *entry = dynamic_cast<wxTextCtrl *>(Ctl(dialog, control));
  ASSERT_NE(entry, nullptr) << control;
  zorCodesEditSetTitle(dialog, control, text.c_str());
  if (!dynamic_cast<zqwxTextCtrl *>(entry)) entry->ChangeValue(wxString::FromUTF8(text));
}
std::string Field(wxWindow *dialog, int control) {
  char out[1200];
  zorCodesEditGetTitle(dialog, control, out, sizeof out);
  return out;
}
// A row of a list chosen as a click (or a double click) delivers it.
void Pick(wxWindow *dialog, int control, int row, bool twice = false) {
  auto *list = dynamic_cast<wxListBox *>(Ctl(dialog, control));
  ASSERT_NE(list, nullptr) << control;
  list->SetSelection(row);
  wxCommandEvent ev(twice ? wxEVT_LISTBOX_DCLICK : wxEVT_LISTBOX, list->GetId());
  ev.SetEventObject(list);
  ev.SetInt(row);
  list->GetEventHandler()->ProcessEvent(ev);
}
void Filter(wxWindow *dialog, int control, int entry) {
  auto *choice = dynamic_cast<wxChoice *>(Ctl(dialog, control));
  ASSERT_NE(choice, nullptr) << control;
  choice->SetSelection(entry);
  wxCommandEvent ev(wxEVT_CHOICE, choice->GetId());
  ev.SetEventObject(choice);
  ev.SetInt(entry);
  choice->GetEventHandler()->ProcessEvent(ev);
}
std::vector<std::string> Rows(wxWindow *dialog, int control) {
  std::vector<std::string> out;
  auto *list = dynamic_cast<wxListBox *>(Ctl(dialog, control));
  for (unsigned i = 0; list && i < list->GetCount(); ++i) out.push_back(list->GetString(i).utf8_string());
  return out;
}
std::string Selected(wxWindow *dialog, int control) {
  auto *list = dynamic_cast<wxListBox *>(Ctl(dialog, control));
  return list && list->GetSelection() != wxNOT_FOUND ? list->GetStringSelection().utf8_string() : "";
}
bool Checked(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  return w && xvt_ctl_is_checked(w);
}
std::string Message(int id) { return zorResGetString(id).utf8_string(); }
std::string Message(int id, int n) { return wxString::Format(zorResGetString(id), n).utf8_string(); }
std::string Message(int id, const char *s) { return wxString::Format(zorResGetString(id), s).utf8_string(); }

class StyleDialogs : public stylestest::Styles {
 protected:
  void SetUp() override {
    Styles::SetUp();
    zorInstallStyleDialogs();
  }
  void TearDown() override {
    for (wxWindow *w : wxTopLevelWindows)
      if (auto *d = dynamic_cast<wxDialog *>(w)) d->Destroy();
    wxTheApp->ProcessIdle();
    Styles::TearDown();
    for (int d : {DLG_SELECT_STYLE, DLG_DELETE_STYLE}) zorSetCodeDialogHandler(d, nullptr);
  }
  static wxWindow *Open(int dialog, EVENT_HANDLER handler, void *record) {
    wxWindow *w = xvt_dlg_create_res(W_MODELESS, dialog, ~0ul, handler, reinterpret_cast<long>(record), nullptr);
    EXPECT_NE(w, nullptr) << dialog;
    return w;
  }
  static bool Ended(wxWindowID id) {
    wxTheApp->ProcessIdle();
    return wxWindow::FindWindowById(id) == nullptr;
  }
  static zorAddStyle Record(zorWindSpecs *d) {
    zorAddStyle r{};
    r.doc = d;
    r.names = d->m_StyleNames;
    r.codes = d->m_StyleCodes;
    return r;
  }
  // Runs the modal dialogs of a command: each dialog in turn is worked by
  // the next step inside its own loop; question boxes get answer.
  struct Steps : zqtest::DialogCatcher {
    Steps(std::vector<std::function<void(wxDialog *)>> steps, int answer)
        : zqtest::DialogCatcher([this, answer](wxDialog *d) {
            if (dynamic_cast<zqwxAskDialog *>(d)) {
              ++asked;
              return answer;
            }
            if (next >= steps_.size()) return static_cast<int>(wxID_CANCEL);
            auto step = steps_[next++];
            wxTheApp->CallAfter([d, step] { step(d); });
            return static_cast<int>(wxID_NONE);
          }),
          steps_(std::move(steps)) {}
    size_t next = 0;
    int asked = 0;

   private:
    std::vector<std::function<void(wxDialog *)>> steps_;
  };
  zqtest::LogCatcher log_;
};

// ---- Add Style ----

TEST_F(StyleDialogs, AddStyleStartsWithTheDefaultNameAndNoBasis) {
  zorWindSpecs *d = FiveStyles();
  zorAddStyle r = Record(d);
  wxWindow *w = Open(DLG_ADD_STYLE, DLG_ADD_STYLE_eh, &r);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Field(w, 7), Message(1847));
  EXPECT_TRUE(Checked(w, 8)) << "the default name is not linear";
  EXPECT_EQ(Rows(w, 10), (std::vector<std::string>{Message(1849), "a", "b", "c", "d", "e"}));
  EXPECT_EQ(Selected(w, 10), Message(1849));
  EXPECT_EQ(Field(w, 14), "");
  EXPECT_EQ(Field(w, 16), "");
}

TEST_F(StyleDialogs, AddStyleRefusesNamesAndStaysOpen) {
  struct {
    std::string name;
    bool nestable;
    std::string message;
  } cases[] = {
      {"", true, Message(2747)},
      {Message(1847), true, Message(2751)},
      {"NEWSTYLE", true, Message(2751)},
      {"new style", true, Message(2749)},
      {"caf\xc3\xa9", true, Message(2749)},
      {std::string(32, 'q'), true, Message(2753, 31)},
      // The full stop of a linear style would not fit.
      {std::string(31, 'q'), false, Message(2753, 30)},
  };
  zorWindSpecs *d = FiveStyles();
  for (auto &c : cases) {
    zorAddStyle r = Record(d);
    wxWindow *w = Open(DLG_ADD_STYLE, DLG_ADD_STYLE_eh, &r);
    ASSERT_NE(w, nullptr);
    wxWindowID id = w->GetId();
    if (!c.nestable) Click(w, 8);
    TypeIn(w, 7, c.name);
    log_.messages.clear();
    Click(w, 5100);
    EXPECT_FALSE(Ended(id)) << c.name;
    EXPECT_EQ(r.result, 0) << c.name;
    ASSERT_EQ(log_.messages.size(), 1u) << c.name;
    EXPECT_EQ(log_.messages[0], c.message) << c.name;
    long from = -1, to = -1;
    dynamic_cast<wxTextCtrl *>(Ctl(w, 7))->GetSelection(&from, &to);
    EXPECT_EQ(from, 0) << "the name is selected again";
    EXPECT_EQ(to, static_cast<long>(wxString::FromUTF8(c.name).length())) << c.name;
    w->Destroy();
  }
}

TEST_F(StyleDialogs, AddStyleMakesALinearStyleOfANameWhenNotNestable) {
  struct {
    const char *name;
    bool nestable;
    const char *stored;
  } cases[] = {
      {"quote", false, "quote."}, {"quote", true, "quote"}, {"h1.", false, "h1."}, {"h1.", true, "h1."},
      {"q-30-chars_aaaaaaaaaaaaaaaaaaa", false, "q-30-chars_aaaaaaaaaaaaaaaaaaa."},
  };
  zorWindSpecs *d = FiveStyles();
  for (auto &c : cases) {
    zorAddStyle r = Record(d);
    wxWindow *w = Open(DLG_ADD_STYLE, DLG_ADD_STYLE_eh, &r);
    ASSERT_NE(w, nullptr);
    wxWindowID id = w->GetId();
    if (!c.nestable) Click(w, 8);
    EXPECT_EQ(Checked(w, 8), c.nestable);
    TypeIn(w, 7, c.name);
    TypeIn(w, 14, "\x1Cp\x1F");
    Click(w, 5100);
    EXPECT_TRUE(Ended(id)) << c.name;
    EXPECT_EQ(r.result, 1);
    EXPECT_STREQ(r.name, c.stored);
    EXPECT_STREQ(r.startCodes, "\x1Cp\x1F") << "the codes fields are read";
  }
}

TEST_F(StyleDialogs, AddStyleCopiesTheCodesOfTheStyleShownAtTheChosenRow) {
  zorWindSpecs *d = FiveStyles();
  // b and d are marked: the recommended styles leave them out.
  ASSERT_EQ(1, zorAddStyleToList(d, "b", "\x1Cypr0\x1F\x1Cs-b\x1F", "\x1C" "e-b\x1F", ZOR_STYLE_REPLACE));
  ASSERT_EQ(1, zorAddStyleToList(d, "d", "\x1Cypr0\x1F\x1Cs-d\x1F", "\x1C" "e-d\x1F", ZOR_STYLE_REPLACE));
  zorAddStyle r = Record(d);
  wxWindow *w = Open(DLG_ADD_STYLE, DLG_ADD_STYLE_eh, &r);
  ASSERT_NE(w, nullptr);
  Filter(w, 12, 0);
  ASSERT_EQ(Rows(w, 10), (std::vector<std::string>{Message(1849), "a", "c", "e"}));
  Pick(w, 10, 2);
  EXPECT_STREQ(r.startCodes, "\x1Cs-c\x1F");
  EXPECT_STREQ(r.endCodes, "\x1C" "e-c\x1F");
  EXPECT_EQ(Field(w, 14), "\x1Cs-c\x1F");
  EXPECT_EQ(Field(w, 16), "\x1C" "e-c\x1F");
  Pick(w, 10, 0);
  EXPECT_STREQ(r.startCodes, "") << "no basis, no codes";
  EXPECT_EQ(Field(w, 16), "");
  // Under the filter of all styles the same row is another style.
  Filter(w, 12, 3);
  Pick(w, 10, 2);
  EXPECT_STREQ(r.startCodes, "\x1Cypr0\x1F\x1Cs-b\x1F");
}

TEST_F(StyleDialogs, TheAddCommandRunsBothDialogsAndAddsTheStyle) {
  zorWindSpecs *d = FiveStyles();
  Steps steps({[](wxDialog *w) {
                 Click(w, 8);
                 TypeIn(w, 7, "quote");
                 Pick(w, 10, 3);  // c
                 Click(w, 5100);
               },
               [](wxDialog *w) {
                 TypeIn(w, 11, "\x1C" "e-c\x1F\x1Cx\x1F");
                 Click(w, 5100);
               }},
              wxID_OK);
  zorAddStyleDlg(d);
  EXPECT_EQ(steps.next, 2u);
  EXPECT_EQ(Start(d, "quote."), "\x1Cs-c\x1F");
  EXPECT_TRUE(log_.messages.empty()) << log_.messages[0];
}

// ---- The style codes ----

TEST_F(StyleDialogs, StyleCodesNameTheStyleAndRefuseTextLengthAndLoneDelimiters) {
  struct {
    int field;
    std::string codes;
    std::string message;
  } cases[] = {
      {9, "\x1Cp\x1Fx", Message(2737)},
      {9, "x\x1Cp\x1F", Message(2737)},
      {11, "\x1Cp\x1F \x1Cs\x1F", Message(2737)},
      {9, "\x1Cp\x1F\x1F", Message(2223)},
      {11, "\x1F\x1Cp\x1F", Message(2223)},
      {9, std::string(1001, 'a'), Message(2739, 1000)},
  };
  zorWindSpecs *d = FiveStyles();
  for (auto &c : cases) {
    zorAddStyle r = Record(d);
    std::strcpy(r.name, "quote.");
    wxWindow *w = Open(DLG_MOD_CODES, DLG_MOD_CODES_eh, &r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dynamic_cast<wxStaticText *>(Ctl(w, 6))->GetLabel().utf8_string(), Message(1897, "quote."));
    wxWindowID id = w->GetId();
    TypeIn(w, c.field, c.codes);
    log_.messages.clear();
    Click(w, 5100);
    EXPECT_FALSE(Ended(id)) << c.field << " " << c.codes.size();
    if (Ended(id)) continue;
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(log_.messages.size(), 1u);
    EXPECT_EQ(log_.messages[0], c.message);
    w->Destroy();
  }
}

TEST_F(StyleDialogs, StyleCodesShowAndStoreTheCodesAndAnswerTheDocumentQuery) {
  zorWindSpecs *d = FiveStyles();
  zorAddStyle r = Record(d);
  std::strcpy(r.name, "quote.");
  std::strcpy(r.startCodes, "\x1Cs\x1F");
  std::strcpy(r.endCodes, "\x1C" "e\x1F");
  wxWindow *w = Open(DLG_MOD_CODES, DLG_MOD_CODES_eh, &r);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Field(w, 9), "\x1Cs\x1F");
  EXPECT_EQ(Field(w, 11), "\x1C" "e\x1F");
  zorWindSpecs *asked = nullptr;
  s_event query{};
  query.type = ZOR_EV_DOCUMENT_QUERY;
  query.v.ctl.id = ZOR_DOCUMENT_QUERY_ID;
  query.v.ctl.ci.win = reinterpret_cast<wxWindow *>(&asked);
  DLG_MOD_CODES_eh(w, &query);
  EXPECT_EQ(asked, d);
  wxWindowID id = w->GetId();
  TypeIn(w, 9, "\x1Cs\x1F\x1Cp\x1F");
  TypeIn(w, 11, "");
  Click(w, 5100);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(r.result, 1);
  EXPECT_STREQ(r.startCodes, "\x1Cs\x1F\x1Cp\x1F");
  EXPECT_STREQ(r.endCodes, "");
  // Cancel ends with result 0.
  r.result = 1;
  w = Open(DLG_MOD_CODES, DLG_MOD_CODES_eh, &r);
  ASSERT_NE(w, nullptr);
  Click(w, 5101);
  EXPECT_EQ(r.result, 0);
}

// ---- Modify Style ----

TEST_F(StyleDialogs, ModifyStyleShowsTheChosenStyleAndReturnsItsCodesIndex) {
  zorWindSpecs *d = FiveStyles();
  // Renamed to sort first: its codes index is no longer its row.
  ASSERT_EQ(1, zorAddStyleToList(d, "0first", "\x1Cs-0\x1F", "\x1C" "e-0\x1F", 0));
  zorAddStyle r = Record(d);
  wxWindow *w = Open(DLG_MODIFY_STYLE, DLG_MODIFY_STYLE_eh, &r);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Selected(w, 8), "0first");
  EXPECT_EQ(Field(w, 12), "\x1Cs-0\x1F");
  Pick(w, 8, 3);  // c
  EXPECT_STREQ(r.name, "c");
  EXPECT_EQ(Field(w, 12), "\x1Cs-c\x1F");
  EXPECT_EQ(Field(w, 14), "\x1C" "e-c\x1F");
  wxWindowID id = w->GetId();
  TypeIn(w, 12, "\x1Cs-new\x1F");
  Pick(w, 8, 3, true);
  EXPECT_TRUE(Ended(id)) << "a double click accepts";
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.pair, 2) << "c's codes are the third pair";
  EXPECT_STREQ(r.startCodes, "\x1Cs-new\x1F");
  EXPECT_STREQ(r.endCodes, "\x1C" "e-c\x1F");
}

TEST_F(StyleDialogs, TheModifyCommandAsksAndChangesTheCodes) {
  zorWindSpecs *d = FiveStyles();
  Steps steps({[](wxDialog *w) {
                 Pick(w, 8, 1);  // b
                 TypeIn(w, 12, "\x1Cs-b2\x1F");
                 Click(w, 5100);
               },
               [](wxDialog *w) { Click(w, 5100); }},
              1);  // yes
  zorModifyStyleDlg(d);
  EXPECT_EQ(steps.next, 2u);
  EXPECT_EQ(steps.asked, 1);
  EXPECT_EQ(Start(d, "b"), "\x1Cs-b2\x1F");
}

// ---- Rename Style ----

TEST_F(StyleDialogs, RenameStyleRefusesTakenAndInvalidNamesAndIgnoresAnEmptyOne) {
  struct {
    const char *name;
    std::string message;
  } cases[] = {
      {"A", Message(2745, "A")},
      {"c", Message(2745, "c")},
      {"new name", Message(2749)},
      {"", ""},
  };
  zorWindSpecs *d = FiveStyles();
  for (auto &c : cases) {
    zorRenameStyle r{};
    r.doc = d;
    std::strcpy(r.oldName, "a");
    wxWindow *w = Open(DLG_RENAME_STYLE, DLG_RENAME_STYLE_eh, &r);
    ASSERT_NE(w, nullptr);
    wxWindowID id = w->GetId();
    TypeIn(w, 7, c.name);
    log_.messages.clear();
    Click(w, 5100);
    EXPECT_FALSE(Ended(id)) << c.name;
    EXPECT_EQ(r.result, 0);
    if (c.message.empty()) {
      EXPECT_TRUE(log_.messages.empty());
    } else {
      ASSERT_EQ(log_.messages.size(), 1u) << c.name;
      EXPECT_EQ(log_.messages[0], c.message);
    }
    w->Destroy();
  }
}

TEST_F(StyleDialogs, RenameStyleOffersTheTextOnlyForAStyleInUse) {
  zorWindSpecs *d = FiveStyles("[es~a]x[ee~a]");
  for (const char *old : {"b", "a"}) {
    zorRenameStyle r{};
    r.doc = d;
    r.inText = 1;
    std::strcpy(r.oldName, old);
    wxWindow *w = Open(DLG_RENAME_STYLE, DLG_RENAME_STYLE_eh, &r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(r.inText, 0) << "every run starts without";
    EXPECT_EQ(Ctl(w, 8)->IsEnabled(), std::strcmp(old, "a") == 0) << old;
    EXPECT_FALSE(Checked(w, 8));
    EXPECT_EQ(Field(w, 7), "");
    if (std::strcmp(old, "a") == 0) {
      Click(w, 8);
      EXPECT_TRUE(Checked(w, 8));
      EXPECT_EQ(r.inText, 1);
    }
    TypeIn(w, 7, "z");
    Click(w, 5100);
    EXPECT_EQ(r.result, 1);
    EXPECT_STREQ(r.newName, "z");
  }
}

TEST_F(StyleDialogs, RenamingFromModifyStyleRenamesInTheText) {
  zorWindSpecs *d = FiveStyles("[es~a]x[ee~a]");
  Steps steps({[](wxDialog *w) { Click(w, 6); },
               [](wxDialog *w) {
                 Click(w, 8);
                 TypeIn(w, 7, "z");
                 Click(w, 5100);
               }},
              1);
  zorModifyStyleDlg(d);
  EXPECT_EQ(steps.next, 2u);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"b", "c", "d", "e", "z"}));
  EXPECT_EQ(Start(d, "z"), "\x1Cs-a\x1F");
  EXPECT_EQ(edittest::TextOf(d), "[es~z]x[ee~z]");
}

// ---- Delete Style and Select Style ----

TEST_F(StyleDialogs, SelectStylePreselectsTheStyleLastChosenForTheDocument) {
  zorWindSpecs *d = FiveStyles();
  zorWindSpecs *other = FiveStyles();
  zorStyleChoice c{d, 0, -1, {}};
  wxWindow *w = Open(DLG_SELECT_STYLE, DLG_SELECT_STYLE_eh, &c);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Selected(w, 7), "a");
  EXPECT_EQ(c.index, 0);
  Pick(w, 7, 2);
  Click(w, 5100);
  EXPECT_EQ(c.result, 1);
  EXPECT_EQ(c.index, 2);
  EXPECT_STREQ(d->m_LastChosenStyle, "c");
  c = {d, 0, -1, {}};
  w = Open(DLG_SELECT_STYLE, DLG_SELECT_STYLE_eh, &c);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Selected(w, 7), "c");
  EXPECT_EQ(c.index, 2);
  // A filter that hides it: the first style shown.
  Filter(w, 9, 1);
  EXPECT_TRUE(Rows(w, 7).empty()) << "no style is in use";
  w->Destroy();
  zorStyleChoice o{other, 0, -1, {}};
  w = Open(DLG_SELECT_STYLE, DLG_SELECT_STYLE_eh, &o);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Selected(w, 7), "a") << "another document remembers its own";
}

TEST_F(StyleDialogs, DeleteStyleStoresTheChosenStyleUnderTheFilter) {
  zorWindSpecs *d = FiveStyles();
  ASSERT_EQ(1, zorAddStyleToList(d, "b", "\x1Cypr0\x1F", "", ZOR_STYLE_REPLACE));
  zorStyleChoice c{d, 0, -1, {}};
  wxWindow *w = Open(DLG_DELETE_STYLE, DLG_DELETE_STYLE_eh, &c);
  ASSERT_NE(w, nullptr);
  Filter(w, 9, 0);
  ASSERT_EQ(Rows(w, 7), (std::vector<std::string>{"a", "c", "d", "e"}));
  wxWindowID id = w->GetId();
  Pick(w, 7, 1, true);
  EXPECT_FALSE(Ended(id)) << "a double click does not delete";
  Click(w, 5100);
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(c.result, 1);
  EXPECT_EQ(c.index, 2) << "c, behind the hidden b";
  EXPECT_EQ(c.flags.m_Unmarked, 1);
  EXPECT_EQ(c.flags.m_All, 0);
}

TEST_F(StyleDialogs, TheDeleteCommandRemovesTheChosenStyleWhenTheQuestionAgrees) {
  zorWindSpecs *d = FiveStyles();
  {
    Steps steps({[](wxDialog *w) {
                   Pick(w, 7, 1);
                   Click(w, 5100);
                 }},
                2);  // no
    zorDeleteStyleDlg(d);
    EXPECT_EQ(steps.asked, 1);
  }
  EXPECT_EQ(Names(d).size(), 5u);
  Steps steps({[](wxDialog *w) {
                 Pick(w, 7, 1);
                 Click(w, 5100);
               }},
              1);  // yes
  zorDeleteStyleDlg(d);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"a", "c", "d", "e"}));
  EXPECT_TRUE(log_.messages.empty());
}

TEST_F(StyleDialogs, TheDeleteCommandKeepsTheLastStyleAndSaysSo) {
  zorWindSpecs *d = FiveStyles();
  for (const char *n : {"a", "b", "c", "d"}) ASSERT_EQ(1, zorRemoveStyle(d, n, 0));
  Steps steps({[](wxDialog *w) { Click(w, 5100); }}, 1);
  zorDeleteStyleDlg(d);
  EXPECT_EQ(steps.asked, 0);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"e"}));
  EXPECT_EQ(log_.messages, (std::vector<std::string>{Message(2137), Message(2741)}));
}

TEST_F(StyleDialogs, ApplyStyleFromTheLayoutMenuWrapsTheCaretInTheChosenStyle) {
  zorWindSpecs *d = FiveStyles("xy");
  EXPECT_TRUE(zorMenuCommandIsWired(1401));
  zorWindSpecs *current = d;
  {
    Steps cancelled({[](wxDialog *w) { Click(w, 5101); }}, wxID_OK);
    zorRunMenuCommand(d->m_MainWindow, current, 1401);
    EXPECT_EQ(cancelled.next, 1u);
  }
  EXPECT_EQ(edittest::TextOf(d), "xy") << "cancelled: nothing applied";
  Steps steps({[](wxDialog *w) { Pick(w, 7, 1, true); }}, wxID_OK);
  zorRunMenuCommand(d->m_MainWindow, current, 1401);
  EXPECT_EQ(steps.next, 1u);
  EXPECT_EQ(edittest::TextOf(d), "[es~b][ee~b]xy");
  EXPECT_STREQ(d->m_LastChosenStyle, "b");
  zorSetCodeDialogHandler(DLG_SELECT_STYLE, nullptr);
  EXPECT_FALSE(zorMenuCommandIsWired(1401));
}

// ---- Replace's check of a style name ----

TEST_F(StyleDialogs, ReplacingAStyleByAnInvalidNameIsRefused) {
  zorWindSpecs *d = FiveStyles();
  zorInstallFindDialogs();
  zorReplace r{};
  r.document = d;
  wxWindow *w = Open(DLG_REPLACE, DLG_REPLACE_eh, &r);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  Click(w, 15);
  TypeIn(w, 7, "a");
  TypeIn(w, 9, "new name");
  zqtest::DialogCatcher none([](wxDialog *) { return 2; });
  Click(w, 5100);
  EXPECT_EQ(none.shown, 0);
  EXPECT_FALSE(Ended(id));
  EXPECT_EQ(r.result, 0);
  ASSERT_EQ(log_.messages.size(), 1u);
  EXPECT_EQ(log_.messages[0], Message(2749));
  TypeIn(w, 9, "b");
  Click(w, 5100);
  EXPECT_EQ(none.shown, 0) << "an existing style is not asked about";
  EXPECT_TRUE(Ended(id));
  EXPECT_EQ(r.result, 1);
  EXPECT_TRUE(r.core.styleSearch);
  zorSetCodeDialogHandler(DLG_REPLACE, nullptr);
}

}  // namespace
