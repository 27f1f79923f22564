/*
 * Drives the task window, the application calls around it and the maps between the application's
 * numbers and wx ids. A recording handler is passed to xvt_app_create, and the tests compare what
 * it collected with the wx action they triggered. The menu resources and their numbers must be in
 * place before a menu reload, so the suite registers them first. The last tests need no task
 * window and check page information, default drawing tools and map lookups.
 */
#include "framework/zqwxXVTTaskWin.h"

#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTDraw.h"
#include "framework/zqwxXVTMaps.h"
#include "framework/zqwxXVTPrint.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <vector>

namespace {

// Holds the event by value, so it can be examined after the handler has returned.
struct Seen {
  wxWindow *win;
  s_event ev;
};
std::vector<Seen> gSeen;

long TaskHandler(wxWindow *win, s_event *ev) {
  gSeen.push_back({win, *ev});
  return 0;
}

std::vector<int> Types() {
  std::vector<int> t;
  for (const Seen &s : gSeen) t.push_back(s.ev.type);
  return t;
}

class TaskWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(zqwxApp::GetXRCFile()->Load(wxString::FromUTF8(zqtest::DataPath("framework/test_mb.xrc"))));
    zqwxXVTRegisterMenuBar(1000, "TEST_MB");
    zqwxXVTRegisterMenuItem(1100, "TEST_MB_FILE");
    zqwxXVTRegisterMenuItem(1101, "TEST_MB_FILE_NEW");
    zqwxXVTRegisterMenuItem(1102, "TEST_MB_FILE_OPEN");
    zqwxXVTRegisterMenuItem(1110, "TEST_MB_FILE_RECENT");
    zqwxXVTRegisterMenuItem(1111, "TEST_MB_FILE_RECENT_ONE");
  }
  void SetUp() override {
    // Emptied before the application is created, because creation already sends an event that the
    // first test counts.
    gSeen.clear();
    xvt_app_create(0, nullptr, 0x5, TaskHandler, &config_);
    app_ = zqwxXVTApp::GetXVTApp();
    ASSERT_NE(nullptr, app_);
    task_ = dynamic_cast<zqwxXVTTaskWin *>(app_->m_taskWin);
    ASSERT_NE(nullptr, task_);
  }
  void TearDown() override {
    // A test may have ended the application and left the run flag at 0, so it is set again. The
    // pointer is dropped before the window goes, so the application object does not keep the
    // address of a deleted window.
    app_->m_run = 1;
    app_->m_taskWin = nullptr;
    task_->Destroy();
    wxTheApp->ProcessIdle();   // let wx delete it
  }
  XVT_CONFIG config_ = {1000, 0, "zindle", "zindle", "Zindle tasks", 0, 0};
  zqwxXVTApp *app_ = nullptr;
  zqwxXVTTaskWin *task_ = nullptr;
};

}  // namespace

TEST_F(TaskWindow, CreateSendsOneCreateEventAndStaysHidden) {
  ASSERT_EQ(1u, gSeen.size());
  EXPECT_EQ(XVT_EV_CREATE, gSeen[0].ev.type);
  EXPECT_EQ(task_, gSeen[0].win);
  EXPECT_FALSE(task_->IsShown());
  EXPECT_EQ(0x5u, app_->m_appFlags);
  EXPECT_EQ("Zindle tasks", task_->GetTitle());
  EXPECT_EQ(nullptr, task_->GetMenuBar());   // the menus come with the first reload
}

TEST_F(TaskWindow, MenuItemsCarryTheApplicationsNumbers) {
  zq_xvt_reload_menu(task_);
  wxMenuBar *bar = task_->GetMenuBar();
  ASSERT_NE(nullptr, bar);
  wxMenu *file = nullptr;
  ASSERT_NE(nullptr, bar->FindItem(1102, &file));
  ASSERT_NE(nullptr, file);
  EXPECT_NE(nullptr, bar->FindItem(1111));   // inside the submenu
  EXPECT_NE(nullptr, bar->FindItem(1110));
  // An item with no registered number stays reachable under the id that its XRC name gives it.
  EXPECT_NE(nullptr, bar->FindItem(XRCID("TEST_MB_FILE_UNMAPPED")));   // no number: wx id kept

  gSeen.clear();
  // Sent from the menu that holds the item, as a real choice would be; the application's number
  // comes back as the command's tag.
  file->SendEvent(1102);
  ASSERT_EQ(1u, gSeen.size());
  EXPECT_EQ(XVT_EV_COMMAND, gSeen[0].ev.type);
  EXPECT_EQ(1102, gSeen[0].ev.v.cmd.tag);
  EXPECT_EQ(task_, gSeen[0].win);

  gSeen.clear();
  // A menu event with id 0 must not reach the handler as a command.
  wxCommandEvent zero(wxEVT_MENU, 0);
  task_->GetEventHandler()->ProcessEvent(zero);
  EXPECT_TRUE(gSeen.empty());

  task_->SetMenuBar(bar);   // the same menu bar again is kept
  EXPECT_EQ(bar, task_->GetMenuBar());
  EXPECT_NE(nullptr, bar->FindItem(1101));
  zq_xvt_reload_menu(task_);   // reloaded, the bar stays and is the resources' again
  EXPECT_EQ(bar, task_->GetMenuBar());
  EXPECT_NE(nullptr, bar->FindItem(1111));
}

TEST_F(TaskWindow, CloseOnlyTellsTheHandler) {
  gSeen.clear();
  // The default wx close handler would destroy the window. Here the handler is only told, and the
  // window stays until something destroys it explicitly.
  task_->Close();
  EXPECT_EQ(std::vector<int>{XVT_EV_CLOSE}, Types());
  EXPECT_FALSE(task_->IsBeingDeleted());
}

TEST_F(TaskWindow, DestroySendsDestroyAndClearsTheRunFlag) {
  gSeen.clear();
  xvt_app_destroy();
  EXPECT_EQ(std::vector<int>{XVT_EV_DESTROY}, Types());
  EXPECT_EQ(0, app_->m_run);
}

TEST(XvtApp, EscapeGivesPageInformation) {
  // The outputs come in the order height, width, vertical and horizontal resolution. Without a
  // print record the call returns 0 but still fills them with default values.
  long h = 0, w = 0, v = 0, r = 0;
  EXPECT_EQ(0, xvt_app_escape(0, static_cast<PRINT_RCD *>(nullptr), &h, &w, &v, &r));
  EXPECT_EQ((std::vector<long>{1150, 850, 100, 100}), (std::vector<long>{h, w, v, r}));
  PRINT_RCD rcd{};
  // Page sides and resolutions are all different, so a swapped pair would show: 6600 high, 4800
  // wide, ppi[1] for vertical and ppi[0] for horizontal.
  rcd.page = {0, 0, 4800, 6600};
  rcd.ppi[0] = 600;
  rcd.ppi[1] = 300;
  rcd.printer_dc = reinterpret_cast<wxDC *>(&rcd);   // present; never used as a context here
  EXPECT_EQ(1, xvt_app_escape(0, &rcd, &h, &w, &v, &r));
  EXPECT_EQ((std::vector<long>{6600, 4800, 300, 600}), (std::vector<long>{h, w, v, r}));
  // An escape code other than 0 returns 0 here and must leave the output alone, which the -1 makes
  // visible.
  h = -1;
  EXPECT_EQ(0, xvt_app_escape(1, &rcd, &h, &w, &v, &r));
  EXPECT_EQ(-1, h);
}

TEST(XvtApp, DefaultDrawingTools) {
  DRAW_CTOOLS t;
  // The filler pattern matches none of the expected values, so a checked field that the call
  // forgot to set would fail.
  memset(&t, 0x5A, sizeof t);
  EXPECT_EQ(&t, xvt_app_get_default_ctools(&t));
  EXPECT_EQ(1, t.pen.width);
  EXPECT_EQ(PAT_SOLID, t.pen.pattern);
  EXPECT_EQ(0u, t.pen.color);
  EXPECT_EQ(PAT_SOLID, t.brush.pattern);
  EXPECT_EQ(0xFFFFFFu, t.brush.color);
  EXPECT_EQ(M_COPY, t.mode);
  EXPECT_EQ(0xFFFFFFu, t.back_color);
  EXPECT_EQ(0, t.opaque_text);
}

TEST(ResourceMaps, LookupsInsertEmptyEntries) {
  zqwxXVTRegisterDialog(1000, "DLG_SPLASH");
  zqwxXVTRegisterControl(1000, 5100, "wxID_OK");
  zqwxXVTRegisterControl(1000, 5200, "DLG_SPLASH_TEXT");
  // The key packs the dialog number above the low 16 bits and the control number into them: 1000
  // is 0x3E8 and 5100 is 0x13EC, together 0x3E813EC.
  EXPECT_EQ("wxID_OK", gZQWXXVTDialogMap[0x3E813EC]);
  EXPECT_EQ(5100, xvt_ctl_from_wx(wxID_OK));
  EXPECT_EQ(5200, xvt_ctl_from_wx(XRCID("DLG_SPLASH_TEXT")));
  EXPECT_EQ(1000, gZQWXXVTReverseDialogMap[XRCID("DLG_SPLASH")]);
  // A wx id with no registered control gives 0.
  EXPECT_EQ(0, xvt_ctl_from_wx(XRCID("NEVER_REGISTERED")));
  size_t before = gZQWXXVTDialogMap.size();
  // Reading through operator[] inserts an empty entry for an unknown key, so the map grows by one
  // even though nothing was registered. Code that relies on the map's size or walks its entries
  // has to expect such blanks.
  EXPECT_EQ("", gZQWXXVTDialogMap[zqwxXVTControlKey(1000, 5300)]);
  EXPECT_EQ(before + 1, gZQWXXVTDialogMap.size());
}
