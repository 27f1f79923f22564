// The program killed with SIGKILL after an autosave pass, inside a pass and
// inside a recovery: the next start recovers the last whole pass.
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the child in home until it prints a line (or ends); with kill, it is
// killed then. The lines it printed.
std::string RunChild(const zqtest::TempDir &home, const std::string &mode, bool kill) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  zqtest::MarkEmbossersInstalled(home.file("config"));
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);
    setenv("ZQ_CHILD_MODE", mode.c_str(), 1);
    execl(ZQ_CHILD_PATH, ZQ_CHILD_PATH, static_cast<char *>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[1024];
  // Generous: a sanitized start-up on a busy machine.
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 300000) <= 0) break;
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (kill && text.find('\n') != std::string::npos) break;
  }
  if (kill) ::kill(pid, SIGKILL);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return text;
}

const char kRecovered[] = "doc name=doc.zqp native=1 bits=1c text=first edited\n";

TEST(AutoSaveCrash, AKilledProgramsEditIsRecoveredWithItsFileName) {
  zqtest::TempDir home;
  EXPECT_EQ(RunChild(home, "edit", true), "ready\n");
  std::string report = RunChild(home, "report", false);
  EXPECT_EQ(report, kRecovered);
  // The recovering run listed the document again: a second crash loses
  // nothing either.
  EXPECT_EQ(RunChild(home, "report", false), kRecovered);
}

TEST(AutoSaveCrash, KilledBeforeTheListIsRenamedThePreviousPassCounts) {
  zqtest::TempDir home;
  EXPECT_EQ(RunChild(home, "edit-hook", true), "hooked\n");
  EXPECT_EQ(RunChild(home, "report", false), kRecovered) << "not \"first edited again\"";
}

TEST(AutoSaveCrash, KilledDuringRecoveryTheNextRunRecoversAgain) {
  zqtest::TempDir home;
  EXPECT_EQ(RunChild(home, "edit", true), "ready\n");
  EXPECT_EQ(RunChild(home, "recover-hook", true), "hooked\n");
  EXPECT_EQ(RunChild(home, "report", false), kRecovered);
}

}  // namespace
