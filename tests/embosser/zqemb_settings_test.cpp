#include "embosser/zqemb_settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "embosser/zqemb_model.h"
#include "platform/zqpaths.h"
#include "tests/support/zqtest.h"

namespace {

// Both stores in a scratch folder: a fresh HOME for the user's, and an
// all-users folder of the test's own (never /etc).
class Stores : public ::testing::Test {
 protected:
  void SetUp() override {
    const char *home = getenv("HOME");
    old_home_ = home ? home : "";
    setenv("HOME", tmp_.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    all_users_ = tmp_.file("etc/");
    zqembConfig::SetFolders(nullptr, all_users_.c_str());
  }
  void TearDown() override {
    zqembConfig::SetFolders(nullptr, nullptr);
    setenv("HOME", old_home_.c_str(), 1);
  }
  void WriteUserFile(const std::string &text) {
    ASSERT_TRUE(zqpf_make_dirs(zqembConfig::FileName(ZQEMB_USER, nullptr).BeforeLast('/')));
    ASSERT_TRUE(zqtest::WriteFile(UserFile(), text));
  }
  std::string UserFile(const char *tag = nullptr) {
    return std::string(zqembConfig::FileName(ZQEMB_USER, tag).mb_str());
  }

  zqtest::TempDir tmp_;
  std::string old_home_, all_users_;
};

// The id of a process that has ended.
long DeadPid() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

TEST(EmbSettingsName, ProductName) {
  EXPECT_EQ("Embosser", get_product_name(nullptr));
  EXPECT_EQ("Embosser", get_product_name(""));
  EXPECT_EQ("Embosser 1:2", get_product_name("1:2"));
}

TEST_F(Stores, InstalledOnAFreshHome) {
  EXPECT_EQ(tmp_.path() + ".config/zindle/Embosser.conf", UserFile());
  EXPECT_EQ(0, Emb_Is_Installed(ZQEMB_USER, nullptr));
  EXPECT_EQ(1, Emb_Is_Installed(ZQEMB_USER, nullptr));
  EXPECT_EQ("[Configurations]\nInstalled=1\n", zqtest::ReadFile(UserFile()));
  EXPECT_EQ(0, Emb_Is_Installed(ZQEMB_USER, "1:2"));  // another store
  EXPECT_NE("", zqtest::ReadFile(UserFile("1:2")));
}

TEST_F(Stores, WriterHoldsTheLockUntilItGoes) {
  {
    zqembConfig writer(ZQEMB_USER, nullptr, "Office", ZQEMB_WRITE);
    ASSERT_TRUE(writer.IsUsable());
    EXPECT_EQ("/Configurations/Office", writer.GetPath());
    EXPECT_NE(std::string::npos,
              zqtest::ReadFile(UserFile()).find("PID=" + std::to_string(getpid())));
    EXPECT_TRUE(writer.Write("Baud", 2400L));
    EXPECT_FALSE(zqembConfig(ZQEMB_USER, nullptr, "Office", ZQEMB_WRITE).IsUsable());
    EXPECT_FALSE(zqembConfig(ZQEMB_USER, nullptr, "Office", ZQEMB_READ).IsUsable());
    EXPECT_TRUE(zqembConfig(ZQEMB_USER, nullptr, "Lab", ZQEMB_READ).IsUsable());
  }
  EXPECT_EQ(std::string::npos, zqtest::ReadFile(UserFile()).find("WriteLock"));
  zqembConfig reader(ZQEMB_USER, nullptr, "Office", ZQEMB_READ);
  ASSERT_TRUE(reader.IsUsable());
  int baud = 0;
  EXPECT_EQ(0, Emb_Load_Int(&reader, "Baud", &baud));
  EXPECT_EQ(2400, baud);
  EXPECT_EQ(-1, Emb_Load_Int(&reader, "Parity", &baud));
  EXPECT_EQ(-1, Emb_Load_Int(nullptr, "Baud", &baud));
}

TEST_F(Stores, LockOfAnEndedWriterIsFree) {
  for (long pid : {DeadPid(), 1L}) {
    WriteUserFile("[Configurations/Office]\nBaud=1200\n[Configurations/Office/WriteLock]\nPID=" +
                                      std::to_string(pid) + "\n");
    {
      zqembConfig writer(ZQEMB_USER, nullptr, "Office", ZQEMB_WRITE);
      EXPECT_TRUE(writer.IsUsable()) << pid;
    }
    std::string text = zqtest::ReadFile(UserFile());
    EXPECT_EQ(std::string::npos, text.find("WriteLock")) << pid;
    EXPECT_NE(std::string::npos, text.find("Baud=1200")) << pid;
  }
}

TEST_F(Stores, LockThatCannotBeWrittenMakesTheStoreUnusable) {
  // The all-users folder does not exist and is not made: the lock cannot land.
  zqembConfig writer(ZQEMB_ALL_USERS, nullptr, "Office", ZQEMB_WRITE);
  EXPECT_FALSE(writer.IsUsable());
}

TEST_F(Stores, NamesThatAreNotOneGroup) {
  for (const char *name : {"", "..", ".", "a/b", "../Other"}) {
    EXPECT_FALSE(zqembConfig(ZQEMB_USER, nullptr, name, ZQEMB_WRITE).IsUsable()) << name;
  }
  EXPECT_FALSE(zqembConfig(ZQEMB_USER, nullptr, nullptr, ZQEMB_READ).IsUsable());
  EXPECT_FALSE(zqembConfig(ZQEMB_USER, nullptr, "Office", ZQEMB_PLAIN).IsUsable());
  EXPECT_TRUE(zqembConfig(ZQEMB_USER, nullptr, ZQEMB_PLAIN).IsUsable());
}

TEST_F(Stores, StringsAndSupportSwitches) {
  char out[16] = "x";
  EXPECT_FALSE(Emb_DebugCapturePath(nullptr, nullptr, 16));
  EXPECT_FALSE(Emb_DebugCapturePath(nullptr, out, 0));
  EXPECT_STREQ("x", out);
  EXPECT_FALSE(Emb_DebugCapturePath(nullptr, out, sizeof out));
  EXPECT_STREQ("", out);
  EXPECT_EQ(0, Emb_SuppressFeedPrompts(nullptr));
  EXPECT_EQ(nullptr, Emb_Debug_LogFile(nullptr, "w"));

  WriteUserFile("SuppressFeedPrompts=1\n");
  ASSERT_TRUE(zqpf_make_dirs(all_users_));
  const std::string log = tmp_.file("emb.log");
  ASSERT_TRUE(zqtest::WriteFile(all_users_ + "Embosser.conf",
                                "DebugCapturePath=/var/tmp/$capture/folder\nDebugLog=" + log + "\n"));
  EXPECT_EQ(1, Emb_SuppressFeedPrompts(nullptr));
  ASSERT_TRUE(Emb_DebugCapturePath(nullptr, out, sizeof out));
  EXPECT_STREQ("/var/tmp/$captu", out);  // as stored, cut to the size
  FILE *f = Emb_Debug_LogFile(nullptr, "w");
  ASSERT_NE(nullptr, f);
  fputs("logged\n", f);
  fclose(f);
  EXPECT_EQ("logged\n", zqtest::ReadFile(log));

  zqembConfig store(ZQEMB_ALL_USERS, nullptr, ZQEMB_READ);
  char text[4] = "";
  EXPECT_EQ(0, Emb_Load_String(&store, "DebugCapturePath", text, sizeof text));
  EXPECT_STREQ("/va", text);
  EXPECT_EQ(-1, Emb_Load_String(&store, "Missing", text, sizeof text));
  EXPECT_EQ(-1, Emb_Load_String(nullptr, "DebugCapturePath", text, sizeof text));
  EXPECT_EQ(0, Emb_UseWxConfigFileSettings());
}
