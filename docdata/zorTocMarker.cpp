// The contents markers recorded while the editor model collects headings.
#include "docdata/zorToc.h"

#include <atomic>

namespace {

// The start marker "es~TOC:marker." with its 28 is 15 bytes before where
// the lookup sees it.
constexpr long kStartMarkerLength = 15;

std::atomic<long> gStart{-1};
std::atomic<long> gEnd{-1};

}  // namespace

void toc_marker_set(int kind, long offset) {
  if (kind == 0) gStart = offset - kStartMarkerLength;
  else if (kind == 1) gEnd = offset + 1;
}

void toc_marker_get(long *start, long *end) {
  if (start) *start = gStart;
  if (end) *end = gEnd;
}

void toc_marker_clear() {
  gStart = -1;
  gEnd = -1;
}
