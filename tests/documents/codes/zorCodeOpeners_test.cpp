// The Layout dialogs that insert codes, on real document frames, with
// handlers of the tests' own standing in for the dialogs' and every modal
// dialog answered through the modal-dialog hook.
#include "documents/zorCodeList.h"

#include <wx/listbox.h>
#include <wx/xrc/xmlres.h>

#include <cstring>
#include <functional>
#include <string>

#include "app/zorMenuCommands.h"
#include "base/zorSettings.h"
#include "docdata/zorDocMessages.h"
#include "framework/zqwxXVTRes.h"
#include "framework/zqwxXVTWin.h"
#include "tests/documents/codes/codes_fixture.h"
#include "tests/documents/doc_fixture.h"
#include "tests/documents/edit_fixture.h"
#include "tests/support/zqtest_dialogs.h"

namespace {

// What the stand-in handlers do to their record when the dialog is made.
std::function<void(wxWindow *, void *)> &Answer() {
  static std::function<void(wxWindow *, void *)> a;
  return a;
}

long StandIn(wxWindow *dialog, s_event *ev) {
  if (ev->type == XVT_EV_CREATE && Answer())
    Answer()(dialog, reinterpret_cast<void *>(xvt_vobj_get_data(dialog)));
  return 0;
}

const int kDialogs[] = {DLG_CODES_LIST, DLG_SET_PAGE, DLG_HEADER, DLG_FOOTER, DLG_PAGE_NUMBERING};

class Openers : public docwintest::DocWin {
 protected:
  void SetUp() override {
    DocWin::SetUp();
    codestest::LoadTestDialogs({"DLG_CODES_LIST", "DLG_SET_PAGE", "DLG_HEADER", "DLG_FOOTER", "DLG_PAGE_NUMBERING"});
    for (int d : kDialogs) {
      kept_.push_back(zorCodeDialogHandler(d));
      zorSetCodeDialogHandler(d, StandIn);
    }
    disallow_ = gDisallowEdits;
  }
  void TearDown() override {
    for (size_t i = 0; i < kept_.size(); ++i) zorSetCodeDialogHandler(kDialogs[i], kept_[i]);
    Answer() = nullptr;
    gDisallowEdits = disallow_;
    DocWin::TearDown();
  }
  // A document in the coded view, the caret at its end.
  zorWindSpecs *Doc(const std::string &text = "ab") {
    zorWindSpecs *d = New(edittest::Coded(text));
    if (d && d->m_Editor) doeUpdateToLoc(d->m_Editor, static_cast<int64_t>(text.size()));
    return d;
  }
  static std::string Text(zorWindSpecs *d) { return edittest::Shown(doctest::Text(d)); }

  std::vector<EVENT_HANDLER> kept_;
  int disallow_ = 0;
  zqtest::DialogCatcher catcher_{[](wxDialog *) { return wxID_OK; }};
};

TEST_F(Openers, SetPageInsertsTheNumberThenTheNumbering) {
  struct Case {
    int number, roman;
    const char *want;
  };
  const Case kCases[] = {{12, 1, "ab[pv12][pntr]"}, {3, 0, "ab[pv3][pnta]"}};
  for (const Case &c : kCases) {
    zorWindSpecs *d = Doc();
    Answer() = [&](wxWindow *, void *data) {
      auto *info = static_cast<zorSetPageInfo *>(data);
      EXPECT_EQ(d, info->doc);
      EXPECT_EQ(1, info->number);
      EXPECT_EQ(0, info->roman);
      info->number = c.number;
      info->roman = c.roman;
      info->confirmed = 1;
    };
    zorSetPageDlg(d);
    EXPECT_EQ(c.want, Text(d));
    zorDestroyDocument(d);
  }
}

TEST_F(Openers, RunningHeadAndFootInsertTheirCodes) {
  struct Case {
    int header;
    int pages;
    const char *text;
    const char *want;
  };
  const Case kCases[] = {
      {1, 0, "Title", "ab[tld]"},
      {1, 2, "Title", "ab[svrhp2][tls]Title[tle]"},
      {1, 2, "", "ab[svrhp2][tls][tle]"},
      {0, 0, "Foot", "ab[rfd]"},
      {0, 3, "Foot", "ab[svrfp3][rfs]Foot[rfe]"},
      {0, 1, "", "ab[svrfp1][rfs][rfe]"},
  };
  for (const Case &c : kCases) {
    zorWindSpecs *d = Doc();
    Answer() = [&](wxWindow *, void *data) {
      auto *info = static_cast<zorHeadFootInfo *>(data);
      std::snprintf(info->text, sizeof info->text, "%s", c.text);
      info->pages = c.pages;
      info->confirmed = 1;
    };
    zorRunningHeadFootDlg(d, c.header);
    EXPECT_EQ(c.want, Text(d)) << c.header << " " << c.pages << " " << c.text;
    zorDestroyDocument(d);
  }
}

TEST_F(Openers, TheCaretEndsPastTheHeadInTheCodedView) {
  zorWindSpecs *d = Doc();
  Answer() = [](wxWindow *, void *data) {
    auto *info = static_cast<zorHeadFootInfo *>(data);
    std::strcpy(info->text, "T");
    info->pages = 2;
    info->confirmed = 1;
  };
  zorRunningHeadFootDlg(d, 1);
  ASSERT_EQ("ab[svrhp2][tls]T[tle]", Text(d));
  EXPECT_EQ(static_cast<int64_t>(Text(d).size()), d->m_Editor->cursor.offset);
  zorDestroyDocument(d);
}

TEST_F(Openers, TheChosenRowGoesInAsTextOrAsACode) {
  struct Case {
    const char *label;
    const char *want;
  };
  const Case kCases[] = {{"CODE_PNTA", "ab[pnta]"}, {"CODE_00E9", "ab\x82"}, {"CODE_PERCENT", "ab%"}};
  for (const Case &c : kCases) {
    zorWindSpecs *d = Doc();
    // As the dialog does: fill the list, select a row, read it back.
    Answer() = [&](wxWindow *dialog, void *data) {
      auto *info = static_cast<zorCodeListInfo *>(data);
      // The stand-in's controls, or the shipped dialog's where it is loaded.
      auto *list = dynamic_cast<wxListBox *>(dialog->FindWindow(XRCID("DLG_CODES_LIST_LIST")));
      if (!list) list = dynamic_cast<wxListBox *>(dialog->FindWindow(XRCID("DLG_CODES_LIST_CODES")));
      wxWindow *shown = dialog->FindWindow(XRCID("DLG_CODES_LIST_SHOWN"));
      if (!shown) shown = dialog->FindWindow(XRCID("DLG_CODES_LIST_CHOSEN"));
      ASSERT_NE(list, nullptr);
      zorDCListFill(list, ZOR_CODES_ALL, 0);
      for (const zorCodeRow &r : allCodes)
        if (std::strcmp(r.label, c.label) == 0) list->SetSelection(r.listPos);
      int index = -1, isCode = -1;
      ASSERT_TRUE(zorGetCodeAndDisplay(&index, &isCode, info->text, sizeof info->text, list, shown));
      info->isCode = isCode;
      info->confirmed = 1;
    };
    zorCodeListDlg(d, 1, nullptr);
    EXPECT_EQ(c.want, Text(d)) << c.label;
    zorDestroyDocument(d);
  }
}

TEST_F(Openers, NothingGoesInWithoutConfirmOrInsertFlag) {
  zorWindSpecs *d = Doc();
  Answer() = [](wxWindow *, void *data) {
    auto *info = static_cast<zorCodeListInfo *>(data);
    std::strcpy(info->text, "pnta");
    info->isCode = 1;
    info->confirmed = 1;
  };
  zorCodeListDlg(d, 0, nullptr);
  EXPECT_EQ("ab", Text(d));
  Answer() = [](wxWindow *, void *data) {
    auto *info = static_cast<zorSetPageInfo *>(data);
    info->number = 4;
  };
  zorSetPageDlg(d);
  EXPECT_EQ("ab", Text(d));
  zorDestroyDocument(d);
}

TEST_F(Openers, PageNumberingGetsACopyOfTheDocumentsValues) {
  zorWindSpecs *d = Doc();
  d->m_PageNumbering.m_BrailleOdd = 2;
  d->m_PageNumbering.m_FirstPageNumber = 7;
  int seen = 0;
  Answer() = [&](wxWindow *, void *data) {
    auto *info = static_cast<zorPageNumberingInfo *>(data);
    EXPECT_EQ(d, info->doc);
    EXPECT_EQ(2, info->numbering.m_BrailleOdd);
    EXPECT_EQ(7, info->numbering.m_FirstPageNumber);
    info->numbering.m_FirstPageNumber = 9;  // the copy only: the handler applies
    ++seen;
  };
  do_page_numbering(d);
  EXPECT_EQ(1, seen);
  EXPECT_EQ(7, d->m_PageNumbering.m_FirstPageNumber);
  zorDestroyDocument(d);
}

TEST_F(Openers, ADialogThatCannotBeMadeSaysSo) {
  // The message's text up to its argument.
  std::string want = zqwxXVTStringText(ERRSTR_DLG_FAILED).utf8_string();
  want = want.substr(0, want.find('%'));
  ASSERT_FALSE(want.empty());
  zorWindSpecs *d = Doc();
  const std::function<void()> kOpeners[] = {
      [&] { zorCodeListDlg(d, 1, nullptr); }, [&] { zorSetPageDlg(d); },
      [&] { zorRunningHeadFootDlg(d, 1); },   [&] { zorRunningHeadFootDlg(d, 0); },
      [&] { do_page_numbering(d); },
  };
  for (int dialog : kDialogs) zorSetCodeDialogHandler(dialog, nullptr);
  for (const auto &open : kOpeners) {
    codestest::LogCatcher log;
    open();
    ASSERT_EQ(1u, log.texts.size());
    EXPECT_NE(std::string::npos, log.texts[0].find(want)) << log.texts[0];
  }
  EXPECT_EQ("ab", Text(d));
  zorDestroyDocument(d);
}

TEST_F(Openers, AWriteProtectedDocumentGetsNothing) {
  gDisallowEdits = 1;
  zorWindSpecs *d = Doc();
  codestest::LogCatcher log;
  Answer() = [](wxWindow *, void *data) {
    auto *info = static_cast<zorHeadFootInfo *>(data);
    info->confirmed = 1;
    std::strcpy(info->text, "T");
    info->pages = 2;
  };
  zorRunningHeadFootDlg(d, 1);
  Answer() = [](wxWindow *, void *data) {
    auto *info = static_cast<zorSetPageInfo *>(data);
    info->number = 5;
    info->confirmed = 1;
  };
  zorSetPageDlg(d);
  Answer() = [](wxWindow *, void *data) {
    auto *info = static_cast<zorCodeListInfo *>(data);
    std::strcpy(info->text, "pnta");
    info->isCode = 1;
    info->confirmed = 1;
  };
  zorCodeListDlg(d, 1, nullptr);
  EXPECT_EQ("ab", Text(d));
  EXPECT_EQ(3u, log.texts.size());  // the refusal, once for each
  zorDestroyDocument(d);
}

TEST_F(Openers, TheMenuRowsOpenTheirDialogsOnceTheyHaveHandlers) {
  struct Case {
    int row;
    int dialog;
    const char *want;
  };
  const Case kCases[] = {
      {1409, DLG_SET_PAGE, "ab[pv12][pntr]"},
      {1410, DLG_HEADER, "ab[svrhp2][tls]X[tle]"},
      {1411, DLG_FOOTER, "ab[svrfp2][rfs]X[rfe]"},
      {1416, DLG_CODES_LIST, "ab[pv]"},
      {2604, DLG_PAGE_NUMBERING, "ab"},
  };
  for (const Case &c : kCases) {
    EXPECT_TRUE(zorMenuCommandIsWired(c.row)) << c.row;
    zorWindSpecs *d = Doc();
    int opened = 0;
    Answer() = [&](wxWindow *, void *data) {
      ++opened;
      if (c.dialog == DLG_SET_PAGE) {
        auto *info = static_cast<zorSetPageInfo *>(data);
        *info = {info->doc, 1, 12, 1};
      } else if (c.dialog == DLG_HEADER || c.dialog == DLG_FOOTER) {
        auto *info = static_cast<zorHeadFootInfo *>(data);
        std::strcpy(info->text, "X");
        info->pages = 2;
        info->confirmed = 1;
      } else if (c.dialog == DLG_CODES_LIST) {
        auto *info = static_cast<zorCodeListInfo *>(data);
        std::strcpy(info->text, "pv");
        info->isCode = 1;
        info->confirmed = 1;
      }
    };
    zorWindSpecs *current = d;
    zorRunMenuCommand(d->m_MainWindow, current, c.row);
    EXPECT_EQ(1, opened) << c.row;
    EXPECT_EQ(c.want, Text(d)) << c.row;
    zorDestroyDocument(d);
    zorSetCodeDialogHandler(c.dialog, nullptr);
    EXPECT_FALSE(zorMenuCommandIsWired(c.row)) << c.row;
  }
}

}  // namespace
