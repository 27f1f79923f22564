// View positions of one axis and the drag of the paired axis.
#include "docdata/zorScrollTracker.h"

void zorScrollTracker::Link(zorScrollTracker &a, zorScrollTracker &b) {
  a.m_Peer = &b;
  b.m_Peer = &a;
}

// Keeps the peer's view inside this one after a move from old_position:
// forward, the peer's end follows this end; back, the peer's start follows
// this start. A drag that would put the peer before row 0 stops at 0.
void zorScrollTracker::DragPeer(int64_t old_position, bool compute_delta) {
  zorScrollTracker *p = m_Peer;
  if (!p || m_Position == old_position) return;
  int64_t before = p->m_Position;
  if (m_Position > old_position) {
    if (m_Position + m_Extent < p->m_Position + p->m_Extent) return;
    int64_t to = m_Position + m_Extent - p->m_Extent - 1;
    p->m_Position = to < 0 ? 0 : to;
  } else {
    if (m_Position >= p->m_Position) return;
    p->m_Position = m_Position;
  }
  p->m_Delta = compute_delta ? static_cast<int32_t>(before - p->m_Position) : 0;
}

void zorScrollTracker::Move(int64_t n) {
  int64_t old = m_Position;
  int64_t to = n < -m_Position ? 0 : m_Position + n;
  m_Delta += static_cast<int32_t>(old - to);
  m_Position = to;
  DragPeer(old, true);
}

void zorScrollTracker::GoTo(int64_t position, bool keep_delta) {
  int64_t old = m_Position;
  if (position < 0) position = 0;
  m_Delta = keep_delta ? m_Delta + static_cast<int32_t>(old - position) : 0;
  m_Position = position;
  DragPeer(old, keep_delta);
}
