// Find and Find Again on real document frames: case, whole words by
// document kind, the wrap and selection questions, and no match.
#include <gtest/gtest.h>

#include "documents/zorSelection.h"
#include "editor/doe.h"
#include "tests/documents/find/find_fixture.h"

namespace {

using edittest::Coded;
using findtest::Find;

struct SearchCase {
  const char *name;
  const char *text;
  zor__e_wdt kind;
  const char *find;
  const char *options;
  int64_t first;   // where the match Find selects starts; -1 for no match
  int64_t again;   // where Find Again's starts next; -1 for no match
};

// Named in test listings by the case, not by its bytes.
void PrintTo(const SearchCase &c, std::ostream *os) { *os << c.name; }

const SearchCase kSearches[] = {
    {"WithoutCaseFindsEveryCase", "xx AND yy And", ZOR_WDT_PRINT, "and", "", 3, 10},
    {"WithCaseFindsOnlyThatCase", "xx AND yy and", ZOR_WDT_PRINT, "and", "c", 10, -1},
    {"WholeWordAcceptsACommaThenABlank", "andy and, x", ZOR_WDT_PRINT, "and", "w", 5, -1},
    {"WholeWordAcceptsACodeAfter", "andy and[p]x", ZOR_WDT_PRINT, "and", "w", 5, -1},
    {"WholeWordInBrailleRefusesAComma", "and, and x", ZOR_WDT_BRAILLE, "and", "w", 5, -1},
    {"WholeWordInBrailleTakesAHardSpace", "ands and\x1ex", ZOR_WDT_BRAILLE, "and", "w", 5, -1},
    {"BackwardFromTheEnd", "and x and", ZOR_WDT_PRINT, "and", "b", 6, 0},
    {"CodesAreFoundWhole", "a[fts~b]b[fts~b]", ZOR_WDT_PRINT, "[fts~b]", "", 1, 9},
};

class Searches : public Find, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Searches, FindThenFindAgain) {
  const SearchCase &c = GetParam();
  zorWindSpecs *d = Doc(c.text, c.kind);
  if (c.options[0] == 'b') SetCaret(d, static_cast<int64_t>(Coded(c.text).size()));
  int64_t start = Caret(d);
  Answers({2, 2, 2});  // no wrapping
  FindWith(Core(c.find, c.options));
  zorCallFindDialog(d);
  EXPECT_EQ(Found(d), c.first < 0 ? start : c.first);
  EXPECT_EQ(d->m_SelectionActive, c.first >= 0);
  int64_t before = Found(d);
  zorFindAgain(d);
  EXPECT_EQ(Found(d), c.again < 0 ? before : c.again);
  EXPECT_EQ(Messages().find("error The text was not found again.;") != std::string::npos, c.again < 0) << Messages();
}

INSTANTIATE_TEST_SUITE_P(Table, Searches, ::testing::ValuesIn(kSearches),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Find, AtTheEndAsksOnceToWrapAndGoesOnFromTheTop) {
  zorWindSpecs *d = Doc("and one two");
  SetCaret(d, 1);
  Answers({1});
  FindWith(Core("and"));
  zorCallFindDialog(d);
  EXPECT_EQ(TimesShown(Text(ERRSTR_SEARCH_WRAP_TO_TOP)), 1);
  EXPECT_EQ(Found(d), 0);
  EXPECT_EQ(Messages(), "");
}

TEST_F(Find, DecliningToWrapLeavesTheCaretAndSaysNotFound) {
  zorWindSpecs *d = Doc("and one two");
  SetCaret(d, 5);
  Answers({2});
  FindWith(Core("and"));
  zorCallFindDialog(d);
  EXPECT_EQ(TimesShown(Text(ERRSTR_SEARCH_WRAP_TO_TOP)), 1);
  EXPECT_EQ(Caret(d), 5);
  EXPECT_EQ(Messages(), "error The text was not found.;");
}

TEST_F(Find, BegunAtTheTopNeverAsksToWrap) {
  zorWindSpecs *d = Doc("one two");
  FindWith(Core("and"));
  zorCallFindDialog(d);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Caret(d), 0);
  EXPECT_EQ(Messages(), "error The text was not found.;");
}

TEST_F(Find, WrappedWithoutAMatchPutsTheCaretBack) {
  zorWindSpecs *d = Doc("xyz uvw");
  SetCaret(d, 2);
  Answers({1});
  FindWith(Core("and"));
  zorCallFindDialog(d);
  EXPECT_EQ(TimesShown(Text(ERRSTR_SEARCH_WRAP_TO_TOP)), 1);
  EXPECT_EQ(Caret(d), 2);
  EXPECT_EQ(Messages(), "error The text was not found.;");
}

TEST_F(Find, BackwardAtTheStartAsksToWrapToTheBottom) {
  zorWindSpecs *d = Doc("one and two");
  SetCaret(d, 2);
  Answers({1});
  FindWith(Core("and", "b"));
  zorCallFindDialog(d);
  EXPECT_EQ(TimesShown(Text(ERRSTR_SEARCH_WRAP_TO_BOTTOM)), 1);
  EXPECT_EQ(Found(d), 4);
}

TEST_F(Find, WithinASelectionAsksBeforeLeavingIt) {
  zorWindSpecs *d = Doc("one and two three");
  Select(d, 8, 17);
  Answers({2, 1});  // leave the selection, then wrap
  FindWith(Core("and"));
  zorCallFindDialog(d);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0], Text(ERRSTR_SEARCH_NOT_IN_SELECTION));
  EXPECT_EQ(shown_[1], Text(ERRSTR_SEARCH_WRAP_TO_TOP));
  EXPECT_EQ(Found(d), 4);
}

TEST_F(Find, WithinASelectionAMatchInsideNeedsNoQuestion) {
  zorWindSpecs *d = Doc("and one and two");
  Select(d, 4, 15);
  FindWith(Core("and"));
  zorCallFindDialog(d);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Found(d), 8);
}

TEST_F(Find, StayingInTheSelectionStopsTheSearch) {
  zorWindSpecs *d = Doc("and one two");
  Select(d, 4, 11);
  Answers({1});
  FindWith(Core("and"));
  zorCallFindDialog(d);
  EXPECT_EQ(TimesShown(Text(ERRSTR_SEARCH_NOT_IN_SELECTION)), 1);
  EXPECT_EQ(Caret(d), 11);
  EXPECT_TRUE(d->m_Find.find.stop);
}

TEST_F(Find, TheSettingsGoBackIntoTheDocumentAndEnableFindAgain) {
  zorWindSpecs *d = Doc("one and");
  FindWith(Core("and", "w"));
  zorCallFindDialog(d);
  EXPECT_STREQ(d->m_Find.find.text, "and");
  EXPECT_TRUE(d->m_Find.find.wholeWord);
  EXPECT_TRUE(d->m_Find.find.found);
  EXPECT_TRUE(ItemEnabled(d, 1217));
}

TEST_F(Find, TheFormattedViewShowsTheStoredTextWithoutCodes) {
  zorWindSpecs *d = Doc("x");
  d->m_CodesView = false;
  std::snprintf(d->m_Find.find.text, sizeof d->m_Find.find.text, "%s", Coded("a[p]b[fts~i]c").c_str());
  std::string seen;
  findtest::Fill(findtest::kFind) = [&seen](void *data) { seen = static_cast<zorFindData *>(data)->core.text; };
  zorCallFindDialog(d);
  EXPECT_EQ(seen, "abc");
}

TEST_F(Find, WithoutTheDialogTheErrorIsShown) {
  zorWindSpecs *d = Doc("x");
  zorSetCodeDialogHandler(DLG_FIND, nullptr);
  zorCallFindDialog(d);
  EXPECT_EQ(Messages(), "error The dialog could not be shown.;");
}

// Matches that cannot be selected are passed over one after another: a
// loop, where the search used to call itself once for each.
TEST_F(Find, ManyMatchesThatCannotBeSelectedDoNotExhaustTheStack) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "ab ";
  zorWindSpecs *d = Doc(text);
  zorFindCore core = Core("ab");
  core.startOffset = 0;
  DOE_SEARCH_SEGMENTS segments{};
  ASSERT_TRUE(doeInitSearchSegments(&segments, core.text));
  // Without pages nothing can be located in the formatted view.
  d->m_Editor->view = DOE_VIEW_FORMATTED;
  auto saved = doe_page_loop;
  doe_page_loop.format = nullptr;
  doeInvalidateAll(d->m_Editor);
  int found = zorDoFind(d, &segments, &core, ZOR_FIND_SELECT);
  doe_page_loop = saved;
  EXPECT_EQ(found, 0);
  EXPECT_EQ(Caret(d), 0);
  doeFreeSearchSegments(&segments);
}

}  // namespace
