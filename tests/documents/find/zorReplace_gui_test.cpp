// Replace on real document frames: wildcards, style renaming, braille
// lower case, the confirmation's undo steps, the count message, refused
// changes, and replacing everywhere.
#include <gtest/gtest.h>

#include "docdata/zorUndo.h"
#include "framework/zqwxApp.h"
#include "tests/documents/find/find_fixture.h"

namespace {

using edittest::Coded;
using findtest::Find;

struct ReplaceCase {
  const char *name;
  const char *text;
  zor__e_wdt kind;
  const char *find;
  const char *options;
  const char *replacement;
  const char *script;
  const char *want;
};

// Named in test listings by the case, not by its bytes.
void PrintTo(const ReplaceCase &c, std::ostream *os) { *os << c.name; }

const ReplaceCase kReplaces[] = {
    {"WildcardKeepsWhatItMatched", "[fts~b]x[fts~i]y", ZOR_WDT_PRINT, "[fts~*]", "*", "[fte~*]", "A",
     "[fte~b]x[fte~i]y"},
    {"WildcardLeftOutDropsWhatItMatched", "[fts~b]x[fts~i]y", ZOR_WDT_PRINT, "[fts~*]", "*", "[fte~]", "A",
     "[fte~]x[fte~]y"},
    {"StyleModeRenamesBothCodes", "[es~h1.]Title[ee~h1.] rest", ZOR_WDT_PRINT, "h1.", "s", "h2.", "A",
     "[es~h2.]Title[ee~h2.] rest"},
    {"StyleModeWithNothingRemovesBothCodes", "[es~h1.]Title[ee~h1.] [es~h1.]Two[ee~h1.]", ZOR_WDT_PRINT, "h1.",
     "s", "", "A", "Title Two"},
    {"BrailleGetsTheReplacementInLowerCase", "abc abc", ZOR_WDT_BRAILLE, "b", "", "XY", "A", "axyc axyc"},
    {"YesThenStopReplacesOne", "a-a-a", ZOR_WDT_PRINT, "a", "", "bb", "YS", "bb-a-a"},
    {"NoSkipsTheMatch", "a-a-a", ZOR_WDT_PRINT, "a", "", "b", "NYN", "a-b-a"},
    {"BackwardReplacesFromTheEnd", "a-a-a", ZOR_WDT_PRINT, "a", "b", "c", "YS", "a-a-c"},
    {"WholeWordsOnly", "cat cats cat", ZOR_WDT_PRINT, "cat", "w", "dog", "A", "dog cats dog"},
};

class Replaces : public Find, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replaces, GiveTheText) {
  const ReplaceCase &c = GetParam();
  zorWindSpecs *d = Doc(c.text, c.kind);
  if (c.options[0] == 'b') SetCaret(d, static_cast<int64_t>(Coded(c.text).size()));
  ReplaceWith(Core(c.find, c.options), c.replacement, c.script);
  zorCallReplaceDialog(d);
  EXPECT_EQ(TextOf(d), c.want);
  EXPECT_EQ(Messages(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, Replaces, ::testing::ValuesIn(kReplaces),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Find, EachConfirmedReplacementIsAnUndoStepAndReplaceAllJoinsTheLast) {
  zorWindSpecs *d = Doc("a a a a");
  ReplaceWith(Core("a"), "b", "YA");
  zorUndoChainStart(d, 0, "Menu Item");
  zorCallReplaceDialog(d);
  zorUndoChainEnd(d);
  EXPECT_EQ(TextOf(d), "b b b b");
  zorUndo(d);
  EXPECT_EQ(TextOf(d), "b a a a");
  zorUndo(d);
  EXPECT_EQ(TextOf(d), "a a a a");
}

TEST_F(Find, TheCountFollowsEveryReplaceAlsoWithNone) {
  zorWindSpecs *d = Doc("a a a");
  ReplaceWith(Core("a"), "b", "A");
  zorCallReplaceDialog(d);
  EXPECT_EQ(TimesShown(Text(ERRSTR_REPLACE_COUNT, 3)), 1);
  ReplaceWith(Core("zz"), "b", "A");
  zorCallReplaceDialog(d);
  EXPECT_EQ(Messages(), "error The text was not found.;");
  EXPECT_EQ(TimesShown(Text(ERRSTR_REPLACE_COUNT, 0)), 1);
}

TEST_F(Find, TheCountIsNotShownOnceTurnedOff) {
  wxConfigBase *store = zqwxApp::UserSettings();
  ASSERT_NE(store, nullptr);
  store->Write("Mutable/Replacements", 5100L);
  zorWindSpecs *d = Doc("a a");
  ReplaceWith(Core("a"), "b", "A");
  zorCallReplaceDialog(d);
  store->DeleteEntry("Mutable/Replacements");
  EXPECT_EQ(TextOf(d), "b b");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(Find, AWriteProtectedDocumentIsLeftAlone) {
  zorWindSpecs *d = Doc("a a a");
  gDisallowEdits = 1;
  ReplaceWith(Core("a"), "b", "YA");
  zorCallReplaceDialog(d);
  EXPECT_EQ(TextOf(d), "a a a");
  EXPECT_EQ(TimesShown(Text(ERRSTR_REPLACE_COUNT, 0)), 1);
}

TEST_F(Find, CancelledReplaceDoesNothing) {
  zorWindSpecs *d = Doc("a a");
  findtest::Fill(findtest::kReplace) = [](void *) {};
  zorCallReplaceDialog(d);
  EXPECT_EQ(TextOf(d), "a a");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(Find, TheStoredTextsComeBackAtTheNextReplace) {
  zorWindSpecs *d = Doc("a a");
  ReplaceWith(Core("a"), "b", "S");
  zorCallReplaceDialog(d);
  std::string find, replacement;
  findtest::Fill(findtest::kReplace) = [&](void *data) {
    auto *r = static_cast<zorReplace *>(data);
    find = r->core.text;
    replacement = r->replacement;
  };
  zorCallReplaceDialog(d);
  EXPECT_EQ(find, "a");
  EXPECT_EQ(replacement, "b");
}

TEST_F(Find, ASelectionIsSelectedAgainAfterReplace) {
  zorWindSpecs *d = Doc("x a a x");
  Select(d, 2, 5);
  ReplaceWith(Core("a"), "b", "A");
  zorCallReplaceDialog(d);
  EXPECT_EQ(TextOf(d), "x b b x");
  EXPECT_TRUE(d->m_SelectionActive);
  EXPECT_EQ(d->m_SelectionMark.start.offset, 2);
  EXPECT_EQ(Caret(d), 5);
}

TEST_F(Find, AutoReplaceChangesEveryOccurrenceWithoutCase) {
  zorWindSpecs *d = Doc("[es~Quote]x[ee~quote] [es~quote]y[ee~QUOTE]");
  zorDoAutoReplace(d, Coded("~quote]").c_str(), Coded("~cite]").c_str());
  EXPECT_EQ(TextOf(d), "[es~cite]x[ee~cite] [es~cite]y[ee~cite]");
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
