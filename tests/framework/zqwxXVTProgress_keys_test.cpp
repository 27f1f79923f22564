// Real key presses on the progress window: space and Escape cancel the job
// and leave the window open.
#include "framework/zqwxXVTPrint.h"

#include "framework/zqwxXVTDialog.h"
#include "framework/zqwxXVTWin.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstring>

namespace {

// Runs the event loop for roughly ms milliseconds in slices of 5; the division drops a remainder,
// so fewer than 5 gives no yield at all.
void Pump(int ms) {
  for (int i = 0; i < ms / 5; ++i) {
    wxYield();
    wxMilliSleep(5);
  }
}

TEST(ProgressKeys, SpaceAndEscapeCancelWithoutClosing) {
  for (int key : {static_cast<int>(WXK_SPACE), static_cast<int>(WXK_ESCAPE)}) {
    SCOPED_TRACE(key);
    s_qws_print_rcd record;
    memset(&record, 0, sizeof record);
    wxWindow *dialog = qws_print_progress_create(&record, "Embossing", ZQ_XVT_PROGRESS_DIALOG);
    ASSERT_NE(nullptr, dialog);
    auto *cancel = dynamic_cast<wxButton *>(xvt_win_get_ctl(dialog, 16));
    ASSERT_NE(nullptr, cancel);
    Pump(100);
    dialog->Raise();
    cancel->SetFocus();
    wxUIActionSimulator sim;
    sim.MouseMove(cancel->GetScreenPosition() + wxPoint(3, 3));
    Pump(100);
    // The simulated key travels through the windowing system and arrives some time later. The loop
    // below therefore waits up to 100 rounds of 10 ms, about a second, and ends as soon as the
    // flag is set.
    sim.Char(key);
    for (int i = 0; i < 100 && !record.cancel; i++) Pump(10);
    EXPECT_EQ(1, record.cancel);
    EXPECT_TRUE(dialog->IsShown());
    xvt_vobj_destroy(dialog);
    Pump(20);
  }
}

}  // namespace
