// The Velloc typewriter family on the FTDI device opened directly, over a
// fake FTDI table: the device's frames through the real job engine, the
// line set-up, and the status and answer waits around each write.
#include "embosser/zqemb_driver_ebt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/zqwxFTDI.h"
#include "framework/zqwxVelloc.h"
#include "tests/embosser/zqemb_filejob.h"

namespace {

using zqembtest::Dims;
using zqembtest::Document;

const char kElt[] =
    "\"Velloc\" { Driver = \"Emb_Typewriter_EmbosserDriver\" YesFTDI\n"
    "  Form \"11_W\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n";

// A typewriter that answers every status request "ready" and every frame
// with an acknowledgement, unless a test queues other answers.
struct Device {
  static std::string frames;          // everything but the status requests
  static std::atomic<int> statusRequests;
  static std::deque<unsigned char> answers;
  static bool scripted;               // answers come only from the queue
  // How the device behaves (unscripted): answers, or stays busy, stays
  // silent, refuses every line, or its line cannot be written.
  enum Mode { kReady, kBusy, kSilent, kRefusing, kUnwritable };
  static std::atomic<int> mode;
  static int baud, bits, stop, parity;
  static ftdi_context *Context() { return reinterpret_cast<ftdi_context *>(&baud); }
  static void Reset() {
    frames.clear();
    answers.clear();
    statusRequests = 0;
    scripted = false;
    mode = kReady;
    baud = bits = stop = parity = -1;
  }
  static const Emb_FtdiApi kApi;
};
std::string Device::frames;
std::atomic<int> Device::statusRequests;
std::deque<unsigned char> Device::answers;
bool Device::scripted;
std::atomic<int> Device::mode{Device::kReady};
int Device::baud, Device::bits, Device::stop, Device::parity;
const Emb_FtdiApi Device::kApi = {
    [] { return Context(); },
    [](ftdi_context *) {},
    [](ftdi_context *, int, int, const char *desc, const char *) {
      return std::string(desc) == "Velloc BT" ? 0 : -3;
    },
    [](ftdi_context *) { return 0; },
    [](ftdi_context *, const unsigned char *b, int n) {
      const std::string bytes(reinterpret_cast<const char *>(b), static_cast<size_t>(n));
      if (bytes == std::string(kEmbTypewriterStatus, 3)) {
        statusRequests++;
        if (!scripted && mode == kBusy) answers.insert(answers.end(), {EMB_TYPEWRITER_ACK, 1, 0});
        else if (!scripted && mode != kSilent) answers.insert(answers.end(), {EMB_TYPEWRITER_ACK, 0, 0});
      } else {
        if (mode == kUnwritable) return -1;
        frames += bytes;
        if (!scripted && mode == kRefusing) answers.push_back(EMB_TYPEWRITER_NAK);
        else if (!scripted) answers.push_back(EMB_TYPEWRITER_ACK);
      }
      return n;
    },
    [](int, int, std::vector<std::string> *out) {
      *out = {"Velloc BT", "Another Device"};
      return true;
    },
    [](ftdi_context *, int rate) {
      baud = rate;
      return 0;
    },
    [](ftdi_context *, int b, int s, int p) {
      bits = b, stop = s, parity = p;
      return 0;
    },
    [](ftdi_context *, unsigned char *buf, int size) {
      if (answers.empty() || size < 1) return 0;
      buf[0] = answers.front();
      answers.pop_front();
      return 1;
    },
};

bool WaitFor(const std::function<bool()> &pred) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

std::string Frame(const std::string &dots) { return std::string("\x00\x08", 2) + dots + "\xff"; }
const std::string kEmpty = Frame("");
const std::string kFormFeed("\x00\x0a\xff", 3);

std::string Times(const std::string &s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

class Typewriter : public zqembtest::FileJobTest {
 protected:
  Typewriter() : FileJobTest(kElt) {}
  void SetUp() override {
    FileJobTest::SetUp();
    Device::Reset();
    Emb_FtdiSetApi(&Device::kApi);
    defs.set.typewriterDevice = 0x0403A6A7;
  }
  void TearDown() override {
    Emb_FtdiSetApi(nullptr);
    FileJobTest::TearDown();
  }
  Emb_Configuration__struct *Velloc(const char *name = "velloc bt") {
    Emb_Configuration__struct *c = File("Velloc", "unused");
    EXPECT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_PortType, 0));
    EXPECT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_PortName, name));
    return c;
  }
  std::string Frames(Emb_Configuration__struct *c, const s__zqemb_braille_dim &dim,
                     const Document &doc) {
    Device::frames.clear();
    Run(c, dim, doc);
    return Device::frames;
  }
};

}  // namespace

TEST_F(Typewriter, FramesOfLinesAndPages) {
  struct Case {
    const char *name;
    void (*set)(Emb_Configuration__struct *);
    int top;
    std::vector<std::string> lines;
    std::string want;
  };
  const std::string ab = Frame("\x01\x03");
  const Case cases[] = {
      {"LineAndFormFeed", nullptr, 0, {"ab"}, ab + kFormFeed},
      {"EmptyLine", nullptr, 0, {""}, kEmpty + kFormFeed},
      {"LongLineCut", nullptr, 0, {std::string(70, 'a')}, Frame(std::string(62, '\x01')) + kFormFeed},
      {"TopMarginFeeds", nullptr, 2, {"ab"}, kEmpty + kEmpty + ab + kFormFeed},
      {"EndofPage4", [](Emb_Configuration__struct *c) { c->defaults.EndofPage = 4; }, 0, {"ab"}, ab},
      // Fed to three lines past the form's 25, no form feed.
      {"EndofPage2", [](Emb_Configuration__struct *c) { c->defaults.EndofPage = 2; }, 0, {"ab"},
       ab + Times(kEmpty, 27)},
      {"PageWrapFull", [](Emb_Configuration__struct *c) { c->defaults.PageWrap = 1; }, 0,
       std::vector<std::string>(25, "a"), Times(Frame("\x01"), 25)},
      {"PageWrapNotFull", [](Emb_Configuration__struct *c) { c->defaults.PageWrap = 1; }, 0,
       {"a"}, Frame("\x01") + kFormFeed},
  };
  for (const Case &k : cases) {
    Emb_Configuration__struct *c = Velloc();
    if (k.set) k.set(c);
    const std::string got = Frames(c, Dims("11_W", 25, 40, 0, 0, k.top), {{k.lines, {}}});
    EXPECT_EQ(k.want, got) << k.name << ": " << zqembtest::FirstDifference(k.want, got);
  }
  // Each frame went out after a status request.
  EXPECT_GT(Device::statusRequests.load(), 0);
  EXPECT_EQ(38400, Device::baud);
  EXPECT_EQ(8, Device::bits);
  EXPECT_EQ(0, Device::stop);    // one stop bit
  EXPECT_EQ(0, Device::parity);  // none
}

TEST_F(Typewriter, StatusAndAnswerWaits) {
  structZOR_DEVICE_THREAD_DATA port{};
  port.state = EMB_PORT_FTDI;
  port.ftdi = Device::Context();
  Device::scripted = true;
  struct Case { const char *name; std::vector<unsigned char> answers; int pre, post; };
  const Case cases[] = {
      {"Ready", {0x06, 0x00, 0x00, 0x06}, 0, 0},
      // Busy first, then ready: the request is asked again.
      {"BusyThenReady", {0x06, 0x01, 0x00, 0x06, 0x00, 0x00, 0x06}, 0, 0},
      {"StatusRefused", {0x15}, -1, -1},
      // Other bytes before the acknowledgement are skipped; a refusal fails.
      {"AnswerAfterNoise", {0x06, 0x00, 0x00, 0x41, 0x42, 0x06}, 0, 0},
      {"FrameRefused", {0x06, 0x00, 0x00, 0x41, 0x15}, 0, -1},
  };
  for (const Case &k : cases) {
    Device::answers.assign(k.answers.begin(), k.answers.end());
    Device::statusRequests = 0;
    EXPECT_EQ(k.pre, Emb_Typewriter_PreSend(&port)) << k.name;
    if (k.pre == 0) {
      EXPECT_EQ(k.post, Emb_Typewriter_PostSend(&port)) << k.name;
    }
    EXPECT_TRUE(Device::answers.empty()) << k.name;
  }
  // The registered connection answers for itself.
  port.state = EMB_PORT_TYPEWRITER;
  EXPECT_EQ(0, Emb_Typewriter_PreSend(&port));
  EXPECT_EQ(0, Emb_Typewriter_PostSend(&port));
}

// A device that stays busy, stays silent, refuses or cannot be written to
// ends the job within the port's stall limit with its reason, asking at a
// pace rather than in a spin; a cancel ends the wait at once and is no error.
TEST_F(Typewriter, BusySilentAndRefusingDevicesFailTheJobInBoundedTime) {
  Emb_Writer_SetStallLimit(400);
  struct Case {
    const char *name;
    int mode;
    const char *reason;  // "" when the job ends well
  };
  const Case cases[] = {
      {"busy", Device::kBusy, "the typewriter \"velloc bt\" stayed busy for 400 milliseconds"},
      {"silent", Device::kSilent, "the typewriter \"velloc bt\" did not answer"},
      {"refusing", Device::kRefusing, "the typewriter \"velloc bt\" refused a line"},
      {"unwritable", Device::kUnwritable, "did not take the data: Input/output error"},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Device::Reset();
    Device::mode = k.mode;
    Emb_Job__struct *job = nullptr;
    ASSERT_EQ(0, Open(&job, Velloc(), Dims("11_W", 25, 40), 1));
    const auto start = std::chrono::steady_clock::now();
    const int rc = zqembtest::Emboss(job, {{{"ab", "cd"}, {}}});
    char text[512] = "";
    const int closed = Emb_Job_CloseEx(&job, nullptr, 0, nullptr, text, sizeof text);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(rc != 0 || closed != 0) << "the job failed";
    EXPECT_NE(std::string(text).find(k.reason), std::string::npos) << text;
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_LT(Device::statusRequests.load(), 50) << "asked at a pace";
  }
  Emb_Writer_SetStallLimit(0);
}

TEST_F(Typewriter, ACancelEndsTheWaitOnABusyDevice) {
  Device::mode = Device::kBusy;
  static std::atomic<bool> cancel{false};
  cancel = false;
  Emb_Job__struct *job = nullptr;
  const s__zqemb_braille_dim dim = Dims("11_W", 25, 40);
  ASSERT_EQ(0, Emb_Job_OpenEx(&job, Velloc(), nullptr, nullptr, "Doc",
                              [](Emb_Job__struct *, void *, int) { return cancel ? 0 : 1; }, nullptr, &dim, 1,
                              1, 4, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0));
  EXPECT_EQ(0, zqembtest::Emboss(job, {{{"ab"}, {}}}));
  ASSERT_TRUE(WaitFor([] { return Device::statusRequests >= 2; })) << "the device is asked while busy";
  cancel = true;
  const auto start = std::chrono::steady_clock::now();
  char text[512] = "";
  EXPECT_EQ(0, Emb_Job_CloseEx(&job, nullptr, 0, nullptr, text, sizeof text)) << text;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "the stall limit is a minute";
  EXPECT_TRUE(Device::frames.empty()) << "the busy device was sent no line";
}

TEST_F(Typewriter, DevicesAndConnection) {
  EXPECT_EQ((std::vector<std::string>{"Another Device", "Velloc BT"}), Emb_FtdiList(0x0403A6A7));
  EXPECT_TRUE(Emb_Typewriter_Init());
  // Without a registered connection no port uses one.
  Emb_SetGlobalEBTConnection(nullptr);
  EXPECT_FALSE(Emb_CanUseGlobalEBTConnection("Velloc BT", nullptr));
  EXPECT_EQ(nullptr, Emb_GlobalEBTConnection());
  // A frame holds at most 62 cells; cells map to their six dots.
  EXPECT_EQ(Frame(std::string(62, '\x3f')), Emb_Typewriter_EmbossFrame(std::string(63, '=').c_str(), 63));
  EXPECT_EQ(kEmpty, Emb_Typewriter_EmbossFrame(nullptr, 5));
  // A device that is not attached fails the job's open.
  Emb_Job__struct *job = nullptr;
  EXPECT_EQ(-1, Open(&job, Velloc("Velloc Other"), Dims("11_W", 25, 40), 1));
  EXPECT_EQ(nullptr, job);
}

namespace {

bool WaitUntil(const std::function<bool()> &pred) {
  for (int i = 0; i < 5000; i++) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return pred();
}

// The application's connection to one typewriter on a bus that answers
// every request as a ready device does.
class Bus : public zqwxFTDI {
 public:
  FT_STATUS FT_CreateDeviceInfoList(uint32_t *count) override {
    *count = 1;
    return FT_OK;
  }
  FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE *records, uint32_t *count) override {
    if (*count >= 1) {
      memset(&records[0], 0, sizeof records[0]);
      strcpy(records[0].Description, "Velloc Typewriter");
      strcpy(records[0].SerialNumber, "V1");
      records[0].ID = records[0].Type = kIdentity;
    }
    return FT_OK;
  }
  FT_STATUS FT_OpenEx(const void *, uint32_t, FT_HANDLE *handle) override {
    *handle = this;
    return FT_OK;
  }
  FT_STATUS FT_Read(FT_HANDLE, void *buffer, uint32_t, uint32_t *done) override {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait_for(l, std::chrono::milliseconds(2), [this] { return !input_.empty(); });
    *done = 0;
    if (!input_.empty()) {
      *static_cast<uint8_t *>(buffer) = input_.front();
      input_.pop_front();
      *done = 1;
    }
    return FT_OK;
  }
  FT_STATUS FT_Write(FT_HANDLE, const void *buffer, uint32_t length, uint32_t *done) override {
    std::lock_guard<std::mutex> l(m_);
    const auto *b = static_cast<const unsigned char *>(buffer);
    pending_.append(reinterpret_cast<const char *>(b), length);
    // A frame ends with FF: the device answers it whole.
    while (!pending_.empty() && pending_.back() == '\xff') {
      const std::string frame = pending_;
      pending_.clear();
      if (frame == std::string("\x00\x06\xff", 3)) input_.insert(input_.end(), {0x06, 0x01, 0x02});
      else if (frame == std::string(kEmbTypewriterStatus, 3))
        input_.insert(input_.end(), {0x06, static_cast<uint8_t>(busy ? 0x01 : 0x00), 0x00});
      else {
        if (frame.size() > 1 && frame[1] == 0x08) embossed.push_back(frame);
        input_.push_back(0x06);
      }
    }
    cv_.notify_all();
    *done = length;
    return FT_OK;
  }
  std::vector<std::string> Embossed() {
    std::lock_guard<std::mutex> l(m_);
    return embossed;
  }
  static constexpr uint32_t kIdentity = 0x0403A6A7;
  std::atomic<bool> busy{false};  // every status request answered busy

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<uint8_t> input_;
  std::string pending_;
  std::vector<std::string> embossed;
};

}  // namespace

TEST_F(Typewriter, RegisteredConnectionTakesTheJob) {
  Bus bus;
  zqwxVelloc velloc([](void *, unsigned, uint8_t, unsigned, unsigned, const uint8_t *) {}, nullptr,
                    Bus::kIdentity, Out("velloc.log"), &bus);
  ASSERT_TRUE(WaitUntil([&] { return velloc.MatchesDescription("Velloc Typewriter"); }));
  Emb_SetGlobalEBTConnection(&velloc);
  EXPECT_FALSE(Emb_CanUseGlobalEBTConnection("Velloc", nullptr));

  Emb_Configuration__struct *c = Velloc("velloc typewriter");
  c->defaults.CrMac = c->defaults.LfUnix = 1;
  c->defaults.OneByOne = 1;
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, Dims("11_W", 25, 40, 0, 0, 0, 2), 1));
  EXPECT_EQ(EMB_PORT_TYPEWRITER, job->port.state);
  EXPECT_EQ(0xFFDF, velloc.statusRetryMask.load());
  EXPECT_TRUE(velloc.writeByteByByte.load());
  EXPECT_TRUE(velloc.Queue().writeByteByByte.load());
  // The margin as blanks, no blanks after the cells; a long line whole.
  EXPECT_EQ(0, zqembtest::Emboss(job, {{{"ab  ", std::string(70, 'a')}, {}}}));
  EXPECT_EQ(0, Emb_Job_Close(&job));
  ASSERT_TRUE(WaitUntil([&] { return bus.Embossed().size() >= 2; }));
  const std::vector<std::string> lines = bus.Embossed();
  EXPECT_EQ(std::string("\x00\x08\x00\x00\x01\x03\xff", 7), lines[0]);
  // The connection itself keeps 60 cells of a line.
  EXPECT_EQ(std::string("\x00\x08", 2) + std::string(2, '\0') + std::string(58, '\x01') + "\xff",
            lines[1]);

  // Without both line-end switches every status bit counts.
  c->defaults.CrMac = 0;
  c->defaults.OneByOne = 0;
  ASSERT_EQ(0, Open(&job, c, Dims("11_W", 25, 40), 1));
  EXPECT_EQ(0xFFFF, velloc.statusRetryMask.load());
  EXPECT_FALSE(velloc.writeByteByByte.load());
  Emb_Job_Close(&job);
  Emb_SetGlobalEBTConnection(nullptr);
  velloc.Stop();
}

// On the application's connection the job's end waits for the queued lines:
// a cancel clears the queue so that nothing more is embossed, and a device
// that takes no line for the stall limit fails the job and is cleared too.
TEST_F(Typewriter, TheConnectionsQueueIsClearedByACancelAndABusyDevice) {
  Bus bus;
  bus.busy = true;
  zqwxVelloc velloc([](void *, unsigned, uint8_t, unsigned, unsigned, const uint8_t *) {}, nullptr,
                    Bus::kIdentity, Out("velloc.log"), &bus);
  ASSERT_TRUE(WaitUntil([&] { return velloc.MatchesDescription("Velloc Typewriter"); }));
  Emb_SetGlobalEBTConnection(&velloc);
  Emb_Writer_SetStallLimit(400);
  static std::atomic<bool> cancel{false};
  for (const bool cancelling : {true, false}) {
    SCOPED_TRACE(cancelling ? "cancelled" : "busy");
    cancel = false;
    Emb_Job__struct *job = nullptr;
    const s__zqemb_braille_dim dim = Dims("11_W", 25, 40);
    ASSERT_EQ(0, Emb_Job_OpenEx(&job, Velloc("velloc typewriter"), nullptr, nullptr, "Doc",
                                [](Emb_Job__struct *, void *, int) { return cancel ? 0 : 1; }, nullptr, &dim,
                                1, 1, 4, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0));
    ASSERT_EQ(EMB_PORT_TYPEWRITER, job->port.state);
    EXPECT_EQ(0, zqembtest::Emboss(job, {{std::vector<std::string>(10, "ab"), {}}}));
    EXPECT_GT(velloc.Queue().Count(), 10u) << "queued behind the busy device";
    cancel = cancelling;
    char text[512] = "";
    const int rc = Emb_Job_CloseEx(&job, nullptr, 0, nullptr, text, sizeof text);
    if (cancelling) {
      EXPECT_EQ(0, rc) << text;
    } else {
      EXPECT_NE(0, rc);
      EXPECT_NE(std::string(text).find("the typewriter \"velloc typewriter\" took no line for 400 milliseconds"),
                std::string::npos)
          << text;
    }
    EXPECT_TRUE(velloc.Queue().IsEmpty()) << "nothing left to emboss";
  }
  bus.busy = false;
  EXPECT_TRUE(bus.Embossed().empty());
  Emb_Writer_SetStallLimit(0);
  Emb_SetGlobalEBTConnection(nullptr);
  velloc.Stop();
}
