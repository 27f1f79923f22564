// The row writer of a refreshable braille display, one per document window.
// Its cell buffers are sized by a connected BrlAPI display and allocated on
// demand; a writer starts without any. Rows also go to the Canute display.
// The document record holds one; the devices layer writes the rows.
#pragma once

#include <cstdint>
#include <cstdlib>

class brlapiWriter {
 public:
  brlapiWriter() : m_ChangedStart(0), m_ChangedEnd(0), m_AndMask(nullptr), m_Cells(nullptr) {}
  ~brlapiWriter() {
    std::free(m_AndMask);
    std::free(m_Cells);
  }
  brlapiWriter(const brlapiWriter &) = delete;
  brlapiWriter &operator=(const brlapiWriter &) = delete;

  // One display row from zero-terminated ASCII braille.
  void SetLineAsciiBrl(int row, const char *text);
  // The BrlAPI output is not present: true, nothing sent.
  bool Write();
  void HandleFocusEvent(void *window, bool gained);
  // The buffers of the BrlAPI display's size, cleared, when missing; false
  // when there is none afterwards (no display, or no memory).
  bool AllocOrMask();
  bool AllocAndMask();

  uint32_t m_ChangedStart;   // first changed cell of the cell buffer
  uint32_t m_ChangedEnd;     // end of the changed range
  unsigned char *m_AndMask;  // rows x cells, or null until allocated
  unsigned char *m_Cells;    // the OR mask of dot patterns, rows x cells, or null
};
