// The connection to the Velloc chording braille typewriter: a USB device
// behind an FTDI serial interface that both types braille and embosses it.
// One reading thread finds and opens the device, turns its key packets into
// characters for a callback and drives a queue of framed commands.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "framework/zqwxBrailleEncoder.h"
#include "framework/zqwxFTDI.h"

// What a callback call reports (its kind).
enum : unsigned {
  VELLOC_ATTACHED = 1,   // the device was found and opened
  VELLOC_DETACHED = 2,   // the open device was closed
  VELLOC_KEY = 3,        // a key packet: b the character (0: not a cell or space), c the key data
  VELLOC_COMPLETED = 4,  // a command was acknowledged and answered: a its type, b/bytes its response
  VELLOC_REFUSED = 5,    // a command was refused, or got no answer in time: a its type
  VELLOC_FWBYTE = 6,     // a byte in firmware-update mode: a the byte
  VELLOC_BYTE = 7,       // any byte, before all other handling: c the byte
  VELLOC_FWVERSION = 8,  // the firmware version was read
};

// Command types of the device.
enum : uint8_t {
  VELLOC_PING = 1,
  VELLOC_BEEP = 2,
  VELLOC_FWUPDATE = 4,
  VELLOC_FWVER = 6,
  VELLOC_STATUS = 7,
  VELLOC_EMBOSS = 8,
  VELLOC_FORMFEED = 10,
  VELLOC_KEYCMD = 11,
};

// Called on the reading thread: data, kind, a, b, c, bytes (see the kinds).
typedef void (*zqwxVellocCallback)(void *data, unsigned kind, uint8_t a, unsigned b, unsigned c,
                                   const uint8_t *bytes);

// Time for the connection; tests put their own in place to test the waits
// without waiting.
class zqwxVellocClock {
 public:
  virtual ~zqwxVellocClock() = default;
  virtual int64_t NowMs() = 0;       // UTC milliseconds
  virtual void Sleep(int ms) = 0;
};

// One command: its frame on the wire, 0x00 type data... 0xFF, and its answer.
class zqwxVellocCommand {
 public:
  static constexpr int kFrameSize = 64;
  static constexpr int kMaxFrame = 63;  // so at most 60 data bytes
  static constexpr int kResponseSize = 64;

  zqwxVellocCommand(uint8_t type, int expected_response);

  uint8_t Type() const { return frame[1]; }
  // Adds a data byte before the closing 0xFF while the frame has room.
  void AddData(uint8_t byte);
  // Appends a response byte; one past the buffer is dropped.
  void AddResponseByte(uint8_t byte);
  // The response's status word (high byte first) and-ed with mask.
  unsigned GetStatus(unsigned mask) const;
  // The frame as "0x00 0x07 0xFF".
  std::string DataAsHexString() const;
  // "EMBOSS" and the like; other types as "0x%02X".
  static std::string GetCommandName(unsigned type);
  // The automatic STATUS put before emboss, form-feed and key commands.
  static const zqwxVellocCommand &AutoStatus();

  uint8_t frame[kFrameSize];        // 0x00, type, data, 0xFF
  int frameLength;                  // bytes of frame in use
  uint8_t ack = 0;                  // 0 until answered, then 0x06 or 0x15
  uint8_t response[kResponseSize];  // data bytes after the ACK
  int responseCount = 0;
  int expectedResponse;             // data bytes that follow the ACK, at most 64
  bool automatic = false;           // a STATUS the queue put in
  int64_t sentMs = 0;               // when written; 0 not yet
  int64_t dueMs = 0;                // not to be sent before; 0 at once
};

// The owning queue of commands, at most one of them outstanding.
class zqwxVellocCommandList {
 public:
  zqwxVellocCommandList() = default;
  zqwxVellocCommandList(const zqwxVellocCommandList &) = delete;
  zqwxVellocCommandList &operator=(const zqwxVellocCommandList &) = delete;

  // Appends command (owned from now on), a status poll before emboss,
  // form-feed and key commands, and sends it when the queue was idle.
  bool SendOrQueue(FT_HANDLE handle, zqwxVellocCommand *command);
  // Sends the first command when it is due; the caller holds Mutex().
  bool DoSendFirst(FT_HANDLE handle);
  bool SendFirst(FT_HANDLE handle);
  // Removes the first command and sends the next.
  bool SendNext(FT_HANDLE handle);
  zqwxVellocCommand *GetFirst();
  void Clear();
  bool IsEmpty();
  size_t Count();
  bool AppendAutoRetryStatus(bool flag);
  // The caller holds Mutex() for these two.
  bool StartsWithFormFeed() const;
  bool RemovePendingFormFeed();
  // Ends the pause that key code 0x8200 began.
  void ResumeIfPaused(FT_HANDLE handle);
  bool IsPaused();

  std::mutex &Mutex() { return m_mutex; }

  std::atomic<bool> writeByteByByte{false};  // one write call per frame byte
  zqwxFTDI *access = nullptr;                 // where frames are written
  zqwxVellocClock *clock = nullptr;

 private:
  bool AppendAutoRetryStatusLocked(bool flag);

  std::mutex m_mutex;  // guards the list and the pause
  std::list<std::unique_ptr<zqwxVellocCommand>> m_commands;
  bool m_paused = false;
};

class zqwxVelloc {
 public:
  // A sent command with no answer after this long is reported refused, so
  // that one lost answer cannot stop every later line of a job.
  static constexpr int64_t kCommandTimeLimitMs = 20000;

  // Starts the reading thread when the FTDI library is there. access and
  // clock stand in for the process's ones (tests); access counts as loaded.
  zqwxVelloc(zqwxVellocCallback callback, void *data, uint32_t identity, const std::string &log_path,
             zqwxFTDI *access = nullptr, zqwxVellocClock *clock = nullptr);
  // Asks the reading thread to end and waits for it.
  ~zqwxVelloc();
  zqwxVelloc(const zqwxVelloc &) = delete;
  zqwxVelloc &operator=(const zqwxVelloc &) = delete;

  // Asks the reading thread to end and waits for it (the thread closes the
  // device on its way out). Safe to call twice.
  void Stop();
  bool IsRunning() const { return m_thread.joinable(); }

  int Entry();
  void RescanDevices(uint32_t count, bool &unreadable);
  void ReadInput();
  void ProcessInput(uint8_t byte);
  void ProcessKeyboardInput(uint8_t byte);
  void ProcessCommandResponse(zqwxVellocCommand &command, uint8_t byte);
  void CompleteCommandResponse(zqwxVellocCommand &command);
  void ReportDeviceAttachment(unsigned kind);

  // Whether the device is open and its USB description is text (any case).
  bool MatchesDescription(const char *text);
  // Queues one line of cells given as braille-ASCII characters.
  bool Emboss(const char *text, int length);
  bool FormFeed();
  bool EmulateKeypress(uint16_t key);
  bool WriteCommand(const zqwxVellocCommand &command);
  void FlushSingleExtraFormFeed(uint16_t previous, uint16_t current);
  void ResumeIfPaused() { m_queue.ResumeIfPaused(m_handle); }

  // Written to the open device directly; false when any write fails.
  bool WriteRaw(const uint8_t *data, int length);
  bool WriteXmodemRaw(const uint8_t *data, int length);
  // A block of at most 128 bytes; a longer one is refused, nothing written.
  bool WriteXmodemBlock(uint8_t block, const uint8_t *data, int length);
  bool WriteXmodemEOT();
  static uint8_t ComputeXmodemChecksum(const uint8_t *data);
  void ProcessXmodemResponse(uint8_t byte);

  // One log line; a format beginning with a tab continues the one before.
  void Emb_FtdiLog(const char *format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  std::string GetDatestampForLog() const;

  FT_HANDLE Handle() const { return m_handle; }
  uint16_t FirmwareVersion() const { return m_firmwareVersion; }
  bool FirmwareUpdateMode() const { return m_firmwareUpdate; }
  uint16_t LastStatus() const { return m_lastStatus; }
  zqwxVellocCommandList &Queue() { return m_queue; }

  std::atomic<uint16_t> statusRetryMask{0xFFFF};  // status bits that make a poll repeat
  std::atomic<bool> writeByteByByte{true};        // the raw writers: one call per byte
  bool logToWx = false;                           // log lines also to the wx log

 private:
  void Nap(int ms);
  void CloseDevice(const char *why);
  void Callback(unsigned kind, uint8_t a, unsigned b, unsigned c, const uint8_t *bytes);
  bool WriteBytes(const uint8_t *data, int length);
  void CheckCommandTimeLimit();

  const uint32_t m_identity;          // vendor id * 65536 + product id
  uint16_t m_vendor = 0;              // of the found device
  uint16_t m_product = 0;
  std::atomic<bool> m_firmwareUpdate{false};
  std::mutex m_infoMutex;             // guards serial and description
  char m_serial[16] = {};             // found device
  char m_description[64] = {};
  zqwxVellocCallback m_callback;
  void *m_callbackData;
  std::atomic<FT_HANDLE> m_handle{nullptr};  // null while no device is open
  uint32_t m_lastCount = 0;           // matching devices at the last enumeration
  zqwxBrailleEncoder m_encoder;
  uint16_t m_kbdData = 0;
  int m_kbdState = 0;                 // 0 wants 0xFF, 1 the high byte, 2 the low byte
  zqwxVellocCommandList m_queue;
  std::atomic<uint16_t> m_lastStatus{0xFFFF};
  std::string m_logPath;              // empty: no log file
  std::string m_openSerial;           // empty while no device is open
  std::atomic<uint16_t> m_firmwareVersion{0};

  zqwxFTDI *m_access;
  zqwxVellocClock *m_clock;           // null: real time
  std::mutex m_stopMutex;
  std::condition_variable m_stopCv;
  bool m_stop = false;                // guarded by m_stopMutex
  std::atomic<bool> m_stopFlag{false};
  std::thread m_thread;
};
