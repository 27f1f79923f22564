// The typewriter connection against a scripted device: key packets,
// command frames on the wire, the status poll, and the device's life.
#include "framework/zqwxVelloc.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "tests/framework/velloc_fake.h"
#include "tests/support/zqtest.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vellocfake::FakeDevice;

constexpr uint32_t kIdentity = 67348135;  // 0x0403A6A7

// Waits (at most a few real seconds, a bound rather than a timing) for pred.
bool WaitUntil(const std::function<bool()> &pred) {
  // Up to 5000 passes with a 1 ms sleep each give the bound. The clock here is the real one, so a
  // FakeClock that stands still or leaps cannot end the wait early.
  for (int i = 0; i < 5000; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last look after the final sleep, so a condition that came true during that sleep still
  // counts.
  return pred();
}

// Time for the connection that moves only when a test adds to it or when the connection sleeps. A
// wait of 500 ms in the code under test therefore passes in an instant.
class FakeClock : public zqwxVellocClock {
 public:
  int64_t NowMs() override { return now; }
  void Sleep(int ms) override {
    now += ms;
    // The real pause of 1 ms keeps the connection's loop from spinning at full speed, and leaves
    // the test's own thread time to run.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Atomic because tests add to it while the connection's thread may be reading it. It starts well
  // above 0, so a due time taken from it differs from the 0 that stands for no due time.
  std::atomic<int64_t> now{1000000};
};

// One callback, kept by value. When the callback brought bytes, b is their number and the bytes
// field holds a copy of them.
struct Call {
  unsigned kind;
  unsigned a, b, c;
  Bytes bytes;
};

// Collects the callbacks of a connection. They can arrive on the connection's thread or on the
// thread that queues a command, while the test reads, so the list is touched only under the mutex.
class Calls {
 public:
  // Static, so that it can be passed as a plain function pointer; the data argument carries the
  // Calls object back in.
  static void Record(void *data, unsigned kind, uint8_t a, unsigned b, unsigned c, const uint8_t *bytes) {
    Calls *self = static_cast<Calls *>(data);
    std::lock_guard<std::mutex> l(self->m_);
    Call call{kind, a, b, c, {}};
    // Copied here, so the record does not depend on the sender's buffer once the callback has
    // returned.
    if (bytes) call.bytes.assign(bytes, bytes + b);
    self->calls_.push_back(call);
  }
  // Returns a copy, so the caller can walk through it without the lock while further calls come
  // in.
  std::vector<Call> Get() {
    std::lock_guard<std::mutex> l(m_);
    return calls_;
  }
  std::vector<Call> OfKind(unsigned kind) {
    std::vector<Call> out;
    for (const Call &c : Get())
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  // Counts from the start or from the last Clear, not from the moment of the call. A second event
  // of a kind is therefore awaited with n = 2.
  bool WaitKind(unsigned kind, size_t n) {
    return WaitUntil([&] { return OfKind(kind).size() >= n; });
  }
  void Clear() {
    std::lock_guard<std::mutex> l(m_);
    calls_.clear();
  }

 private:
  std::mutex m_;
  std::vector<Call> calls_;
};

const Bytes kFwVer = {0x00, 0x06, 0xFF};
const Bytes kPoll = {0x00, 0x07, 0xFF};
const Bytes kFormFeed = {0x00, 0x0A, 0xFF};

// A connection whose device is plugged in, opened and past its version.
class Connected : public ::testing::Test {
 protected:
  void SetUp() override {
    velloc.reset(new zqwxVelloc(&Calls::Record, &calls, kIdentity, log_path, &device, &clock));
    ASSERT_TRUE(calls.WaitKind(VELLOC_ATTACHED, 1));
    // The version query is the first thing on the wire after opening. Its answer may be fed only
    // once the query is out.
    ASSERT_TRUE(device.WaitWritten(0, kFwVer));
    device.Feed({0x06, 0x01, 0x02});
    ASSERT_TRUE(calls.WaitKind(VELLOC_FWVERSION, 1));
    // The report alone does not prove that the query has left the queue. Tests that look at the
    // queue or at new bytes on the wire need it empty from the start.
    ASSERT_TRUE(WaitUntil([&] { return velloc->Queue().IsEmpty(); }));
  }
  // Feeds an answer and waits until the thread has taken all of it.
  void Answer(const Bytes &bytes) {
    device.Feed(bytes);
    // A failed assertion here leaves only this helper, not the test that called it; the test is
    // still marked as failed.
    ASSERT_TRUE(WaitUntil([&] { return device.InputDrained(); }));
  }

  // The order of these members matters. They are destroyed from the last to the first, so velloc
  // goes while the device, clock and call list its thread uses still exist, and the folder
  // outlives the log inside it.
  zqtest::TempDir dir;
  std::string log_path = dir.file("velloc.log");
  FakeDevice device;
  FakeClock clock;
  Calls calls;
  std::unique_ptr<zqwxVelloc> velloc;
};

// The answer 0x06 0x01 0x02 is the acknowledgement followed by the version, high byte first, hence
// 0x0102. The query made on opening is reported as VELLOC_FWVERSION and not as a completion as
// well.
TEST_F(Connected, OpeningReadsTheFirmwareVersionWithoutACompletion) {
  EXPECT_EQ(velloc->FirmwareVersion(), 0x0102);
  EXPECT_TRUE(calls.OfKind(VELLOC_COMPLETED).empty());
  EXPECT_TRUE(velloc->MatchesDescription("velloc TYPEWRITER"));
  EXPECT_FALSE(velloc->MatchesDescription("Velloc"));
}

TEST_F(Connected, EmbossesOneFrameOfAtMostSixtyCellsAfterTheStatusPoll) {
  size_t mark = device.Mark();
  velloc->Emboss(std::string(70, 'a').c_str(), 70);
  ASSERT_TRUE(device.WaitWritten(mark, kPoll));
  // An acknowledgement and the two status bytes. Status 0x0000 means idle, which releases the
  // frame waiting behind the poll.
  Answer({0x06, 0x00, 0x00});
  Bytes frame = {0x00, 0x08};
  // Each 'a' becomes the cell 0x01. Of the 70 characters 60 are sent, so the frame has 2 leading
  // bytes, 60 cells and the closing 0xFF, 63 in all.
  frame.insert(frame.end(), 60, 0x01);
  frame.push_back(0xFF);
  Bytes want = kPoll;
  want.insert(want.end(), frame.begin(), frame.end());
  ASSERT_TRUE(device.WaitWritten(mark, want));
  EXPECT_EQ(frame.size(), 63u);
  // The text frame expects no response bytes, so the acknowledgement alone completes it and
  // empties the queue.
  Answer({0x06});
  ASSERT_TRUE(WaitUntil([&] { return velloc->Queue().IsEmpty(); }));

  // An empty line still goes, as a frame without cells.
  mark = device.Mark();
  velloc->Emboss("", 0);
  ASSERT_TRUE(device.WaitWritten(mark, kPoll));
  Answer({0x06, 0x00, 0x00});
  want = kPoll;
  want.insert(want.end(), {0x00, 0x08, 0xFF});
  EXPECT_TRUE(device.WaitWritten(mark, want));
}

TEST_F(Connected, FormFeedGoesWhenTheDeviceIsIdleAndWaitsWhileBusy) {
  size_t mark = device.Mark();
  velloc->FormFeed();
  EXPECT_EQ(device.Written().size(), mark + 3);  // the poll at once, from this thread
  ASSERT_TRUE(device.WaitWritten(mark, kPoll));

  // Busy: the poll is asked again 500 ms later, and only then.
  Answer({0x06, 0x00, 0x01});
  // A due time other than 0 shows that the busy status has been handled and the poll put off.
  // Reading it earlier could find the poll still waiting for its answer.
  ASSERT_TRUE(WaitUntil([&] { zqwxVellocCommand *f = velloc->Queue().GetFirst(); return f && f->dueMs; }));
  EXPECT_EQ(velloc->Queue().GetFirst()->dueMs, clock.now + 500);
  EXPECT_EQ(device.Written().size(), mark + 3);
  clock.now += 500;
  Bytes want = kPoll;
  want.insert(want.end(), kPoll.begin(), kPoll.end());
  ASSERT_TRUE(device.WaitWritten(mark, want));

  // Idle: the form feed follows, and its ACK completes it.
  Answer({0x06, 0x00, 0x00});
  want.insert(want.end(), kFormFeed.begin(), kFormFeed.end());
  ASSERT_TRUE(device.WaitWritten(mark, want));
  // Drops what was recorded so far, so that the completion read below can only be the form feed's.
  calls.Clear();
  Answer({0x06});
  ASSERT_TRUE(calls.WaitKind(VELLOC_COMPLETED, 1));
  Call done = calls.OfKind(VELLOC_COMPLETED)[0];
  EXPECT_EQ(done.a, VELLOC_FORMFEED);
  EXPECT_EQ(done.b, 0u);
}

TEST_F(Connected, ASheetFedMeanwhileDropsTheWaitingFormFeed) {
  // Bring the last status to 0 first, so that bit 0 can turn on.
  size_t mark = device.Mark();
  velloc->FormFeed();
  ASSERT_TRUE(device.WaitWritten(mark, kPoll));
  Answer({0x06, 0x00, 0x00});
  Answer({0x06});
  ASSERT_TRUE(WaitUntil([&] { return velloc->Queue().IsEmpty(); }));

  // The last status is now 0x0000. The next one, 0x0001, turns bit 0 on while a form feed waits,
  // which is what drops it. In the test before this one no idle status came first, and the form
  // feed stayed.
  mark = device.Mark();
  velloc->FormFeed();
  ASSERT_TRUE(device.WaitWritten(mark, kPoll));
  Answer({0x06, 0x00, 0x01});
  // Poll and form feed made two entries. The one left is the poll, as the bytes sent after the
  // next 500 ms show.
  ASSERT_TRUE(WaitUntil([&] { return velloc->Queue().Count() == 1; }));
  clock.now += 500;
  Bytes want = kPoll;
  want.insert(want.end(), kPoll.begin(), kPoll.end());
  ASSERT_TRUE(device.WaitWritten(mark, want));
  Answer({0x06, 0x00, 0x01});
  ASSERT_TRUE(WaitUntil([&] { return velloc->Queue().IsEmpty(); }));
  // Two polls of 3 bytes each make up the 6.
  EXPECT_EQ(device.Written().size(), mark + 6);  // never the form feed
}

// One command is on the wire at a time. The next goes when the one before it is acknowledged,
// refused with 0x15, or left without an answer beyond the time limit.
TEST_F(Connected, ARefusalOrALostAnswerLetsTheNextCommandGo) {
  size_t mark = device.Mark();
  velloc->WriteCommand(zqwxVellocCommand(12, 0));
  velloc->WriteCommand(zqwxVellocCommand(VELLOC_BEEP, 0));
  ASSERT_TRUE(device.WaitWritten(mark, {0x00, 0x0C, 0xFF}));
  Answer({0x15});
  ASSERT_TRUE(calls.WaitKind(VELLOC_REFUSED, 1));
  EXPECT_EQ(calls.OfKind(VELLOC_REFUSED)[0].a, 12u);
  ASSERT_TRUE(device.WaitWritten(mark, {0x00, 0x0C, 0xFF, 0x00, 0x02, 0xFF}));

  // No answer at all: refused once the limit has passed, and the queue moves on.
  velloc->WriteCommand(zqwxVellocCommand(VELLOC_PING, 0));
  // The command in flight is still the BEEP, with the PING queued behind it. One millisecond past
  // the limit, the BEEP is the one reported as refused, and the PING follows.
  clock.now += zqwxVelloc::kCommandTimeLimitMs + 1;
  ASSERT_TRUE(calls.WaitKind(VELLOC_REFUSED, 2));
  EXPECT_EQ(calls.OfKind(VELLOC_REFUSED)[1].a, static_cast<unsigned>(VELLOC_BEEP));
  ASSERT_TRUE(device.WaitWritten(mark, {0x00, 0x0C, 0xFF, 0x00, 0x02, 0xFF, 0x00, 0x01, 0xFF}));

  // The log names a type the table lacks by its value.
  std::string log = zqtest::ReadFile(log_path);
  EXPECT_NE(log.find("Wrote command 0x0C [Bytes = 0x00 0x0C 0xFF ] ... "), std::string::npos) << log;
}

// Outside a response 0xFF starts a key packet. While response bytes are still due it has to count
// as one of them, or the command would never complete and a key would begin instead.
TEST_F(Connected, AResponseByteFFIsPartOfTheResponse) {
  // A second version query, as a completion this time (the version is known).
  size_t mark = device.Mark();
  // Sends the same frame as the automatic poll. Being queued by the caller, it is reported as
  // completed, along with its two response bytes.
  velloc->WriteCommand(zqwxVellocCommand(VELLOC_STATUS, 2));
  ASSERT_TRUE(device.WaitWritten(mark, kPoll));
  Answer({0x06, 0x01, 0xFF});
  ASSERT_TRUE(calls.WaitKind(VELLOC_COMPLETED, 1));
  Call done = calls.OfKind(VELLOC_COMPLETED)[0];
  EXPECT_EQ(done.a, VELLOC_STATUS);
  EXPECT_EQ(done.bytes, (Bytes{0x01, 0xFF}));
  EXPECT_TRUE(calls.OfKind(VELLOC_KEY).empty());
}

// Built without the fixture, whose SetUp already answers the version query with 0x01 0x02. Here
// the low byte is 0xFF, giving 0x01FF.
TEST(VellocFirmware, AVersionHoldingFFCompletes) {
  FakeDevice device;
  FakeClock clock;
  Calls calls;
  zqwxVelloc velloc(&Calls::Record, &calls, kIdentity, "", &device, &clock);
  ASSERT_TRUE(device.WaitWritten(0, kFwVer));
  device.Feed({0x06, 0x01, 0xFF});
  ASSERT_TRUE(calls.WaitKind(VELLOC_FWVERSION, 1));
  EXPECT_EQ(velloc.FirmwareVersion(), 0x01FF);
}

TEST(VellocLife, UnpluggingAndPluggingInReportEachOnce) {
  FakeDevice device;
  FakeClock clock;
  Calls calls;
  {
    zqwxVelloc velloc(&Calls::Record, &calls, kIdentity, "", &device, &clock);
    ASSERT_TRUE(calls.WaitKind(VELLOC_ATTACHED, 1));
    ASSERT_TRUE(device.WaitWritten(0, kFwVer));

    device.SetPlugged(false);
    ASSERT_TRUE(calls.WaitKind(VELLOC_DETACHED, 1));
    // The handle can still be set when the callback arrives. Plugging in before it is cleared
    // could hide the change from the loop.
    ASSERT_TRUE(WaitUntil([&] { return velloc.Handle() == nullptr; }));
    size_t mark = device.Mark();
    device.SetPlugged(true);
    ASSERT_TRUE(calls.WaitKind(VELLOC_ATTACHED, 2));
    ASSERT_TRUE(device.WaitWritten(mark, kFwVer));
    clock.now += 5000;  // some passes of the loop: nothing more is reported
    // Each sleep of the fake clock takes at least 1 ms of real time, so these 20 ms leave room for
    // several passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(calls.OfKind(VELLOC_ATTACHED).size(), 2u);
    EXPECT_EQ(calls.OfKind(VELLOC_DETACHED).size(), 1u);
  }
  // Destroying the object ends the thread, which closes the device first.
  EXPECT_EQ(calls.OfKind(VELLOC_DETACHED).size(), 2u);
  EXPECT_FALSE(device.open);
}

// Key packets straight into the input handling, without a device.
struct PacketCase {
  const char *name;
  Bytes in;
  std::vector<std::pair<unsigned, unsigned>> keys;  // (b, c) of each key call
};

// Found by GoogleTest through the argument type, so a failure shows the case's name.
void PrintTo(const PacketCase &c, std::ostream *os) { *os << c.name; }

class KeyPackets : public ::testing::TestWithParam<PacketCase> {};

// The bytes are handed over on the test's own thread, so the calls they cause are all recorded
// when the loop ends. No waiting is needed.
TEST_P(KeyPackets, BecomeCharactersForTheCallback) {
  zqwxFTDI none;  // no device ever: the thread only scans
  FakeClock clock;
  Calls calls;
  zqwxVelloc velloc(&Calls::Record, &calls, kIdentity, "", &none, &clock);
  for (uint8_t b : GetParam().in) velloc.ProcessInput(b);
  std::vector<Call> all = calls.Get();
  std::vector<std::pair<unsigned, unsigned>> keys;
  size_t bytes = 0;
  for (const Call &c : all) {
    if (c.kind == VELLOC_BYTE) {
      // Guards the index in the next check: more byte reports than bytes put in stop the test
      // here.
      ASSERT_LT(bytes, GetParam().in.size());
      EXPECT_EQ(c.c, GetParam().in[bytes]);
      ++bytes;
    }
    if (c.kind == VELLOC_KEY) keys.emplace_back(c.b, c.c);
  }
  EXPECT_EQ(bytes, GetParam().in.size());
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0].kind, VELLOC_BYTE);  // every byte is reported before anything else
  EXPECT_EQ(keys, GetParam().keys);
}

// A packet is 0xFF, a high byte and a low byte. 0xFF 0x00 0x03 gives the cell 0x0003 and so 'b'. A
// key without a character, such as Enter, arrives with 0 in b and its bits in c. In
// RestartedPacket the second 0xFF discards the half-read packet and begins a new one.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyPackets,
    ::testing::Values(PacketCase{"DotOne", {0xFF, 0x00, 0x01}, {{'a', 0x0001}}},
                      PacketCase{"SpaceBar", {0xFF, 0x02, 0x00}, {{0x20, 0}}},
                      PacketCase{"Enter", {0xFF, 0x00, 0x80}, {{0, 0x0080}}},
                      PacketCase{"FullCell", {0xFF, 0x00, 0x3F}, {{'=', 0x003F}}},
                      PacketCase{"RestartedPacket", {0xFF, 0x00, 0xFF, 0x00, 0x03}, {{'b', 0x0003}}},
                      PacketCase{"StrayByteDropped", {0x41}, {}},
                      PacketCase{"StrayAckDropped", {0x06, 0xFF, 0x00, 0x02}, {{'1', 0x0002}}}),
    [](const auto &i) { return std::string(i.param.name); });

TEST(VellocCommand, FramesNamesAndStatus) {
  zqwxVellocCommand c(12, 0);
  EXPECT_EQ(c.DataAsHexString(), "0x00 0x0C 0xFF");
  EXPECT_EQ(zqwxVellocCommand::GetCommandName(12), "0x0C");
  EXPECT_EQ(zqwxVellocCommand::GetCommandName(VELLOC_FORMFEED), "FORMFEED");
  // Ten more than fit: the surplus is dropped, and the closing 0xFF stays behind the last cell, at
  // index 62.
  for (int i = 0; i < 70; ++i) c.AddData(0x01);
  EXPECT_EQ(c.frameLength, 63);
  EXPECT_EQ(c.frame[62], 0xFF);

  zqwxVellocCommand s = zqwxVellocCommand::AutoStatus();
  EXPECT_TRUE(s.automatic);
  EXPECT_EQ(s.expectedResponse, 2);
  s.AddResponseByte(0x12);
  s.AddResponseByte(0x34);
  // The two bytes join high byte first into 0x1234, and the mask then selects bits: 0x1234 &
  // 0x0004 is 0x0004.
  EXPECT_EQ(s.GetStatus(0xFFFF), 0x1234u);
  EXPECT_EQ(s.GetStatus(0x0004), 0x0004u);
}

TEST(VellocRaw, WritesXmodemBlocksAndReportsFailedWrites) {
  FakeDevice device;
  FakeClock clock;
  zqwxVelloc velloc(nullptr, nullptr, kIdentity, "", &device, &clock);
  ASSERT_TRUE(device.WaitWritten(0, kFwVer));  // then the queue waits for its answer
  size_t mark = device.Mark();
  uint8_t long_block[129];
  std::memset(long_block, 0x41, sizeof long_block);
  // A block carries at most 128 data bytes. One more is turned down as a whole rather than cut.
  EXPECT_FALSE(velloc.WriteXmodemBlock(1, long_block, 129));
  EXPECT_EQ(device.Mark(), mark);  // nothing of it written

  const uint8_t data[2] = {0x10, 0x20};
  ASSERT_TRUE(velloc.WriteXmodemBlock(3, data, 2));
  Bytes block = device.Written();
  // The 132 bytes are 0x01, the block number, its complement (255 - 3 = 252), 128 data bytes and
  // the checksum. Two data bytes leave 126 places filled with 0x1A.
  ASSERT_EQ(block.size(), mark + 132);
  EXPECT_EQ(block[mark], 0x01);
  EXPECT_EQ(block[mark + 1], 3);
  EXPECT_EQ(block[mark + 2], 252);
  EXPECT_EQ(block[mark + 3], 0x10);
  EXPECT_EQ(block[mark + 5], 0x1A);
  // The checksum is the sum of the 128 data bytes modulo 256: 16 + 32 + 126 * 26 = 3324, which
  // leaves 252.
  EXPECT_EQ(block[mark + 131], static_cast<uint8_t>(0x10 + 0x20 + 126 * 0x1A));
  device.failWrites = true;
  EXPECT_FALSE(velloc.WriteRaw(data, 2));
  EXPECT_FALSE(velloc.WriteXmodemEOT());
}

TEST(VellocLog, StampsLinesPrivatelyAndNeverThroughALink) {
  zqtest::TempDir dir;
  zqwxFTDI none;
  FakeClock clock;
  std::string path = dir.file("log.txt");
  {
    zqwxVelloc velloc(nullptr, nullptr, kIdentity, path, &none, &clock);
    // A plain line gets a 19-character time stamp. A leading tab marks a continuation, which gets
    // 19 blanks in its place, so the texts line up.
    velloc.Emb_FtdiLog("first %d", 1);
    velloc.Emb_FtdiLog("\tcontinued");
  }
  std::string log = zqtest::ReadFile(path);
  ASSERT_EQ(log.size(), std::string("YYYY-MM-DD HH:MM:SS: first 1\n").size() +
                            std::string("                   : continued\n").size());
  EXPECT_EQ(log[4], '-');
  EXPECT_EQ(log.substr(19, 10), ": first 1\n");
  // The first line takes 19 + 10 = 29 characters, so the second starts at index 29.
  EXPECT_EQ(log.substr(29), std::string(19, ' ') + ": continued\n");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A link planted at the log's name is not followed.
  std::string target = dir.file("other.txt");
  ASSERT_TRUE(zqtest::WriteFile(target, "keep"));
  std::string link = dir.file("link.log");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  {
    zqwxVelloc velloc(nullptr, nullptr, kIdentity, link, &none, &clock);
    velloc.Emb_FtdiLog("secret");
  }
  EXPECT_EQ(zqtest::ReadFile(target), "keep");

  // No path: no file, anywhere in the folder.
  {
    zqwxVelloc velloc(nullptr, nullptr, kIdentity, "", &none, &clock);
    velloc.Emb_FtdiLog("nothing");
  }
  EXPECT_EQ(access(dir.file("nothing").c_str(), F_OK), -1);
}

}  // namespace
