#include "framework/zqwxXVTHandlerMap.h"

#include "framework/zqwxXVTMaps.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <vector>

namespace {

struct Call {
  wxWindow *win;
  s_event ev;
};
std::vector<Call> gCalls;
zqwxXVTHandlerMap *gNested = nullptr;   // the entry that re-enters itself
wxWindow *gDialog = nullptr;

long Record(wxWindow *win, s_event *ev) {
  gCalls.push_back({win, *ev});
  return 7;
}

// Delivers the same event again from inside itself, as a handler that opens
// a message box which triggers further events of its dialog.
long Reenter(wxWindow *win, s_event *ev) {
  gCalls.push_back({win, *ev});
  zqwxXVTDeliver(*gNested, gDialog, ev);
  return 0;
}

class DialogEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    dialog_ = new wxDialog(nullptr, wxID_ANY, "d");
    gDialog = dialog_;
    zqwxXVTRegisterControl(1500, 5102, "TEST_DLG_CHECK");
    zqwxXVTRegisterControl(1500, 5103, "TEST_DLG_LIST");
    zqwxXVTRegisterControl(1500, 5104, "TEST_DLG_EDIT");
    check_ = new wxCheckBox(dialog_, XRCID("TEST_DLG_CHECK"), "c");
    list_ = new wxListBox(dialog_, XRCID("TEST_DLG_LIST"));
    edit_ = new wxTextCtrl(dialog_, XRCID("TEST_DLG_EDIT"), "text");
    button_ = new wxButton(dialog_, XRCID("TEST_DLG_UNREGISTERED"), "b");
    book_ = new wxNotebook(dialog_, wxID_ANY);
    page0_ = new wxPanel(book_);
    page1_ = new wxPanel(book_);
    book_->AddPage(page0_, "0");
    book_->AddPage(page1_, "1");
    onPage1_ = new wxButton(page1_, wxID_ANY, "p");
    stray_ = new wxPanel(dialog_);
    onStray_ = new wxButton(stray_, wxID_ANY, "s");
    maps_ = {new zqwxXVTHandlerMap(dialog_, ~0UL, Record), new zqwxXVTHandlerMap(page0_, ~0UL, Record),
             new zqwxXVTHandlerMap(page1_, ~0UL, Record)};
  }
  void TearDown() override {
    for (auto *m : maps_) delete m;
    dialog_->Destroy();
  }
  wxDialog *dialog_;
  wxCheckBox *check_;
  wxListBox *list_;
  wxTextCtrl *edit_;
  wxButton *button_, *onPage1_, *onStray_;
  wxNotebook *book_;
  wxPanel *page0_, *page1_, *stray_;
  zqwxXVTHandlerMaps maps_;
};

}  // namespace

TEST_F(DialogEvents, CheckBoxIsSetBackBeforeItsNotice) {
  check_->SetValue(true);   // as wx leaves it after a click on an unchecked box
  wxCommandEvent click(wxEVT_CHECKBOX, check_->GetId());
  click.SetEventObject(check_);
  s_event ev;
  ASSERT_TRUE(zqwxXVTMakeControlNotice(click, &ev));
  EXPECT_FALSE(check_->GetValue());
  EXPECT_EQ(XVT_EV_CONTROL, ev.type);
  EXPECT_EQ(5102, ev.v.ctl.id);
  EXPECT_EQ(WC_CHECKBOX, ev.v.ctl.ci.type);
  EXPECT_EQ(check_, ev.v.ctl.ci.win);
}

TEST_F(DialogEvents, ControlNoticesByKind) {
  struct Case { wxEventType type; wxWindow *control; int wantId; WIN_TYPE wantKind; bool wantDouble; };
  const Case cases[] = {
      {wxEVT_LISTBOX, list_, 5103, WC_LBOX, false},
      {wxEVT_LISTBOX_DCLICK, list_, 5103, WC_LBOX, true},
      {wxEVT_TEXT, edit_, 5104, WC_EDIT, false},
      {wxEVT_BUTTON, button_, 0, WC_PUSHBUTTON, false},   // never registered: number 0
  };
  for (const Case &c : cases) {
    wxCommandEvent e(c.type, c.control->GetId());
    e.SetEventObject(c.control);
    s_event ev;
    ASSERT_TRUE(zqwxXVTMakeControlNotice(e, &ev));
    EXPECT_EQ(c.wantId, ev.v.ctl.id);
    EXPECT_EQ(c.wantKind, ev.v.ctl.ci.type);
    EXPECT_EQ(c.wantDouble, ev.v.ctl.ci.v.lbox.dbl_click);
  }
  wxCommandEvent slider(wxEVT_SLIDER, 1);
  slider.SetEventObject(button_);
  s_event ev;
  EXPECT_FALSE(zqwxXVTMakeControlNotice(slider, &ev));
  wxCommandEvent noWindow(wxEVT_BUTTON, 1);
  EXPECT_FALSE(zqwxXVTMakeControlNotice(noWindow, &ev));
}

TEST_F(DialogEvents, FocusNoticesForTextControlsOnly) {
  EXPECT_TRUE(zqwxXVTTakesFocusNotice(edit_));
  EXPECT_FALSE(zqwxXVTTakesFocusNotice(button_));
  EXPECT_FALSE(zqwxXVTTakesFocusNotice(list_));
  EXPECT_FALSE(zqwxXVTTakesFocusNotice(nullptr));
  EXPECT_FALSE(zqwxXVTTakesFocusNotice(NULL_WIN_MARKER));
  s_event ev;
  zqwxXVTMakeFocusNotice(edit_, true, &ev);
  EXPECT_EQ(5104, ev.v.ctl.id);
  EXPECT_EQ(W_NONE, ev.v.ctl.ci.type);
  EXPECT_EQ(nullptr, ev.v.ctl.ci.win);
  EXPECT_TRUE(ev.v.ctl.ci.v.edit.focus_change);
  EXPECT_TRUE(ev.v.ctl.ci.v.edit.active);
}

TEST_F(DialogEvents, EventsReachTheEntryOfTheirPage) {
  EXPECT_EQ(0, zqwxXVTResolveEntry(check_, dialog_));
  EXPECT_EQ(0, zqwxXVTResolveEntry(dialog_, dialog_));   // no parent
  EXPECT_EQ(2, zqwxXVTResolveEntry(onPage1_, dialog_));
  EXPECT_EQ(-1, zqwxXVTResolveEntry(onStray_, dialog_));

  s_event ev{};
  ev.type = XVT_EV_CONTROL;
  EXPECT_EQ(7, zqwxXVTDeliverFrom(maps_, dialog_, onPage1_, &ev));
  ASSERT_EQ(1u, gCalls.size());
  EXPECT_EQ(dialog_, gCalls[0].win);   // the dialog, also for a page's handler
  EXPECT_EQ(0, zqwxXVTDeliverFrom(maps_, dialog_, onStray_, &ev));
  EXPECT_EQ(1u, gCalls.size());
}

TEST_F(DialogEvents, AHandlerRunsAtMostTwiceAtOnce) {
  zqwxXVTHandlerMap entry(dialog_, ~0UL, Reenter);
  gNested = &entry;
  s_event ev{};
  zqwxXVTDeliver(entry, dialog_, &ev);
  EXPECT_EQ(2u, gCalls.size());   // the third nested event is dropped
  EXPECT_EQ(0, entry.depth);
}

TEST_F(DialogEvents, CreateGoesToEveryEntryLastFirst) {
  zqwxXVTSendToAll(maps_, XVT_EV_CREATE);
  ASSERT_EQ(3u, gCalls.size());
  EXPECT_EQ(page1_, gCalls[0].win);
  EXPECT_EQ(page0_, gCalls[1].win);
  EXPECT_EQ(dialog_, gCalls[2].win);
  for (const Call &c : gCalls) EXPECT_EQ(XVT_EV_CREATE, c.ev.type);
}
