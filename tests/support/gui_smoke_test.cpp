// Proves the gui test set-up: the shared Xvfb display and a started GTK.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

TEST(GuiFixture, FrameShowsOnTheSharedDisplay) {
  ASSERT_NE(nullptr, dynamic_cast<wxApp *>(wxTheApp));
  auto *frame = new wxFrame(nullptr, wxID_ANY, "zindle");
  frame->Show();
  EXPECT_TRUE(frame->IsShown());
  frame->Destroy();
}
