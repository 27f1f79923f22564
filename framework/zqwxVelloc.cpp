// The typewriter's reading thread, its key packets and its command queue.
#include "framework/zqwxVelloc.h"

#include <wx/log.h>
#include <wx/time.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/zqshim.h"
#include "core/zqtxt.h"

namespace {

constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr uint8_t kSop = 0xFF;  // start of a key packet, and the end of a frame

class RealClock : public zqwxVellocClock {
 public:
  int64_t NowMs() override { return static_cast<int64_t>(wxGetUTCTimeMillis().GetValue()); }
  void Sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

RealClock s_realClock;

}  // namespace

// ---------------------------------------------------------------------------
// Commands

zqwxVellocCommand::zqwxVellocCommand(uint8_t type, int expected_response) {
  std::memset(frame, 0, sizeof frame);
  std::memset(response, 0, sizeof response);
  frame[0] = 0x00;
  frame[1] = type;
  frame[2] = 0xFF;
  frameLength = 3;
  expectedResponse = expected_response < 0 ? 0 : expected_response > kResponseSize ? kResponseSize
                                                                                    : expected_response;
}

void zqwxVellocCommand::AddData(uint8_t byte) {
  if (frameLength + 1 > kMaxFrame) return;
  frame[frameLength - 1] = byte;
  frame[frameLength++] = 0xFF;
}

void zqwxVellocCommand::AddResponseByte(uint8_t byte) {
  if (responseCount < kResponseSize) response[responseCount++] = byte;
}

unsigned zqwxVellocCommand::GetStatus(unsigned mask) const {
  return mask & ((static_cast<unsigned>(response[0]) << 8) | response[1]);
}

std::string zqwxVellocCommand::DataAsHexString() const {
  std::string text;
  char byte[8];
  for (int i = 0; i < frameLength; ++i) {
    std::snprintf(byte, sizeof byte, i == 0 ? "0x%02X" : " 0x%02X", frame[i]);
    text += byte;
  }
  return text;
}

std::string zqwxVellocCommand::GetCommandName(unsigned type) {
  switch (type) {
    case VELLOC_PING: return "PING";
    case VELLOC_BEEP: return "BEEP";
    case VELLOC_FWUPDATE: return "FWUPDATE";
    case VELLOC_FWVER: return "FWVER";
    case VELLOC_STATUS: return "STATUS";
    case VELLOC_EMBOSS: return "EMBOSS";
    case VELLOC_FORMFEED: return "FORMFEED";
    case VELLOC_KEYCMD: return "KEY";
  }
  char name[8];
  std::snprintf(name, sizeof name, "0x%02X", type & 0xFFu);
  return name;
}

const zqwxVellocCommand &zqwxVellocCommand::AutoStatus() {
  static const zqwxVellocCommand status = [] {
    zqwxVellocCommand c(VELLOC_STATUS, 2);
    c.automatic = true;
    return c;
  }();
  return status;
}

// ---------------------------------------------------------------------------
// The queue

bool zqwxVellocCommandList::AppendAutoRetryStatusLocked(bool flag) {
  if (!flag) return true;
  m_commands.emplace_back(new zqwxVellocCommand(zqwxVellocCommand::AutoStatus()));
  return true;
}

bool zqwxVellocCommandList::AppendAutoRetryStatus(bool flag) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return AppendAutoRetryStatusLocked(flag);
}

bool zqwxVellocCommandList::SendOrQueue(FT_HANDLE handle, zqwxVellocCommand *command) {
  std::unique_ptr<zqwxVellocCommand> owned(command);
  std::lock_guard<std::mutex> lock(m_mutex);
  const bool was_empty = m_commands.empty();
  const uint8_t type = owned->Type();
  if ((type == VELLOC_EMBOSS || type == VELLOC_FORMFEED || type == VELLOC_KEYCMD) &&
      !AppendAutoRetryStatusLocked(true))
    return false;
  m_commands.push_back(std::move(owned));
  return was_empty ? DoSendFirst(handle) : true;
}

bool zqwxVellocCommandList::DoSendFirst(FT_HANDLE handle) {
  if (m_commands.empty()) return false;
  if (m_paused) return true;
  if (!handle || !access || !clock) return false;
  zqwxVellocCommand &first = *m_commands.front();
  const int64_t now = clock->NowMs();
  if (first.sentMs != 0 || (first.dueMs != 0 && first.dueMs > now)) return false;
  first.sentMs = now;
  uint32_t done = 0;
  // A lost frame shows only as a missing answer, which the time limit catches.
  if (!writeByteByByte) {
    access->FT_Write(handle, first.frame, static_cast<uint32_t>(first.frameLength), &done);
  } else {
    for (int i = 0; i < first.frameLength; ++i)
      if (access->FT_Write(handle, &first.frame[i], 1, &done) != FT_OK) break;
  }
  if (first.Type() == VELLOC_KEYCMD && first.frameLength == 5 && first.frame[2] == 0x82 && first.frame[3] == 0x00)
    m_paused = true;
  return true;
}

bool zqwxVellocCommandList::SendFirst(FT_HANDLE handle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return DoSendFirst(handle);
}

bool zqwxVellocCommandList::SendNext(FT_HANDLE handle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_commands.empty()) return false;
  m_commands.pop_front();
  return m_commands.empty() ? false : DoSendFirst(handle);
}

zqwxVellocCommand *zqwxVellocCommandList::GetFirst() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_commands.empty() ? nullptr : m_commands.front().get();
}

void zqwxVellocCommandList::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_commands.clear();
}

bool zqwxVellocCommandList::IsEmpty() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_commands.empty();
}

size_t zqwxVellocCommandList::Count() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_commands.size();
}

bool zqwxVellocCommandList::IsPaused() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_paused;
}

bool zqwxVellocCommandList::StartsWithFormFeed() const {
  if (m_commands.size() < 2) return false;
  auto second = std::next(m_commands.begin());
  return m_commands.front()->Type() == VELLOC_STATUS && m_commands.front()->automatic &&
         (*second)->Type() == VELLOC_FORMFEED;
}

bool zqwxVellocCommandList::RemovePendingFormFeed() {
  if (!StartsWithFormFeed()) return false;
  m_commands.front()->automatic = false;
  m_commands.erase(std::next(m_commands.begin()));
  return true;
}

void zqwxVellocCommandList::ResumeIfPaused(FT_HANDLE handle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_commands.size() >= 6) {
    auto it = std::prev(m_commands.end(), 6);
    auto is_status = [](const zqwxVellocCommand &c) { return c.Type() == VELLOC_STATUS && c.automatic; };
    auto is_key = [](const zqwxVellocCommand &c, uint16_t key) {
      return c.Type() == VELLOC_KEYCMD && c.frameLength == 5 && c.frame[2] == (key >> 8) &&
             c.frame[3] == (key & 0xFF);
    };
    auto a = it, b = std::next(a), c = std::next(b), d = std::next(c), e = std::next(d), f = std::next(e);
    // Press, release and press again while paused: only the last press is kept.
    if (is_status(**a) && is_key(**b, 0x8200) && is_status(**c) && is_key(**d, 0x0000) && is_status(**e) &&
        is_key(**f, 0x8000))
      m_commands.erase(a, e);
  }
  if (m_paused) {
    m_paused = false;
    DoSendFirst(handle);
  }
}

// ---------------------------------------------------------------------------
// The device object

zqwxVelloc::zqwxVelloc(zqwxVellocCallback callback, void *data, uint32_t identity, const std::string &log_path,
                       zqwxFTDI *access, zqwxVellocClock *clock)
    : m_identity(identity),
      m_callback(callback),
      m_callbackData(data),
      m_logPath(log_path),
      m_access(access),
      m_clock(clock ? clock : &s_realClock) {
  bool loaded = true;
  if (!m_access) {
    zqwxFTDI::Init();
    loaded = zqwxFTDI::IsLoaded();
    m_access = zqwxFTDI::Get();
  }
  m_queue.access = m_access;
  m_queue.clock = m_clock;
  m_queue.writeByteByByte = true;
  m_queue.Clear();
  if (!loaded) return;  // no library: never connected, commands stay queued
  m_access->FT_SetVIDPID(identity / 65536, identity % 65536);
  m_thread = std::thread([this] { Entry(); });
}

zqwxVelloc::~zqwxVelloc() { Stop(); }

void zqwxVelloc::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_stopMutex);
    m_stop = true;
  }
  m_stopFlag = true;
  m_stopCv.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void zqwxVelloc::Nap(int ms) {
  if (m_clock != &s_realClock) {
    m_clock->Sleep(ms);
    return;
  }
  std::unique_lock<std::mutex> lock(m_stopMutex);
  m_stopCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop; });
}

void zqwxVelloc::Callback(unsigned kind, uint8_t a, unsigned b, unsigned c, const uint8_t *bytes) {
  if (m_callback) m_callback(m_callbackData, kind, a, b, c, bytes);
}

void zqwxVelloc::ReportDeviceAttachment(unsigned kind) { Callback(kind, 0, 0, 0, nullptr); }

int zqwxVelloc::Entry() {
  zqwxSetThreadName(nullptr, "VellocReadingThread");
  while (!m_stopFlag) {
    bool unreadable = false;
    while (m_handle && !m_stopFlag) {
      CheckCommandTimeLimit();
      m_queue.SendFirst(m_handle);
      ReadInput();
    }
    while (!m_handle && !m_stopFlag) {
      uint32_t count = 0;
      if (m_access->FT_CreateDeviceInfoList(&count) == FT_OK && count != m_lastCount) {
        RescanDevices(count, unreadable);
        if (!unreadable) {
          m_lastCount = count;
          Nap(500);
        } else {
          Nap(50);  // scan again soon: its strings may be readable in a moment
        }
      } else {
        Nap(500);
      }
    }
  }
  if (m_handle) {
    FT_STATUS closed = m_access->FT_Close(m_handle);
    Emb_FtdiLog("Velloc thread exit: closing device connection, ftStatus = %d", static_cast<int>(closed));
    m_handle = nullptr;
    ReportDeviceAttachment(VELLOC_DETACHED);
    m_openSerial.clear();
  }
  return 0;
}

void zqwxVelloc::CheckCommandTimeLimit() {
  zqwxVellocCommand *first = m_queue.GetFirst();
  if (!first || first->sentMs == 0) return;
  const int64_t waited = m_clock->NowMs() - first->sentMs;
  if (waited <= kCommandTimeLimitMs) return;
  const uint8_t type = first->Type();
  Emb_FtdiLog("Command %s got no answer in %ld ms: reported refused", zqwxVellocCommand::GetCommandName(type).c_str(),
              static_cast<long>(waited));
  Callback(VELLOC_REFUSED, type, 0, 0, nullptr);
  m_queue.SendNext(m_handle);
}

void zqwxVelloc::CloseDevice(const char *why) {
  FT_STATUS closed = m_access->FT_Close(m_handle);
  m_handle = nullptr;
  ReportDeviceAttachment(VELLOC_DETACHED);
  Emb_FtdiLog(why, static_cast<int>(closed));
}

void zqwxVelloc::RescanDevices(uint32_t count, bool &unreadable) {
  unreadable = false;
  bool found = false;
  if (count > 0) {
    std::vector<FT_DEVICE_LIST_INFO_NODE> records(count);  // zeroed: unreadable strings stay empty
    uint32_t n = count;
    if (m_access->FT_GetDeviceInfoList(records.data(), &n) == FT_OK) {
      for (const FT_DEVICE_LIST_INFO_NODE &r : records) {
        if (r.Description[0] == '\0') {
          unreadable = true;
          continue;
        }
        if (r.ID != m_identity) continue;
        m_firmwareUpdate = false;
        m_vendor = static_cast<uint16_t>(r.ID / 65536);
        m_product = static_cast<uint16_t>(r.ID % 65536);
        std::lock_guard<std::mutex> lock(m_infoMutex);
        std::snprintf(m_serial, sizeof m_serial, "%.15s", r.SerialNumber);
        std::snprintf(m_description, sizeof m_description, "%.63s", r.Description);
        found = true;
        break;
      }
    }
  }
  if (found) {
    if (m_handle) return;
    FT_HANDLE handle = nullptr;
    char serial[16];
    {
      std::lock_guard<std::mutex> lock(m_infoMutex);
      std::memcpy(serial, m_serial, sizeof serial);
    }
    FT_STATUS opened = m_access->FT_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &handle);
    Emb_FtdiLog("Velloc found: opening device connection, ftStatus = %d", static_cast<int>(opened));
    if (opened != FT_OK) return;
    m_openSerial = serial;
    FT_STATUS baud = m_access->FT_SetBaudRate(handle, 38400);
    FT_STATUS line = m_access->FT_SetDataCharacteristics(handle, 8, 0, 0);
    FT_STATUS flow = m_access->FT_SetFlowControl(handle, 0, 0, 0);
    Emb_FtdiLog("\tInitialization status results: %d, %d, %d", static_cast<int>(baud), static_cast<int>(line),
                static_cast<int>(flow));
    m_access->FT_SetTimeouts(handle, 1000, 1000);
    m_kbdState = 0;
    m_queue.Clear();
    Nap(500);
    m_firmwareVersion = 0;
    m_handle = handle;
    ReportDeviceAttachment(VELLOC_ATTACHED);
    m_queue.SendOrQueue(m_handle, new zqwxVellocCommand(VELLOC_FWVER, 2));
    return;
  }
  if (m_handle) {
    CloseDevice("Velloc not among enumerated devices: closing device connection, ftStatus = %d");
    m_kbdState = 0;
    m_queue.Clear();
  }
}

void zqwxVelloc::ReadInput() {
  uint8_t byte = 0;
  uint32_t done = 0;
  FT_STATUS status = m_access->FT_Read(m_handle, &byte, 1, &done);
  if (status != FT_OK) {
    CloseDevice("\tUnexpected read status: closing device connection, ftStatus = %d");
    m_openSerial.clear();
    return;
  }
  if (done != 1) return;
  Emb_FtdiLog("FT_Read() ... ftStatus = %d.  dwBytesRead = %d.  Data = [ 0x%02X ]", static_cast<int>(status), 1,
              byte);
  ProcessInput(byte);
}

void zqwxVelloc::ProcessInput(uint8_t byte) {
  Callback(VELLOC_BYTE, 0, 0, byte, nullptr);
  if (m_firmwareUpdate) {
    Callback(VELLOC_FWBYTE, byte, 0, 0, nullptr);
    return;
  }
  zqwxVellocCommand *first = m_queue.GetFirst();
  // An acknowledged command still owed data bytes takes every byte, 0xFF
  // too: otherwise a version or status word holding 0xFF never completes.
  if (m_kbdState == 0 && first && first->ack == kAck && first->responseCount < first->expectedResponse) {
    Emb_FtdiLog("\tHandling as a command response byte");
    ProcessCommandResponse(*first, byte);
    return;
  }
  if (byte == kSop) {
    Emb_FtdiLog("\tHandling as a keyboard start-of-packet byte");
    m_kbdState = 0;
    ProcessKeyboardInput(byte);
    return;
  }
  if (m_kbdState != 0) {
    Emb_FtdiLog("\tHandling as a keyboard data byte");
    ProcessKeyboardInput(byte);
    return;
  }
  if (!first) {
    Emb_FtdiLog("\tIgnoring unexpected byte received instead of SOP");
    return;
  }
  if (first->ack == kAck || first->ack == kNak || byte == kAck || byte == kNak) {
    Emb_FtdiLog("\tHandling as a command response byte");
    ProcessCommandResponse(*first, byte);
    return;
  }
  Emb_FtdiLog("\tIgnoring unexpected byte received instead of ACK, NAK, or SOP");
}

void zqwxVelloc::ProcessKeyboardInput(uint8_t byte) {
  switch (m_kbdState) {
    case 0:
      if (byte != kSop) {
        Emb_FtdiLog("\tExpecting SOP, but received byte 0x%02X", byte);
        return;
      }
      Emb_FtdiLog("\tReceived SOP (0xFF)");
      m_kbdState = 1;
      return;
    case 1:
      m_kbdData = static_cast<uint16_t>(byte << 8);
      m_kbdState = 2;
      Emb_FtdiLog("\tReceived KCD-HB byte 0x%02X", byte);
      Emb_FtdiLog("\tkbdData = 0x%04X", m_kbdData);
      return;
    default:
      break;
  }
  m_kbdData = static_cast<uint16_t>(m_kbdData | byte);
  Emb_FtdiLog("\tReceived KCD-HL byte 0x%02X", byte);
  Emb_FtdiLog("\tkbdData = 0x%04X", m_kbdData);
  m_kbdState = 0;
  if (!m_callback) return;
  if (m_kbdData == 0x0200) {
    Emb_FtdiLog("\tPosting SPACE to window with focus");
    Callback(VELLOC_KEY, 0, 0x20, 0, nullptr);
  } else if (m_kbdData & 0xFFC0) {
    Emb_FtdiLog("\tKey data is not a six-dot braille cell or space: sending without interpretation");
    Callback(VELLOC_KEY, 0, 0, m_kbdData, nullptr);
  } else {
    unsigned ch = static_cast<unsigned>(m_encoder.encode(static_cast<unsigned char>(m_kbdData)));
    Emb_FtdiLog("\tSending character '%c' (0x%02X) to window with focus", static_cast<char>(ch), ch);
    Callback(VELLOC_KEY, 0, ch, m_kbdData, nullptr);
  }
}

void zqwxVelloc::ProcessCommandResponse(zqwxVellocCommand &command, uint8_t byte) {
  if (command.ack == 0) {
    command.ack = byte;
    Emb_FtdiLog("\tRead ACK byte: 0x%02X", byte);
    if (byte == kNak || command.expectedResponse == 0) CompleteCommandResponse(command);
    return;
  }
  command.AddResponseByte(byte);
  Emb_FtdiLog("\tRead response data byte %d: 0x%02X", command.responseCount, byte);
  if (command.responseCount < command.expectedResponse) return;

  if (command.Type() == VELLOC_STATUS && command.automatic) {
    const uint16_t word = static_cast<uint16_t>(command.GetStatus(0xFFFF));
    const uint16_t last = m_lastStatus;
    if (word != last) {
      Callback(VELLOC_COMPLETED, VELLOC_STATUS, static_cast<unsigned>(command.responseCount), 0, command.response);
      FlushSingleExtraFormFeed(last, word);
      m_lastStatus = word;
    }
    if ((word & statusRetryMask) != 0) {
      // Busy: ask again in a moment, as the first command still.
      command.ack = 0;
      command.responseCount = 0;
      command.sentMs = 0;
      command.dueMs = m_clock->NowMs() + 500;
      return;
    }
    CompleteCommandResponse(command);
    return;
  }
  if (command.Type() == VELLOC_FWVER && m_firmwareVersion == 0) {
    m_firmwareVersion = static_cast<uint16_t>(command.GetStatus(0xFFFF));
    m_queue.SendNext(m_handle);
    Callback(VELLOC_FWVERSION, 0, 0, 0, nullptr);
    return;
  }
  CompleteCommandResponse(command);
}

void zqwxVelloc::FlushSingleExtraFormFeed(uint16_t previous, uint16_t current) {
  if (!(current & 1) || (previous & 1)) return;
  std::lock_guard<std::mutex> lock(m_queue.Mutex());
  // The device fed the sheet itself: the waiting form feed would waste one.
  m_queue.RemovePendingFormFeed();
}

void zqwxVelloc::CompleteCommandResponse(zqwxVellocCommand &command) {
  Emb_FtdiLog("Wrote command %s [Bytes = %s ] ... ", zqwxVellocCommand::GetCommandName(command.Type()).c_str(),
              command.DataAsHexString().c_str());
  if (command.sentMs > 0)
    Emb_FtdiLog("\tFull response received in %4ld ms", static_cast<long>(m_clock->NowMs() - command.sentMs));
  else
    Emb_FtdiLog("\tFull response received, though command was never sent???");
  if (m_callback) {
    if (command.ack == kNak) {
      Callback(VELLOC_REFUSED, command.Type(), 0, 0, nullptr);
    } else {
      if (command.Type() == VELLOC_FWUPDATE) m_firmwareUpdate = true;
      Callback(VELLOC_COMPLETED, command.Type(), static_cast<unsigned>(command.responseCount), 0, command.response);
    }
  }
  m_queue.SendNext(m_handle);  // command is gone after this
}

bool zqwxVelloc::MatchesDescription(const char *text) {
  if (!m_handle || !text) return false;
  std::lock_guard<std::mutex> lock(m_infoMutex);
  return strcic(m_description, text) == 0;
}

bool zqwxVelloc::Emboss(const char *text, int length) {
  auto *command = new zqwxVellocCommand(VELLOC_EMBOSS, 0);
  for (int i = 0; i < length; ++i) {
    // Bytes above 0x7F are taken as signed, so they give an empty cell.
    wchar_t ch = static_cast<wchar_t>(static_cast<signed char>(text[i]));
    command->AddData(m_encoder.decode(ch));
  }
  return m_queue.SendOrQueue(m_handle, command);
}

bool zqwxVelloc::FormFeed() { return m_queue.SendOrQueue(m_handle, new zqwxVellocCommand(VELLOC_FORMFEED, 0)); }

bool zqwxVelloc::EmulateKeypress(uint16_t key) {
  if (!m_queue.SendOrQueue(m_handle, new zqwxVellocCommand(VELLOC_STATUS, 2))) return false;
  auto *command = new zqwxVellocCommand(VELLOC_KEYCMD, 0);
  command->AddData(static_cast<uint8_t>(key >> 8));
  command->AddData(static_cast<uint8_t>(key & 0xFF));
  return m_queue.SendOrQueue(m_handle, command);
}

bool zqwxVelloc::WriteCommand(const zqwxVellocCommand &command) {
  return m_queue.SendOrQueue(m_handle, new zqwxVellocCommand(command));
}

bool zqwxVelloc::WriteBytes(const uint8_t *data, int length) {
  FT_HANDLE handle = m_handle;
  if (!handle) return false;
  uint32_t done = 0;
  if (!writeByteByByte)
    return m_access->FT_Write(handle, data, static_cast<uint32_t>(length), &done) == FT_OK &&
           done == static_cast<uint32_t>(length);
  for (int i = 0; i < length; ++i)
    if (m_access->FT_Write(handle, &data[i], 1, &done) != FT_OK || done != 1) return false;
  return true;
}

bool zqwxVelloc::WriteRaw(const uint8_t *data, int length) { return WriteBytes(data, length); }

bool zqwxVelloc::WriteXmodemRaw(const uint8_t *data, int length) { return WriteBytes(data, length); }

uint8_t zqwxVelloc::ComputeXmodemChecksum(const uint8_t *data) {
  unsigned sum = 0;
  for (int i = 0; i < 128; ++i) sum += data[i];
  return static_cast<uint8_t>(sum & 0xFF);
}

bool zqwxVelloc::WriteXmodemBlock(uint8_t block, const uint8_t *data, int length) {
  if (length < 0 || length > 128) return false;
  uint8_t packet[132];
  packet[0] = 0x01;
  packet[1] = block;
  packet[2] = static_cast<uint8_t>(255 - block);
  std::memset(packet + 3, 0x1A, 128);
  if (length > 0) std::memcpy(packet + 3, data, static_cast<size_t>(length));
  packet[131] = ComputeXmodemChecksum(packet + 3);
  return WriteXmodemRaw(packet, sizeof packet);
}

bool zqwxVelloc::WriteXmodemEOT() {
  const uint8_t eot = 0x04;
  return WriteXmodemRaw(&eot, 1);
}

void zqwxVelloc::ProcessXmodemResponse(uint8_t byte) { Callback(VELLOC_FWBYTE, byte, 0, 0, nullptr); }

std::string zqwxVelloc::GetDatestampForLog() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16], time[16], stamp[40];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  std::snprintf(stamp, sizeof stamp, "%s %s", date, time);
  return stamp;
}

void zqwxVelloc::Emb_FtdiLog(const char *format, ...) {
  if (m_logPath.empty() && !logToWx) return;
  const bool continued = format[0] == '\t';
  if (continued) ++format;
  char message[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  std::string stamp = GetDatestampForLog();
  if (continued) stamp.assign(stamp.size(), ' ');
  stamp += ": ";
  if (logToWx) wxLogMessage("zqwxVelloc::Emb_FtdiLog: %s", message);
  if (m_logPath.empty()) return;
  // The log holds what the user typed: private, and never through a link
  // planted in its place or into anything but a plain file.
  int fd = open(m_logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string line = stamp + message + "\n";
    ssize_t written = write(fd, line.data(), line.size());
    (void)written;  // a lost log line is not worth a message
  }
  close(fd);
}
