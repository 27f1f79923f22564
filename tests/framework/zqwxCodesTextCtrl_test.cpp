#include "framework/zqwxCodesTextCtrl.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wxString &s) { return std::string(s.utf8_str().data()); }

void Pump(int ms = 30) {
  for (int i = 0; i < ms / 3; ++i) {
    wxYield();
    wxMilliSleep(3);
  }
}

// How many handlers the view has for "draw" (blocked and unblocked again to
// count them).
unsigned DrawHandlers(GtkWidget *view) {
  guint id = g_signal_lookup("draw", GTK_TYPE_WIDGET);
  std::vector<gulong> found;
  auto mask = static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED);
  while (gulong h = g_signal_handler_find(view, mask, id, 0, nullptr, nullptr, nullptr)) {
    g_signal_handler_block(view, h);
    found.push_back(h);
  }
  for (gulong h : found) g_signal_handler_unblock(view, h);
  return static_cast<unsigned>(found.size());
}

// The screen as a person sees it.
wxImage Screenshot() {
  wxString path = wxFileName::CreateTempFileName("zqcodes");
  std::string cmd = "import -window root png:" + Utf8(path) + " 2>/dev/null";
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage image;
  if (std::system(cmd.c_str()) == 0) image.LoadFile(path, wxBITMAP_TYPE_PNG);
  wxRemoveFile(path);
  return image;
}

struct Found {
  int count = 0;
  wxRect box;  // bounding box of the pixels found
  int offEdge = 0;  // found pixels not on the bounding box's edges
};

Found PixelsOf(const wxImage &image, const wxRect &area, const wxColour &c) {
  Found f;
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  auto is = [&](int x, int y) {
    return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() && image.GetBlue(x, y) == c.Blue();
  };
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
      if (is(x, y)) {
        ++f.count;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (!f.count) return f;
  f.box = wxRect(wxPoint(x0, y0), wxPoint(x1, y1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (is(x, y) && x > x0 + 1 && x < x1 - 1 && y > y0 + 1 && y < y1 - 1) ++f.offEdge;
  return f;
}

class CodesTextCtrl : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "codes", wxPoint(0, 0), wxSize(400, 160));
    codes_ = new zqwxCodesTextCtrl;
    codes_->Create(frame_, wxID_ANY, "", wxDefaultPosition, wxSize(300, 40));
    other_ = new wxButton(frame_, wxID_ANY, "other");
    wxBoxSizer *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(codes_, 0, wxALL, 10);
    sizer->Add(other_, 0, wxALL, 10);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Layout();
    other_->SetFocus();  // no caret in the field
    Pump(100);
  }
  void TearDown() override {
    frame_->Destroy();
    Pump();
  }
  wxFrame *frame_ = nullptr;
  zqwxCodesTextCtrl *codes_ = nullptr;
  wxButton *other_ = nullptr;
};

TEST_F(CodesTextCtrl, InstallsOneDrawHandlerOnce) {
  GtkWidget *view = codes_->GetConnectWidget();
  unsigned before = DrawHandlers(view);
  EXPECT_FALSE(codes_->HooksInstalled());
  codes_->InstallPlatformHooks();
  EXPECT_TRUE(codes_->HooksInstalled());
  EXPECT_EQ(before + 1, DrawHandlers(view));
  codes_->InstallPlatformHooks();
  EXPECT_EQ(before + 1, DrawHandlers(view));
}

TEST_F(CodesTextCtrl, ValueIsWhatChangeValueGaveBeforeAndAfter) {
  int changes = 0;
  codes_->Bind(wxEVT_TEXT, [&](wxCommandEvent &) { ++changes; });
  const wxString texts[] = {L"\x00E9\x2803\x2014", "plain", "", L"\x1C" L"x~U+0005\x1F"};
  for (int pass = 0; pass < 2; ++pass) {
    for (const wxString &t : texts) {
      codes_->ChangeValue(t);
      EXPECT_EQ(Utf8(t), Utf8(codes_->GetValue())) << pass;
    }
    codes_->InstallPlatformHooks();
  }
  EXPECT_EQ(0, changes);
}

TEST_F(CodesTextCtrl, IsATextControlButNoChordingOne) {
  EXPECT_TRUE(codes_->IsKindOf(wxCLASSINFO(zqwxTextCtrl)));
  EXPECT_FALSE(codes_->IsKindOf(wxCLASSINFO(zqwxChordingTextCtrl)));
  EXPECT_STREQ(L"zqwxCodesTextCtrl", codes_->GetClassInfo()->GetClassName());
}

TEST_F(CodesTextCtrl, ScreenshotShowsTheBoxAroundTheTextOnly) {
  wxColour box = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
  codes_->SetForegroundColour(box == *wxRED ? *wxBLUE : *wxRED);  // glyphs never in the box's colour
  codes_->ChangeValue("[code]");
  Pump(100);
  wxRect field(codes_->GetScreenPosition(), codes_->GetSize());
  wxImage before = Screenshot();
  ASSERT_TRUE(before.IsOk()) << "no screenshot";
  EXPECT_EQ(0, PixelsOf(before, field, box).count);

  codes_->InstallPlatformHooks();
  codes_->Refresh();
  Pump(150);
  wxImage after = Screenshot();
  ASSERT_TRUE(after.IsOk());
  Found f = PixelsOf(after, field, box);
  ASSERT_GT(f.count, 0) << "no box drawn";
  // A box: its pixels run along the edges of their bounding rectangle, none
  // inside it, and the rectangle is the size of the text, inside the field.
  EXPECT_EQ(0, f.offEdge);
  EXPECT_GT(f.count, f.box.width + f.box.height);
  EXPECT_TRUE(field.Contains(f.box));
  int textWidth = codes_->GetTextExtent("[code]").x;
  EXPECT_GT(f.box.width, textWidth / 2);
  EXPECT_LT(f.box.width, textWidth * 2);
  EXPECT_LT(f.box.width, field.width - 20);  // around the text, not the field

  // Without text, nothing to box.
  codes_->ChangeValue("");
  Pump(100);
  EXPECT_EQ(0, PixelsOf(Screenshot(), field, box).count);
}

TEST(MainWindow, NullWhileNoWindowIsActive) {
  wxFrame *hidden = new wxFrame(nullptr, wxID_ANY, "hidden");
  Pump();
  EXPECT_EQ(nullptr, zqwxCocoaFindMainWindow());
  wxFrame *shown = new wxFrame(nullptr, wxID_ANY, "shown", wxPoint(0, 0), wxSize(200, 100));
  shown->Show();
  shown->Raise();
  Pump(200);
  if (shown->IsActive()) EXPECT_EQ(shown, zqwxCocoaFindMainWindow());
  else EXPECT_EQ(nullptr, zqwxCocoaFindMainWindow());
  hidden->Destroy();
  shown->Destroy();
  Pump();
}

}  // namespace
