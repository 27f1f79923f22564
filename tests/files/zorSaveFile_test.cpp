// Saving a document into its own file: a write that fails part-way leaves
// the old file byte for byte and no new file; a save killed before the
// rename leaves the old file, one killed after it the new one; the panic
// copy is a native file of its own.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "base/zorFolders.h"
#include "core/zqpid.h"
#include "files/zorNativeFile.h"
#include "tests/files/files_fixture.h"

namespace {

std::set<std::string> Listing(const std::string &folder) {
  std::set<std::string> names;
  if (DIR *d = opendir(folder.c_str())) {
    while (dirent *e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

class SaveFile : public filetest::Scratch {
 protected:
  static void SetUpTestSuite() { static wxInitializer init; }
  void SetUp() override {
    filetest::Scratch::SetUp();
    folder = dir.file("docs/");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    path = folder + "letter.zqp";
    ASSERT_TRUE(zqtest::WriteFile(path, old));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    doc = doctest::NewDocument(std::string(5000, 'x'), ZOR_WDT_PRINT);
    doc->AddStyle("initial", "", "", 0);
    ASSERT_TRUE(zorConvertToFileSpec(&doc->m_FileSpec, wxFileName(path)));
    ASSERT_TRUE(filetest::WriteNative(doc, dir.file("expected.zqp"), ZOR_WRITE_CONTENT, 1));
    expected = zqtest::ReadFile(dir.file("expected.zqp"));
  }
  void TearDown() override {
    doctest::Release(doc);
    filetest::Scratch::TearDown();
  }
  // Runs body in a child process; its exit code, or 128 + the signal.
  template <typename Body>
  static int InChild(Body body, pid_t *pid_out = nullptr, int *pipe_out = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      _exit(body(fds[1]));
    }
    close(fds[1]);
    if (pid_out) {
      *pid_out = pid;
      *pipe_out = fds[0];
      return 0;
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  const std::string old = std::string(3000, 'o') + "the old letter";
  std::string folder, path, expected;
  zorWindSpecs *doc = nullptr;
};

TEST_F(SaveFile, ASuccessfulSaveReplacesTheFileAndKeepsItsPermissions) {
  EXPECT_TRUE(zorOpenOutputFile(doc, 1));
  EXPECT_TRUE(doc->m_NativeOpen);
  EXPECT_EQ(zqtest::ReadFile(path), expected);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Listing(folder), std::set<std::string>{"letter.zqp"});
}

TEST_F(SaveFile, AWriteThatFailsAfterNBytesLeavesTheOldFile) {
  ASSERT_GT(expected.size(), 5000u);
  for (rlim_t limit : {rlim_t(0), rlim_t(9), rlim_t(234), rlim_t(3000), rlim_t(expected.size() - 1)}) {
    SCOPED_TRACE(limit);
    int rc = InChild([&](int) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
      struct rlimit r = {limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
      return zorOpenOutputFile(doc, 1) ? 1 : 0;
    });
    EXPECT_EQ(rc, 0) << "the save reports its failure";
    EXPECT_EQ(zqtest::ReadFile(path), old);
    EXPECT_EQ(Listing(folder), std::set<std::string>{"letter.zqp"}) << "no new file stays behind";
  }
  EXPECT_FALSE(doc->m_NativeOpen);
}

TEST_F(SaveFile, ASaveKilledBeforeTheRenameLeavesTheOldFileAndAfterItTheNewOne) {
  for (int stage : {1, 2}) {
    SCOPED_TRACE(stage);
    ASSERT_TRUE(zqtest::WriteFile(path, old));
    static int stop_at, signal_fd;
    stop_at = stage;
    pid_t pid;
    int fd;
    ASSERT_EQ(InChild(
                  [&](int w) {
                    signal_fd = w;
                    zorSaveFileStageHook = [](int s) {
                      if (s != stop_at) return;
                      if (write(signal_fd, "!", 1) != 1) _exit(4);
                      for (;;) pause();
                    };
                    zorOpenOutputFile(doc, 1);
                    return 5;  // never reached: the parent kills the child
                  },
                  &pid, &fd),
              0);
    char c = 0;
    ASSERT_EQ(read(fd, &c, 1), 1) << "the child reached the stage";
    close(fd);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(zqtest::ReadFile(path), stage == 1 ? old : expected);
  }
}

TEST_F(SaveFile, AFileThatCannotBeWrittenIsReportedAndTheDocumentKeepsItsState) {
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
  bool ok = zorOpenOutputFile(doc, 1);
  chmod(folder.c_str(), 0700);
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes anywhere";
  EXPECT_FALSE(ok);
  EXPECT_FALSE(doc->m_NativeOpen);
  EXPECT_EQ(zqtest::ReadFile(path), old);
}

TEST_F(SaveFile, ThePanicCopyIsANumberedNativeFile) {
  zorSavePanicCopy(doc, nullptr);
  char name[PID_NAME_MAX];
  ASSERT_NE(pidgfn(&namer, name, sizeof name, 0), nullptr);
  EXPECT_EQ(zqtest::ReadFile(name), expected);
  unlink(name);
}

}  // namespace
