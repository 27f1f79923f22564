// Rectangles of the window layer.
#include "framework/zqwxXVTWin.h"

#include <algorithm>
#include <cassert>

void xvt_rect_set(RCT *rct, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  assert(rct);
  rct->left = left;
  rct->top = top;
  rct->right = right;
  rct->bottom = bottom;
}

void xvt_rect_offset(RCT *rct, int16_t dh, int16_t dv) {
  assert(rct);
  rct->left += dh;
  rct->right += dh;
  rct->top += dv;
  rct->bottom += dv;
}

int16_t xvt_rect_get_width(const RCT *rct) {
  assert(rct);
  return static_cast<int16_t>(static_cast<uint16_t>(int64_t{rct->right} - rct->left));
}

int16_t xvt_rect_get_height(const RCT *rct) {
  assert(rct);
  return static_cast<int16_t>(static_cast<uint16_t>(int64_t{rct->bottom} - rct->top));
}

bool xvt_rect_intersect(RCT *target, const RCT *a, const RCT *b) {
  assert(target && a && b);
  RCT r;
  r.left = std::max(a->left, b->left);
  r.top = std::max(a->top, b->top);
  r.right = std::min(a->right, b->right);
  r.bottom = std::min(a->bottom, b->bottom);
  if (r.bottom < r.top || r.right < r.left) return false;
  *target = r;
  return true;
}
