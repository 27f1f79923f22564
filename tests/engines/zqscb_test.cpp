// The scrub engine: rule order, states, start and end rules, includes and
// the table errors.
#include "engines/zqscb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/zqcini.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_streams.h"

namespace {

using zqtest::In;
using zqtest::Out;

struct Scrub {
  zqerr__s_report rep;
  zqscb__s_engine e;
  int rc;
  explicit Scrub(const std::string &table) {
    zqerr_report_create(&rep);
    zqscb_engine_create(&e, &rep);
    In t(table);
    rc = zqscb_engine_activate(&e, &t.s);
  }
  ~Scrub() { zqscb_engine_destroy(&e); }
  std::string run(const std::string &input) {
    In in(input);
    Out out;
    EXPECT_EQ(0, zqscb_engine_process(&e, &out.s, &in.s));
    return out.str();
  }
};

struct RunCase {
  const char *name, *table, *input, *want;
};
const RunCase kRuns[] = {
    {"LongerFindFirst", "ab~1~\nabc~2~\n", "abcab", "21"},
    {"LaterOfEqualLengthFirst", "ab~1~\nab~2~\n", "ab", "2"},
    {"StateRuleBeforeAnyState", "x~any~\nx~one~1~\n", "x", "one"},
    {"OtherStateSkipped", "x~two~2~\n", "x", "x"},
    {"EmptyReplacementDeletes", "b~~\n", "abc", "ac"},
    {"StateMachine", "<~~1~2~\n>~~2~1~\nx~y~2~\n", "x<x>x", "xyx"},
    {"PushAndPop", "[~~0~5~(~\n]~~5~0~)~\nq~Q~5~\n", "q[q]q", "qQq"},
    {"StartRuleFirst", "|256~X~\n", "abc", "Xabc"},
    {"StartRuleSetsState", "|256~~0~7~\na~A~7~\n", "aa", "AA"},
    {"EndRule", "|257~E~\n", "ab", "abE"},
    {"EndRuleOnEmptyInput", "|257~E~\n", "", "E"},
    {"EndRuleOfOtherStateUnused", "|257~E~4~\n", "ab", "ab"},
    {"Escapes", "|065|||~~|126|~|x~\n", "A|~", "~~x"},
    {"LineEndEscape", "|258~<br>~\n", "a\r\nb", "a<br>b"},
    {"CommentsAndBlankLines", "| a comment\n\n \nq~r~ | trailing\n", "q", "r"},
    {"BarAtLineEndKeepsBlanks", "q~r  |\n", "q", "r  "},
    {"ByteOrderMarkSkipped", "\xEF\xBB\xBFq~r~\n", "q", "r"},
    {"NegativeStateFlipsSign", "|256~~0~- 2~\nq~r~-2~\n", "q", "r"},
};
class ScrubRun : public ::testing::TestWithParam<RunCase> {};
TEST_P(ScrubRun, RewritesInput) {
  const RunCase &c = GetParam();
  Scrub s(c.table);
  ASSERT_EQ(0, s.rc);
  EXPECT_EQ(c.want, s.run(c.input));
}
INSTANTIATE_TEST_SUITE_P(Table, ScrubRun, ::testing::ValuesIn(kRuns),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(Scrub, InitialStateZeroDropsUnmatchedText) {
  Scrub s("a~A~\n");
  ASSERT_EQ(0, s.rc);
  ASSERT_EQ(0, zqscb_engine_set_initial_state(&s.e, 0));
  EXPECT_EQ("AA", s.run("xaya"));
  EXPECT_EQ(2u, s.e.applied);
}

TEST(Scrub, EachProcessStartsInTheInitialState) {
  Scrub s("<~~0~2~\nx~y~2~\n");
  ASSERT_EQ(0, s.rc);
  EXPECT_EQ("y", s.run("<x"));
  EXPECT_EQ("x", s.run("x"));
}

struct ErrorCase {
  const char *name, *table;
  int code;
};
const ErrorCase kErrors[] = {
    {"IncludeWithoutName", "~~\n", ZQSCB_E_NONAME},
    {"TwoDigitEscape", "|06~x~\n", ZQSCB_E_DIGITS},
    {"EscapeAbove258", "|259~x~\n", ZQSCB_E_ESCAPE},
    {"SixFields", "a~b~1~2~(~x~\n", ZQSCB_E_FIELDS},
    {"SixthTilde", "a~b~1~2~(~~\n", ZQSCB_E_FIELDS},
    {"NumberTooLarge", "a~b~2147483630~\n", ZQSCB_E_NUMBER},
    {"LetterInState", "a~b~1x~\n", ZQSCB_E_STATECHAR},
    {"OpenStateField", "a~b~3\n", ZQSCB_E_OPEN},
    {"OpenPushField", "a~b~1~2~(\n", ZQSCB_E_OPEN},
    {"StartNotFirst", "a|256~b~\n", ZQSCB_E_POSITION},
    {"StartInReplacement", "a~|256~\n", ZQSCB_E_POSITION},
    {"IncludeNotFound", "~no-such-table.sbt~\n", ZQSCB_E_NOTFOUND},
};
class ScrubError : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(ScrubError, RefusesTableAndStaysInactive) {
  const ErrorCase &c = GetParam();
  Scrub s(c.table);
  EXPECT_EQ(c.code, s.rc);
  EXPECT_EQ(c.code, zqerr_report_get_errno(&s.rep));
  EXPECT_STREQ("scrub", s.rep.program);
  EXPECT_EQ(0, s.e.active);
}
INSTANTIATE_TEST_SUITE_P(Table, ScrubError, ::testing::ValuesIn(kErrors),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(Scrub, LongestFindStringAndReplacement) {
  std::string find(ZQSCB_TEXT_MAX, 'a'), rep(ZQSCB_TEXT_MAX, 'b');
  Scrub ok(find + "~" + rep + "~\n");
  ASSERT_EQ(0, ok.rc);
  EXPECT_EQ(rep + "a", ok.run(find + "a"));
  Scrub longfind(find + "a~x~\n");
  EXPECT_EQ(ZQSCB_E_FINDLONG, longfind.rc);
  Scrub longrep("x~" + rep + "b~\n");
  EXPECT_EQ(ZQSCB_E_REPLONG, longrep.rc);
}

// A text many times the engine's read block: find strings that straddle a
// block's end, the longest find string at the very end of the input (and
// one byte short of it), and line ends mapped across a block's end.
TEST(Scrub, LongTextReadInBlocks) {
  auto replaceAll = [](std::string text, const std::string &from, const std::string &to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
    return text;
  };
  const std::string unit = "ab<tag>xyzabc def\r\n ";  // 23 bytes: every offset meets a block end
  std::string text;
  while (text.size() < 300000) text += unit;
  const std::string longest(ZQSCB_TEXT_MAX, 'q');
  text.insert(65536 - 100, longest);
  text.insert(131072 - 4000, longest.substr(1) + "!");
  {
    Scrub s("abc~X~\n<tag>~[T]~\n" + longest + "~Q~\n");
    ASSERT_EQ(0, s.rc);
    std::string want = replaceAll(replaceAll(text, "abc", "X"), "<tag>", "[T]");
    want = replaceAll(want, longest, "Q");
    EXPECT_EQ(want + "Q", s.run(text + longest));
    EXPECT_EQ(want + longest.substr(1), s.run(text + longest.substr(1)));
  }
  {
    Scrub s("|258~;~\nabc~X~\n");
    ASSERT_EQ(0, s.rc);
    std::string want = replaceAll(replaceAll(text, "abc", "X"), "\r\n", ";");
    EXPECT_EQ(want, s.run(text));
  }
  {
    // Text between the brackets is kept (state 2); outside it is dropped (-1).
    Scrub s("<~~-1~2~\n>~~2~-1~\n");
    ASSERT_EQ(0, s.rc);
    ASSERT_EQ(0, zqscb_engine_set_initial_state(&s.e, -1));
    std::string want;
    bool inside = false;
    for (char c : text) {
      if (c == (inside ? '>' : '<')) inside = !inside;
      else if (inside) want += c;
    }
    EXPECT_EQ(want, s.run(text));
  }
}

// An input that comes a byte a read (a pipe, a slow reader): a rule whose
// first byte is the last one read so far still meets its second, wherever
// the look-ahead ends.
TEST(Scrub, InputArrivingAByteAtATime) {
  struct Trickle {
    std::string text;
    size_t at = 0;
    static int Read(void *buffer, zqerr__s_report *, size_t count, size_t *got, void *handle) {
      auto *t = static_cast<Trickle *>(handle);
      size_t n = std::min<size_t>(count ? 1 : 0, t->text.size() - t->at);
      memcpy(buffer, t->text.data() + t->at, n);
      t->at += n;
      *got = n;
      return 0;
    }
  };
  std::string text, want;
  for (size_t length = ZQSCB_TEXT_MAX - 8; length < ZQSCB_TEXT_MAX + 8; ++length) {
    text += std::string(length, 'x') + "y";
    want += std::string(length - 1, 'x') + "Z";
  }
  Scrub s("xy~Z~\n");
  ASSERT_EQ(0, s.rc);
  Trickle trickle{text};
  zqios__s_stream in;
  zqios_stream_create(&in, nullptr);
  zqios_stream_activate(&in, &trickle, nullptr, nullptr, &Trickle::Read, nullptr, nullptr, nullptr);
  Out out;
  EXPECT_EQ(0, zqscb_engine_process(&s.e, &out.s, &in));
  zqios_stream_destroy(&in);
  std::string got = out.str();
  auto differ = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
  EXPECT_TRUE(got == want) << "first difference at byte " << (differ.first - want.begin());
}

TEST(Scrub, LifeCycleCodes) {
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  zqscb__s_engine e;
  zqscb_engine_create(&e, &rep);
  EXPECT_EQ(ZQSCB_E_INACTIVE, zqscb_engine_set_initial_state(&e, 1));
  EXPECT_EQ(ZQSCB_E_NOTFOUND, zqscb_engine_activate_tablename(&e, "no-such-table.sbt"));
  In t("a~b~\n");
  ASSERT_EQ(0, zqscb_engine_activate(&e, &t.s));
  In t2("a~b~\n");
  EXPECT_EQ(ZQSCB_E_ACTIVE, zqscb_engine_activate(&e, &t2.s));
  EXPECT_EQ(0, zqscb_engine_deactivate(&e));
  EXPECT_EQ(ZQSCB_E_INACTIVE, zqscb_engine_deactivate(&e));
  zqscb_engine_destroy(&e);
}

// Includes are found on the search prefixes.
class ScrubInclude : public ::testing::Test {
 protected:
  zqtest::TempDir dir;
  void SetUp() override { zqcsp(dir.path().c_str()); }
  void TearDown() override { zqcsp(zqtest::ResourcesDir().c_str()); }
  void Write(const char *name, const std::string &text) {
    ASSERT_TRUE(zqtest::WriteFile(dir.file(name), text));
  }
};

TEST_F(ScrubInclude, IncludedTableGivesItsDefaults) {
  Write("inner.sbt", "x~X~\n");
  Scrub s("<~~0~12~\n~inner.sbt~12~\n");
  ASSERT_EQ(0, s.rc);
  EXPECT_EQ("xX", s.run("x<x"));
}

TEST_F(ScrubInclude, DeferredTableReadOnEnteringItsState) {
  Write("later.sbt", "x~X~\n");
  Scrub s("<~~0~3~\n~later.sbt~3~\n");
  ASSERT_EQ(0, s.rc);
  EXPECT_EQ(nullptr, s.e.buckets['x']);  // not read yet
  EXPECT_EQ("xX", s.run("x<x"));
  EXPECT_EQ(0, s.e.deferred[2].name[0]);
}

TEST_F(ScrubInclude, DeferredTableSlotTakenOnlyOnce) {
  Write("t.sbt", "x~X~\n");
  Scrub s("a~b~\n");
  ASSERT_EQ(0, s.rc);
  EXPECT_EQ(0, zqscb_engine_defer_table(&s.e, "t.sbt", 4, 0));
  EXPECT_EQ(ZQSCB_E_DEFER, zqscb_engine_defer_table(&s.e, "t.sbt", 4, 0));
  EXPECT_EQ(ZQSCB_E_DEFER, zqscb_engine_defer_table(&s.e, std::string(50, 'n').c_str(), 5, 0));
  EXPECT_EQ(ZQSCB_E_DEFER, zqscb_engine_defer_table(&s.e, "t.sbt", 11, 0));
  EXPECT_EQ(0, zqscb_engine_set_initial_state(&s.e, 4));
  EXPECT_EQ("X", s.run("x"));
}

TEST_F(ScrubInclude, TableIncludingItselfStopsAtDepthLimit) {
  Write("self.sbt", "x~X~\n~self.sbt~\n");
  Scrub s("~self.sbt~\n");
  EXPECT_EQ(ZQSCB_E_DEPTH, s.rc);
  EXPECT_EQ(0, s.e.active);
}

TEST_F(ScrubInclude, AdditionalTableAddsRules) {
  Write("more.sbt", "y~Y~\n");
  Scrub s("x~X~\n");
  ASSERT_EQ(0, s.rc);
  EXPECT_EQ(0, zqscb_engine_activate_additional_tablename(&s.e, "more.sbt", 0, 0));
  EXPECT_EQ(ZQSCB_E_NOTFOUND, zqscb_engine_activate_additional_tablename(&s.e, "none.sbt", 0, 0));
  EXPECT_EQ("XY", s.run("xy"));
}

}  // namespace
