// Per-process temporary files: names, exclusive creation, the private folder.
#include "core/zqpid.h"

#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points TMPDIR at a scratch folder for the life of the object.
struct ScratchTmp {
  zqtest::TempDir dir;
  std::string old;
  bool had;
  ScratchTmp() {
    const char *o = std::getenv("TMPDIR");
    had = o != nullptr;
    if (had) old = o;
    setenv("TMPDIR", dir.path().c_str(), 1);
  }
  ~ScratchTmp() {
    if (had) setenv("TMPDIR", old.c_str(), 1);
    else unsetenv("TMPDIR");
  }
  std::string folder() const { return dir.path() + "zindle-" + std::to_string(geteuid()); }
};

TEST(Pid, PrefixMustHaveThreeCharacters) {
  pidh namer{};
  EXPECT_EQ(pidini(&namer, "zo"), PID_BADPREFIX);
  EXPECT_EQ(pidini(&namer, "zorr"), PID_BADPREFIX);
  EXPECT_STREQ(namer.prefix, "");
  EXPECT_EQ(pidini(&namer, "zor"), PID_OK);
  EXPECT_STREQ(namer.prefix, "ZOR");
}

TEST(Pid, NameKeepsItsPatternInAPrivateFolder) {
  ScratchTmp tmp;
  pidh namer{};
  ASSERT_EQ(pidini(&namer, "zor"), PID_OK);
  char name[PID_NAME_MAX];
  ASSERT_NE(pidgfn(&namer, name, sizeof name, 7), nullptr);
  EXPECT_EQ(std::string(name), tmp.folder() + "/ZOR00007." + std::to_string(getpid()));
  char tiny[8];
  EXPECT_EQ(pidgfn(&namer, tiny, sizeof tiny, 7), nullptr);
  wchar_t wide[PID_NAME_MAX];
  ASSERT_NE(pidgfn_w(&namer, wide, 7, PID_NAME_MAX), nullptr);
  EXPECT_EQ(std::wstring(wide), std::wstring(name, name + std::string(name).size()));
}

TEST(Pid, CreatesTheLowestFreeNumberExclusively) {
  ScratchTmp tmp;
  pidh namer{};
  ASSERT_EQ(pidini(&namer, "zor"), PID_OK);
  int first = -1, second = -1;
  FILE *a = pidctf(&namer, &first);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(first, 0);
  FILE *b = pidctf(&namer, &second);  // number 0 exists now
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(pidgnn(&namer, 0), 2);

  struct stat st;
  ASSERT_EQ(stat(tmp.folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  char name[PID_NAME_MAX];
  pidgfn(&namer, name, sizeof name, 1);
  ASSERT_EQ(stat(name, &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(std::fputs("x", b) >= 0 && std::fflush(b) == 0, true);  // "w+b": writable

  EXPECT_EQ(pidrtf(&namer, a, first), 1);
  EXPECT_EQ(pidrtf(&namer, b, second), 1);
  EXPECT_EQ(pidrtf(&namer, nullptr, 5), 0);  // no such file
  EXPECT_EQ(pidgnn(&namer, 0), 0);
  EXPECT_EQ(pidfin(), 1);
}

TEST(Pid, RefusesAFolderThatIsNotSafelyOurs) {
  ScratchTmp tmp;
  pidh namer{};
  ASSERT_EQ(pidini(&namer, "zor"), PID_OK);
  int n = -1;
  // Open to others: someone could plant files or links in it.
  ASSERT_EQ(mkdir(tmp.folder().c_str(), 0777), 0);
  chmod(tmp.folder().c_str(), 0777);
  EXPECT_EQ(pidctf(&namer, &n), nullptr);
  rmdir(tmp.folder().c_str());
  // A link to a folder elsewhere.
  zqtest::TempDir elsewhere;
  chmod(elsewhere.path().c_str(), 0700);
  ASSERT_EQ(symlink(elsewhere.path().c_str(), tmp.folder().c_str()), 0);
  EXPECT_EQ(pidctf(&namer, &n), nullptr);
  unlink(tmp.folder().c_str());
  // A link planted where a file would go is not followed.
  FILE *f = pidctf(&namer, &n);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(pidrtf(&namer, f, n), 1);
  char name[PID_NAME_MAX];
  pidgfn(&namer, name, sizeof name, 0);
  ASSERT_EQ(symlink(elsewhere.file("target").c_str(), name), 0);
  f = pidctf(&namer, &n);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(n, 1);
  EXPECT_NE(access(elsewhere.file("target").c_str(), F_OK), 0);
  pidrtf(&namer, f, n);
  unlink(name);
}

}  // namespace
