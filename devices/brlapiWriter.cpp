// The row writer of a refreshable braille display: the BrlAPI cell buffer
// and the rows queued for the Canute display.
#include "docdata/brlapiWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "devices/brltty.h"
#include "framework/zqwxBrailleEncoder.h"

static bool Alloc(unsigned char *&buffer) {
  const size_t size = static_cast<size_t>(gConnection.rows) * gConnection.cells;
  if (!buffer && size > 0) buffer = static_cast<unsigned char *>(std::calloc(size, 1));
  return buffer != nullptr;
}

bool brlapiWriter::AllocOrMask() { return Alloc(m_Cells); }
bool brlapiWriter::AllocAndMask() { return Alloc(m_AndMask); }

void brlapiWriter::SetLineAsciiBrl(int row, const char *text) {
  if (row < 0 || !text) return;
  const size_t length = std::strlen(text);
  if (static_cast<uint32_t>(row) < gConnection.rows) {
    const uint32_t index = static_cast<uint32_t>(row) * gConnection.cells;
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(gConnection.cells, length));
    m_ChangedStart = std::min(m_ChangedStart, index);
    m_ChangedEnd = std::max(m_ChangedEnd, index + count);
    if (AllocOrMask())
      for (uint32_t k = 0; k < count; ++k) m_Cells[index + k] = gEncoder.decode(static_cast<unsigned char>(text[k]));
  }
  // A row number beyond one byte would name another row on the wire.
  if (row > 255 || !gCanute.AutoConnect()) return;
  auto *packet = new (std::nothrow) CanutePacket;
  if (!packet) return;
  canutePacketInit(packet, "COMMAND_SEND_LINE", COMMAND_SEND_LINE);
  canutePacketAddCommandByte(packet, static_cast<uint8_t>(row));
  const size_t cells = std::min<size_t>(length, static_cast<size_t>(std::max(gCanute.device.nCharacters, 0)));
  for (size_t k = 0; k < cells; ++k)
    canutePacketAddCommandByte(packet, gEncoder.decode(static_cast<unsigned char>(text[k])));
  gCanute.QueueRow(packet);
}

bool brlapiWriter::Write() { return true; }

void brlapiWriter::HandleFocusEvent(void *, bool) {}
