#include "framework/zqwxXVTWin.h"

#include "framework/zqwxApp.h"
#include "tests/framework/xvt_calls_fixture.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/caret.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

using namespace xvtcalls;

namespace {

// A shown frame with a child panel at a known place.
class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "frame", wxPoint(50, 60), wxSize(400, 300));
    child_ = new wxWindow(frame_, wxID_ANY, wxPoint(30, 40), wxSize(100, 80));
    new wxWindow(frame_, wxID_ANY, wxPoint(200, 200), wxSize(10, 10));   // a frame's one child would fill it
    frame_->Show();
    wxYield();
  }
  void TearDown() override {
    frame_->Destroy();
    wxTheApp->ProcessIdle();
  }
  wxFrame *frame_ = nullptr;
  wxWindow *child_ = nullptr;
};

}  // namespace

TEST_F(Frame, ParentsAndTheScreen) {
  EXPECT_EQ(NULL_WIN_MARKER, xvt_vobj_get_parent(frame_));
  EXPECT_EQ(frame_, xvt_vobj_get_parent(child_));
  EXPECT_EQ(nullptr, xvt_vobj_get_parent(NULL_WIN_MARKER));
  EXPECT_EQ(nullptr, xvt_vobj_get_parent(nullptr));
}

TEST_F(Frame, ClientRectangles) {
  RCT r = {9, 9, 9, 9};
  EXPECT_EQ(&r, xvt_vobj_get_client_rect(child_, &r));
  EXPECT_EQ(0, r.left);
  EXPECT_EQ(0, r.top);
  EXPECT_EQ(child_->GetClientSize().x, r.right);
  EXPECT_EQ(child_->GetClientSize().y, r.bottom);
  xvt_vobj_get_client_rect(NULL_WIN_MARKER, &r);
  EXPECT_EQ(wxGetDisplaySize().x, r.right);
  EXPECT_EQ(wxGetDisplaySize().y, r.bottom);
}

TEST_F(Frame, PointsFromAWindowToTheScreenAndBack) {
  wxPoint origin = child_->ClientToScreen(wxPoint(0, 0));
  PNT points[2] = {{0, 0}, {5, 7}};
  xvt_vobj_translate_points(child_, NULL_WIN_MARKER, points, 2);
  EXPECT_EQ(origin.x, points[0].h);
  EXPECT_EQ(origin.y, points[0].v);
  EXPECT_EQ(origin.x + 5, points[1].h);
  EXPECT_EQ(origin.y + 7, points[1].v);
  xvt_vobj_translate_points(nullptr, child_, points, 2);   // null is the screen too
  EXPECT_EQ(5, points[1].h);
  EXPECT_EQ(7, points[1].v);
  xvt_vobj_translate_points(child_, NULL_WIN_MARKER, points, 0);   // nothing to move
  EXPECT_EQ(5, points[1].h);

  int x = -1, y = -1;
  get_absolute_position(child_, &x, &y);
  EXPECT_EQ(origin.x, x);
  EXPECT_EQ(origin.y, y);
  get_absolute_position(NULL_WIN_MARKER, &x, &y);
  EXPECT_EQ(0, x);
  EXPECT_EQ(0, y);
}

TEST_F(Frame, OuterRectAndMoveOfAChild) {
  RCT r;
  xvt_vobj_get_outer_rect(child_, &r);
  EXPECT_EQ(30, r.left);
  EXPECT_EQ(40, r.top);
  EXPECT_EQ(30 + 100 - 1, r.right);
  EXPECT_EQ(40 + 80 - 1, r.bottom);

  RCT to = {10, 20, 70, 60};
  xvt_vobj_move(child_, &to);   // a child without border gets no allowance
  EXPECT_EQ(wxPoint(10, 20), child_->GetPosition());
  EXPECT_EQ(wxSize(60, 40), child_->GetSize());
}

TEST_F(Frame, DataVisibilityAndAttributes) {
  xvt_vobj_set_data(child_, 0x1234);
  EXPECT_EQ(0x1234, xvt_vobj_get_data(child_));
  EXPECT_EQ(0, xvt_vobj_get_data(NULL_WIN_MARKER));
  EXPECT_TRUE(xvt_vobj_get_visible(child_));
  xvt_vobj_set_visible(child_, false);
  EXPECT_FALSE(xvt_vobj_get_visible(child_));
  xvt_vobj_set_enabled(child_, false);
  EXPECT_FALSE(child_->IsEnabled());

  EXPECT_EQ(wxColourDisplay() ? 1 : 0, xvt_vobj_get_attr(nullptr, ATTR_HAVE_COLOR));
  wxRect area = wxDisplay(0u).GetClientArea();
  EXPECT_EQ(area.height, xvt_vobj_get_attr(frame_, ATTR_SCREEN_HEIGHT));
  EXPECT_EQ(area.width, xvt_vobj_get_attr(frame_, ATTR_SCREEN_WIDTH));
  EXPECT_EQ(zqwxApp::GetInterfaceLanguage(), xvt_vobj_get_attr(nullptr, ATTR_QUOR_LANGUAGE));
  for (int attribute : {int{ATTR_QUOR_CARET_ASCENT}, int{ATTR_QUOR_PROMPT_MODE}, 10, 99})
    EXPECT_EQ(0, xvt_vobj_get_attr(nullptr, attribute)) << attribute;

  xvt_vobj_set_attr(nullptr, ATTR_QUOR_PROMPT_MODE, 2);
  EXPECT_EQ(2, xvt_vobj_get_attr(nullptr, ATTR_QUOR_PROMPT_MODE)) << "the command line's prompt mode is kept";
  xvt_vobj_set_attr(nullptr, ATTR_QUOR_PROMPT_MODE, 0);
  xvt_vobj_set_attr(nullptr, ATTR_QUOR_CONFIG, 0x55);
  EXPECT_EQ(0x55, xvt_vobj_get_attr(nullptr, ATTR_QUOR_CONFIG));
  xvt_vobj_set_attr(nullptr, ATTR_DEBUG_FILENAME, reinterpret_cast<long>("debug.txt"));
  EXPECT_EQ("debug.txt", gDebugFileName);
  // A picture for a window that keeps none is freed (ASan sees a leak otherwise).
  xvt_vobj_set_attr(child_, ATTR_QUOR_BACKGROUND_PICTURE, reinterpret_cast<long>(new wxBitmap(4, 4)));
  xvt_vobj_set_attr(child_, 15, 8);   // ignored
}

TEST_F(Frame, CaretIsMadeOnFirstUseAndHoldsTheAskedState) {
  ASSERT_EQ(nullptr, child_->GetCaret());
  EXPECT_FALSE(xvt_win_set_caret_visible(child_, false));
  wxCaret *caret = child_->GetCaret();
  ASSERT_NE(nullptr, caret);
  EXPECT_EQ(wxSize(8, 14), caret->GetSize());
  EXPECT_FALSE(caret->IsVisible());

  // wx counts: after three hides one show would not show it; the call does.
  caret->Hide();
  caret->Hide();
  EXPECT_TRUE(xvt_win_set_caret_visible(child_, true));
  EXPECT_TRUE(caret->IsVisible());
  caret->Show();
  EXPECT_FALSE(xvt_win_set_caret_visible(child_, false));
  EXPECT_FALSE(caret->IsVisible());

  xvt_win_set_caret_pos(child_, PNT{12, 3});
  EXPECT_EQ(wxPoint(12, 3), caret->GetPosition());
  xvt_win_set_caret_size(child_, 2, 20);
  EXPECT_EQ(wxSize(2, 20), caret->GetSize());
  EXPECT_EQ(caret, child_->GetCaret());   // one caret throughout

  wxWindow *other = new wxWindow(frame_, wxID_ANY);
  xvt_win_set_caret_pos(other, PNT{1, 1});   // any caret call makes one
  ASSERT_NE(nullptr, other->GetCaret());
  EXPECT_EQ(wxSize(8, 14), other->GetCaret()->GetSize());
}

TEST_F(Frame, BusyCursorLevels) {
  ASSERT_FALSE(wxIsBusy());
  xvt_scr_set_busy_cursor();
  xvt_scr_set_busy_cursor();
  EXPECT_TRUE(wxIsBusy());
  s_event ev;
  memset(&ev, 0, sizeof ev);
  EXPECT_EQ(0, xvt_win_dispatch_event(child_, &ev));   // no handler, but one level taken
  EXPECT_TRUE(wxIsBusy());
  zq_xvt_reset_busy_cursor();
  EXPECT_FALSE(wxIsBusy());
  zq_xvt_reset_busy_cursor();   // nothing to remove
  EXPECT_FALSE(wxIsBusy());
}

// (Run alone: a grab of the pointer takes it from every other test's windows.)
TEST_F(Frame, MouseCaptureIsRecordedAndReleased) {
  xvt_win_trap_pointer(child_);
  EXPECT_EQ(child_, gMouseCaptureWindow);
  EXPECT_EQ(child_, wxWindow::GetCapture());
  xvt_win_release_pointer();
  EXPECT_EQ(nullptr, gMouseCaptureWindow);
  EXPECT_EQ(nullptr, wxWindow::GetCapture());
  xvt_win_release_pointer();   // nothing recorded: nothing happens
}

TEST_F(CallsDialog, TitlesByWindowKind) {
  char narrow[32];
  wchar_t wide[32];
  wxWindow *edit = xvt_win_get_ctl(dialog_, kEdit);
  wxWindow *label = xvt_win_get_ctl(dialog_, kLabel);
  wxWindow *radio = xvt_win_get_ctl(dialog_, kRadio1);
  wxWindow *ok = xvt_win_get_ctl(dialog_, kOk);
  ASSERT_TRUE(edit && label && radio && ok);

  EXPECT_STREQ("text", xvt_vobj_get_title(edit, narrow, sizeof narrow));
  EXPECT_STREQ("Calls", xvt_vobj_get_title(dialog_, narrow, sizeof narrow));
  EXPECT_STREQ("Label", xvt_vobj_get_title(label, narrow, sizeof narrow));
  EXPECT_STREQ("One", xvt_vobj_get_title(radio, narrow, sizeof narrow));
  strcpy(narrow, "kept");
  EXPECT_EQ(nullptr, xvt_vobj_get_title(ok, narrow, sizeof narrow));   // a button has no title here
  EXPECT_STREQ("kept", narrow);

  EXPECT_STREQ(L"text", xvt_vobj_get_title_unicode(edit, wide, sizeof wide));
  EXPECT_STREQ(L"Calls", xvt_vobj_get_title_unicode(dialog_, wide, sizeof wide));
  wcscpy(wide, L"kept");
  EXPECT_EQ(nullptr, xvt_vobj_get_title_unicode(radio, wide, sizeof wide));   // no wide radio buttons
  EXPECT_STREQ(L"kept", wide);

  int changes = 0;
  edit->Bind(wxEVT_TEXT, [&](wxCommandEvent &) { changes++; });
  xvt_vobj_set_title(edit, "new");
  EXPECT_EQ("new", static_cast<wxTextCtrl *>(edit)->GetValue());
  EXPECT_EQ(1, changes);   // with the control's change notice
  xvt_vobj_set_title(dialog_, "Dialog");
  EXPECT_EQ("Dialog", dialog_->GetTitle());
  xvt_vobj_set_title(radio, "Uno");
  EXPECT_EQ("Uno", radio->GetLabel());
  xvt_vobj_set_title_unicode(radio, L"Ignored");
  EXPECT_EQ("Uno", radio->GetLabel());
  xvt_vobj_set_title_unicode(label, L"Wide \u00e9");
  EXPECT_EQ(wxString(L"Wide \u00e9"), label->GetLabel());
  xvt_vobj_set_title_unicode(edit, nullptr);
  EXPECT_EQ("", static_cast<wxTextCtrl *>(edit)->GetValue());
}

TEST_F(CallsDialog, WideTitleSizeIsInBytes) {
  auto *edit = static_cast<wxTextCtrl *>(xvt_win_get_ctl(dialog_, kEdit));
  edit->ChangeValue("abcdefghijklmnop");
  wchar_t wide[16];
  wmemset(wide, L'x', 16);
  ASSERT_EQ(wide, xvt_vobj_get_title_unicode(edit, wide, 40));   // 10 characters' room
  EXPECT_STREQ(L"abcdefghi", wide);
  EXPECT_EQ(L'x', wide[10]);

  edit->ChangeValue("ab");
  wmemset(wide, L'x', 16);
  xvt_vobj_get_title_unicode(edit, wide, 40);
  for (int i = 2; i < 10; i++) EXPECT_EQ(L'\0', wide[i]) << i;   // the rest of the room zeroed
  EXPECT_EQ(L'x', wide[10]);
  wmemset(wide, L'x', 16);
  xvt_vobj_get_title_unicode(edit, wide, 3);   // no room for a character: nothing written
  EXPECT_EQ(L'x', wide[0]);
}

TEST_F(CallsDialog, NarrowTitleCutKeepsWholeCharacters) {
  CtypeLocale utf8("C.UTF-8");
  ASSERT_TRUE(utf8.ok());
  auto *edit = static_cast<wxTextCtrl *>(xvt_win_get_ctl(dialog_, kEdit));
  edit->ChangeValue(wxString::FromUTF8("abcé"));
  char narrow[8];
  EXPECT_STREQ("abc", xvt_vobj_get_title(edit, narrow, 5));   // é would end at byte 5
  EXPECT_STREQ("abc\xc3\xa9", xvt_vobj_get_title(edit, narrow, 6));
  xvt_vobj_set_title(edit, "x\xc3\xa9");
  EXPECT_EQ(wxString::FromUTF8("xé"), edit->GetValue());
}

TEST_F(CallsDialog, ControlsThroughTheMaps) {
  wxWindow *ok = xvt_win_get_ctl(dialog_, kOk);
  ASSERT_NE(nullptr, ok);
  EXPECT_EQ(wxID_OK, ok->GetId());
  EXPECT_EQ("wxID_OK", ok->GetName());
  EXPECT_EQ(nullptr, xvt_win_get_ctl(dialog_, kUnregistered));
  EXPECT_EQ(nullptr, xvt_win_get_ctl(NULL_WIN_MARKER, kOk));

  // A window that is no registered dialog: its child with that id.
  wxWindow *plain = new wxWindow(dialog_, wxID_ANY);
  wxWindow *inner = new wxWindow(plain, 4242);
  EXPECT_EQ(inner, xvt_win_get_ctl(plain, 4242));
  EXPECT_EQ(nullptr, xvt_win_get_ctl(plain, 4243));
}

TEST(WindowLayerReminders, OnlyRemind) {
  EXPECT_EQ(nullptr, xvt_help_open_helpfile(nullptr, 0));
  EXPECT_EQ(0, xvt_help_get_win_assoc(nullptr, nullptr));
  EXPECT_EQ(0, xvt_help_get_menu_assoc(nullptr, nullptr, 1100));
  EXPECT_EQ(0, zq_xvtwin_journal_mode(1));
  EXPECT_EQ(0, zq_xvtwin_app_restart());
  zq_xvtwin_journal_printf("%d", 1);
  xvt_win_set_cursor(nullptr, 3);
}

namespace {

class LogCatcher : public wxLog {
 public:
  std::vector<std::pair<wxLogLevel, wxString>> lines;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString &msg, const wxLogRecordInfo &) override {
    lines.emplace_back(level, msg);
  }
};

}  // namespace

TEST(DebugPrintf, GoesToTheDebugLogAndWritesNoFile) {
  zqtest::TempDir dir;
  wxString old = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(dir.path())));
  LogCatcher catcher;
  wxLog *previous = wxLog::SetActiveTarget(&catcher);
  xvt_debug_printf("page %d of %s", 3, "doc");
  wxLog::SetActiveTarget(previous);
  wxSetWorkingDirectory(old);
  ASSERT_EQ(1u, catcher.lines.size());
  EXPECT_EQ(wxLOG_Debug, catcher.lines[0].first);
  EXPECT_EQ("page 3 of doc", catcher.lines[0].second);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Each reminder is issued under its own text; after three issues of a text
// the shared count refuses a fourth.
TEST(WindowLayerReminders, EachAttributeRemindsUnderItsOwnText) {
  const struct { int attribute; const char *text; } kReminders[] = {
      {ATTR_QUOR_CARET_ASCENT, "ATTR_QUOR_CARET_ASCENT (get/set)"},
      {ATTR_QUOR_BASELINE_TO_BOTTOM, "ATTR_QUOR_BASELINE_TO_BOTTOM (get/set)"},
      {ATTR_QUOR_CHAR_WIDTH, "ATTR_QUOR_CHAR_WIDTH (get/set)"},
      {ATTR_QUOR_SPLASH_SCREEN, "ATTR_QUOR_SPLASH_SCREEN (get/set)"},
  };
  for (const auto &r : kReminders)
    for (int i = 0; i < 3; i++) EXPECT_EQ(0, xvt_vobj_get_attr(nullptr, r.attribute));
  for (const auto &r : kReminders) EXPECT_FALSE(zqwxApp::Screen_TODO(r.text)) << r.text;
  EXPECT_TRUE(zqwxApp::Screen_TODO("ATTR_QUOR_LANGUAGE (get/set)"));   // 18 has a value, no reminder

  for (int i = 0; i < 3; i++) {
    zq_xvtwin_journal_printf("x");
    zq_xvtwin_app_restart();
  }
  EXPECT_FALSE(zqwxApp::Screen_TODO("zq_xvtwin_journal_printf"));
  EXPECT_FALSE(zqwxApp::Screen_TODO("Write zq_xvtwin_app_restart, if needed"));
}

// A top-level window's rectangle is its client area: the title bar's
// allowance goes above it (the caption's height, 0 when GTK does not know
// it, plus 20 pixels).
TEST_F(Frame, MoveOfATopLevelWindowAllowsForTheTitle) {
  RCT to = {100, 150, 400, 350};
  xvt_vobj_move(frame_, &to);
  wxSize border = frame_->GetWindowBorderSize();
  int caption = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, frame_);
  int title = (caption > 0 ? caption : 0) + 20;
  EXPECT_EQ(wxSize(border.x + 300, border.y + title + 200), frame_->GetSize());
  EXPECT_GE(frame_->GetSize().y, 220);
}

// The focused top-level window is the one the window system made active; a
// hidden frame never is. (Run alone: the focus is the display's, shared by
// every test running at the time.)
TEST_F(Frame, FocusTopWindowIsTheActiveShownOne) {
  wxFrame *hidden = new wxFrame(nullptr, wxID_ANY, "hidden");
  xvt_scr_set_focus_vobj(child_);
  xvt_scr_set_focus_vobj(nullptr);   // ignored
  wxYield();
  wxWindow *top = xvt_scr_get_focus_topwin();
  EXPECT_NE(hidden, top);
  if (top) {
    EXPECT_TRUE(top->IsShown());
    EXPECT_TRUE(static_cast<wxTopLevelWindow *>(top)->IsActive());
  }
  hidden->Destroy();
}
