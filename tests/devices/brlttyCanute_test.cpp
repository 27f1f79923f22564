// The Canute display's packets on the wire, and opening the display on a
// pseudo-terminal and on a Unix-domain socket whose far side answers as a
// display does (or stays silent).
#include "devices/brlttyCanute.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/devices/canute_display.h"
#include "tests/support/zqtest.h"

namespace {

using canutetest::Bytes;

struct Result {
  std::vector<int> packets;  // command numbers that reached onPacket
  std::vector<int> errors;   // codes that reached onError
};

void OnPacket(CanuteDevice_t *d, int command, CanutePacket *) {
  static_cast<Result *>(d->owner)->packets.push_back(command);
}
void OnError(CanuteDevice_t *d, int code, CanutePacket *) { static_cast<Result *>(d->owner)->errors.push_back(code); }

// A device over one end of a socket pair; the test holds the other end.
class Wire : public ::testing::Test {
 protected:
  void SetUp() override {
    trace_ = tmpfile();
    canuteTrace = trace_;
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, ends_));
    canuteDeviceInit(&device_, &result_, OnPacket, OnError);
    device_.fd = ends_[0];
  }
  void TearDown() override {
    canuteDeviceClose(&device_);
    close(ends_[1]);
    canuteTrace = nullptr;
    fclose(trace_);
  }
  // What reached the far end.
  Bytes Sent() {
    Bytes got;
    uint8_t buf[512];
    struct pollfd p = {ends_[1], POLLIN, 0};
    while (poll(&p, 1, 0) > 0) {
      ssize_t n = read(ends_[1], buf, sizeof buf);
      if (n <= 0) break;
      got.insert(got.end(), buf, buf + n);
    }
    return got;
  }
  void Answer(const Bytes &bytes) { ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), (ssize_t)bytes.size()); }
  std::string Trace() {
    fflush(trace_);
    rewind(trace_);
    std::string text;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, trace_)) > 0) text.append(buf, n);
    return text;
  }

  FILE *trace_ = nullptr;
  int ends_[2] = {-1, -1};
  CanuteDevice_t device_;
  Result result_;
};

TEST_F(Wire, RequestsGoOutFramedWithTheirCrcLowByteFirst) {
  struct Case {
    const char *name;
    uint8_t command;
    Bytes data;
    Bytes wire;
  };
  const Case cases[] = {
      {"COMMAND_N_CHARACTERS", 0, {}, {0x7E, 0x00, 0x78, 0xF0, 0x7E}},
      {"COMMAND_N_ROWS", 1, {}, {0x7E, 0x01, 0xF1, 0xE1, 0x7E}},
      // A data byte 0x7E (and 0x7D) is stuffed.
      {"COMMAND_SEND_LINE", 6, {0x7E}, {}},
      {"COMMAND_SEND_LINE", 6, {0x7D, 0x20}, {}},
  };
  for (const Case &c : cases) {
    CanutePacket p;
    canutePacketInit(&p, c.name, c.command);
    for (uint8_t b : c.data) canutePacketAddCommandByte(&p, b);
    canutePacketSendAsync(&device_, &p);
    Bytes payload{c.command};
    payload.insert(payload.end(), c.data.begin(), c.data.end());
    Bytes want = c.wire.empty() ? canutetest::Frame(payload) : c.wire;
    EXPECT_EQ(Sent(), want) << c.name;
  }
  CanutePacket p;
  canutePacketInit(&p, "COMMAND_SEND_LINE", 6);
  canutePacketAddCommandByte(&p, 0x7E);
  canutePacketSendAsync(&device_, &p);
  Bytes wire = Sent();
  ASSERT_GE(wire.size(), 4u);
  EXPECT_EQ(wire[2], 0x7D);
  EXPECT_EQ(wire[3], 0x5E);
}

TEST(Crc, TheCheckValueOfX25) {
  CanuteCRC_t crc;
  canuteCRCInit(&crc);
  const char *check = "123456789";
  EXPECT_EQ(canuteCRC(&crc, reinterpret_cast<const uint8_t *>(check), 9), 0x906E);
  EXPECT_EQ(crc.outputMask, 0xFFFF);
  EXPECT_EQ(crc.topBit, 0x8000);
  EXPECT_EQ(crc.initial, 0xFFFF);
}

TEST_F(Wire, TheTraceShowsTheNameAndEveryByte) {
  CanutePacket p;
  canutePacketInit(&p, "COMMAND_N_ROWS", 1);
  canutePacketSendAsync(&device_, &p);
  Answer({0x7E, 0x01, 0x09, 0x00, 0x08, 0x4B, 0x7E});
  canutePacketRead(&device_, &p);
  EXPECT_EQ(Trace(), "COMMAND_N_ROWS\n -> 7E 01 F1 E1 7E \n <- 7E 01 09 00 08 4B 7E \n");
}

TEST_F(Wire, AnswersAreUnstuffedCheckedAndRead) {
  struct Case {
    Bytes wire;
    int length;    // answer length stored
    int number;    // canutePacketGetInt
    int error;     // 0: onPacket
  };
  const Case cases[] = {
      {{0x7E, 0x01, 0x09, 0x00, 0x08, 0x4B, 0x7E}, 5, 9, 0},
      {{0x7E, 0x01, 0x09, 0x00, 0x08, 0x4C, 0x7E}, 5, 9, 3},   // a wrong CRC
      {{0x7E, 0x01, 0x09, 0x7E}, 2, 0, 2},                     // two bytes
      {{}, 0, 0, 2},                                           // nothing comes
  };
  for (const Case &c : cases) {
    result_ = Result();
    if (!c.wire.empty()) Answer(c.wire);
    CanutePacket p;
    canutePacketInit(&p, "COMMAND_N_ROWS", 1);
    canutePacketRead(&device_, &p);
    EXPECT_EQ(p.answerLength, c.length);
    EXPECT_EQ(canutePacketGetInt(&p), c.number);
    if (c.error == 0) {
      EXPECT_EQ(result_.packets, std::vector<int>{1});
      EXPECT_TRUE(result_.errors.empty());
    } else {
      EXPECT_TRUE(result_.packets.empty()) << "never onPacket";
      EXPECT_EQ(result_.errors, std::vector<int>{c.error});
    }
  }
  // 7D 5D stands for 0x7D; a four-byte answer gives its one data byte.
  Answer(canutetest::Frame({0x0A, 0x7D}));
  CanutePacket p;
  canutePacketInit(&p, "COMMAND_SEND_BUTTONS", 10);
  canutePacketRead(&device_, &p);
  ASSERT_EQ(p.answerLength, 4);
  EXPECT_EQ(p.answer[1], 0x7D);
  EXPECT_EQ(canutePacketGetInt(&p), 0x7D);
}

TEST_F(Wire, TextAnswersAndLongCommandsAreCut) {
  Answer(canutetest::Frame({11, 'v', '1', '.', '2'}));
  CanutePacket p;
  canutePacketInit(&p, "COMMAND_PMCU_FW_VERSION", 11);
  canutePacketRead(&device_, &p);
  EXPECT_STREQ(canutePacketGetString(&p), "v1.2");

  // 100 data bytes: 98 kept, and no room for the CRC.
  CanutePacket line;
  canutePacketInit(&line, "COMMAND_SEND_LINE", 6);
  for (int i = 0; i < 100; ++i) canutePacketAddCommandByte(&line, static_cast<uint8_t>(i + 1));
  EXPECT_EQ(line.commandLength, 99);
  canutePacketSendAsync(&device_, &line);
  EXPECT_EQ(line.commandLength, 99);
  Bytes wire = Sent();
  ASSERT_EQ(wire.size(), 101u);
  EXPECT_EQ(wire[1], 6);
  EXPECT_EQ(wire[99], 98) << "the last data byte kept";
  EXPECT_EQ(wire[100], 0x7E);

  // Longer answers keep 99 bytes and end at the closing flag.
  Bytes big{0x7E};
  for (int i = 0; i < 150; ++i) big.push_back(0x41);
  big.push_back(0x7E);
  Answer(big);
  canutePacketRead(&device_, &p);
  EXPECT_EQ(p.answerLength, 99);
  EXPECT_EQ(std::string(canutePacketGetString(&p)), std::string(96, 'A'));
}

// ---- Opening ----

class Open : public ::testing::Test {
 protected:
  void SetUp() override {
    canuteTrace = nullptr;
    canuteDeviceInit(&device_, &result_, OnPacket, OnError);
  }
  void TearDown() override { canuteDeviceClose(&device_); }
  CanuteDevice_t device_;
  Result result_;
};

TEST_F(Open, APseudoTerminalIsSetUpAndTheDisplayQueried) {
  canutetest::Pty pty;
  canutetest::FakeDisplay display(pty.master);
  display.firmware = "2.0.7";
  ASSERT_TRUE(canuteDeviceOpen(&device_, pty.name));
  EXPECT_TRUE(canuteDeviceIsOpened(&device_));
  EXPECT_EQ(device_.nCharacters, 40);
  EXPECT_EQ(device_.nRows, 9);
  EXPECT_EQ(device_.version, 2);
  ASSERT_NE(device_.firmware, nullptr);
  EXPECT_STREQ(device_.firmware, "2.0.7");
  EXPECT_TRUE(result_.errors.empty());

  struct termios t;
  ASSERT_EQ(0, tcgetattr(device_.fd, &t));
  EXPECT_EQ(cfgetispeed(&t), B9600);
  EXPECT_EQ(cfgetospeed(&t), B9600);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(t.c_cflag & CREAD);
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG)) << "raw input";
  EXPECT_FALSE(t.c_iflag & (ICRNL | IXON));
  EXPECT_FALSE(t.c_oflag & OPOST);
  EXPECT_EQ(t.c_cc[VMIN], 0) << "reads end after their time-out";
  EXPECT_EQ(t.c_cc[VTIME], 1);
  std::vector<Bytes> asked = display.Requests();
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0], Bytes{0});
  EXPECT_EQ(asked[1], Bytes{1});
  EXPECT_EQ(asked[2], Bytes{3});
  EXPECT_EQ(asked[3], Bytes{11});
}

// Whatever does not answer the first query as the display does is left as
// it was found: one request, no more, and its line settings given back.
TEST_F(Open, APortThatDoesNotAnswerAsTheDisplayIsLeftAlone) {
  struct Case {
    const char *name;
    Bytes answer;  // sent back for every request; empty: silent
  } cases[] = {
      {"silent", {}},
      {"a modem's text", {'O', 'K', '\r', '\n'}},
      {"a frame of another command", canutetest::Frame({0x05, 0x28, 0x00})},
      {"a frame with a wrong CRC", {0x7E, 0x00, 0x28, 0x00, 0x12, 0x34, 0x7E}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canutetest::Pty pty;
    struct termios before;
    ASSERT_EQ(0, tcgetattr(pty.slave, &before));
    std::thread answerer([&] {
      // Reads the request, answers the case's bytes once.
      uint8_t buf[64];
      struct pollfd p = {pty.master, POLLIN, 0};
      if (poll(&p, 1, 5000) > 0 && read(pty.master, buf, sizeof buf) > 0 && !c.answer.empty())
        EXPECT_EQ(write(pty.master, c.answer.data(), c.answer.size()), (ssize_t)c.answer.size());
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(canuteDeviceOpen(&device_, pty.name));
    answerer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "bounded";
    EXPECT_TRUE(device_.unanswered);
    EXPECT_FALSE(canuteDeviceIsOpened(&device_));
    EXPECT_TRUE(result_.errors.empty()) << "no error per request";
    EXPECT_TRUE(result_.packets.empty());
    // Only the one request went out.
    uint8_t rest[64];
    struct pollfd p = {pty.master, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0) << "nothing after the first request";
    (void)rest;
    struct termios after;
    ASSERT_EQ(0, tcgetattr(pty.slave, &after));
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  }
}

// A far side that keeps sending without ever ending its frame cannot hold
// the reader past the answer's bound.
TEST_F(Wire, AnAnswerThatNeverEndsIsCutOff) {
  std::atomic<bool> stop{false};
  std::thread chatter([&] {
    const uint8_t junk[16] = {0x7E, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41,
                              0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41};
    bool first = true;
    while (!stop) {
      ssize_t w = write(ends_[1], first ? junk : junk + 1, first ? 16 : 15);
      (void)w;
      first = false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  CanutePacket p;
  canutePacketInit(&p, "COMMAND_POLL", 13);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(canutePacketRead(&device_, &p));
  const auto took = std::chrono::steady_clock::now() - start;
  stop = true;
  chatter.join();
  EXPECT_LT(took, std::chrono::milliseconds(canuteReadTimeoutMs + CANUTE_ANSWER_EXTRA_MS + 2000));
  EXPECT_EQ(result_.errors, std::vector<int>{3}) << "99 bytes kept, no good CRC";
}

TEST_F(Open, AListeningSocketAtThePathIsTheDisplay) {
  zqtest::TempDir dir;
  const std::string path = dir.file("canute0");
  int listener = canutetest::Listen(path);
  ASSERT_GE(listener, 0);
  {
    canutetest::FakeDisplay display(listener, true);
    ASSERT_TRUE(canuteDeviceOpen(&device_, path.c_str()));
    EXPECT_EQ(device_.nCharacters, 40);
    EXPECT_EQ(device_.nRows, 9);
    EXPECT_STREQ(device_.firmware, "1.1.0");
    // The far side goes away: the next read sees it.
    display.Stop();
    CanutePacket p;
    canutePacketInit(&p, "COMMAND_POLL", 13);
    canutePacketSend(&device_, &p);
    EXPECT_TRUE(device_.hungUp);
  }
  close(listener);
}

TEST_F(Open, NothingThereGivesTheDiagnosticsAndStaysClosed) {
  zqtest::TempDir dir;
  const std::string missing = dir.file("none");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(canuteDeviceOpen(&device_, missing.c_str()));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Line 286: " + missing + ": No such file or directory\nLine 327: " + missing +
                      ": No such file or directory\n");
  EXPECT_FALSE(canuteDeviceIsOpened(&device_));

  // A plain file opens but is no terminal: a system-call error.
  const std::string plain = dir.file("plain");
  ASSERT_TRUE(zqtest::WriteFile(plain, "x"));
  EXPECT_FALSE(canuteDeviceOpen(&device_, plain.c_str()));
  EXPECT_EQ(result_.errors, std::vector<int>{1});
  EXPECT_FALSE(canuteDeviceIsOpened(&device_));
}

TEST_F(Open, TheHangUpOfThePseudoTerminalIsSeen) {
  canutetest::Pty pty;
  canutetest::FakeDisplay display(pty.master);
  ASSERT_TRUE(canuteDeviceOpen(&device_, pty.name));
  display.Stop();
  pty.CloseMaster();
  CanutePacket p;
  canutePacketInit(&p, "COMMAND_POLL", 13);
  canutePacketSend(&device_, &p);
  EXPECT_TRUE(device_.hungUp);
  EXPECT_EQ(result_.errors, std::vector<int>{2});
}

// ---- Finding the display ----

TEST(FindPort, PortsOfTheDisplaysIdentityThenTheSocketInTheUsersOwnFolder) {
  zqtest::TempDir dir;
  const std::string sys = dir.file("sys"), dev = dir.file("dev");
  mkdir(sys.c_str(), 0700);
  mkdir(dev.c_str(), 0700);
  const char *old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", dir.file("tmp").c_str(), 1);
  mkdir(dir.file("tmp").c_str(), 0700);
  EXPECT_EQ(canuteDeviceFindPortIn(0, sys, dev), "") << "nothing there";

  // The socket: only in the user's own folder, under its fixed name.
  const std::string folder = dir.file("tmp/zindle-" + std::to_string(geteuid()));
  mkdir(folder.c_str(), 0700);
  int listener = canutetest::Listen(folder + "/canute0");
  ASSERT_GE(listener, 0);
  EXPECT_EQ(canuteDeviceFindPortIn(0, sys, dev), folder + "/canute0");
  EXPECT_EQ(canuteDeviceFindPortIn(1, sys, dev), "") << "other kinds find nothing";
  // A folder others may enter is not ours to trust.
  chmod(folder.c_str(), 0777);
  EXPECT_EQ(canuteDeviceFindPortIn(0, sys, dev), "");
  chmod(folder.c_str(), 0700);

  // Serial ports of other identities, or of none, are never the display:
  // a modem on ttyACM0, a board on ttyACM1, a legacy port; the display's
  // identity on a CDC port and behind a USB-serial adapter is.
  canutetest::AddUsbPort(dir.path(), "ttyACM0", "1546", "01a7");
  canutetest::AddUsbPort(dir.path(), "ttyACM1", "2341", "8036");
  mkdir((sys + "/ttyS0").c_str(), 0700);
  mkdir((sys + "/ttyS0/device").c_str(), 0700);
  mkdir((sys + "/ttyACM2").c_str(), 0700);
  mkdir((sys + "/ttyACM2/device").c_str(), 0700);  // no USB device above it
  canutetest::AddUsbPort(dir.path(), "ttyUSB0", canutetest::kCanuteVendor, canutetest::kCanuteProduct, 2);
  canutetest::AddUsbPort(dir.path(), "ttyACM4", canutetest::kCanuteVendor, canutetest::kCanuteProduct);
  EXPECT_EQ(canuteDeviceFindPortsIn(0, sys, dev),
            (std::vector<std::string>{dev + "/ttyACM4", dev + "/ttyUSB0", folder + "/canute0"}));
  EXPECT_EQ(canuteDeviceFindPortIn(0, sys, dev), dev + "/ttyACM4");
  close(listener);
  if (old) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
}

}  // namespace
