// The row writer of a refreshable braille display: construction and destruction.
#include "devices/brlapiWriter.h"

#include <cstdlib>

brlapiWriter::brlapiWriter()
    : m_ChangedStart(0), m_ChangedEnd(0), m_AndMask(nullptr), m_Cells(nullptr) {}

brlapiWriter::~brlapiWriter() {
  std::free(m_AndMask);
  std::free(m_Cells);
}
