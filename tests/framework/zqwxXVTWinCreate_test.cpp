#include "framework/zqwxXVTWin.h"

#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTDialog.h"
#include "framework/zqwxXVTMDIdwin.h"
#include "framework/zqwxXVTTaskWin.h"
#include "framework/zqwxXVTdwin.h"
#include "tests/framework/xvt_calls_fixture.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/utils.h>

#include <cstring>
#include <vector>

using namespace xvtcalls;

namespace {

struct Seen {
  wxWindow *win;
  int type;
};
std::vector<Seen> gSeen;
long gResult = 0;

long Record(wxWindow *win, s_event *ev) {
  gSeen.push_back({win, ev->type});
  return gResult;
}

std::vector<int> Types() {
  std::vector<int> t;
  for (const Seen &s : gSeen) t.push_back(s.type);
  return t;
}

// The task window of the application, for the document frames to stand under.
class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadResources();
    gSeen.clear();
    gResult = 0;
    xvt_app_create(0, nullptr, 0, nullptr, &config_);
    app_ = zqwxXVTApp::GetXVTApp();
    task_ = dynamic_cast<zqwxXVTTaskWin *>(app_->m_taskWin);
    ASSERT_NE(nullptr, task_);
  }
  void TearDown() override {
    zq_xvt_reset_busy_cursor();
    for (wxWindow *w : made_) w->Destroy();
    wxTheApp->ProcessIdle();
    app_->m_run = 1;
    app_->m_taskWin = nullptr;
    task_->Destroy();
    wxTheApp->ProcessIdle();
  }
  wxWindow *Keep(wxWindow *w) {
    if (w) made_.push_back(w);
    return w;
  }
  XVT_CONFIG config_ = {0, 0, "zindle", "zindle", "tasks", 0, 0};
  zqwxXVTApp *app_ = nullptr;
  zqwxXVTTaskWin *task_ = nullptr;
  std::vector<wxWindow *> made_;
};

}  // namespace

TEST_F(Windows, CreateMakesTheKindShowsItAsFlaggedAndSendsCreate) {
  RCT r = {10, 20, 310, 220};
  wxWindow *doc = Keep(xvt_win_create(W_DOC, &r, "Document", 0, task_, 0x100, -1, Record, 0x77));
  ASSERT_NE(nullptr, dynamic_cast<zqwxXVTMDIdwin *>(doc));
  EXPECT_FALSE(doc->IsShown());   // 0x100: hidden
  ASSERT_EQ(1u, gSeen.size());
  EXPECT_EQ(XVT_EV_CREATE, gSeen[0].type);
  EXPECT_EQ(doc, gSeen[0].win);
  EXPECT_EQ(0x77, xvt_vobj_get_data(doc));
  EXPECT_EQ(task_, xvt_vobj_get_parent(doc));
  EXPECT_EQ("Document", static_cast<wxFrame *>(doc)->GetTitle());
  EXPECT_EQ(wxSize(300, 200), doc->GetSize());
  EXPECT_TRUE(doc->HasFlag(wxCAPTION));   // the frame style is always added
  EXPECT_FALSE(doc->HasFlag(0x100));     // the layer's own flags are no style bits

  gSeen.clear();
  long flags = 0x80 | static_cast<long>(wxVSCROLL);
  wxWindow *drawing = xvt_win_create(W_DBL, nullptr, "view", 0, doc, flags, -1, Record, 0);
  ASSERT_NE(nullptr, dynamic_cast<zqwxXVTdwin *>(drawing));
  EXPECT_TRUE(drawing->IsShown());
  EXPECT_FALSE(drawing->IsEnabled());   // 0x80: disabled
  EXPECT_TRUE(drawing->HasFlag(wxVSCROLL));
  EXPECT_EQ("view", drawing->GetName());
  EXPECT_EQ(std::vector<int>{XVT_EV_CREATE}, Types());

  wxWindow *hidden = xvt_win_create(W_NO_BORDER, nullptr, "", 0, doc, 0x100, -1, nullptr, 0);
  ASSERT_NE(nullptr, dynamic_cast<zqwxXVTdwin *>(hidden));
  EXPECT_FALSE(hidden->IsShown());

  auto *big = static_cast<wxFrame *>(Keep(xvt_win_create(W_DOC, nullptr, "", 0, task_, 0x2000, -1, nullptr, 0)));
  ASSERT_NE(nullptr, big);
  EXPECT_TRUE(big->IsShown());
  EXPECT_TRUE(big->IsMaximized());

  gSeen.clear();
  EXPECT_EQ(nullptr, xvt_win_create(W_MODAL, nullptr, "x", 0, doc, 0, -1, Record, 0));
  EXPECT_EQ(nullptr, xvt_win_create(W_DBL, nullptr, "x", 0, nullptr, 0, -1, Record, 0));   // no parent
  EXPECT_TRUE(gSeen.empty());
}

TEST_F(Windows, DispatchCallsTheHandlerAndTakesABusyLevel) {
  wxWindow *doc = Keep(xvt_win_create(W_DOC, nullptr, "", 0, task_, 0x100, -1, Record, 0));
  wxWindow *drawing = xvt_win_create(W_DBL, nullptr, "", 0, doc, 0, -1, Record, 0);
  gSeen.clear();
  gResult = 9;
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_COMMAND;

  xvt_scr_set_busy_cursor();
  xvt_scr_set_busy_cursor();
  EXPECT_EQ(9, xvt_win_dispatch_event(doc, &ev));
  EXPECT_TRUE(wxIsBusy());   // two levels, one taken
  EXPECT_EQ(9, xvt_win_dispatch_event(drawing, &ev));
  EXPECT_FALSE(wxIsBusy());
  xvt_scr_set_busy_cursor();
  xvt_scr_set_busy_cursor();
  zq_xvt_reset_busy_cursor();
  EXPECT_FALSE(wxIsBusy());

  ASSERT_EQ(2u, gSeen.size());
  EXPECT_EQ(doc, gSeen[0].win);
  EXPECT_EQ(drawing, gSeen[1].win);
  EXPECT_EQ(XVT_EV_COMMAND, gSeen[1].type);

  wxWindow *plain = new wxWindow(doc, wxID_ANY);
  EXPECT_EQ(0, xvt_win_dispatch_event(plain, &ev));   // no handler of the layer
  EXPECT_EQ(0, xvt_win_dispatch_event(task_, &ev));   // the task window made without one
  EXPECT_EQ(0, xvt_win_dispatch_event(NULL_WIN_MARKER, &ev));
  EXPECT_EQ(2u, gSeen.size());
}

TEST_F(Windows, DispatchToADialogCallsItsOwnHandler) {
  gResult = 42;
  wxWindow *dialog = Keep(xvt_dlg_create_res(W_MODELESS, kDialog, 0, Record, 5, nullptr));
  ASSERT_NE(nullptr, dialog);
  gSeen.clear();
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_COMMAND;
  EXPECT_EQ(42, xvt_win_dispatch_event(dialog, &ev));
  ASSERT_EQ(1u, gSeen.size());
  EXPECT_EQ(dialog, gSeen[0].win);
  EXPECT_EQ(5, xvt_vobj_get_data(dialog));

  // Its controls through the dialog and control maps.
  wxWindow *ok = xvt_win_get_ctl(dialog, kOk);
  ASSERT_NE(nullptr, ok);
  EXPECT_EQ(wxID_OK, ok->GetId());
  EXPECT_EQ(nullptr, xvt_win_get_ctl(dialog, kUnregistered));
}

TEST_F(Windows, DestroyingAModalDialogEndsItsLoopWithZero) {
  static wxWindow *made = nullptr;
  made = nullptr;
  auto handler = [](wxWindow *win, s_event *ev) -> long {
    if (ev->type == XVT_EV_CREATE || ev->type == XVT_EV_DESTROY) gSeen.push_back({win, ev->type});
    if (ev->type == XVT_EV_CREATE) {
      made = win;
      // Once the modal loop runs, as a click on a button of the dialog would.
      wxTheApp->CallAfter([win] { xvt_vobj_destroy(win); });
    }
    return 0;
  };
  wxWindow *dialog = xvt_dlg_create_res(W_MODAL, kDialog, 0, handler, 0, nullptr);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(made, dialog);
  EXPECT_EQ((std::vector<int>{XVT_EV_CREATE, XVT_EV_DESTROY}), Types());
  EXPECT_EQ(0, static_cast<wxDialog *>(dialog)->GetReturnCode());
  EXPECT_FALSE(static_cast<wxDialog *>(dialog)->IsModal());
  wxTheApp->ProcessIdle();
}

TEST_F(Windows, DestroyingADocumentWindowTellsItsHandler) {
  wxWindow *doc = xvt_win_create(W_DOC, nullptr, "", 0, task_, 0x100, -1, Record, 0);
  ASSERT_NE(nullptr, doc);
  gSeen.clear();
  xvt_vobj_destroy(doc);
  EXPECT_EQ(std::vector<int>{XVT_EV_DESTROY}, Types());
  EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(doc));
  wxTheApp->ProcessIdle();

  wxWindow *frameless = Keep(new wxFrame(nullptr, wxID_ANY, "other"));
  xvt_vobj_destroy(frameless);   // any other window: nothing
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frameless));
}

TEST_F(Windows, TitlesAndPicturesOfTheLayersWindows) {
  wxWindow *doc = Keep(xvt_win_create(W_DOC, nullptr, "Title", 0, task_, 0x100, -1, nullptr, 0));
  char narrow[16];
  wchar_t wide[16];
  EXPECT_STREQ("Title", xvt_vobj_get_title(doc, narrow, sizeof narrow));
  EXPECT_EQ(nullptr, xvt_vobj_get_title_unicode(doc, wide, sizeof wide));
  xvt_vobj_set_title(doc, "New");
  EXPECT_EQ("New", static_cast<wxFrame *>(doc)->GetTitle());
  xvt_vobj_set_title_unicode(doc, L"Wide");
  EXPECT_EQ("Wide", static_cast<wxFrame *>(doc)->GetTitle());
  EXPECT_EQ(nullptr, xvt_vobj_get_title(task_, narrow, sizeof narrow));   // the task window: none

  auto *drawing = dynamic_cast<zqwxXVTdwin *>(xvt_win_create(W_DBL, nullptr, "", 0, doc, 0, -1, nullptr, 0));
  ASSERT_NE(nullptr, drawing);
  auto *picture = new wxBitmap(8, 8);
  xvt_vobj_set_attr(drawing, ATTR_QUOR_BACKGROUND_PICTURE, reinterpret_cast<long>(picture));
  EXPECT_EQ(picture, drawing->GetBackgroundBitmap());
  xvt_vobj_set_attr(drawing, ATTR_QUOR_BACKGROUND_PICTURE, 0);   // deletes the old one
  EXPECT_EQ(nullptr, drawing->GetBackgroundBitmap());

  auto *dialog = dynamic_cast<zqwxXVTDialog *>(Keep(xvt_dlg_create_res(W_MODELESS, kDialog, 0, nullptr, 0, nullptr)));
  ASSERT_NE(nullptr, dialog);
  picture = new wxBitmap(8, 8);
  xvt_vobj_set_attr(dialog, ATTR_QUOR_BACKGROUND_PICTURE, reinterpret_cast<long>(picture));
  EXPECT_EQ(picture, dialog->GetBackgroundBitmap());
}
