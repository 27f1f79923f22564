// The row writer of a refreshable braille display, one per document window.
// Its cell buffers are sized by a connected BrlAPI display and allocated on
// demand; a writer starts without any.
#pragma once

#include <cstdint>

class brlapiWriter {
 public:
  brlapiWriter();
  ~brlapiWriter();
  brlapiWriter(const brlapiWriter &) = delete;
  brlapiWriter &operator=(const brlapiWriter &) = delete;

  uint32_t m_ChangedStart;   // first changed cell of the cell buffer
  uint32_t m_ChangedEnd;     // end of the changed range
  unsigned char *m_AndMask;  // rows x cells, or null until allocated
  unsigned char *m_Cells;    // the OR mask of dot patterns, rows x cells, or null
};
