// The progress window of the print and emboss loops, built in as dialog
// 28000, driven through its real controls.
#include "framework/zqwxXVTPrint.h"

#include "framework/zqwxXVTDialog.h"
#include "framework/zqwxXVTMaps.h"
#include "framework/zqwxXVTWin.h"
#include "tests/framework/zqwxgui_test.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/stattext.h>

#include <cstring>
#include <string>

namespace {

// The buffer behind utf8_str() may be a temporary, so the bytes are copied into a string before
// the expression ends.
std::string Utf8(const wxString &s) { return std::string(s.utf8_str().data()); }

std::string Label(wxWindow *dialog, int control) {
  auto *text = dynamic_cast<wxStaticText *>(xvt_win_get_ctl(dialog, control));
  return text ? Utf8(text->GetLabel()) : "<none>";
}

// Stands in for the count: with count 3 it writes "page three", so "Page %d" becomes "Page page
// three". The doubled word shows that the callback's text went in where the number would have.
void CountInWords(s_qws_print_rcd *record, char *buffer, int size) {
  snprintf(buffer, static_cast<size_t>(size), "page %s", record->count == 3 ? "three" : "other");
}

// Opens a fresh progress window on a zeroed record for each test. The record belongs to the
// fixture because the window goes on writing the cancel flag into it while it is open, so it has
// to outlive the dialog.
class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    // Texts without a translation stand as their keys.
    zqwxXVTRegisterString(28000, "Page %d");
    zqwxXVTRegisterString(28001, "%s of %d");
    zqwxXVTRegisterString(28002, "100% done, %d left %d");
    zqwxXVTRegisterString(28003, "Finished");
    zqwxXVTRegisterString(28004, wxString(45, 't') + " %d");   // 48 bytes: the longest a text may be
    zqwxXVTRegisterString(27999, "Outside %d");
    memset(&record_, 0, sizeof record_);
    // Neither 0 nor 1, so the later check for 0 proves that creating the window resets the flag.
    record_.cancel = 7;
    dialog_ = qws_print_progress_create(&record_, "Printing Chapter One", ZQ_XVT_PROGRESS_DIALOG);
    ASSERT_NE(nullptr, dialog_);
  }
  void TearDown() override {
    // The dialog is still null if creation failed in SetUp, as TearDown runs after a fatal failure
    // there too. The check that follows makes sure the next test starts with no progress window
    // registered.
    if (dialog_) xvt_vobj_destroy(dialog_);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(nullptr, gPrintProgressDialog);
  }
  s_qws_print_rcd record_;
  wxWindow *dialog_ = nullptr;
};

}  // namespace

TEST_F(Progress, OpensCentredAndShownWithItsTitle) {
  EXPECT_EQ(0, record_.cancel);
  EXPECT_EQ(dialog_, gPrintProgressDialog);
  EXPECT_TRUE(dialog_->IsShown());
  EXPECT_EQ("Printing Chapter One", Label(dialog_, 11));
  wxRect screen = wxDisplay(0u).GetGeometry();
  wxRect box = dialog_->GetRect();
  // Halving odd sizes and positions in integers loses up to a pixel on either side, hence the
  // tolerance of 2.
  EXPECT_NEAR(screen.x + screen.width / 2, box.x + box.width / 2, 2);
  EXPECT_NEAR(screen.y + screen.height / 2, box.y + box.height / 2, 2);
  // Both refused calls are made while the first window is open: a null record, then a dialog
  // number that does not exist.
  EXPECT_EQ(nullptr, qws_print_progress_create(nullptr, "x", ZQ_XVT_PROGRESS_DIALOG));
  s_qws_print_rcd other = {};
  EXPECT_EQ(nullptr, qws_print_progress_create(&other, "x", 4711));   // no such dialog
}

TEST_F(Progress, TextsShowTheCountOrTheCallbacksText) {
  const struct {
    const char *name;
    int number;
    bool callback;
    int count;
    const char *shown;
  } cases[] = {
      {"CountInTheText", 28000, false, 12, "Page 12"},
      {"CallbackText", 28000, true, 3, "Page page three"},
      {"NoDirectiveNoCallback", 28003, true, 3, "Finished"},
      {"NoDirectiveTheCountIsUnused", 28003, false, 3, "Finished"},
      // Only the first "%d" is a conversion; no "%s" ever reads the count.
      {"OtherDirectivesStand", 28001, false, 5, "%s of 5"},
      {"PercentSignsStand", 28002, false, 9, "100% done, 9 left %d"},
      {"OutsideTheProgressTexts", 27999, false, 1, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from "old" shows that the update really wrote the label. For number 27999 the
    // expected text is empty, so there the old text has to be cleared, not merely left alone.
    xvt_vobj_set_title(xvt_win_get_ctl(dialog_, 12), "old");
    record_.count = c.count;
    record_.count_text = c.callback ? CountInWords : nullptr;
    qws_print_progress_update(&record_, dialog_, c.number);
    EXPECT_EQ(c.shown, Label(dialog_, 12));
  }
}

TEST_F(Progress, ALongTextIsCutAndNoWindowWritesTheFallback) {
  // Fills the whole buffer and writes no terminator, so the update must end the text itself and
  // not rely on the callback for it.
  record_.count_text = [](s_qws_print_rcd *, char *buffer, int size) { memset(buffer, 'n', static_cast<size_t>(size)); };
  qws_print_progress_update(&record_, dialog_, 28004);
  // The 45 letters and the space take 46 bytes of the 111, which leaves room for 65 of the
  // callback's.
  EXPECT_EQ(std::string(45, 't') + " " + std::string(65, 'n'), Label(dialog_, 12));   // cut to 111 bytes
  record_.count_text = nullptr;
  record_.count = 4;
  // With no window passed, the text goes to the record's fallback window, here the same dialog, so
  // its label can be read back.
  record_.fallback_window = dialog_;
  qws_print_progress_update(&record_, nullptr, 28000);
  EXPECT_EQ("Page 4", Label(dialog_, 12));
  record_.fallback_window = nullptr;
  qws_print_progress_update(&record_, nullptr, 28000);   // nothing to write: nothing happens
  qws_print_progress_update(nullptr, dialog_, 28000);
}

// The cases run one after another on the same dialog. Any way of cancelling that closed it would
// break the cases after it, so visibility and the global pointer are checked after each one.
TEST_F(Progress, EveryWayOfCancellingLeavesTheWindowOpen) {
  auto *cancel = dynamic_cast<wxButton *>(xvt_win_get_ctl(dialog_, 16));
  ASSERT_NE(nullptr, cancel);
  const struct {
    const char *name;
    std::function<void()> act;
    bool cancels;
  } cases[] = {
      {"CancelButton",
       [&] {
         // Sent straight to the button's handlers, with no pointer or focus needed; the id and the
         // event object make it look like a click of that button.
         wxCommandEvent click(wxEVT_BUTTON, cancel->GetId());
         click.SetEventObject(cancel);
         cancel->ProcessWindowEvent(click);
       },
       true},
      {"CloseBox", [&] { dialog_->Close(); }, true},
      {"Escape",
       [&] {
         // The hook event is what wx sends for a key before the focused control sees it, so Escape
         // is tried here at the level of the whole dialog. Unlike the other cases this one pumps
         // events before the flag is read.
         wxKeyEvent key(wxEVT_CHAR_HOOK);
         key.m_keyCode = WXK_ESCAPE;
         key.SetEventObject(dialog_);
         dialog_->ProcessWindowEvent(key);
         zqtest::Pump(50);
       },
       true},
      {"SpaceCharacter", [&] { s_event ev{}; ev.type = XVT_EV_CHAR; ev.v.chr.ch = ' '; xvt_win_dispatch_event(dialog_, &ev); }, true},
      {"ReturnCharacter", [&] { s_event ev{}; ev.type = XVT_EV_CHAR; ev.v.chr.ch = 13; xvt_win_dispatch_event(dialog_, &ev); }, true},
      {"LineFeedCharacter", [&] { s_event ev{}; ev.type = XVT_EV_CHAR; ev.v.chr.ch = 10; xvt_win_dispatch_event(dialog_, &ev); }, true},
      {"EscapeCharacter", [&] { s_event ev{}; ev.type = XVT_EV_CHAR; ev.v.chr.ch = 27; xvt_win_dispatch_event(dialog_, &ev); }, true},
      {"OtherCharacter", [&] { s_event ev{}; ev.type = XVT_EV_CHAR; ev.v.chr.ch = 'a'; xvt_win_dispatch_event(dialog_, &ev); }, false},
      {"CancelControlOfAResource",
       [&] { s_event ev{}; ev.type = XVT_EV_CONTROL; ev.v.ctl.id = 5101; xvt_win_dispatch_event(dialog_, &ev); }, true},
      {"AnotherControl",
       [&] { s_event ev{}; ev.type = XVT_EV_CONTROL; ev.v.ctl.id = 11; xvt_win_dispatch_event(dialog_, &ev); }, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case, so a flag set by an earlier case cannot pass for this one, and the two
    // cases that must not cancel can be seen to leave it at 0.
    record_.cancel = 0;
    c.act();
    EXPECT_EQ(c.cancels ? 1 : 0, record_.cancel);
    EXPECT_TRUE(dialog_->IsShown());
    EXPECT_EQ(dialog_, gPrintProgressDialog);
  }
}
