// Deleting a selection: pair codes whose partner lies outside it stay, a
// selection that is one pair code takes its partner along, and any number
// of unpaired codes is kept.
#include "docdata/zorClipboard.h"

#include <gtest/gtest.h>

#include <string>

#include "docdata/zorUndo.h"
#include "tests/documents/edit_fixture.h"

using edittest::Caret;
using edittest::NewEditDocument;
using edittest::Owned;
using edittest::Select;
using edittest::TextOf;

namespace {

struct ClearCase {
  const char *name;
  const char *text;
  int anchor, caret;
  const char *want;
  int wantCaret;
};

const ClearCase kClears[] = {
    {"StyleStartWithEndAfterIsKept", "ab[es~h1.]cd ef[ee~h1.]", 1, 12, "a[es~h1.] ef[ee~h1.]", 1},
    {"StyleEndWithStartBeforeIsKept", "[es~h1.]ab[ee~h1.]cd", 9, 20, "[es~h1.]a[ee~h1.]", 9},
    {"WholePairGoesTogether", "x[fts~b]bold[fte~b]y", 1, 19, "xy", 1},
    {"OnePairCodeTakesItsPartner", "x[fts~b]bold[fte~b]y", 8, 1, "xboldy", 1},
    {"OneEndCodeTakesItsStart", "x[fts~b]bold[fte~b]y", 12, 19, "xboldy", 8 - 7 + 4},
    {"PlainCodesGo", "a[tx]b[pg]c", 0, 10, "c", 0},
    {"InnerPairGoesOuterStays", "a[kps]b[fts~i]c[fte~i]d[kpe]", 0, 23, "[kps][kpe]", 0},
};

class Clear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(Clear, KeepsUnpairedCodes) {
  const ClearCase &c = GetParam();
  Owned d(NewEditDocument(c.text));
  Select(d, c.anchor, c.caret);
  zorUndoChainStart(d, 0, "Clear");
  zorDoClear(d);
  zorUndoChainEnd(d);
  EXPECT_EQ(TextOf(d), c.want);
  EXPECT_EQ(Caret(d), c.wantCaret);
  EXPECT_FALSE(d->m_SelectionActive);
  zorUndo(d);
  EXPECT_EQ(TextOf(d), c.text) << "one undo step restores the selection's text";
}

INSTANTIATE_TEST_SUITE_P(Table, Clear, ::testing::ValuesIn(kClears),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(ClearMany, AHundredAndFiftyUnpairedCodesAllStay) {
  // 150 start codes inside the selection, their ends after it.
  std::string text, kept, ends;
  for (int i = 0; i < 150; ++i) {
    std::string n = std::to_string(i);
    text += "w" + n + "[es~s" + n + ".]";
    kept += "[es~s" + n + ".]";
    ends += "[ee~s" + n + ".]";
  }
  Owned d(NewEditDocument(text + "tail" + ends, ZOR_WDT_PRINT, true, 25, 40, 1 << 16));
  zorClipSelection sel;
  Select(d, 0, static_cast<int64_t>(text.size()));
  zor_cb_adjust_sel(d, &sel);
  EXPECT_EQ(sel.m_Unpaired.size(), 150u);
  zorDoClear(d);
  EXPECT_EQ(TextOf(d), kept + "tail" + ends);
}

TEST(ClearMany, NothingWithoutASelection) {
  Owned d(NewEditDocument("abc"));
  edittest::SetCaret(d, 1);
  zorDoClear(d);
  EXPECT_EQ(TextOf(d), "abc");
  EXPECT_EQ(d->m_UndoHead, nullptr);
}

TEST(ClearMany, HighlightModeEnds) {
  Owned d(NewEditDocument("abc"));
  Select(d, 0, 2);
  d->m_HighlightMode = true;
  zorDoClear(d);
  EXPECT_EQ(TextOf(d), "c");
  EXPECT_FALSE(d->m_HighlightMode);
}

TEST(SelectionHasPair, OnlyForExactlyOneMatchedPairCode) {
  Owned d(NewEditDocument("[es~a.]x[ee~a.][tx][es~b.]"));
  Select(d, 0, 7);
  EXPECT_TRUE(zorSelectionHasPair(d));
  Select(d, 0, 8);
  EXPECT_FALSE(zorSelectionHasPair(d)) << "more than the code";
  Select(d, 15, 19);
  EXPECT_FALSE(zorSelectionHasPair(d)) << "no pair code";
  Select(d, 19, 26);
  EXPECT_FALSE(zorSelectionHasPair(d)) << "no partner";
  d->m_SelectionActive = false;
  EXPECT_FALSE(zorSelectionHasPair(d));
}

}  // namespace
