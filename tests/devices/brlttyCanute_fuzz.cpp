// Fuzz target of the Canute answer reader: the input is what the display
// sends, read frame after frame until the line ends; every answer is read
// as a number and as a text.
#include "devices/brlttyCanute.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
void OnAnything(CanuteDevice_t *, int, CanutePacket *packet) {
  if (packet->answerLength < 0 || packet->answerLength > CANUTE_PACKET_MAX) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static FILE *quiet = std::fopen("/dev/null", "w");
  canuteTrace = quiet;
  if (size > 65536) size = 65536;  // within the socket's buffer
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(ends[1], data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(ends[1]);
  CanuteDevice_t device;
  canuteDeviceInit(&device, nullptr, OnAnything, OnAnything);
  device.fd = ends[0];
  for (int frames = 0; !device.hungUp && frames <= 65536; ++frames) {
    CanutePacket packet;
    canutePacketInit(&packet, "COMMAND_POLL", COMMAND_POLL);
    canutePacketRead(&device, &packet);
    (void)canutePacketGetInt(&packet);
    if (std::strlen(canutePacketGetString(&packet)) >= CANUTE_TEXT_SIZE) __builtin_trap();
  }
  canuteDeviceClose(&device);
  return 0;
}
