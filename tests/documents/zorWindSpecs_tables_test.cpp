// Table compatibility: the forward table names mapped through "compatab.txt"
// in both directions, over a fixture file and over the shipped one.
#include "docdata/zorWindSpecs.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <string>

#include "core/zqcini.h"
#include "core/zqslistr.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqtest.h"

using doctest::MessageSink;
using doctest::NewDocument;
using doctest::Release;

namespace {

const char kFixture[] =
    "-compatab 10.6\n"
    "| fixture\n"
    "|x skipped: a line that begins with a bar\n"
    "Old,one,amerc,,ueb2,ueb2,|028g2u|031\n"
    "Old,two,britic,engzqp,bri2,,|028g1l|031\n"
    "Old,three,span,spin,spanu,spinu,\n"
    "short,line,without,fields\n"
    "Old,four,franc,,franc2,,\n"
    "***\n";

class Compat : public ::testing::Test {
 protected:
  zqtest::TempDir dir;
  MessageSink messages{{2187, "2187 %s"}};
  void SetUp() override { ASSERT_EQ(0, zqcsp(dir.path().c_str())); }
  void TearDown() override { zqcsp(zqtest::ResourcesDir().c_str()); }
  void Write(const std::string &content) { ASSERT_TRUE(zqtest::WriteFile(dir.file("compatab.txt"), content)); }
  static std::string Rules(zorWindSpecs *d) { return d->m_TableNames[ZOR_TABLE_FORWARD_RULES]; }
  static std::string Input(zorWindSpecs *d) { return d->m_TableNames[ZOR_TABLE_FORWARD_INPUT]; }
  static std::string Initial(zorWindSpecs *d) {
    for (int i = 0; i < zq_xvtr_slist_count(d->m_StyleNames); ++i) {
      int64_t pair = 0;
      std::string n = zq_xvtr_slist_get_elt(d->m_StyleNames, i, &pair);
      if (n == "initial") return zq_xvtr_slist_get_elt(d->m_StyleCodes, static_cast<int>(2 * pair), nullptr);
    }
    return "<none>";
  }
};

TEST_F(Compat, ToCurrentNames) {
  Write(kFixture);
  struct Case {
    const char *rules, *input;
    char apply;
    const char *want_rules, *want_input, *want_initial, *shown;
  } cases[] = {
      {"AMERC", "engtxt", 0, "ueb2", "ueb2", "<none>", ""},
      {"amerc", "", 1, "ueb2", "ueb2", "\x1C" "g2u\x1F", "note 3541;"},
      {"britic", "ENGZQP", 1, "bri2", "ENGZQP", "\x1C" "g1l\x1F", "note 3541;"},
      {"britic", "other", 1, "britic", "other", "<none>", ""},
      {"span", "spin", 1, "spanu", "spinu", "", "note 3541;"},
      {"franc", "x", 0, "franc2", "x", "<none>", ""},
      {"without", "", 1, "without", "", "<none>", ""},
  };
  for (const Case &c : cases) {
    MessageSink::Shown().clear();
    zorWindSpecs *d = NewDocument("");
    d->ReadTollipTables(1, 8, c.rules, c.input, "", "");
    d->CheckTranslationTables(1, c.apply);
    EXPECT_EQ(Rules(d), c.want_rules) << c.rules;
    EXPECT_EQ(Input(d), c.want_input) << c.rules;
    EXPECT_EQ(Initial(d), c.want_initial) << c.rules;
    EXPECT_EQ(MessageSink::Shown(), c.shown) << c.rules;
    Release(d);
  }
}

TEST_F(Compat, AnExistingInitialStyleStays) {
  Write(kFixture);
  zorWindSpecs *d = NewDocument("");
  d->ReadTollipTables(1, 8, "", "", "", "");
  d->AddStyle("Initial", "\x1C" "g1\x1F", "", 0);
  d->CheckTranslationTables(1, 1);
  EXPECT_EQ(Rules(d), "ueb2");
  EXPECT_EQ(zq_xvtr_slist_count(d->m_StyleNames), 1);
  EXPECT_EQ(std::string(zq_xvtr_slist_get_elt(d->m_StyleCodes, 0, nullptr)), "\x1C" "g1\x1F");
  EXPECT_EQ(MessageSink::Shown(), "note 3541;");
  Release(d);
}

TEST_F(Compat, BackToFileNamesNeedsTheInitialCodes) {
  Write(kFixture);
  struct Case {
    const char *rules, *input, *initial;
    const char *want_rules, *want_input;
  } cases[] = {
      {"ueb2", "ueb2", "\x1C" "G2U\x1F" "\x1C" "x\x1F", "amerc", "ueb2"},  // contained, without case
      {"ueb2", "ueb2", "\x1C" "g1\x1F", "ueb2", "ueb2"},                  // other codes
      {"ueb2", "ueb2", nullptr, "ueb2", "ueb2"},                         // no initial style
      {"bri2", "anything", "\x1C" "g1l\x1F", "britic", "engzqp"},         // empty current input matches
      {"spanu", "spinu", nullptr, "span", "spin"},                        // no codes on the line
      {"spanu", "other", nullptr, "spanu", "other"},
  };
  for (const Case &c : cases) {
    zorWindSpecs *d = NewDocument("");
    d->ReadTollipTables(1, 8, c.rules, c.input, "", "");
    if (c.initial) d->AddStyle("initial", c.initial, "", 0);
    d->CheckTranslationTables(0, 0);
    EXPECT_EQ(Rules(d), c.want_rules) << c.rules << " " << (c.initial ? c.initial : "-");
    EXPECT_EQ(Input(d), c.want_input) << c.rules;
    Release(d);
  }
  EXPECT_EQ(MessageSink::Shown(), "");
}

TEST_F(Compat, MissingFileOrOtherHeader) {
  const char *contents[] = {"", "-compatab 10.5\nOld,one,amerc,,ueb2,ueb2,\n***\n", nullptr};
  for (const char *content : contents) {
    if (content) Write(content);
    else std::remove(dir.file("compatab.txt").c_str());
    MessageSink::Shown().clear();
    zorWindSpecs *d = NewDocument("");
    d->ReadTollipTables(1, 8, "", "", "", "");
    d->CheckTranslationTables(1, 1);
    EXPECT_EQ(MessageSink::Shown(), "error 2187 compatab.txt;");
    EXPECT_EQ(Rules(d), "amerc") << "the names stay";
    Release(d);
  }
}

TEST(CompatShipped, DefaultNamesBecomeTheEnglishTables) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  MessageSink messages;
  zorWindSpecs *print = NewDocument("", ZOR_WDT_PRINT);
  print->ReadTollipTables(1, 8, "", "", "", "");
  print->CheckTranslationTables(1, 1);
  EXPECT_STREQ(print->m_TableNames[ZOR_TABLE_FORWARD_RULES], "ueb2");
  EXPECT_STREQ(print->m_TableNames[ZOR_TABLE_FORWARD_INPUT], "ueb2");
  EXPECT_EQ(std::string(zq_xvtr_slist_get_elt(print->m_StyleCodes, 0, nullptr)), "\x1C" "g2u\x1F");
  // Saved in the old form and back.
  print->CheckTranslationTables(0, 0);
  EXPECT_STREQ(print->m_TableNames[ZOR_TABLE_FORWARD_RULES], "amerc");
  print->CheckTranslationTables(1, 0);
  EXPECT_STREQ(print->m_TableNames[ZOR_TABLE_FORWARD_RULES], "ueb2");
  Release(print);

  zorWindSpecs *braille = NewDocument("", ZOR_WDT_BRAILLE);
  braille->ReadTollipTables(1, 8, "engbpc", "engzqb", "", "");
  braille->CheckTranslationTables(1, 1);
  EXPECT_STREQ(braille->m_TableNames[ZOR_TABLE_FORWARD_RULES], "ueb2b");
  EXPECT_STREQ(braille->m_TableNames[ZOR_TABLE_FORWARD_INPUT], "ueb2b");
  EXPECT_EQ(MessageSink::Shown(), "note 3541;note 3541;");
  Release(braille);
}

}  // namespace

namespace {

// The messages reach the window layer's message calls when nothing else is installed.
class CapturedLog : public wxLog {
 public:
  std::string text;
 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString &msg) override { text += msg.utf8_string() + "\n"; }
};

TEST(CompatMessages, MissingFileGoesToTheWindowLayersMessages) {
  zqtest::TempDir empty;
  ASSERT_EQ(0, zqcsp(empty.path().c_str()));
  auto *log = new CapturedLog;
  wxLog *old = wxLog::SetActiveTarget(log);
  zorWindSpecs *d = NewDocument("");
  d->ReadTollipTables(1, 8, "", "", "", "");
  d->CheckTranslationTables(1, 1);
  wxLog::FlushActive();
  wxLog::SetActiveTarget(old);
  EXPECT_NE(log->text.find("2187"), std::string::npos) << log->text;
  EXPECT_STREQ(d->m_TableNames[ZOR_TABLE_FORWARD_RULES], "amerc");
  delete log;
  Release(d);
  zqcsp(zqtest::ResourcesDir().c_str());
}

}  // namespace
