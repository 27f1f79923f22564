// The emboss and print job dialogs over real documents and the real job
// engine: the controls are driven by the toolkit's own events while the
// dialog runs, and what the record, the configuration and the port got is
// checked afterwards.
#include "dialogs/zorJobDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "base/zorAppUtil.h"
#include "base/zorDlgUtil.h"
#include "core/zqedc.h"
#include "core/zqstr.h"
#include "devices/zorPrintJob.h"
#include "editor/doe.h"
#include "editor/pgi.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTWin.h"
#include "tests/devices/emboss/emboss_fixture.h"
#include "tests/support/zqtest_dialogs.h"

namespace {

using embosstest::EmbossDocs;
using embosstest::Words;

using zqtest::LogCatcher;

wxWindow *Ctl(wxWindow *dialog, int control) { return xvt_win_get_ctl(dialog, control); }

void Click(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  ASSERT_NE(w, nullptr) << control;
  zqtest::ClickControl(w);
}

void TypeInto(wxWindow *dialog, int control, const char *text) {
  auto *entry = dynamic_cast<wxTextCtrl *>(Ctl(dialog, control));
  ASSERT_NE(entry, nullptr) << control;
  entry->ChangeValue(wxString::FromUTF8(text));
}

std::string Text(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  if (auto *entry = dynamic_cast<wxTextCtrl *>(w)) return entry->GetValue().utf8_string();
  return w ? w->GetLabel().utf8_string() : "";
}

bool Enabled(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  return w && w->IsEnabled();
}

bool Checked(wxWindow *dialog, int control) {
  wxWindow *w = Ctl(dialog, control);
  return w && xvt_ctl_is_checked(w);
}

class JobDialogs : public EmbossDocs {
 protected:
  void SetUp() override {
    EmbossDocs::SetUp();
    edcpid(&zor_pid);
    zorRunJobDialog = zorRunJobDialogRes;
  }
  void TearDown() override {
    zorRunJobDialog = nullptr;
    EmbossDocs::TearDown();
  }

  // A job record as the set-up fills it, for a dialog opened modeless.
  void Record(zorPrintingInfo *job, zorWindSpecs *d, int dialogId) {
    Fill(job, d);
    job->dialogId = dialogId;
    job->emboss = dialogId != ZOR_DLG_PRINT;
    job->jobOptions = 255;
  }
  wxWindow *Open(zorPrintingInfo *job) {
    EVENT_HANDLER handler = job->dialogId == ZOR_DLG_PRINT ? DLG_PRINT_eh : DLG_EMBOSS_eh;
    return xvt_dlg_create_res(W_MODELESS, job->dialogId, ~0ul, handler, reinterpret_cast<long>(job), nullptr);
  }
  // Presses OK with every message box and question answered by answer
  // (given the box; wxID_OK when null); the boxes' texts in boxes_. True
  // when the dialog ended.
  bool PressOk(wxWindow *dialog, std::function<int(wxDialog *)> answer = nullptr) {
    devtest::DialogCatcher catcher([&](wxDialog *box) {
      boxes_.push_back(devtest::TextOf(box));
      return answer ? answer(box) : static_cast<int>(wxID_OK);
    });
    wxWindowID id = dialog->GetId();
    Click(dialog, 5100);
    wxTheApp->ProcessIdle();
    return wxWindow::FindWindowById(id) == nullptr || dialog->IsBeingDeleted();
  }
};

TEST_F(JobDialogs, TheEmbossDialogShowsTheJobAndChecksAllPages) {
  zorWindSpecs *d = Braille(Words(60));
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(0, Emb_Configuration_SetString(d->m_EmbosserConfiguration, EMB_ITEM_Config_Name, "Office"));
  zorPrintingInfo job;
  Record(&job, d, ZOR_DLG_EMBOSS);
  wxWindow *dialog = Open(&job);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Checked(dialog, 9));
  EXPECT_FALSE(Enabled(dialog, 14));
  EXPECT_FALSE(Enabled(dialog, 15));
  EXPECT_TRUE(Enabled(dialog, 12));
  EXPECT_EQ(Text(dialog, 23), "Office");
  EXPECT_FALSE(Text(dialog, 25).empty()) << "the paper's description";
  // A page button enables its own range field only.
  Click(dialog, 13);
  EXPECT_FALSE(Enabled(dialog, 14));
  EXPECT_TRUE(Enabled(dialog, 15));
  Click(dialog, 12);
  EXPECT_TRUE(Enabled(dialog, 14));
  EXPECT_FALSE(Enabled(dialog, 15));
  Click(dialog, 5101);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(job.accepted, 0);
  Free(&job);
}

TEST_F(JobDialogs, RepeatedPrintedNumbersOfferNoRangeByNumber) {
  zorWindSpecs *d = Braille(Words(60));
  ASSERT_NE(d, nullptr);
  zorPrintingInfo job;
  Record(&job, d, ZOR_DLG_EMBOSS);
  ASSERT_GE(job.pageCount, 2);
  job.pageMap[1].page_number = job.pageMap[0].page_number;
  job.pageMap[1].num_suffix = job.pageMap[0].num_suffix;
  job.pageMap[1].roman = job.pageMap[0].roman;
  for (int id : {ZOR_DLG_EMBOSS, ZOR_DLG_PRINT}) {
    job.dialogId = id;
    wxWindow *dialog = Open(&job);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Enabled(dialog, 12)) << id;
    xvt_vobj_destroy(dialog);
  }
  Free(&job);
}

TEST_F(JobDialogs, CopiesAreValidatedAndTheDialogStaysOpen) {
  zorWindSpecs *d = Braille(Words(60));
  ASSERT_NE(d, nullptr);
  zorPrintingInfo job;
  Record(&job, d, ZOR_DLG_EMBOSS);
  wxWindow *dialog = Open(&job);
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char *copies;
    const char *message;
  } cases[] = {{"0", "at least 1"}, {"", "number"}, {"x2", "number"}};
  for (const Case &c : cases) {
    LogCatcher log;
    TypeInto(dialog, 7, c.copies);
    EXPECT_FALSE(PressOk(dialog)) << c.copies;
    ASSERT_EQ(log.texts.size(), 1u) << c.copies;
    EXPECT_NE(log.texts[0].find(c.message), std::string::npos) << log.texts[0];
    EXPECT_EQ(job.accepted, 0);
    EXPECT_EQ(Text(dialog, 7), c.copies) << "the text stays as typed";
  }
  TypeInto(dialog, 7, "3");
  EXPECT_TRUE(PressOk(dialog));
  EXPECT_EQ(job.accepted, 1);
  EXPECT_EQ(job.copies, 3);
  EXPECT_EQ(job.emboss, 1);
  Free(&job);
}

TEST_F(JobDialogs, AClampedRangeIsAskedAndNoKeepsTheDialog) {
  zorWindSpecs *d = Braille(Words(60));
  ASSERT_NE(d, nullptr);
  zorPrintingInfo job;
  Record(&job, d, ZOR_DLG_EMBOSS);
  ASSERT_EQ(job.pageCount, 3);
  wxWindow *dialog = Open(&job);
  ASSERT_NE(dialog, nullptr);
  Click(dialog, 13);
  TypeInto(dialog, 15, "2-9");
  auto answerWith = [](int button) {
    return [button](wxDialog *box) {
      auto buttons = devtest::ButtonsOf(box);
      return buttons.size() >= 2 ? buttons[static_cast<size_t>(button)]->GetId() : static_cast<int>(wxID_OK);
    };
  };
  EXPECT_FALSE(PressOk(dialog, answerWith(1))) << "the negative answer";
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("adjusted"), std::string::npos) << boxes_[0];
  EXPECT_EQ(Text(dialog, 15), "2-9");
  EXPECT_EQ(std::string(job.sequenceRange), "2-9");
  EXPECT_EQ(job.accepted, 0);
  EXPECT_TRUE(PressOk(dialog, answerWith(0))) << "the positive answer";
  EXPECT_EQ(job.accepted, 1);
  EXPECT_EQ(zorPageRangeGetDocPageCount(job.range), 2);
  Free(&job);
}

TEST_F(JobDialogs, TheSelectionBecomesTheJobsPages) {
  zorWindSpecs *d = Braille(Words(60));
  ASSERT_NE(d, nullptr);
  d->m_Editor->cursor.offset = 100;
  d->m_SelectionMark.start.offset = 1200;
  zorPrintingInfo job;
  Record(&job, d, ZOR_DLG_EMBOSS);
  wxWindow *dialog = Open(&job);
  ASSERT_NE(dialog, nullptr);
  Click(dialog, 11);
  EXPECT_TRUE(PressOk(dialog));
  ASSERT_NE(job.selectionDoc, nullptr);
  EXPECT_EQ(job.pageCount, 2) << "1,100 characters on pages of 25 x 40";
  EXPECT_EQ(zorPageRangeGetDocPageCount(job.range), 2);
  EXPECT_TRUE(zorEmbossDocument(&job));
  auto out = Out();
  EXPECT_EQ(out.find("l000"), std::string::npos) << "the text before the selection is not embossed";
  zorSelectionDocDestroy(&job.selectionDoc, &job.selectionBuffer, &job.selectionMemory, &job.selectionMarks,
                         &job.selectionFile);
  Free(&job);
}

TEST_F(JobDialogs, TheInkOutputChoicesAreStoredAtOnce) {
  zorWindSpecs *d = Braille(Words(10));
  ASSERT_NE(d, nullptr);
  ZOR_BRAILLE_DIM *dim = zorEmbosserBrailleDim(d->m_EmbosserConfiguration);
  dim->InterlinePrint = 2;
  zorPrintingInfo job;
  Record(&job, d, ZOR_DLG_EMBOSS_TRANSEND);
  wxWindow *dialog = Open(&job);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Checked(dialog, 17)) << "a stored 2 shows braille and ink";
  struct Case {
    int button, interline, options;
  } cases[] = {{18, 1, 3}, {19, 2, 28}, {17, 1, 255}, {19, 2, 28}};
  for (const Case &c : cases) {
    Click(dialog, c.button);
    EXPECT_EQ(dim->InterlinePrint, c.interline) << c.button;
    EXPECT_EQ(job.jobOptions, c.options) << c.button;
  }
  // Braille only needs no ink printer check.
  EXPECT_TRUE(PressOk(dialog));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(job.accepted, 1);
  EXPECT_EQ(job.interline, 2);
  Free(&job);
}

TEST_F(JobDialogs, ThePrintDialogByDocumentKind) {
  zorWindSpecs *d = Braille(Words(10));
  ASSERT_NE(d, nullptr);
  zorPrintingInfo job;
  Record(&job, d, ZOR_DLG_PRINT);
  job.interline = 1;
  wxWindow *dialog = Open(&job);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Enabled(dialog, 17));
  EXPECT_TRUE(Checked(dialog, 17));
  EXPECT_EQ(Text(dialog, 12), Text(dialog, 13)) << "a braille document's pages are numbered in braille";
  Click(dialog, 17);
  EXPECT_TRUE(PressOk(dialog));
  EXPECT_EQ(job.accepted, 1);
  EXPECT_EQ(job.emboss, 0);
  EXPECT_EQ(job.interline, 0);

  // A print document: the box is disabled, its state still copied.
  d->m_Kind = ZOR_WDT_PRINT;
  job.accepted = 0;
  job.interline = 1;
  dialog = Open(&job);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Enabled(dialog, 17));
  EXPECT_NE(Text(dialog, 12), Text(dialog, 13));
  EXPECT_TRUE(PressOk(dialog));
  EXPECT_EQ(job.interline, 1);
  d->m_Kind = ZOR_WDT_BRAILLE;
  Free(&job);
}

TEST_F(JobDialogs, FileEmbossWithTwoCopiesOfTwoPagesTypedIntoTheDialog) {
  zorWindSpecs *d = Braille(Words(60));
  ASSERT_NE(d, nullptr);
  // What the loop writes for those pages and copies without a dialog.
  zorPrintingInfo direct;
  Fill(&direct, d, 2, "2-3");
  EXPECT_TRUE(Emboss(&direct));
  Free(&direct);
  const std::string expected = Out();
  ASSERT_NE(expected.find("l025"), std::string::npos);
  EXPECT_EQ(expected.find("l000"), std::string::npos);
  std::remove(dir_.file("out.brf").c_str());

  bool typed = false;
  devtest::DialogCatcher catcher([&](wxDialog *dialog) {
    if (typed) return static_cast<int>(wxID_OK);   // any message box
    typed = true;
    wxTheApp->CallAfter([dialog] {
      TypeInto(dialog, 7, "2");
      Click(dialog, 13);
      TypeInto(dialog, 15, "2-3");
      Click(dialog, 5100);
    });
    return static_cast<int>(wxID_NONE);   // the job dialog runs
  });
  EXPECT_TRUE(zorPrintJobDialog(d, nullptr, ZOR_DLG_EMBOSS, false, 1));
  EXPECT_TRUE(typed);
  EXPECT_EQ(Out(), expected);
}

TEST_F(JobDialogs, ADialogThatCannotBeMadeIsReported) {
  zorWindSpecs *d = Braille(Words(2));
  ASSERT_NE(d, nullptr);
  zorPrintingInfo job;
  Record(&job, d, 1099);   // no such dialog
  LogCatcher log;
  EXPECT_FALSE(zorRunJobDialogRes(&job));
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(job.accepted, 0);
  Free(&job);
}

TEST(CodesFields, SpecialCodesForDisplay) {
  struct Case {
    std::string in;
    int size;
    std::string out;
  } cases[] = {
      {"\x1e", 4, "\x1c'\x1f"},  {"\x1e", 3, "\x1e"},       {"\x1d", 4, "\x1c-\x1f"},
      {"a\x1e" "b", 6, "a\x1c'\x1f" "b"}, {"abc", 3, "ab"},  {"", 1, ""},
  };
  for (const Case &c : cases) {
    char out[16];
    std::memset(out, 'Z', sizeof out);
    zorConvertSpecialCodesForDisplay(c.in.c_str(), out, c.size);
    EXPECT_EQ(std::string(out), c.out) << c.size;
    EXPECT_LT(std::strlen(out), static_cast<size_t>(c.size));
  }
}

TEST_F(JobDialogs, PlainFieldsAndTheDocumentsEightBitCode) {
  zorWindSpecs *d = Braille(Words(2));
  ASSERT_NE(d, nullptr);
  zorPrintingInfo job;
  Record(&job, d, ZOR_DLG_EMBOSS);
  wxWindow *dialog = Open(&job);
  ASSERT_NE(dialog, nullptr);
  TypeInto(dialog, 7, "12345");
  zorCodesEditSetTitleW(dialog, 7, L"99");
  EXPECT_EQ(Text(dialog, 7), "12345") << "a plain field keeps its text";
  wchar_t wide[4];
  zorCodesEditGetTitleW(dialog, 7, wide, 4);
  EXPECT_EQ(std::wstring(wide), L"123") << "cut to the buffer";
  TypeInto(dialog, 7, "\xc3\xa9t\xc3\xa9");   // "été"
  char bytes[3];
  zorCodesEditGetTitle(dialog, 7, bytes, sizeof bytes);
  unsigned back[4] = {};
  strdsu(bytes, back, 4);
  EXPECT_EQ(back[0], 0xE9u) << "the field's é is the document's é";
  EXPECT_EQ(back[1], static_cast<unsigned>('t'));
  EXPECT_EQ(back[2], 0u) << "nothing past the buffer";
  xvt_vobj_destroy(dialog);
  Free(&job);
}

}  // namespace
