// One axis of a document's view: its first visible row or column, the amount
// scrolled since the last redraw, and the extent in view. Trackers come in
// pairs (screen rows with display rows, screen columns with display columns):
// moving one drags its peer so that the peer's view stays inside it.
#pragma once

#include <cstdint>

class zorScrollTracker {
 public:
  zorScrollTracker() : m_Peer(nullptr), m_Position(0), m_Delta(0), m_Extent(1) {}

  // Pairs the two trackers both ways.
  static void Link(zorScrollTracker &a, zorScrollTracker &b);

  // Scrolls by n (negative: back). No position goes below 0.
  void Move(int64_t n);
  // Scrolls to position; with keep_delta the delta accumulates the distance
  // moved (and the peer's delta is computed), otherwise it restarts at 0.
  void GoTo(int64_t position, bool keep_delta);
  void ResetAfterScroll() { m_Delta = 0; }

  zorScrollTracker *m_Peer;  // the paired tracker
  int64_t m_Position;        // first visible row or column
  int32_t m_Delta;           // scrolled since the last redraw; positive when the view moved back
  int32_t m_Extent;          // rows or pixels in view

 private:
  void DragPeer(int64_t old_position, bool compute_delta);
};
