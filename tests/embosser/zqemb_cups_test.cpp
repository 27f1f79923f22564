// Print-queue jobs through a real CUPS daemon: the test starts a private
// cupsd of its own (configuration, spool and socket in a temporary folder)
// with one raw queue whose device is a file, and stops it afterwards.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_port.h"
#include "tests/embosser/zqemb_fixture.h"

extern char **environ;

namespace {

using zqembtest::Config;
using zqembtest::Definitions;

const char kElt[] = "\"Plain\" { Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n";
const char kQueue[] = "zindle_raw";

// Runs a program with its arguments (no shell) and waits for it: its exit
// status, or -1 when it could not be started.
int RunProgram(const std::vector<std::string> &args, pid_t *background = nullptr) {
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  if (background) {
    *background = pid;
    return 0;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Write(const std::string &path, const std::string &text, mode_t mode = 0644) {
  std::ofstream out(path);
  out << text;
  out.close();
  return out && chmod(path.c_str(), mode) == 0;
}

std::string Read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Connects(const std::string &socket_path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket_path.c_str());
  const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

class CupsQueue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (geteuid() != 0 || access("/usr/sbin/cupsd", X_OK) != 0 ||
        access("/usr/lib/cups/daemon/cups-exec", X_OK) != 0)
      return;  // the tests skip: only root may run a CUPS daemon
    char pattern[] = "/tmp/zqcups-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    chmod(dir_.c_str(), 0755);  // the daemon's lp user walks through it
    for (const char *sub : {"/spool", "/cache", "/state", "/log", "/bin", "/bin/backend", "/out"})
      mkdir((dir_ + sub).c_str(), 0755);
    chmod((dir_ + "/out").c_str(), 0777);
    symlink("/usr/lib/cups/daemon", (dir_ + "/bin/daemon").c_str());
    socket_ = dir_ + "/cups.sock";
    Write(dir_ + "/cupsd.conf",
          "Listen " + socket_ + "\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
          "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    Write(dir_ + "/cups-files.conf",
          "RequestRoot " + dir_ + "/spool\nCacheDir " + dir_ + "/cache\nStateDir " + dir_ +
              "/state\nServerRoot " + dir_ + "\nServerBin " + dir_ + "/bin\nTempDir " + dir_ +
              "/spool\nErrorLog " + dir_ + "/log/error_log\nAccessLog " + dir_ +
              "/log/access_log\nPageLog " + dir_ + "/log/page_log\nPrintcap " + dir_ +
              "/printcap\nUser lp\nGroup lp\nSystemGroup root\n");
    // The device: the job's bytes into a file, its title beside them.
    Write(dir_ + "/bin/backend/zqtest",
          "#!/bin/sh\n"
          "[ $# -eq 0 ] && { echo 'direct zqtest \"Unknown\" \"zindle test file\"'; exit 0; }\n"
          "out=${DEVICE_URI#zqtest:}\n"
          "printf '%s' \"$3\" > \"$out.title\"\n"
          "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n",
          0755);
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(socket_.c_str());
    if (RunProgram({"/usr/sbin/cupsd", "-f", "-c", dir_ + "/cupsd.conf", "-s", dir_ + "/cups-files.conf"},
            &daemon_) != 0)
      return;
    for (int i = 0; i < 100 && !Connects(socket_); i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    device_ = dir_ + "/out/device";
    ready_ = Connects(socket_) &&
             RunProgram({"/usr/sbin/lpadmin", "-p", kQueue, "-E", "-v", "zqtest:" + device_, "-m", "raw"}) == 0;
  }

  static void TearDownTestSuite() {
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      int status = 0;
      waitpid(daemon_, &status, 0);
      daemon_ = -1;
    }
    cupsSetServer(nullptr);
    unsetenv("CUPS_SERVER");
    if (!dir_.empty())
      nftw(dir_.c_str(), [](const char *p, const struct stat *, int, FTW *) { return remove(p); }, 16,
           FTW_DEPTH | FTW_PHYS);
  }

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

  // The device file once the daemon has finished writing it (it prints
  // after the job was handed over).
  std::string Printed(size_t size) {
    for (int i = 0; i < 200; i++) {
      std::string got = Read(device_);
      if (got.size() >= size && !Read(device_ + ".title").empty()) return got;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Read(device_);
  }

  static std::string dir_, socket_, device_;
  static pid_t daemon_;
  static bool ready_;
  Definitions defs{kElt};
  std::unique_ptr<Config> config_;
};

std::string CupsQueue::dir_, CupsQueue::socket_, CupsQueue::device_;
pid_t CupsQueue::daemon_ = -1;
bool CupsQueue::ready_ = false;

TEST_F(CupsQueue, SpooledJobReachesTheDeviceUnderItsTitle) {
  ASSERT_EQ(0, Emboss({"P1", "P2"}));
  EXPECT_EQ("p1\r\n\fp2\r\n\f", Printed(10));
  EXPECT_EQ("Chapter One", Read(device_ + ".title"));
}

TEST_F(CupsQueue, QueueThatRefusesJobsFailsTheJob) {
  ASSERT_EQ(0, RunProgram({"/usr/sbin/cupsreject", kQueue}));
  EXPECT_EQ(-1, Emboss({"P1"}));
  ASSERT_EQ(0, RunProgram({"/usr/sbin/cupsaccept", kQueue}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ("", Read(device_));
}

}  // namespace
