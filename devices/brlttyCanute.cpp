// The Canute display's packet layer over a serial port or a socket.
#include "devices/brlttyCanute.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/zqpid.h"
#include "embosser/zqemb_device.h"

FILE *canuteTrace = nullptr;

namespace {

const uint8_t kFlag = 0x7E;
const uint8_t kEscape = 0x7D;

FILE *Trace() { return canuteTrace ? canuteTrace : stdout; }

// The socket a display (or its simulator) offers: only in this user's own
// folder, which nobody else can place a socket in.
std::string SocketPath() {
  pidh namer;
  if (pidini(&namer, "CNU") != PID_OK || !pidfolder(&namer)) return std::string();
  return std::string(namer.folder) + "canute0";
}

// Writes all of bytes; a socket whose peer has gone must not raise SIGPIPE.
bool WriteAll(int fd, const uint8_t *bytes, size_t count) {
  while (count > 0) {
    ssize_t n = send(fd, bytes, count, MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int canuteReadTimeoutMs = CANUTE_READ_TIMEOUT_MS;

namespace {

// One byte within the read time-out, and before the answer's deadline;
// false when none came. A far side that has gone is marked, so that its
// owner can let the device go.
bool ReadByte(CanuteDevice_t *device, uint8_t *byte, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    struct pollfd p = {device->fd, POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(std::min<long long>(canuteReadTimeoutMs, left.count())));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    if (!(p.revents & POLLIN)) {
      device->hungUp = true;
      return false;
    }
    ssize_t n = read(device->fd, byte, 1);
    if (n == 1) return true;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    device->hungUp = true;  // end of file, or the line hung up
    return false;
  }
}

int QueryInt(CanuteDevice_t *device, const char *name, uint8_t command) {
  CanutePacket packet;
  canutePacketInit(&packet, name, command);
  canutePacketSend(device, &packet);
  int value = canutePacketGetInt(&packet);
  std::fprintf(Trace(), " (%d)\n", value);
  return value;
}

// The first query, with the device's callbacks held back: whatever sits at
// the path is the display only when it answers it as one, with a good
// frame that echoes the command and carries a number.
bool Identify(CanuteDevice_t *device, int *characters) {
  CanutePacketCallback onPacket = device->onPacket;
  CanuteErrorCallback onError = device->onError;
  device->onPacket = nullptr;
  device->onError = nullptr;
  CanutePacket packet;
  canutePacketInit(&packet, "COMMAND_N_CHARACTERS", COMMAND_N_CHARACTERS);
  const bool good = canutePacketSend(device, &packet) && packet.answer[0] == COMMAND_N_CHARACTERS &&
                    (packet.answerLength == 4 || packet.answerLength == 5);
  device->onPacket = onPacket;
  device->onError = onError;
  *characters = canutePacketGetInt(&packet);
  if (good) std::fprintf(Trace(), " (%d)\n", *characters);
  if (good && onPacket) onPacket(device, packet.answer[0], &packet);
  return good && !device->hungUp;
}

// The path's error as perror gives it, after "Line n: ".
void Diagnose(int line, const char *path, int error) {
  std::fprintf(stderr, "Line %d: ", line);
  errno = error;
  std::perror(path);
}

}  // namespace

void canuteCRCInit(CanuteCRC_t *context) {
  context->outputMask = 0xFFFF;
  context->topBit = 0x8000;
  context->initial = 0xFFFF;
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : crc >> 1;
    context->table[i] = crc;
  }
}

uint16_t canuteCRC(const CanuteCRC_t *context, const uint8_t *bytes, size_t count) {
  uint16_t crc = context->initial;
  for (size_t i = 0; i < count; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ context->table[(crc ^ bytes[i]) & 0xFF]);
  return static_cast<uint16_t>((crc ^ 0xFFFF) & context->outputMask);
}

void canuteDeviceInit(CanuteDevice_t *device, void *owner, CanutePacketCallback onPacket,
                      CanuteErrorCallback onError) {
  std::memset(device, 0, sizeof *device);
  device->fd = -1;
  device->owner = owner;
  device->onPacket = onPacket;
  device->onError = onError;
  canuteCRCInit(&device->crc);
}

std::vector<std::string> canuteDeviceFindPortsIn(int kind, const std::string &sysfs, const std::string &dev) {
  std::vector<std::string> found;
  if (kind != 0) return found;
  zqwxDeviceList ports(ZQWX_DEVICE_SERIAL, sysfs, dev);
  for (const wxString &port : ports) {
    std::string path(port.mb_str(wxConvLibc));
    const std::string name = path.substr(path.find_last_of('/') + 1);
    unsigned vendor = 0, product = 0;
    // A modem, a board or another display on the next port is none of ours.
    if (!zqwxSerialUsbId(sysfs, name, &vendor, &product)) continue;
    if (vendor == CANUTE_USB_VENDOR && product == CANUTE_USB_PRODUCT) found.push_back(path);
  }
  std::string socket = SocketPath();
  struct stat st;
  if (!socket.empty() && lstat(socket.c_str(), &st) == 0) found.push_back(socket);
  return found;
}

std::string canuteDeviceFindPortIn(int kind, const std::string &sysfs, const std::string &dev) {
  std::vector<std::string> found = canuteDeviceFindPortsIn(kind, sysfs, dev);
  return found.empty() ? std::string() : found.front();
}

std::string canuteDeviceFindPort(int kind) { return canuteDeviceFindPortIn(kind, "/sys/class/tty", "/dev"); }

bool canuteDeviceIsOpened(const CanuteDevice_t *device) { return device->fd != -1; }

void canuteDeviceClose(CanuteDevice_t *device) {
  if (device->fd != -1) close(device->fd);
  device->fd = -1;
  device->hungUp = false;
  std::free(device->firmware);
  device->firmware = nullptr;
}

void canuteDeviceError(CanuteDevice_t *device, int code, CanutePacket *packet) {
  if (device->onError) device->onError(device, code, packet);
}

void canuteSystemCall(CanuteDevice_t *device, int, bool failed) {
  if (!failed) return;
  if (device->fd != -1) close(device->fd);
  device->fd = -1;
  canuteDeviceError(device, CANUTE_ERROR_SYSTEM, nullptr);
}

bool canuteDeviceOpen(CanuteDevice_t *device, const char *path) {
  device->unanswered = false;
  if (!path) return false;
  struct termios saved;
  bool haveSaved = false;
  // Not blocking on the modem lines while the port opens; reads wait by poll.
  int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
      Diagnose(327, path, errno);
      return false;
    }
    struct sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, 103);
    if (connect(s, reinterpret_cast<struct sockaddr *>(&address), sizeof address) != 0) {
      int error = errno;
      Diagnose(286, path, error);
      close(s);
      Diagnose(327, path, error);
      return false;
    }
    fd = s;
  } else {
    device->fd = fd;
    struct termios t;
    bool ok = tcgetattr(fd, &t) == 0;
    saved = t;
    haveSaved = ok;
    if (ok) {
      cfmakeraw(&t);
      t.c_cflag |= CS8 | CREAD | CLOCAL;
      // A real time-out: a silent display must not hold the reader for ever.
      t.c_cc[VMIN] = 0;
      t.c_cc[VTIME] = 1;
      ok = cfsetispeed(&t, B9600) == 0 && cfsetospeed(&t, B9600) == 0 && tcsetattr(fd, TCSANOW, &t) == 0;
    }
    if (ok) {
      int flags = fcntl(fd, F_GETFL);
      ok = flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    }
    canuteSystemCall(device, 0, !ok);
    if (!ok) return false;
  }
  device->fd = fd;
  device->hungUp = false;
  std::free(device->firmware);
  device->firmware = nullptr;
  int characters = 0;
  if (!Identify(device, &characters)) {
    // Not the display: left as it was found, and nothing more sent to it.
    if (haveSaved) tcsetattr(fd, TCSANOW, &saved);
    close(fd);
    device->fd = -1;
    device->hungUp = false;
    device->unanswered = true;
    return false;
  }
  device->nCharacters = characters;
  device->nRows = QueryInt(device, "COMMAND_N_ROWS", COMMAND_N_ROWS);
  device->version = QueryInt(device, "COMMAND_VERSION", COMMAND_VERSION);
  CanutePacket packet;
  canutePacketInit(&packet, "COMMAND_PMCU_FW_VERSION", COMMAND_PMCU_FW_VERSION);
  canutePacketSend(device, &packet);
  device->firmware = strdup(canutePacketGetString(&packet));
  std::fprintf(Trace(), " (%s)\n", device->firmware ? device->firmware : "");
  std::fflush(Trace());
  return true;
}

void canutePacketInit(CanutePacket *packet, const char *name, uint8_t command) {
  std::memset(packet, 0, sizeof *packet);
  std::snprintf(packet->name, sizeof packet->name, "%s", name ? name : "");
  packet->command[0] = command;
  packet->commandLength = 1;
}

void canutePacketAddCommandByte(CanutePacket *packet, uint8_t byte) {
  if (packet->commandLength >= CANUTE_PACKET_MAX) return;
  packet->command[packet->commandLength++] = byte;
}

void canutePacketAddCommandString(CanutePacket *packet, const char *text) {
  for (; text && *text; ++text) canutePacketAddCommandByte(packet, static_cast<uint8_t>(*text));
}

void canutePacketSendAsync(CanuteDevice_t *device, CanutePacket *packet) {
  FILE *trace = Trace();
  std::fprintf(trace, "%s\n", packet->name);
  uint16_t crc = canuteCRC(&device->crc, packet->command, static_cast<size_t>(packet->commandLength));
  canutePacketAddCommandByte(packet, static_cast<uint8_t>(crc & 0xFF));
  canutePacketAddCommandByte(packet, static_cast<uint8_t>(crc >> 8));
  std::vector<uint8_t> frame;
  frame.reserve(2 * CANUTE_PACKET_BYTES + 2);
  frame.push_back(kFlag);
  for (int i = 0; i < packet->commandLength; ++i) {
    uint8_t b = packet->command[i];
    if (b == kFlag || b == kEscape) {
      frame.push_back(kEscape);
      frame.push_back(static_cast<uint8_t>(b ^ 0x20));
    } else {
      frame.push_back(b);
    }
  }
  frame.push_back(kFlag);
  std::fputs(" -> ", trace);
  for (uint8_t b : frame) std::fprintf(trace, "%02X ", b);
  std::fputs("\n", trace);
  std::fflush(trace);
  if (device->fd == -1) return;
  if (!WriteAll(device->fd, frame.data(), frame.size()) && (errno == EIO || errno == EPIPE || errno == ECONNRESET))
    device->hungUp = true;
}

bool canutePacketRead(CanuteDevice_t *device, CanutePacket *packet) {
  FILE *trace = Trace();
  packet->answerLength = 0;
  std::fputs(" <- ", trace);
  bool escaped = false;
  bool started = false;
  uint8_t byte;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(canuteReadTimeoutMs + CANUTE_ANSWER_EXTRA_MS);
  while (device->fd != -1 && ReadByte(device, &byte, deadline)) {
    std::fprintf(trace, "%02X ", byte);
    if (byte == kFlag) {
      if (started) break;
      started = true;
      continue;
    }
    if (byte == kEscape) {
      escaped = true;
      continue;
    }
    if (escaped) byte ^= 0x20;
    escaped = false;
    if (packet->answerLength < CANUTE_PACKET_MAX) packet->answer[packet->answerLength++] = byte;
  }
  std::fputs("\n", trace);
  std::fflush(trace);
  const int n = packet->answerLength;
  if (n <= 2) {
    canuteDeviceError(device, CANUTE_ERROR_LENGTH, packet);
    return false;
  }
  uint16_t got = static_cast<uint16_t>(packet->answer[n - 2] | (packet->answer[n - 1] << 8));
  if (canuteCRC(&device->crc, packet->answer, static_cast<size_t>(n - 2)) == got) {
    if (device->onPacket) device->onPacket(device, packet->answer[0], packet);
    return true;
  }
  canuteDeviceError(device, CANUTE_ERROR_CRC, packet);
  return false;
}

bool canutePacketSend(CanuteDevice_t *device, CanutePacket *packet) {
  canutePacketSendAsync(device, packet);
  return canutePacketRead(device, packet);
}

int canutePacketGetInt(const CanutePacket *packet) {
  if (packet->answerLength == 5) return packet->answer[1] | (packet->answer[2] << 8);
  if (packet->answerLength == 4) return packet->answer[1];
  return 0;
}

const char *canutePacketGetString(CanutePacket *packet) {
  std::memset(packet->text, 0, sizeof packet->text);
  if (packet->answerLength > 3) {
    int count = packet->answerLength - 3;
    if (count > CANUTE_TEXT_SIZE - 1) count = CANUTE_TEXT_SIZE - 1;
    std::memcpy(packet->text, packet->answer + 1, static_cast<size_t>(count));
  }
  return packet->text;
}
