// The print server through a real CUPS daemon of the test's own.
#include "platform/zqprint.h"

#include "tests/support/zqtest.h"
#include "tests/support/zqtest_cups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

class PrintServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ready_ = cups_.Start() && cups_.AddQueue("Office") && cups_.AddQueue("Braille_Queue") &&
             zqtest::PrivateCups::Run({"/usr/sbin/lpadmin", "-d", "Office"}) == 0;
  }
  static void TearDownTestSuite() { cups_.Stop(); }
  void SetUp() override {
    if (!ready_) GTEST_SKIP() << "no private CUPS daemon (needs root and cups-daemon)";
    zqpf_set_print_server(nullptr);
  }
  static zqtest::PrivateCups cups_;
  static bool ready_;
};
zqtest::PrivateCups PrintServer::cups_;
bool PrintServer::ready_ = false;

TEST_F(PrintServer, QueuesTheirDefaultAndRawness) {
  std::vector<std::string> names;
  ASSERT_TRUE(zqpf_list_printers(&names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"Braille_Queue", "Office"}), names);
  std::string name;
  ASSERT_TRUE(zqpf_default_printer(&name));
  EXPECT_EQ("Office", name);
  EXPECT_TRUE(zqpf_printer_accepts_raw("Braille_Queue"));
  EXPECT_FALSE(zqpf_printer_accepts_raw("Nowhere"));
  EXPECT_EQ("", zqpf_printer_make_and_model("Nowhere"));
}

TEST_F(PrintServer, AJobWithEveryOptionReachesTheDevice) {
  zqtest::TempDir temp;
  std::string path = temp.file("doc.ps");
  const std::string document = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\nshowpage\n%%EOF\n";
  {
    std::ofstream out(path);
    out << document;
  }
  zqpf_print_job job;
  job.title = "Chapter One";
  job.copies = 2;
  job.collate = 1;
  job.sides = 1;
  job.media = "iso_a4_210x297mm";
  job.landscape = 0;
  job.raw = false;   // typed: the server decides what the queue needs
  std::string reason;
  ASSERT_TRUE(zqpf_print_file("Braille_Queue", path.c_str(), &job, &reason)) << reason;
  EXPECT_EQ(0u, cups_.Printed("Braille_Queue", document.size()).find(document));
  EXPECT_EQ("Chapter One", zqtest::PrivateCups::Read(cups_.Device("Braille_Queue") + ".title"));
}

TEST_F(PrintServer, ARefusingQueueAndAMissingOneGiveTheirReason) {
  zqtest::TempDir temp;
  std::string path = temp.file("doc.txt");
  {
    std::ofstream out(path);
    out << "text\n";
  }
  ASSERT_EQ(0, zqtest::PrivateCups::Run({"/usr/sbin/cupsreject", "Office"}));
  std::string reason;
  EXPECT_FALSE(zqpf_print_file("Office", path.c_str(), nullptr, &reason));
  EXPECT_FALSE(reason.empty());
  ASSERT_EQ(0, zqtest::PrivateCups::Run({"/usr/sbin/cupsaccept", "Office"}));
  // A paused queue would hold the job in silence: it is refused, by name.
  ASSERT_EQ(0, zqtest::PrivateCups::Run({"/usr/sbin/cupsdisable", "Office"}));
  reason.clear();
  EXPECT_FALSE(zqpf_print_file("Office", path.c_str(), nullptr, &reason));
  EXPECT_NE(reason.find("The queue \"Office\" is paused"), std::string::npos) << reason;
  ASSERT_EQ(0, zqtest::PrivateCups::Run({"/usr/sbin/cupsenable", "Office"}));
  reason.clear();
  EXPECT_FALSE(zqpf_print_file("Nowhere", path.c_str(), nullptr, &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(zqpf_print_file(nullptr, path.c_str(), nullptr, nullptr));
}

}  // namespace
