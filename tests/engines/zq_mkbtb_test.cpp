// The rule-table compiler as the build runs it: errors with file and line,
// no output left behind by a failed compile, and the readable dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/zqtest.h"

namespace {

struct Result {
  int status;
  std::string err;
};

Result Mkbtb(const std::string &args, const zqtest::TempDir &dir) {
  std::string log = dir.file("log");
  std::string cmd = std::string(ZQ_MKBTB) + " " + args + " >" + log + " 2>&1";
  int st = system(cmd.c_str());
  return Result{st, zqtest::ReadFile(log)};
}

TEST(RuleCompiler, ErrorsNameFileAndLine) {
  struct Case {
    const char *name, *source, *message;
  } cases[] = {
      {"UnknownClass", "class l 'a'-'z'\n\nnosuch => \"x\"\n", "x.brs:3: unknown statement 'nosuch'"},
      {"UnterminatedQuote", "'a' => \"x\n", "x.brs:1: unterminated quote"},
      {"UnknownState", "state s\n'a' if t => \"x\"\n", "x.brs:2: unknown state 't'"},
      {"UndefinedPattern", "class l 'a'\n'a' before nothing2 => \"x\"\n",
       "x.brs:2: unknown class or pattern 'nothing2'"},
      {"NoPatternsInVersion10", "version 10\nclass l 'a'\n'a' before l l l => \"x\"\n",
       "x.brs:3: version 10 has no patterns"},
      {"TooManyStatesForVersion10",
       "version 10\nstate a b c d e f g h i j k l m n o p q\n'a' => \"x\"\n",
       "version 10 holds at most 16 states"},
      {"UnknownStateSet", "state s\n'a' => \"x\" set s u\n", "x.brs:2: unknown state 'u'"},
      {"OutputTooLong", "'a' => \"0123456789012345678901234567890123456789012345678901234567890123\"\n",
       "x.brs:1: output longer than 63 bytes"},
  };
  for (const Case &c : cases) {
    zqtest::TempDir dir;
    ASSERT_TRUE(zqtest::WriteFile(dir.file("x.brs"), c.source));
    ASSERT_TRUE(zqtest::WriteFile(dir.file("x.btb"), "old"));
    Result r = Mkbtb(dir.file("x.brs") + " " + dir.file("x.btb"), dir);
    EXPECT_NE(r.status, 0) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(zqtest::ReadFile(dir.file("x.btb")), "old") << c.name;  // the good file stays
  }
}

TEST(RuleCompiler, IncludesShareClasses) {
  zqtest::TempDir dir;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("common.brs"), "class l 'a'-'z'\nstate w\n"));
  ASSERT_TRUE(zqtest::WriteFile(dir.file("x.brs"), "include \"common.brs\"\nl => @copy consume 0 set w\n"));
  ASSERT_EQ(Mkbtb(dir.file("x.brs") + " " + dir.file("x.btb") + " " + dir.file("x.d"), dir).status, 0);
  std::string dep = zqtest::ReadFile(dir.file("x.d"));
  EXPECT_NE(dep.find("common.brs"), std::string::npos) << dep;
  // An error inside an included file names that file.
  ASSERT_TRUE(zqtest::WriteFile(dir.file("common.brs"), "class l 'a'-'z'\nstate\n"));
  Result r = Mkbtb(dir.file("x.brs") + " " + dir.file("y.btb"), dir);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("common.brs:2: state needs names"), std::string::npos) << r.err;
  // A source that includes itself stops.
  ASSERT_TRUE(zqtest::WriteFile(dir.file("self.brs"), "include \"self.brs\"\n"));
  r = Mkbtb(dir.file("self.brs") + " " + dir.file("z.btb"), dir);
  EXPECT_NE(r.err.find("includes nested too deep"), std::string::npos) << r.err;
}

TEST(RuleCompiler, DumpShowsTheCompiledTable) {
  zqtest::TempDir dir;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("x.brs"),
                                "name \"dump\"\nclass l 'a'-'z'\nstate w\n"
                                "\"and\" before l if !w => \"&\" set w\n"));
  ASSERT_EQ(Mkbtb(dir.file("x.brs") + " " + dir.file("x.btb"), dir).status, 0);
  Result r = Mkbtb("--dump " + dir.file("x.btb"), dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("name \"dump\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\"nd\" before class0 transition 2 consume 3 => \"&\""), std::string::npos)
      << r.err;
  EXPECT_NE(Mkbtb("--dump " + dir.file("x.brs"), dir).status, 0);  // not a table
}

}  // namespace
