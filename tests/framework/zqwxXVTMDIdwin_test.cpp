#include "framework/zqwxXVTMDIdwin.h"

#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTMaps.h"
#include "framework/zqwxXVTTaskWin.h"
#include "framework/zqwxXVTdwin.h"
#include "tests/framework/zqwxgui_test.h"

#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <vector>

namespace {

struct Seen {
  wxWindow *win;
  s_event ev;
};
std::vector<Seen> gDoc, gTask;

long DocHandler(wxWindow *win, s_event *ev) {
  gDoc.push_back({win, *ev});
  return 0;
}
long TaskHandler(wxWindow *win, s_event *ev) {
  gTask.push_back({win, *ev});
  return 0;
}

class DocumentFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(zqtest::LoadFrameworkXrc("test_mb.xrc"));
    zqwxXVTRegisterMenuBar(1000, "TEST_MB");
    zqwxXVTRegisterMenuItem(1100, "TEST_MB_FILE");
    zqwxXVTRegisterMenuItem(1101, "TEST_MB_FILE_NEW");
    zqwxXVTRegisterMenuItem(1102, "TEST_MB_FILE_OPEN");
  }
  void SetUp() override {
    gDoc.clear();
    gTask.clear();
    xvt_app_create(0, nullptr, 0, TaskHandler, &config_);
    app_ = zqwxXVTApp::GetXVTApp();
    ASSERT_NE(nullptr, app_);
    task_ = dynamic_cast<zqwxXVTTaskWin *>(app_->m_taskWin);
    ASSERT_NE(nullptr, task_);
    gTask.clear();
  }
  void TearDown() override {
    app_->m_taskWin = nullptr;
    task_->Destroy();
    wxTheApp->ProcessIdle();
  }
  zqwxXVTMDIdwin *MakeDoc(const wxString &title = "Document") {
    return new zqwxXVTMDIdwin(task_, wxID_ANY, title, DocHandler, wxPoint(30, 30), wxSize(300, 200),
                              wxDEFAULT_FRAME_STYLE, title);
  }
  XVT_CONFIG config_ = {1000, 0, "zindle", "zindle", "Zindle tasks", 0, 0};
  zqwxXVTApp *app_ = nullptr;
  zqwxXVTTaskWin *task_ = nullptr;
};

}  // namespace

TEST_F(DocumentFrame, IsATopLevelFrameOfTheTaskWindow) {
  zqwxXVTMDIdwin *doc = MakeDoc();
  EXPECT_TRUE(doc->IsTopLevel());
  EXPECT_EQ(task_, doc->GetParent());
  EXPECT_EQ("Document", doc->GetTitle());
  EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW), doc->GetBackgroundColour());
  EXPECT_EQ(W_DOC, xvt_vobj_get_type(doc));
  EXPECT_EQ(&DocHandler, doc->GetHandler());
  EXPECT_STREQ(L"zqwxXVTMDIdwin", doc->GetClassInfo()->GetClassName());
  zqwxXVTMDIdwin plain;
  EXPECT_EQ(nullptr, plain.GetHandler());
  EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW), plain.GetBackgroundColour());
  EXPECT_TRUE(gDoc.empty());   // the create event is the window layer's to send
  doc->Destroy();
}

TEST_F(DocumentFrame, ItsOwnMenuBarSendsCommandsToTheTaskHandler) {
  zq_xvt_reload_menu(task_);
  zqwxXVTMDIdwin *doc = MakeDoc();
  wxMenuBar *bar = doc->GetMenuBar();
  ASSERT_NE(nullptr, bar);
  EXPECT_NE(task_->GetMenuBar(), bar);
  ASSERT_NE(nullptr, bar->FindItem(1102));
  EXPECT_TRUE(doc->ProcessCommand(1102));
  ASSERT_EQ(1u, gTask.size());
  EXPECT_EQ(XVT_EV_COMMAND, gTask[0].ev.type);
  EXPECT_EQ(1102, gTask[0].ev.v.cmd.tag);
  EXPECT_TRUE(gDoc.empty());
  doc->Destroy();
}

TEST_F(DocumentFrame, CloseBoxSendsCloseAndTheFrameStays) {
  zqwxXVTMDIdwin *doc = MakeDoc();
  doc->Show();
  gDoc.clear();   // showing sends size and activation
  EXPECT_FALSE(doc->Close());   // vetoed: the application decides
  ASSERT_EQ(1u, gDoc.size());
  EXPECT_EQ(XVT_EV_CLOSE, gDoc[0].ev.type);
  EXPECT_EQ(doc, gDoc[0].win);
  wxTheApp->ProcessIdle();
  EXPECT_TRUE(doc->IsShown());
  EXPECT_TRUE(wxTopLevelWindows.Find(doc) != nullptr);
  doc->Destroy();
}

TEST_F(DocumentFrame, SizeAndActivationEvents) {
  zqwxXVTMDIdwin *doc = MakeDoc();
  wxSizeEvent size(wxSize(410, 280));
  doc->HandleWindowEvent(size);
  wxActivateEvent on(wxEVT_ACTIVATE, true), off(wxEVT_ACTIVATE, false);
  doc->HandleWindowEvent(on);
  doc->HandleWindowEvent(off);
  ASSERT_EQ(3u, gDoc.size());
  EXPECT_EQ(XVT_EV_SIZE, gDoc[0].ev.type);
  EXPECT_EQ(410, gDoc[0].ev.v.size.width);
  EXPECT_EQ(280, gDoc[0].ev.v.size.height);
  EXPECT_EQ(XVT_EV_FOCUS, gDoc[1].ev.type);
  EXPECT_TRUE(gDoc[1].ev.v.active);
  EXPECT_EQ(XVT_EV_FOCUS, gDoc[2].ev.type);
  EXPECT_FALSE(gDoc[2].ev.v.active);
  doc->Destroy();
}

TEST_F(DocumentFrame, SizingHidesTheCaretsOfEveryDescendant) {
  zqwxXVTMDIdwin *doc = MakeDoc();
  auto *view = new zqwxXVTdwin(doc, wxID_ANY, nullptr, wxPoint(0, 0), wxSize(100, 100), 0, "view");
  auto *panel = new wxPanel(doc, wxID_ANY, wxPoint(100, 0), wxSize(100, 100));
  auto *deep = new zqwxXVTdwin(panel, wxID_ANY, nullptr, wxPoint(0, 0), wxSize(50, 50), 0, "deep");
  std::vector<wxCaret *> carets;
  for (wxWindow *w : std::vector<wxWindow *>{doc, view, deep}) {
    auto *caret = new wxCaret(w, 8, 14);
    w->SetCaret(caret);
    caret->Show();
    carets.push_back(caret);
  }
  carets[2]->Show();   // shown twice: one hide would not hide it
  doc->Show();
  gDoc.clear();
  wxSizeEvent sizing(wxSize(350, 250), doc->GetId());
  sizing.SetEventType(wxEVT_SIZING);
  sizing.SetEventObject(doc);
  doc->HandleWindowEvent(sizing);
  for (wxCaret *c : carets) EXPECT_FALSE(c->IsVisible());
  EXPECT_TRUE(gDoc.empty());   // sizing sends nothing
  doc->Destroy();
}

TEST_F(DocumentFrame, TheTaskFrameShowsOnlyWhenNoDocumentFrameIsLeft) {
  task_->ShowMenuFrame(true);
  ASSERT_TRUE(task_->IsShown());
  zqwxXVTMDIdwin *first = MakeDoc("first");
  EXPECT_FALSE(task_->IsShown());
  zqwxXVTMDIdwin *second = MakeDoc("second");
  first->Destroy();
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(task_->IsShown());
  second->Destroy();
  wxTheApp->ProcessIdle();
  EXPECT_TRUE(task_->IsShown());

  // Two frames going at the same idle time: the task frame still shows.
  task_->ShowMenuFrame(false);
  zqwxXVTMDIdwin *third = MakeDoc("third"), *fourth = MakeDoc("fourth");
  third->Destroy();
  fourth->Destroy();
  wxTheApp->ProcessIdle();
  EXPECT_TRUE(task_->IsShown());
  task_->ShowMenuFrame(false);
}

TEST_F(DocumentFrame, SetFontChangesTheFrameOnlyForAnotherFont) {
  zqwxXVTMDIdwin *doc = MakeDoc();
  EXPECT_TRUE(doc->SetFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans"))));
  EXPECT_FALSE(doc->SetFont(wxFont(wxFontInfo(12).FaceName("DejaVu Sans"))));
  EXPECT_TRUE(doc->SetFont(wxFont(wxFontInfo(12).FaceName("DejaVu Serif"))));
  EXPECT_EQ("DejaVu Serif", doc->GetFont().GetFaceName());
  EXPECT_TRUE(doc->SetFont(wxNullFont));
  EXPECT_FALSE(doc->SetFont(wxNullFont));
}

TEST_F(DocumentFrame, SetFontDuringAPaintReachesThePaintContext) {
  zqwxXVTMDIdwin *doc = MakeDoc();
  wxBitmap canvas(8, 8);
  wxMemoryDC dc(canvas);
  dc.SetFont(wxFont(wxFontInfo(9)));
  {
    xvtDrawingContextFactoryPaintLock lock(doc, &dc);
    doc->SetFont(wxFont(wxFontInfo(21)));
  }
  EXPECT_EQ(21, dc.GetFont().GetPointSize());
  EXPECT_EQ(21, doc->GetFont().GetPointSize());
  doc->Destroy();
}
