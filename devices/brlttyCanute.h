// The Canute braille display's packet layer: the device record, opening the
// display (a serial port, else a Unix-domain socket at the same path),
// framed packets with byte stuffing and CRC-16/X.25, and the commands.
// Every byte sent and received is traced (on standard output unless a test
// points canuteTrace elsewhere). One thread uses one device at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Command numbers; the names are what the trace shows.
enum {
  COMMAND_N_CHARACTERS = 0,
  COMMAND_N_ROWS = 1,
  COMMAND_VERSION = 3,
  COMMAND_SEND_LINE = 6,
  COMMAND_RESET = 7,
  COMMAND_SEND_BUTTONS = 10,
  COMMAND_PMCU_FW_VERSION = 11,
  COMMAND_POLL = 13,
};

// Codes given to onError.
enum {
  CANUTE_ERROR_SYSTEM = 1,  // setting up the serial port failed
  CANUTE_ERROR_LENGTH = 2,  // an answer of two bytes or fewer
  CANUTE_ERROR_CRC = 3,     // an answer whose CRC does not match
};

enum {
  CANUTE_PACKET_BYTES = 100,  // room of the command and answer buffers
  CANUTE_PACKET_MAX = 99,     // bytes a command or answer may hold
  CANUTE_NAME_SIZE = 50,
  CANUTE_TEXT_SIZE = 100,
  CANUTE_READ_TIMEOUT_MS = 100,  // a silent display ends every read after this
  // A whole answer is at most 2 * 99 + 2 bytes, a fifth of a second at 9600
  // baud: a far side that keeps sending without ending its frame is cut off
  // after this much more than one read's wait.
  CANUTE_ANSWER_EXTRA_MS = 1000,
};

// The display's USB identity (a CDC serial device). The pair is a shared
// one that other boards use too, so a port of this identity is the display
// only once it has answered the first query.
enum { CANUTE_USB_VENDOR = 0x16C0, CANUTE_USB_PRODUCT = 0x05E1 };

// How long one read waits for the display (CANUTE_READ_TIMEOUT_MS); tests
// on a loaded machine give their displays longer.
extern int canuteReadTimeoutMs;

struct CanuteCRC_t {
  uint16_t outputMask;  // 0xFFFF
  uint16_t topBit;      // 0x8000
  uint16_t initial;     // 0xFFFF
  uint16_t table[256];  // of the reflected polynomial 0x1021
};

// One request with its answer.
struct CanutePacket {
  char name[CANUTE_NAME_SIZE];              // for the trace
  uint8_t command[CANUTE_PACKET_BYTES];     // the command number, then data
  int32_t commandLength;
  uint8_t answer[CANUTE_PACKET_BYTES];      // unstuffed: number, data, CRC
  int32_t answerLength;
  char text[CANUTE_TEXT_SIZE];              // for canutePacketGetString
};

struct CanuteDevice_t;
typedef void (*CanutePacketCallback)(CanuteDevice_t *device, int command, CanutePacket *packet);
typedef void (*CanuteErrorCallback)(CanuteDevice_t *device, int code, CanutePacket *packet);

struct CanuteDevice_t {
  int fd;              // -1 while closed
  int nCharacters;
  int nRows;
  int version;
  char *firmware;      // owned; null until read
  CanuteCRC_t crc;
  void *owner;
  CanutePacketCallback onPacket;
  CanuteErrorCallback onError;
  // The far side went away (hang-up, end of file, I/O error): the owner
  // closes the device and looks for the display again.
  bool hungUp;
  // The last open found a port or socket that did not answer as the
  // display does; it was closed again with its settings as they were.
  bool unanswered;
};

// Where the trace goes; null: standard output.
extern FILE *canuteTrace;

void canuteDeviceInit(CanuteDevice_t *device, void *owner, CanutePacketCallback onPacket,
                      CanuteErrorCallback onError);
// The display's path, empty when none is there. Kind 0 only: the first
// serial port listed under sysfs with the display's USB identity (its node
// under dev), else the socket "canute0" in this user's own 0700 temporary
// folder. Ports of any other identity are never offered.
std::string canuteDeviceFindPort(int kind);
std::string canuteDeviceFindPortIn(int kind, const std::string &sysfs, const std::string &dev);
// Every such path, the ports first in name order, then the socket.
std::vector<std::string> canuteDeviceFindPortsIn(int kind, const std::string &sysfs, const std::string &dev);
// Opens the path and asks the display for its cells, rows, version and
// firmware. False when nothing can be opened there, or when the far side
// does not answer the first query with a good frame of that command within
// the read's wait (unanswered set; a serial port gets its settings back).
bool canuteDeviceOpen(CanuteDevice_t *device, const char *path);
bool canuteDeviceIsOpened(const CanuteDevice_t *device);
// Closes the port and frees the firmware text.
void canuteDeviceClose(CanuteDevice_t *device);
void canuteDeviceError(CanuteDevice_t *device, int code, CanutePacket *packet);
void canuteSystemCall(CanuteDevice_t *device, int ignored, bool failed);

void canutePacketInit(CanutePacket *packet, const char *name, uint8_t command);
void canutePacketAddCommandByte(CanutePacket *packet, uint8_t byte);
void canutePacketAddCommandString(CanutePacket *packet, const char *text);
void canutePacketSendAsync(CanuteDevice_t *device, CanutePacket *packet);
// Reads one answer, never for longer than the read's wait plus
// CANUTE_ANSWER_EXTRA_MS; true when it had a good CRC (onPacket was called).
bool canutePacketRead(CanuteDevice_t *device, CanutePacket *packet);
bool canutePacketSend(CanuteDevice_t *device, CanutePacket *packet);
int canutePacketGetInt(const CanutePacket *packet);
const char *canutePacketGetString(CanutePacket *packet);

void canuteCRCInit(CanuteCRC_t *context);
uint16_t canuteCRC(const CanuteCRC_t *context, const uint8_t *bytes, size_t count);
