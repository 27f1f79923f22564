// View positions: moves and jumps of one axis with its paired axis dragged along.
#include "docdata/zorScrollTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Screen rows (extent 20) paired with display rows (extent 9); each step
// moves or jumps one of them.
struct Step {
  bool screen;      // the screen rows, else the display rows
  bool go_to;       // GoTo, else Move
  int64_t value;    // the count or the position
  bool keep_delta;  // GoTo's flag
};
struct TrackerCase {
  const char *name;
  int64_t screen_start, display_start;
  std::vector<Step> steps;
  int64_t screen_pos, display_pos;
  int32_t screen_delta, display_delta;
};

const TrackerCase kCases[] = {
    {"ForwardInsideThePeer", 0, 0, {{false, false, 5, false}}, 0, 5, 0, -5},
    {"ForwardDragsThePeer", 0, 0, {{false, false, 12, false}}, 0, 12, 0, -12},
    {"ForwardPastThePeersEnd", 0, 0, {{false, false, 14, false}}, 2, 14, -2, -14},
    {"ScreenForwardDragsDisplay", 0, 0, {{true, false, 5, false}}, 5, 15, -5, -15},
    {"BackwardDragsThePeer", 10, 12, {{false, false, -4, false}}, 8, 8, 2, 4},
    {"BackwardInsideThePeer", 10, 15, {{false, false, -4, false}}, 10, 11, 0, 4},
    {"BackPastRowZero", 0, 3, {{false, false, -7, false}}, 0, 0, 0, 3},
    {"BackPastRowZeroDragsPeer", 2, 3, {{false, false, -7, false}}, 0, 0, 2, 3},
    {"ZeroChangesNothing", 4, 6, {{false, false, 0, false}}, 4, 6, 0, 0},
    {"DeltaAccumulates", 0, 0, {{false, false, 3, false}, {false, false, 2, false}}, 0, 5, 0, -5},
    {"GoToForgetsTheDelta", 0, 0, {{false, false, 3, false}, {false, true, 7, false}}, 0, 7, 0, 0},
    {"GoToKeepsTheDelta", 0, 0, {{false, false, 3, false}, {false, true, 7, true}}, 0, 7, 0, -7},
    {"GoToDragsPeerWithoutDelta", 0, 0, {{false, true, 15, false}}, 3, 15, 0, 0},
    {"GoToDragsPeerWithDelta", 0, 0, {{false, true, 15, true}}, 3, 15, -3, -15},
    {"GoToBackDragsPeer", 10, 12, {{false, true, 2, true}}, 2, 2, 8, 10},
    {"GoToNegativeStopsAtZero", 5, 5, {{true, true, -3, true}}, 0, 0, 5, 5},
    // The drag computes extent - peer extent - 1 = -1 here; it stops at 0.
    {"DragNeverBelowZero", 0, 0, {{false, false, 11, false}, {true, false, 0, false}}, 0, 11, 0, -11},
    {"PeerDragFromRowZeroStops", 0, 0, {{true, true, 0, true}, {false, true, 11, true}}, 0, 11, 0, -11},
};

class TrackerTable : public ::testing::TestWithParam<TrackerCase> {};
TEST_P(TrackerTable, PositionsAndDeltas) {
  const TrackerCase &c = GetParam();
  zorScrollTracker screen, display;
  zorScrollTracker::Link(screen, display);
  screen.m_Extent = 20;
  display.m_Extent = 9;
  screen.m_Position = c.screen_start;
  display.m_Position = c.display_start;
  for (const Step &s : c.steps) {
    zorScrollTracker &t = s.screen ? screen : display;
    if (s.go_to) t.GoTo(s.value, s.keep_delta);
    else t.Move(s.value);
  }
  EXPECT_EQ(screen.m_Position, c.screen_pos);
  EXPECT_EQ(display.m_Position, c.display_pos);
  EXPECT_EQ(screen.m_Delta, c.screen_delta);
  EXPECT_EQ(display.m_Delta, c.display_delta);
  EXPECT_GE(screen.m_Position, 0);
  EXPECT_GE(display.m_Position, 0);
}
INSTANTIATE_TEST_SUITE_P(Table, TrackerTable, ::testing::ValuesIn(kCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(Tracker, DragWouldGoNegative) {
  // The screen tracker's end equals the display's extent while the display
  // is at row 0: the computed drag is -1.
  zorScrollTracker screen, display;
  zorScrollTracker::Link(screen, display);
  screen.m_Extent = 9;
  display.m_Extent = 9;
  screen.Move(0);
  screen.m_Position = 0;
  screen.Move(1);  // end 10 passes the display's end 9: 1 + 9 - 9 - 1 = 0
  EXPECT_EQ(display.m_Position, 0);
  zorScrollTracker a, b;
  zorScrollTracker::Link(a, b);
  a.m_Extent = 4;
  b.m_Extent = 9;
  a.Move(5);  // end 9 reaches b's end 9: 5 + 4 - 9 - 1 = -1
  EXPECT_EQ(b.m_Position, 0);
  EXPECT_EQ(b.m_Delta, 0);
}

TEST(Tracker, ResetAfterScroll) {
  zorScrollTracker t;
  t.Move(5);
  EXPECT_EQ(t.m_Delta, -5);
  t.ResetAfterScroll();
  EXPECT_EQ(t.m_Delta, 0);
  EXPECT_EQ(t.m_Position, 5);
}

}  // namespace
