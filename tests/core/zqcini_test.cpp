// Start-up: the parameter file, parameters, the environment and the prefix list.
#include "core/zqcini.h"

#include "core/zqerr.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

std::vector<std::string> Prefixes() {
  std::vector<std::string> out;
  for (const char *p = zqcprl; *p; p += strlen(p) + 1) out.push_back(p);
  return out;
}

// Runs zqcini as the application does, with QUORSPEC set to prefixes; returns
// what it wrote to the error output.
std::string StartWith(const std::string &prefixes) {
  std::string saved = getenv("QUORSPEC") ? getenv("QUORSPEC") : "";
  setenv("QUORSPEC", prefixes.c_str(), 1);
  zqcinf = 1;
  zqcyep = 'y';
  zqcnop = 'n';
  zqcepl = 0;
  CaptureStderr();
  zqcini("zor", "12.7", 1975, 2023, 0, nullptr);
  std::string err = GetCapturedStderr();
  setenv("QUORSPEC", saved.c_str(), 1);
  ermclo();
  return err;
}

const char kOpening[] = "for zqc 1\n0\nyes\nno\n1\n2\n3\n4\n5\n6\n";

class ZqciniTest : public testing::Test {
 protected:
  ~ZqciniTest() override { zqcprm_reset(); }
  // Writes the parameter file into the scratch folder and starts.
  std::string Start(const std::string &content) {
    EXPECT_TRUE(zqtest::WriteFile(dir.file("zqprls.zqr"), content));
    return StartWith(dir.path());
  }
  zqtest::TempDir dir;
};

TEST(Zqcsp, EntriesGetTheirSlash) {
  EXPECT_EQ(0, zqcsp("a;b/"));
  EXPECT_EQ((std::vector<std::string>{"a/", "b/"}), Prefixes());
  EXPECT_EQ(0, zqcsp(";;/res;;"));  // empty entries are skipped
  EXPECT_EQ((std::vector<std::string>{"/res/"}), Prefixes());
  EXPECT_EQ(0, zqcsp(nullptr));
  EXPECT_TRUE(Prefixes().empty());
}

TEST(Zqcsp, ALongListKeepsWholeEntries) {
  std::string list;
  std::vector<std::string> entries;
  for (int i = 0; list.size() < 800; ++i) {
    std::string e = "/folder" + std::to_string(100 + i) + "/";  // 11 characters
    entries.push_back(e);
    list += e + ";";
  }
  EXPECT_EQ(-1, zqcsp(list.c_str()));
  std::vector<std::string> kept = Prefixes();
  ASSERT_FALSE(kept.empty());
  size_t stored = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(entries[i], kept[i]);
    stored += kept[i].size() + 1;
  }
  EXPECT_LE(stored, 765u);
  EXPECT_GT(stored + entries[kept.size()].size() + 1, 765u);  // the next did not fit
}

TEST_F(ZqciniTest, ParameterPriorities) {
  std::string err = Start(std::string(kOpening) +
                          "...101\n"
                          ".tleheap: 40\n"
                          "zor.tleheap:44\n"
                          ".tleheap:50\n"
                          "ZOR.tleheap:45\n"
                          "emb.ebwsize:99\n"
                          ".longername: 123456789\n");
  EXPECT_EQ(44, prmval("tleheap", nullptr, 36));
  EXPECT_NE(std::string::npos, err.find("zqcini message #-9"));
  EXPECT_EQ(2048, prmval("ebwsize", nullptr, 2048));  // other programs' lines are skipped
  EXPECT_STREQ("1234567", prmget("longern"));  // name and value keep 7 characters
  EXPECT_EQ(nullptr, prmget("longername"));
  EXPECT_EQ(2, zqcfin_code() + 1);  // highest level 30 so far
}

TEST_F(ZqciniTest, WrongFirstLineKeepsDefaults) {
  std::string err = Start("for zqc 2\n0\ny\nn\n...101\n.tleheap: 40\n.ebwsize: 4\n");
  EXPECT_NE(std::string::npos, err.find("zqcini message #-5\n for zqc 2"));
  EXPECT_EQ(2048, prmval("ebwsize", nullptr, 2048));
  EXPECT_EQ(512, prmval("ebwmnmr", nullptr, 512));
  EXPECT_EQ(36, prmval("tleheap", nullptr, 36));
}

TEST_F(ZqciniTest, MissingFileIsNoError) {
  std::string err = StartWith(dir.path());
  EXPECT_EQ("", err);
  EXPECT_EQ(36, prmval("tleheap", nullptr, 36));
  EXPECT_EQ((std::vector<std::string>{dir.path()}), Prefixes());
  EXPECT_EQ(2, zqcdmo);  // no arguments: interactive
  EXPECT_EQ(1, zqcumf);
  EXPECT_STREQ("zor", zqcmpn);
}

TEST_F(ZqciniTest, QuorspecFoldersAreSearchedInOrder) {
  zqtest::TempDir empty;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("zqprls.zqr"),
                                std::string(kOpening) + "...101\n.tleheap: 41\n"));
  StartWith(empty.path() + ";" + dir.path());
  EXPECT_EQ(41, prmval("tleheap", nullptr, 36));
  EXPECT_EQ((std::vector<std::string>{empty.path(), dir.path()}), Prefixes());
}

TEST_F(ZqciniTest, SectionsAndOpeningLines) {
  std::string err = Start("; a comment before everything\n" + std::string("for zqc 1\n2\nja\nnein\n") +
                          "...100\n/p1/\n/p2/\n"
                          "...102\n/tmp/a/\n/tmp/b/  \n"
                          "...101:2\n.a: 1\n.b: 2\n.c: 3\n.d: 4\n");
  EXPECT_EQ(2, zqcepl);
  EXPECT_EQ('j', zqcyep);
  EXPECT_EQ('n', zqcnop);
  EXPECT_EQ((std::vector<std::string>{"/p1/", "/p2/"}), Prefixes());
  EXPECT_STREQ("/tmp/b/", zqcptl);
  EXPECT_STREQ("2", prmget("b"));
  EXPECT_EQ(nullptr, prmget("c"));  // the table holds two
  // -8 is written once, for the first parameter that did not fit.
  size_t first = err.find("message #-8");
  ASSERT_NE(std::string::npos, first);
  EXPECT_EQ(std::string::npos, err.find("message #-8", first + 1));
}

TEST_F(ZqciniTest, TooManyPrefixesStopTheReading) {
  std::string content = std::string(kOpening) + "...100\n";
  for (int i = 0; i < 100; ++i) content += "/prefix/number/" + std::to_string(i) + "/\n";
  content += "...101\n.tleheap: 40\n";
  std::string err = Start(content);
  EXPECT_NE(std::string::npos, err.find("zqcini message #-4"));
  EXPECT_FALSE(Prefixes().empty());
  EXPECT_EQ(36, prmval("tleheap", nullptr, 36));  // reading ended before the parameters
}

TEST_F(ZqciniTest, ValuesAsNumbersWordsAndBooleans) {
  std::string err = Start(std::string(kOpening) +
                          "...101\n.mode: Yes\n.num: 7x\n.bad: maybe\n.empty:\n"
                          ".j1: Ja\n.j2: +\n.n1: no\n.b3: x\n");
  static const char kWords[] = "no\0yes\0";
  EXPECT_EQ(1, prmval("mode", kWords, 9));
  EXPECT_EQ(7, prmval("num", kWords, 9));
  EXPECT_EQ(9, prmval("bad", kWords, 9));
  CaptureStderr();
  EXPECT_EQ(9, prmval("bad", kWords, 9));
  EXPECT_EQ(9, prmval("empty", kWords, 9));
  EXPECT_EQ(9, prmval("absent", kWords, 9));
  std::string msgs = GetCapturedStderr();
  EXPECT_NE(std::string::npos, msgs.find("prmval message #-2\n bad maybe"));
  EXPECT_NE(std::string::npos, msgs.find("prmval message #-1\n empty"));
  EXPECT_EQ(4u, std::count(msgs.begin(), msgs.end(), '\n'));  // nothing for the absent one

  zqcyep = 'j';
  EXPECT_EQ(1, prmboo("j1", 5, 6));
  EXPECT_EQ(1, prmboo("j2", 5, 6));
  EXPECT_EQ(0, prmboo("n1", 5, 6));
  EXPECT_EQ(5, prmboo("absent", 5, 6));
  EXPECT_EQ(6, prmboo("empty", 5, 6));
  CaptureStderr();
  EXPECT_EQ(6, prmboo("b3", 5, 6));
  EXPECT_NE(std::string::npos, GetCapturedStderr().find("prmboo message #-2\n b3"));
}

TEST(Prmenm, NumbersWordsAndValues) {
  static const char kWords[] = "left\0right\0centre\0";
  const int values[] = {10, 20, 30};
  EXPECT_EQ(42, prmenm("42abc", kWords, nullptr));
  EXPECT_EQ(2, prmenm("CENTRE", kWords, nullptr));
  EXPECT_EQ(20, prmenm("right", kWords, values));
  EXPECT_EQ(-1, prmenm("up", kWords, nullptr));
  EXPECT_EQ(-1, prmenm("up", nullptr, nullptr));
  EXPECT_EQ(-1, prmenm("up", "", nullptr));
}

TEST(ZqciniShipped, ParameterFileLoads) {
  const char *res = getenv("ZINDLE_RESOURCES");
  ASSERT_NE(nullptr, res);
  std::string err = StartWith(res);
  EXPECT_EQ("", err);
  EXPECT_STREQ("2048", prmget("ebwsize"));
  EXPECT_EQ(512, prmval("ebwmnmr", nullptr, 0));
  EXPECT_EQ(36, prmval("tleheap", nullptr, 0));
  EXPECT_EQ(0, prmboo("zq_dbg", 0, 1));
  zqcprm_reset();
}

TEST(ZqciniEnv, QuortempAndTrailingBlanks) {
  setenv("QUORTEMP", "/var/tmp/zq  ", 1);
  std::string saved = getenv("QUORSPEC") ? getenv("QUORSPEC") : "";
  setenv("QUORSPEC", "/x/ ;;/y/\n", 1);
  zqxins();
  EXPECT_STREQ("/var/tmp/zq", zqcptl);
  EXPECT_EQ((std::vector<std::string>{"/x/", "/y/"}), Prefixes());
  setenv("QUORTEMP", ";/ignored", 1);
  zqxins();
  EXPECT_STREQ("", zqcptl);
  unsetenv("QUORTEMP");
  setenv("QUORSPEC", saved.c_str(), 1);
}

TEST(ZqciniArgs, CommandLineModes) {
  zqtest::TempDir dir;
  std::string log = dir.file("log.txt");
  std::string arg = ":" + log;
  char *argv[] = {const_cast<char *>("zor"), const_cast<char *>(arg.c_str()), nullptr};
  // In a child: the redirection of the error output must not touch the tests'.
  EXPECT_EXIT(
      {
        zqcinf = 0;
        zqcini("zor", "12.7/linux", 1975, 2023, 2, argv);
        fprintf(stderr, "mode %d\n", zqcdmo);
        exit(0);
      },
      testing::ExitedWithCode(0), "");
  std::string written = zqtest::ReadFile(log);
  EXPECT_NE(std::string::npos, written.find("zor 12.7\n")) << written;
  EXPECT_NE(std::string::npos, written.find("mode 1")) << written;

  char *help[] = {const_cast<char *>("zor"), const_cast<char *>("?"), nullptr};
  EXPECT_EXIT(zqcini("zor", "12.7", 1975, 2023, 2, help), testing::ExitedWithCode(0),
              "zindle prepares documents");
  char *script[] = {const_cast<char *>("zor"), const_cast<char *>("@"), nullptr};
  EXPECT_EXIT(zqcini("zor", "12.7", 1975, 2023, 2, script), testing::ExitedWithCode(4),
              "! script mode needs the name of a script file");
}

}  // namespace
