// Print-queue jobs through a real CUPS daemon: the test starts a private
// cupsd of its own (configuration, spool and socket in a temporary folder)
// with one raw queue whose device is a file, and stops it afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_port.h"
#include "tests/embosser/zqemb_fixture.h"
#include "tests/support/zqtest_cups.h"

namespace {

using zqembtest::Config;
using zqembtest::Definitions;

const char kElt[] = "\"Plain\" { Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n";
const char kQueue[] = "zindle_raw";

class CupsQueue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Only root may run a CUPS daemon; the tests skip otherwise.
    ready_ = cups_.Start() && cups_.AddQueue(kQueue);
    device_ = cups_.Device(kQueue);
  }
  static void TearDownTestSuite() { cups_.Stop(); }

  void SetUp() override {
    if (!ready_) GTEST_SKIP() << "no private CUPS daemon (needs root and cups-daemon)";
    ASSERT_EQ(0, defs.rc);
    Emb_SetPrintServer(nullptr);  // the real one
    remove(device_.c_str());
    remove((device_ + ".title").c_str());
  }

  // A configuration of the print queue, named as a user writes it.
  Config *Queue() {
    config_.reset(new Config(&defs.set, defs.Index("Plain"), sizeof(s__zqemb_braille_dim)));
    EXPECT_EQ(0, Emb_Configuration_SetInt(config_->c, EMB_ITEM_PortType, 1));
    EXPECT_EQ(0, Emb_Configuration_SetString(config_->c, EMB_ITEM_PortName, "Zindle Raw"));
    return config_.get();
  }

  // A job of pages, one line each, closed: the close's result.
  int Emboss(const std::vector<std::string> &pages) {
    s__zqemb_braille_dim dim{};
    std::strcpy(dim.Form, "11_w");
    dim.LinesPerPage = 25;
    dim.CharsPerLine = 40;
    Emb_Job__struct *job = nullptr;
    char file[64], text[64];
    int line = 0;
    EXPECT_EQ(0, Emb_Job_OpenEx(&job, Queue()->c, nullptr, nullptr, "Chapter One", nullptr, nullptr,
                                &dim, static_cast<int>(pages.size()), 1, 4, 0, 0, 0, 0, file,
                                sizeof file, &line, text, sizeof text));
    if (!job) return -2;
    EXPECT_EQ(0, Emb_Job_PassStart(job));
    EXPECT_EQ(0, Emb_Job_OpenCopy(job));
    for (const std::string &p : pages) {
      EXPECT_EQ(0, Emb_Job_OpenPage(job, 1));
      EXPECT_EQ(0, Emb_Job_SendLine(job, p.data(), static_cast<int>(p.size()), 1, 0));
      EXPECT_EQ(0, Emb_Job_ClosePage(job));
    }
    EXPECT_EQ(0, Emb_Job_CloseCopy(job));
    EXPECT_EQ(0, Emb_Job_PassEnd(job));
    return Emb_Job_Close(&job);
  }

  std::string Printed(size_t size) { return cups_.Printed(kQueue, size); }
  static std::string Read(const std::string &path) { return zqtest::PrivateCups::Read(path); }

  static zqtest::PrivateCups cups_;
  static std::string device_;
  static bool ready_;
  Definitions defs{kElt};
  std::unique_ptr<Config> config_;
};

zqtest::PrivateCups CupsQueue::cups_;
std::string CupsQueue::device_;
bool CupsQueue::ready_ = false;

TEST_F(CupsQueue, SpooledJobReachesTheDeviceUnderItsTitle) {
  ASSERT_EQ(0, Emboss({"P1", "P2"}));
  EXPECT_EQ("p1\r\n\fp2\r\n\f", Printed(10));
  EXPECT_EQ("Chapter One", Read(device_ + ".title"));
}

TEST_F(CupsQueue, QueueThatRefusesJobsFailsTheJob) {
  ASSERT_EQ(0, zqtest::PrivateCups::Run({"/usr/sbin/cupsreject", kQueue}));
  EXPECT_EQ(-1, Emboss({"P1"}));
  ASSERT_EQ(0, zqtest::PrivateCups::Run({"/usr/sbin/cupsaccept", kQueue}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ("", Read(device_));
}

}  // namespace
