// The shipped back-translation tables of the English codes before the
// unified code (American "amebpc.btb" with "amezqb.sct", British
// "enbrcb.btb" with "engzqb.sct") through the real translator, where those
// codes differ from the unified code and where they agree; and the script
// table "ukueb.sbt" over British braille.
#include <gtest/gtest.h>

#include <string>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "engines/zqscb.h"
#include "tests/engines/english_test.h"
#include "tests/support/zqtest.h"

namespace {

std::string Flat(std::string s) {
  for (char &c : s)
    if (c == '\n') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Row {
  const char *braille;
  const char *print;    // both older codes
  bool american_only;   // the British row reads otherwise or is not tested
};

const Row kRows[] = {
    // Joined "to", "into", "by".
    {"6! sea", "to the sea", false},
    {"96! room", "into the room", false},
    {"0! way", "by the way", false},
    {"g 6,p>is", "go to Paris", false},
    // Contractions the unified code dropped.
    {"ta#", "table", false},
    {"a4ress", "address", false},
    {"-pany", "company", false},
    {"n,n", "nation", false},
    {"usu,y", "usually", false},
    {"five o'c", "five o'clock", false},
    // Signs: round brackets, the dash, the ellipsis.
    {"7cat7", "(cat)", false},
    {"wait'''", "wait...", false},
    // Where the codes agree.
    {"! cat sat on ! mat4", "the cat sat on the mat.", false},
    {",x 0 g4", "It was go.", false},
    {"k \"k", "knowledge know", false},
    // American square brackets.
    {",7cat7'", "[cat]", true},
};

class OlderCodes : public ::testing::TestWithParam<const char *> {};

TEST_P(OlderCodes, ReadTheSignsInWhichTheyDiffer) {
  std::string pair = GetParam();
  bool american = pair == "amebpc";
  entest::Tables older((pair + ".btb").c_str(), (american ? "amezqb.sct" : "engzqb.sct"));
  ASSERT_EQ(0, older.rc());
  entest::Tables unified("ueb2b.btb", "ueb2b.sct");
  ASSERT_EQ(0, unified.rc());
  for (const Row &r : kRows) {
    if (r.american_only && !american) continue;
    EXPECT_EQ(r.print, Flat(older.Run(r.braille))) << pair << ": " << r.braille;
  }
  // The dash is two hyphens where the unified code writes ",-".
  EXPECT_EQ(Flat(unified.Run("a,-cat")), Flat(older.Run("a--cat"))) << pair;
  // The unified table reads the joined words otherwise: the tables differ.
  EXPECT_NE("to the sea", Flat(unified.Run("6! sea")));
}

INSTANTIATE_TEST_SUITE_P(Tables, OlderCodes, ::testing::Values("amebpc", "enbrcb"),
                         [](const auto &info) { return std::string(info.param); });

// A shipped script table over a document's coded text.
std::string Scrub(const std::string &text, const char *name = "ukueb.sbt") {
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  zqscb__s_engine e;
  zqscb_engine_create(&e, &rep);
  std::string table = zqtest::ReadFile(zqtest::ResourcesDir() + name);
  zqios__s_stream t, in, out;
  zqios_stream_create(&t, nullptr);
  zqios_stream_activate_buf(&t, 1, table.data(), table.size());
  std::string input = text;
  zqios_stream_create(&in, nullptr);
  zqios_stream_activate_buf(&in, 1, input.data(), input.size());
  zqios_stream_create(&out, nullptr);
  zqios_stream_activate_autobuf(&out, 3, 4096, 4096);
  std::string r = "<failed>";
  if (zqscb_engine_activate(&e, &t) == 0 && zqscb_engine_process(&e, &out, &in) == 0) {
    char *block = nullptr;
    size_t len = 0;
    zqios_stream_capture_buf(&out, &block, 0, &len);
    r.assign(block ? block : "", len);
    free(block);
  }
  zqscb_engine_destroy(&e);
  zqios_stream_destroy(&out);
  zqios_stream_destroy(&in);
  zqios_stream_destroy(&t);
  return r;
}

TEST(UkuebScript, CapitalSignsStartParagraphsAndSentences) {
  struct Case { const char *in, *out; } cases[] = {
      {"\x1C" "es~b-bodytext.\x1F" "I WENT4 IT WAS4", "\x1C" "es~b-bodytext.\x1F" ",I WENT4 ,IT WAS4"},
      {"\x1C" "es~b-bodytext.\x1F" ",I WENT", "\x1C" "es~b-bodytext.\x1F" ",I WENT"},
      {"SO6 ! END4 #A IS4 8YES0", ",SO6 ,! END4 #A IS4 8,YES0"},
      {"HIS 8 HOUSE", ",HIS 8 HOUSE"},
      {"\x1C" "es~h1.\x1F\x1C" "fts~i\x1F" "TITLE", "\x1C" "es~h1.\x1F\x1C" "fts~i\x1F" ",TITLE"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.out, Scrub(c.in)) << c.in;
}

// bar.sbt: the line codes of kept lines are whole codes, the hyphen's one
// too, so that no stray hyphen is left in the text.
TEST(BarScript, KeptLineCodesAreWholeCodes) {
  struct Case { const char *in, *out; } cases[] = {
      {"A  WELL-|<-\nKNOWN", "A  WELL-\x1C<-\x1F\nKNOWN"},
      {"ONE|<\nTWO", "ONE\x1C<\x1F\nTWO"},
      {"|SK2\n|HDS TITLE |HDE\n", "\x1CSK2\x1F\n\x1CHDS\x1FTITLE \x1CHDE\x1F\n"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.out, Scrub(c.in, "bar.sbt")) << c.in;
}

// brfpar.sbt over the de-formatter's text after bar.sbt: paragraphs by
// indent, lines kept in as-is blocks, nothing before the mode is set.
TEST(BrfparScript, ParagraphsByIndentAndKeptLines) {
  const std::string parind = "\x1CPAR-IND\x1F\n", p = "\x1Cind3\x1F", l = "\x1Cl\x1F",
                    top = "\x1Ctop\x1F";
  const std::string asis = "\x1CL\x1F\x1C" "AS-IS\x1F\x1CNO-PAR\x1F\x1CMARKING\x1F\n";
  const std::string close = "\x1CSPACING\x1F\x1CPAR-IND\x1F\x1C" "COMPRESS\x1F\n";
  // The line end after the mode's code is for reading only, as after any
  // other line of codes.
  const std::string parind_out = "\x1CPAR-IND\x1F", np = "\x1C<\x1F" + p;
  struct Case { std::string in, out; } cases[] = {
      {parind + "  ,ONE TWO\nTHREE\n  ,FOUR", parind_out + np + ",ONE TWO\nTHREE\n" + np + ",FOUR"},
      {parind + "TEXT\f  ,NEXT PAGE", parind_out + "TEXT" + top + p + ",NEXT PAGE"},
      {parind + "TEXT\f\x1CPG\x1F\n,MORE", parind_out + "TEXT" + top + ",MORE"},
      {parind + "\x1CSK1\x1F\n\x1CHDS\x1F,TITLE \x1CHDE\x1F\n  ,TEXT",
       parind_out + "\x1CSK1\x1F\x1CHDS\x1F,TITLE \x1CHDE\x1F" + np + ",TEXT"},
      {parind + asis + ",A \"\"\"\" #C\n  ,B \"\"\"\" #D\n,C  ,D WELL-\x1C<-\x1F\nKNOWN\n" + close + "  ,TEXT",
       parind_out + asis.substr(0, asis.size() - 1) + ",A \"\"\"\" #C" + l + "\x1E\x1E,B \"\"\"\" #D" + l +
           ",C\x1E\x1E,D WELL-\x1C<-\x1FKNOWN" + l + close.substr(0, close.size() - 1) + np + ",TEXT"},
      {"  ,KEPT AS IT IS\n  ,LINES\x1CPG\x1F", "  ,KEPT AS IT IS\n  ,LINES\x1CPG\x1F"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.out, Scrub(c.in, "brfpar.sbt")) << c.in;
}

}  // namespace
