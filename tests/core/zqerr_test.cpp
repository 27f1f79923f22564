// Error reports, the message writer and its catalogue, logging hooks.
#include "core/zqerr.h"

#include "core/zqcini.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(ZqErr, FirstFailureStays) {
  zqerr__s_report r;
  zqerr_report_create(&r);
  EXPECT_EQ(-3, zqerr_report_get_errno(&r));
  EXPECT_EQ(0, zqerr_report_activate(&r, "zqios", -10));
  EXPECT_EQ(-2, zqerr_report_activate(&r, "bte", 7));
  EXPECT_STREQ("zqios", r.program);
  EXPECT_EQ(-10, zqerr_report_get_errno(&r));
  EXPECT_EQ(0, r.step);
  EXPECT_EQ(-1, zqerr_report_activate(nullptr, "x", 1));
  EXPECT_EQ(-1, zqerr_report_get_errno(nullptr));
  zqerr_report_create(nullptr);  // ignored
}

// Catalogues of a made-up program "tst" in a scratch folder, found through
// the prefix list as the real ones are.
class ErmTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string longLine(85, 'L');
    ASSERT_TRUE(zqtest::WriteFile(dir.file("tst.erm"),
                                  "; test catalogue\n"
                                  ">tst 1\nfirst message\n"
                                  ">tst 2\n"
                                  ">tst 3\nthird, line one\r\n; a comment inside\nthird, line two\n"
                                  ">tst 4\n" + longLine + "\n"
                                  ">tst 5\nfifth\n"));
    ASSERT_TRUE(zqtest::WriteFile(dir.file("zqc.erm"), ">core -1\ncore text\n"));
    zqcsp(dir.path().c_str());
    strcpy(zqcmpn, "tst");
    zqcumf = 1;
    zqcdmo = 2;
    zqcepl = 0;
    zqcmel = 0;
    ermini();
  }
  void TearDown() override {
    ermclo();
    zqlog_set_fatal(nullptr);
  }
  static std::string Erm(const char *name, int number, int level, const char *extra) {
    CaptureStderr();
    erm(name, number, level, extra);
    return GetCapturedStderr();
  }
  zqtest::TempDir dir;
};

TEST_F(ErmTest, MarksFollowTheLevel) {
  struct Case { int level, mode; const char *want; };
  const Case cases[] = {
      {-5, 2, "- first message\n"}, {1, 2, "* first message\n"}, {10, 1, "* first message\n"},
      {11, 2, "? first message\n"}, {30, 2, "? first message\n"}, {31, 2, "# first message\n"},
      {99, 1, "# first message\n"}, {150, 2, "# first message\n"},
  };
  for (const Case &c : cases) {
    zqcdmo = c.mode;
    EXPECT_EQ(c.want, Erm("tst", 1, c.level, nullptr)) << c.level;
  }
  EXPECT_EQ(150, zqcmel);
}

TEST_F(ErmTest, LevelZeroAsksAtTheEnd) {
  EXPECT_EQ("- first message?:\n", Erm("tst", 1, 0, nullptr));
  EXPECT_EQ("- nope message #9\n?:\n", Erm("nope", 9, 0, nullptr));
}

TEST_F(ErmTest, CatalogueLookups) {
  EXPECT_EQ("* third, line one\nthird, line two\n", Erm("tst", 3, 5, nullptr));
  EXPECT_EQ("* \n", Erm("tst", 2, 5, nullptr));  // a header right after a header: no text
  // Reverse order still finds each message: the scan wraps once.
  EXPECT_EQ("* fifth\n", Erm("tst", 5, 5, nullptr));
  EXPECT_EQ("* first message\n", Erm("tst", 1, 5, nullptr));
  // An 85-character line is two text lines of 80 and 5.
  EXPECT_EQ("* " + std::string(80, 'L') + "\n" + std::string(5, 'L') + "\n",
            Erm("tst", 4, 5, nullptr));
  EXPECT_EQ("* tst message #77\n\n", Erm("tst", 77, 5, nullptr));  // missing: fallback
  // A negative number after a positive one switches to zqc.erm.
  EXPECT_EQ("* core text\n", Erm("core", -1, 5, nullptr));
  EXPECT_EQ("* first message\n", Erm("tst", 1, 5, nullptr));
  // Below -20000, and before start-up, the catalogue is not consulted.
  EXPECT_EQ("* core message #-20001\n\n", Erm("core", -20001, 5, nullptr));
  zqcumf = 0;
  EXPECT_EQ("* tst message #1\n\n", Erm("tst", 1, 5, nullptr));
}

TEST_F(ErmTest, HeaderAfterEmptyMessageIsPending) {
  // Message 2 ends at the header of 3, which the next lookup starts with.
  ASSERT_EQ(1, ermgmg("tst", 2));
  EXPECT_EQ(0, ermnxl(nullptr, 0));
  ASSERT_EQ(1, ermgmg("tst", 3));
  char line[8];
  ASSERT_EQ(1, ermnxl(line, sizeof line));
  EXPECT_STREQ("third, ", line);  // cut to the buffer
  ASSERT_EQ(1, ermnxl(nullptr, 0));
  EXPECT_STREQ("third, line two", ermlin());
  EXPECT_EQ(0, ermgmg("tst", 99));
}

TEST_F(ErmTest, ExtraTextAndPrefix) {
  EXPECT_EQ("? first message x.btb\n", Erm("tst", 1, 20, "x.btb"));
  EXPECT_EQ("? first message \n", Erm("tst", 1, 20, ""));  // the separator still comes
  std::string longExtra(70, 'e');
  EXPECT_EQ("? first message\n" + longExtra + "\n", Erm("tst", 1, 20, longExtra.c_str()));
  zqcepl = 1;
  EXPECT_EQ("? tst: first message\n", Erm("tst", 1, 20, nullptr));
  EXPECT_EQ("? zqc: core text\n", Erm("core", -1, 20, nullptr));
  zqcepl = 2;
  EXPECT_EQ("? tst/tst: first message\n", Erm("tst", 1, 20, nullptr));
  EXPECT_EQ("- first message\n", Erm("tst", 1, -1, nullptr));  // no prefix at level 0 or below
}

TEST_F(ErmTest, FatalLevelsEndTheProcess) {
  EXPECT_EXIT(erm("tst", 1, 200, nullptr), testing::ExitedWithCode(4), "! first message");
  zqcdmo = 1;
  EXPECT_EXIT(erm("tst", 1, 100, nullptr), testing::ExitedWithCode(4), "! first message");
  zqcdmo = 2;
  EXPECT_EQ("# first message\n", Erm("tst", 1, 199, nullptr));  // interactive: goes on
}

int g_fatalCalls;
int g_fatalLevel;
void CountFatal(const char *, int, int level) {
  ++g_fatalCalls;
  g_fatalLevel = level;
}

TEST_F(ErmTest, FatalHookKeepsTheProcess) {
  g_fatalCalls = 0;
  EXPECT_EQ(nullptr, zqlog_set_fatal(CountFatal));
  EXPECT_EQ("! first message\n", Erm("tst", 1, 250, nullptr));
  EXPECT_EQ(1, g_fatalCalls);
  EXPECT_EQ(250, g_fatalLevel);
  Erm("tst", 1, 30, nullptr);
  EXPECT_EQ(1, g_fatalCalls);  // only messages that would end the process
  EXPECT_EQ(CountFatal, zqlog_set_fatal(nullptr));
}

TEST(ZqcFin, ExitCodesFollowTheHighestLevel) {
  struct Case { int level, code; };
  const Case cases[] = {{0, 0}, {29, 0}, {30, 1}, {99, 1}, {100, 2}, {199, 2}, {200, 4}, {900, 4}};
  for (const Case &c : cases) {
    zqcmel = c.level;
    EXPECT_EQ(c.code, zqcfin_code()) << c.level;
  }
  zqcmel = 30;
  EXPECT_EXIT(zqcfin(), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(zqcfif(), testing::ExitedWithCode(4), "");
  zqcmel = 0;
}

std::string g_logged;
void Collect(int level, const char *format, va_list args) {
  char buf[128];
  vsnprintf(buf, sizeof buf, format, args);
  g_logged += std::to_string(level) + ":" + buf + ";";
}

TEST(ZqLog, HooksDoNothingUntilInstalled) {
  zqlog_printf(10, "%d", 1);  // nothing installed: nothing happens
  zqlog_setup(Collect);
  zqlog_printf(10, "line %d of %s", 3, "page");
  EXPECT_EQ("10:line 3 of page;", g_logged);
  zqlog_setup(nullptr);
  zqlog_printf(10, "gone");
  EXPECT_EQ("10:line 3 of page;", g_logged);
}

TEST(ErmShipped, CataloguesHoldTheCoreMessages) {
  zqcsp(zqtest::ResourcesDir().c_str());
  zqcumf = 1;
  zqcdmo = 2;
  zqcepl = 0;
  strcpy(zqcmpn, "zor");
  ermini();
  CaptureStderr();
  erm("zqcini", -5, 50, "for zqc 2");
  erm("prmval", -2, 30, "tleheap big");
  erm("zor", 1, 10, nullptr);
  std::string out = GetCapturedStderr();
  ermclo();
  EXPECT_NE(std::string::npos, out.find("# the parameter file does not begin with \"for zqc 1\""));
  EXPECT_NE(std::string::npos, out.find("tleheap big"));
  EXPECT_NE(std::string::npos, out.find("* zindle prepares documents"));
  EXPECT_EQ(std::string::npos, out.find("message #"));
}

}  // namespace
