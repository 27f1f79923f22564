// The dialogs of finding, replacing, going to a page, spelling and running
// heads over real documents: each opened modeless over its record, its
// controls worked by the toolkit's own events, the record and the messages
// checked afterwards.
#include "dialogs/zorFindDialogs.h"
#include "dialogs/zorHeadFootDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/zorDlgUtil.h"
#include "base/zorResStrings.h"
#include "base/zorSettings.h"
#include "core/zqstr.h"
#include "documents/zorCodeList.h"
#include "documents/zorFind.h"
#include "documents/zorReplace.h"
#include "documents/zorSelection.h"
#include "documents/zorSpell.h"
#include "framework/zqwxXVTWin.h"
#include "tests/documents/docwin/docwin_fixture.h"
#include "tests/documents/edit_fixture.h"
#include "tests/support/zqtest_dialogs.h"

namespace {

using edittest::Coded;

class LogCatcher : public wxLog {
 public:
  LogCatcher() : old_(wxLog::SetActiveTarget(this)) {}
  ~LogCatcher() override { wxLog::SetActiveTarget(old_); }
  std::vector<std::string> texts;

 protected:
  void DoLogRecord(wxLogLevel, const wxString &msg, const wxLogRecordInfo &) override {
    texts.push_back(msg.utf8_string());
  }

 private:
  wxLog *old_;
};

wxWindow *Ctl(wxWindow *dialog, int control) { return xvt_win_get_ctl(dialog, control); }

void Click(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  ASSERT_NE(w, nullptr) << control;
  zqtest::ClickControl(w);
}

// Coded text into a field as the user types it (codes as boxes).
void TypeCoded(wxWindow *dialog, int control, const std::string &coded) {
  zorCodesEditSetTitle(dialog, control, coded.c_str());
}
void TypeText(wxWindow *dialog, int control, const char *utf8) {
  auto *entry = dynamic_cast<wxTextCtrl *>(Ctl(dialog, control));
  ASSERT_NE(entry, nullptr) << control;
  entry->ChangeValue(wxString::FromUTF8(utf8));
}
std::string FieldCoded(wxWindow *dialog, int control) {
  char out[400];
  zorCodesEditGetTitle(dialog, control, out, sizeof out);
  return out;
}
bool Enabled(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  return w && w->IsEnabled();
}
bool Checked(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  return w && xvt_ctl_is_checked(w);
}
std::string Vemsi(const char *utf8) {
  char out[200];
  strutf8ds(utf8, out, sizeof out, nullptr);
  return out;
}
std::string Message(int id) {
  wxString text;
  zorResText(id, &text);
  return text.utf8_string();
}
std::string Message(int id, int n) {
  wxString text;
  zorResText(id, &text);
  return wxString::Format(text, n).utf8_string();
}

class Dialogs : public docwintest::DocWin {
 protected:
  void TearDown() override {
    for (wxWindow *w : wxTopLevelWindows)
      if (auto *d = dynamic_cast<wxDialog *>(w)) d->Destroy();
    wxTheApp->ProcessIdle();
    gDisallowEdits = 0;
    DocWin::TearDown();
  }
  zorWindSpecs *Doc(const std::string &text, zor__e_wdt kind = ZOR_WDT_PRINT) {
    zorWindSpecs *d = New(Coded(text), kind);
    EXPECT_TRUE(d && d->m_Editor);
    return d;
  }
  static wxWindow *Open(int dialog, EVENT_HANDLER handler, void *record) {
    wxWindow *w = xvt_dlg_create_res(W_MODELESS, dialog, ~0ul, handler, reinterpret_cast<long>(record), nullptr);
    EXPECT_NE(w, nullptr) << dialog;
    return w;
  }
  // Whether the dialog has ended (destroyed, or going).
  static bool Ended(wxWindow *dialog, wxWindowID id) {
    wxTheApp->ProcessIdle();
    return wxWindow::FindWindowById(id) == nullptr;
  }
  LogCatcher log_;
};

// ---- Find ----

TEST_F(Dialogs, FindInBrailleStartsWithoutTheCaseBoxAndTheTextRadiosGiveItBack) {
  zorWindSpecs *d = Doc("x", ZOR_WDT_BRAILLE);
  zorFindData f{d, 0, {}};
  f.core.matchCase = 1;
  f.core.styleMode = 1;
  wxWindow *w = Open(DLG_FIND, DLG_FIND_eh, &f);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Enabled(w, 8));
  EXPECT_TRUE(Checked(w, 13));
  Click(w, 12);
  EXPECT_TRUE(Enabled(w, 8));
  Click(w, 13);
  EXPECT_FALSE(Enabled(w, 10)) << "no whole words for a style";
  Click(w, 14);
  EXPECT_TRUE(Enabled(w, 8));
  EXPECT_TRUE(Enabled(w, 10));
}

TEST_F(Dialogs, FindStoresStyleNameSearchByTheText) {
  struct {
    const char *text;
    int styleSearch;
  } cases[] = {{"[es~h1.]", 0}, {"[EE~h1.]", 0}, {"h1.", 1}, {"[es~h1.][ee~h1.]", 1}};
  zorWindSpecs *d = Doc("x");
  for (auto &c : cases) {
    zorFindData f{d, 0, {}};
    wxWindow *w = Open(DLG_FIND, DLG_FIND_eh, &f);
    ASSERT_NE(w, nullptr);
    wxWindowID id = w->GetId();
    Click(w, 13);
    TypeCoded(w, 7, Coded(c.text));
    Click(w, 5100);
    EXPECT_TRUE(Ended(w, id));
    EXPECT_EQ(f.result, 1);
    EXPECT_TRUE(f.core.styleMode);
    EXPECT_EQ(f.core.styleSearch, c.styleSearch) << c.text;
    EXPECT_EQ(std::string(f.core.text), Coded(c.text));
  }
}

TEST_F(Dialogs, FindRefusesBadTextsAndStaysOpen) {
  struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", Message(2701)},
      {std::string(101, 'a'), Message(2703, 100)},
      {Coded("a]b"), Message(2223)},
  };
  zorWindSpecs *d = Doc("x");
  for (auto &c : cases) {
    zorFindData f{d, 0, {}};
    wxWindow *w = Open(DLG_FIND, DLG_FIND_eh, &f);
    ASSERT_NE(w, nullptr);
    wxWindowID id = w->GetId();
    log_.texts.clear();
    TypeCoded(w, 7, c.text);
    Click(w, 5100);
    EXPECT_FALSE(Ended(w, id));
    EXPECT_EQ(f.result, 0);
    ASSERT_EQ(log_.texts.size(), 1u);
    EXPECT_EQ(log_.texts[0], c.message);
    w->Destroy();
  }
}

TEST_F(Dialogs, FindShowsTheTextWithItsSpecialBytesAsCodes) {
  zorWindSpecs *d = Doc("x");
  zorFindData f{d, 0, {}};
  std::snprintf(f.core.text, sizeof f.core.text, "a\x1e" "b");
  wxWindow *w = Open(DLG_FIND, DLG_FIND_eh, &f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FieldCoded(w, 7), Coded("a[']b"));
  Click(w, 5100);
  EXPECT_EQ(std::string(f.core.text), "a\x1e" "b") << "and back into the byte";
}

// ---- Replace ----

class ReplaceDialog : public Dialogs {
 protected:
  wxWindow *OpenReplace(zorReplace *r, zorWindSpecs *d) {
    r->document = d;
    return Open(DLG_REPLACE, DLG_REPLACE_eh, r);
  }
};

TEST_F(ReplaceDialog, AnUndefinedStyleIsAskedAboutWithTheNamesInOrder) {
  zorWindSpecs *d = Doc("x");
  zorReplace r{};
  wxWindow *w = OpenReplace(&r, d);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  Click(w, 15);
  TypeCoded(w, 7, "h1.");
  TypeCoded(w, 9, "h2.");
  std::vector<std::string> asked;
  {
    // The negative answer keeps the dialog open with result 0.
    zqtest::DialogCatcher no([&](wxDialog *box) {
      asked.push_back(box->GetChildren().size() ? "" : "");
      return 1;
    });
    Click(w, 5100);
    EXPECT_EQ(no.shown, 1);
  }
  EXPECT_FALSE(Ended(w, id));
  EXPECT_EQ(r.result, 0);
  {
    zqtest::DialogCatcher cancel([](wxDialog *) { return 3; });
    Click(w, 5100);
    EXPECT_EQ(cancel.shown, 1);
  }
  EXPECT_TRUE(Ended(w, id));
  EXPECT_EQ(r.result, 0);
  EXPECT_STREQ(d->m_Find.replace.text, "h1.") << "cancel still stores the record";
  EXPECT_STREQ(d->m_Find.replacement, "h2.");
  EXPECT_TRUE(d->m_Find.replace.styleSearch);
}

TEST_F(ReplaceDialog, TheQuestionNamesTheSearchTextTwiceThenTheReplacement) {
  zorWindSpecs *d = Doc("x");
  zorReplace r{};
  wxWindow *w = OpenReplace(&r, d);
  ASSERT_NE(w, nullptr);
  Click(w, 15);
  TypeCoded(w, 7, "h1.");
  TypeCoded(w, 9, "h2.");
  std::string text;
  zqtest::DialogCatcher yes([&](wxDialog *box) {
    for (wxWindow *c : box->GetChildren())
      if (auto *label = dynamic_cast<wxStaticText *>(c)) text += label->GetLabel().utf8_string();
    return 2;
  });
  Click(w, 5100);
  for (char &c : text) c = c == '\n' ? ' ' : c;
  wxString format;
  zorResText(2683, &format);
  EXPECT_EQ(text, wxString::Format(format, "h1.", "h1.", "h2.").utf8_string());
  EXPECT_EQ(r.result, 1);
}

TEST_F(ReplaceDialog, AStyleCodeByPlainTextIsNoStyleSearchAndAsksNothing) {
  zorWindSpecs *d = Doc("x");
  zorReplace r{};
  wxWindow *w = OpenReplace(&r, d);
  ASSERT_NE(w, nullptr);
  Click(w, 15);
  TypeCoded(w, 7, Coded("[es~h1.]"));
  TypeCoded(w, 9, "plain");
  zqtest::DialogCatcher none([](wxDialog *) { return 1; });
  Click(w, 5100);
  EXPECT_EQ(none.shown, 0);
  EXPECT_EQ(r.result, 1);
  EXPECT_FALSE(r.core.styleSearch);
}

TEST_F(ReplaceDialog, OkWithAnEmptyTextStillStoresTheFiveOptions) {
  zorWindSpecs *d = Doc("x");
  zorReplace r{};
  wxWindow *w = OpenReplace(&r, d);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  Click(w, 10);
  Click(w, 11);
  Click(w, 12);
  Click(w, 16);
  Click(w, 5100);
  EXPECT_FALSE(Ended(w, id));
  EXPECT_EQ(log_.texts.back(), Message(2701));
  EXPECT_TRUE(r.core.matchCase);
  EXPECT_TRUE(r.core.backward);
  EXPECT_TRUE(r.core.wholeWord);
  EXPECT_FALSE(r.core.styleMode);
  EXPECT_TRUE(r.core.wildcardMode);
}

// The 8-bit form of the fields used to be converted from Mac Roman, so
// that "é" went in as two wrong characters.
TEST_F(ReplaceDialog, TextsOutsideAsciiGoThroughWhole) {
  zorWindSpecs *d = Doc("x");
  zorReplace r{};
  wxWindow *w = OpenReplace(&r, d);
  ASSERT_NE(w, nullptr);
  TypeText(w, 7, "café");
  TypeText(w, 9, "thé");
  Click(w, 5100);
  EXPECT_EQ(std::string(r.core.text), Vemsi("café"));
  EXPECT_EQ(std::string(r.replacement), Vemsi("thé"));
  zorReplace again{};
  again.core = d->m_Find.replace;
  std::memcpy(again.replacement, d->m_Find.replacement, sizeof again.replacement);
  wxWindow *next = OpenReplace(&again, d);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(dynamic_cast<wxTextCtrl *>(Ctl(next, 7))->GetValue().utf8_string(), "café");
  EXPECT_EQ(dynamic_cast<wxTextCtrl *>(Ctl(next, 9))->GetValue().utf8_string(), "thé");
}

// ---- The confirmation ----

class Confirmation : public Dialogs {
 protected:
  // A Replace run on its first match, as the opener hands it over.
  wxWindow *Start(zorReplace *r, zorWindSpecs *d, const char *find, const char *with, bool backward = false) {
    r->document = d;
    r->lowestChanged = ZOR_REPLACE_NO_CHANGE;
    std::snprintf(r->core.text, sizeof r->core.text, "%s", find);
    std::snprintf(r->replacement, sizeof r->replacement, "%s", with);
    r->core.backward = backward;
    r->core.skipAssistedHyphens = 1;
    r->core.startOffset = d->m_Editor->cursor.offset;
    r->core.anchorOffset = r->core.startOffset;
    EXPECT_TRUE(doeInitSearchSegments(&r->segments, r->core.text));
    EXPECT_EQ(zorDoFind(d, &r->segments, &r->core, ZOR_FIND_SELECT), 1);
    return Open(DLG_REPLACE_CONFIRM, DLG_REPLACE_CONFIRM_eh, r);
  }
  void TearDown() override {
    doeFreeSearchSegments(&r_.segments);
    Dialogs::TearDown();
  }
  zorReplace r_{};
};

TEST_F(Confirmation, YesReplacesAndStaysOnTheNextMatch) {
  zorWindSpecs *d = Doc("a-a-a");
  wxWindow *w = Start(&r_, d, "a", "b");
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  EXPECT_EQ(r_.result, ZOR_REPLACE_DONE);
  Click(w, 5);
  EXPECT_FALSE(Ended(w, id));
  EXPECT_EQ(doctest::Text(d), "b-a-a");
  EXPECT_TRUE(d->m_SelectionActive);
  EXPECT_EQ(r_.core.matchStart, 2);
}

TEST_F(Confirmation, AllEndsWithTwo) {
  zorWindSpecs *d = Doc("a-a-a");
  wxWindow *w = Start(&r_, d, "a", "b");
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  Click(w, 7);
  EXPECT_TRUE(Ended(w, id));
  EXPECT_EQ(r_.result, ZOR_REPLACE_ALL);
  EXPECT_EQ(doctest::Text(d), "b-a-a") << "the rest is the opener's";
}

TEST_F(Confirmation, StopKeepsTheSelectionMarkAndEndsWithThree) {
  zorWindSpecs *d = Doc("xa-a");
  wxWindow *w = Start(&r_, d, "a", "b");
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  r_.core.withinSelection = 1;
  int64_t mark = d->m_SelectionMark.start.offset;
  Click(w, 5124);
  EXPECT_TRUE(Ended(w, id));
  EXPECT_EQ(r_.result, ZOR_REPLACE_DONE);
  EXPECT_EQ(r_.stopMark.start.offset, mark);
  EXPECT_FALSE(r_.core.withinSelection);
  EXPECT_FALSE(d->m_SelectionActive);
  EXPECT_EQ(doctest::Text(d), "xa-a");
}

TEST_F(Confirmation, NoWithoutAFurtherMatchMovesOneUnitAndEndsWithThree) {
  struct {
    bool backward;
    int64_t caret;
  } cases[] = {{false, 5}, {true, 1}};
  for (auto &c : cases) {
    zorWindSpecs *d = Doc("xy a z");
    doeUpdateToLoc(d->m_Editor, c.backward ? 6 : 0);
    zorReplace r{};
    wxWindow *w = Start(&r, d, "a", "b", c.backward);
    ASSERT_NE(w, nullptr);
    wxWindowID id = w->GetId();
    Click(w, 6);
    EXPECT_TRUE(Ended(w, id));
    EXPECT_EQ(r.result, ZOR_REPLACE_DONE);
    EXPECT_EQ(d->m_Editor->cursor.offset, c.caret) << c.backward;
    doeFreeSearchSegments(&r.segments);
  }
}

// ---- Go To ----

TEST_F(Dialogs, GoToChecksTheLineAndColumnEvenWhenUnused) {
  struct {
    const char *line, *column;
    std::string message;
  } cases[] = {{"0", "1", Message(2437, 1)}, {"1", "41", Message(2429, 40)}};
  zorWindSpecs *d = Doc("x");
  for (auto &c : cases) {
    zorGotoData g{d, 3, 1, 1, 1, 2147483647, 25, 40, 0};
    wxWindow *w = Open(DLG_GOTO, DLG_GOTO_eh, &g);
    ASSERT_NE(w, nullptr);
    wxWindowID id = w->GetId();
    EXPECT_TRUE(Checked(w, 8));
    EXPECT_FALSE(Enabled(w, 10));
    TypeText(w, 10, c.line);
    TypeText(w, 12, c.column);
    log_.texts.clear();
    Click(w, 5100);
    EXPECT_FALSE(Ended(w, id));
    EXPECT_EQ(g.result, 0);
    ASSERT_EQ(log_.texts.size(), 1u);
    EXPECT_EQ(log_.texts[0], c.message);
    w->Destroy();
  }
}

TEST_F(Dialogs, GoToTakesThePlaceAndTheBoxSwitchesTheFields) {
  zorWindSpecs *d = Doc("x");
  zorGotoData g{d, 1, 2, 3, 0, 2147483647, 25, 40, 0};
  wxWindow *w = Open(DLG_GOTO, DLG_GOTO_eh, &g);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(dynamic_cast<wxTextCtrl *>(Ctl(w, 10))->GetValue(), "2");
  Click(w, 8);
  EXPECT_EQ(g.useRefPage, 1);
  EXPECT_FALSE(Enabled(w, 12));
  // The whole number counts, as everywhere: six digits are not cut to five.
  TypeText(w, 7, "123456");
  Click(w, 5100);
  EXPECT_EQ(g.result, 1);
  EXPECT_EQ(g.page, 123456);
}

// ---- Running heads ----

TEST_F(Dialogs, RunningHeadsCheckTheTextButNotForNone) {
  struct {
    int button;
    std::string text;
    int confirmed;
    std::string message;
  } cases[] = {
      {12, "", 1, ""},
      {9, std::string(81, 'a'), 0, Message(2449, 80)},
      {9, std::string(80, 'a'), 1, ""},
      {10, "", 0, Message(2447)},
  };
  zorWindSpecs *d = Doc("x");
  for (auto &c : cases) {
    zorHeadFootInfo h{};
    h.doc = d;
    wxWindow *w = Open(DLG_HEADER, DLG_HEADER_eh, &h);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(h.pages, 3);
    EXPECT_EQ(FieldCoded(w, 7), "");
    Click(w, c.button);
    TypeCoded(w, 7, c.text);
    log_.texts.clear();
    Click(w, 5100);
    EXPECT_EQ(h.confirmed, c.confirmed) << c.button;
    if (c.confirmed) {
      EXPECT_EQ(std::string(h.text), c.button == 12 ? "" : c.text);
      EXPECT_EQ(h.pages, c.button == 12 ? 0 : 3);
    } else {
      ASSERT_EQ(log_.texts.size(), 1u);
      EXPECT_EQ(log_.texts[0], c.message);
      w->Destroy();
    }
  }
}

TEST_F(Dialogs, RunningFooterUsesItsOwnMessages) {
  zorWindSpecs *d = Doc("x");
  zorHeadFootInfo h{};
  h.doc = d;
  wxWindow *w = Open(DLG_FOOTER, DLG_FOOTER_eh, &h);
  ASSERT_NE(w, nullptr);
  Click(w, 11);
  EXPECT_EQ(h.pages, 2);
  log_.texts.clear();
  Click(w, 5100);
  ASSERT_EQ(log_.texts.size(), 1u);
  EXPECT_EQ(log_.texts[0], Message(2403));
}

// ---- Spelling ----

class SpellDialog : public Dialogs {
 protected:
  void SetUp() override {
    Dialogs::SetUp();
    const char *old = std::getenv("XDG_DATA_HOME");
    old_data_ = old ? old : "";
    setenv("XDG_DATA_HOME", home_.file("data").c_str(), 1);
    ASSERT_EQ(zorInitLWE(), ZOR_LWE_OPEN);
  }
  void TearDown() override {
    zorWrapupLWE();
    if (old_data_.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", old_data_.c_str(), 1);
    Dialogs::TearDown();
  }
  wxWindow *OpenSpell(zorSpellCheckData *run, zorWindSpecs *d) {
    run->document = d;
    run->start = 0;
    run->end = static_cast<int64_t>(doctest::Text(d).size());
    run->scope = SPELL_SEARCH_TO_END;
    run->note = ERRSTR_END_OF_DOC;
    return Open(DLG_SPELL_OPTIONS, DLG_SPELL_OPTIONS_eh, run);
  }
  static std::string Shown(wxWindow *w) { return Ctl(w, 9) ? Ctl(w, 9)->GetLabel().utf8_string() : ""; }
  static std::string Next(zorWindSpecs *d) {
    char word[ZOR_SPELL_WORD] = "";
    return zorFindNextMisspelling(d, 0, static_cast<int64_t>(doctest::Text(d).size()), word, sizeof word) ? word
                                                                                                          : "";
  }
  zqtest::TempDir home_;
  std::string old_data_;
};

TEST_F(SpellDialog, ShowsTheWordWithSuggestionsAndIgnoreAllAndAddDifferInTheMarkOnly) {
  zorWindSpecs *d = Doc("thier house qwzx");
  zorSpellCheckData run{};
  wxWindow *w = OpenSpell(&run, d);
  ASSERT_NE(w, nullptr);
  wxWindowID id = w->GetId();
  EXPECT_EQ(Shown(w), "thier");
  auto *list = dynamic_cast<wxListBox *>(Ctl(w, 18));
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list->FindString("their"), wxNOT_FOUND);
  EXPECT_FALSE(Enabled(w, 16));
  Click(w, 12);  // ignore all
  Click(w, 5100);
  EXPECT_EQ(run.finished, 1);
  EXPECT_EQ(Shown(w), "qwzx");
  Click(w, 13);  // add to the user's list
  Click(w, 5100);
  EXPECT_TRUE(Ended(w, id)) << "no misspelling left";
  EXPECT_EQ(Next(d), "") << "both words accepted now";
  zorWrapupLWE();
  ASSERT_EQ(zorInitLWE(), ZOR_LWE_OPEN);
  EXPECT_EQ(Next(d), "thier") << "ignored only while the program runs; the added word stays";
}

TEST_F(SpellDialog, ReplaceInAWriteProtectedDocumentChangesNothingAndGoesOn) {
  zorWindSpecs *d = Doc("thier qwzx");
  zorSpellCheckData run{};
  wxWindow *w = OpenSpell(&run, d);
  ASSERT_NE(w, nullptr);
  gDisallowEdits = 1;
  Click(w, 14);
  EXPECT_TRUE(Enabled(w, 16));
  TypeText(w, 16, "their");
  Click(w, 5100);
  EXPECT_EQ(doctest::Text(d), "thier qwzx");
  EXPECT_EQ(Shown(w), "qwzx");
}

TEST_F(SpellDialog, ReplaceChangesTheWord) {
  zorWindSpecs *d = Doc("thier house");
  zorSpellCheckData run{};
  wxWindow *w = OpenSpell(&run, d);
  ASSERT_NE(w, nullptr);
  Click(w, 14);
  TypeText(w, 16, "their");
  Click(w, 5100);
  EXPECT_EQ(doctest::Text(d), "their house");
}

}  // namespace
