// Edit-buffer primitives and insertions: code lists, every selection mode of
// menu texts, substitution in pieces, paragraph breaks, replacements and the
// display forms of the special bytes.
#include "docdata/zorEditBuffer.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "base/zorSettings.h"
#include "core/zqebw.h"
#include "docdata/zorUndo.h"
#include "tests/documents/edit_fixture.h"

using edittest::Anchor;
using edittest::Caret;
using edittest::NewEditDocument;
using edittest::Owned;
using edittest::Select;
using edittest::SetCaret;
using edittest::TextOf;

namespace {

int UndoEntries(zorWindSpecs *d) {
  int n = 0;
  for (ZOR_UNDO_INFO *e = d->m_UndoHead; e; e = e->m_Next) ++n;
  return n;
}

TEST(InsertCodes, ListComesOutReversedWithTheCaretAfterAll) {
  Owned d(NewEditDocument("xy"));
  SetCaret(d, 1);
  char codes[] = "a b";
  EXPECT_TRUE(zorInsertCodeIntoDoc(d, codes));
  EXPECT_EQ(TextOf(d), "x[b][a]y");
  EXPECT_EQ(Caret(d), 7);
  char none[] = "";
  EXPECT_TRUE(zorInsertCodeIntoDoc(d, none));
  EXPECT_EQ(TextOf(d), "x[b][a]y");
}

TEST(InsertCodes, StringAsCodeStepsOverOrStays) {
  Owned d(NewEditDocument("ab"));
  ebwmca(d->m_EditBuffer, 1);
  zorInsertStringAsCode(d, "tx", 1);
  EXPECT_EQ(TextOf(d), "a[tx]b");
  EXPECT_EQ(ebwgl(d->m_EditBuffer), 5);
  ebwmca(d->m_EditBuffer, 0);
  zorInsertStringAsCode(d, "p", 0);
  EXPECT_EQ(TextOf(d), "[p]a[tx]b");
  EXPECT_EQ(ebwgl(d->m_EditBuffer), 0);
}

struct MenuCase {
  const char *name;
  const char *text;       // the document
  int anchor, caret;      // anchor -1: no selection
  const char *insert;
  int mode;
  const char *want;
  int wantCaret, wantAnchor;  // wantAnchor -1: not checked
};

const MenuCase kMenu[] = {
    {"SubstitutedStepsPast", "ab", -1, 1, "[tx][g1]", 32897, "a[tx][g1]b", 9, -1},
    {"PlainStepsPast", "ab", -1, 1, "xyz", 1, "axyzb", 4, -1},
    {"KeepsCaretBefore", "ab", -1, 1, "xyz", 2, "axyzb", 1, -1},
    {"OtherLowNibbleInsertsNothing", "ab", -1, 1, "xyz", 3, "ab", 1, -1},
    {"BeforeSelectionMovesItRight", "one two", 0, 3, "<", 0x11, "<one two", 4, 1},
    {"AfterSelectionLeavesIt", "one two", 4, 7, ">", 0x21, "one two>", 7, 4},
    {"BeforeEachWord", "one two three", 0, 13, "*", 0x41, "*one *two *three", 16, 0},
    {"BeforeEachWordCaretFirst", "one two three", 13, 0, "*", 0x41, "*one *two *three", 0, 16},
    {"TwoBlanksGiveOneMore", "one  two", 0, 8, "*", 0x41, "*one * *two", 11, 0},
    {"ReplaceWithoutAsking", "one two", 4, 7, "six", 257, "one six", 4, -1},
    {"SubstitutedReplace", "one two", 0, 3, "[b]", 0x8101, "[b] two", 0, -1},
    {"EmptySelectionIsNone", "ab", 1, 1, "x", 1, "axb", 2, -1},
    {"OtherSelectionModeInsertsNothing", "ab", 0, 2, "x", 0x31, "ab", 2, 0},
};

class MenuInsert : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuInsert, PlacesTextAndCaret) {
  const MenuCase &c = GetParam();
  Owned d(NewEditDocument(c.text));
  if (c.anchor >= 0) Select(d, c.anchor, c.caret);
  else SetCaret(d, c.caret);
  zorMenuInsertText(d, c.insert, c.mode);
  EXPECT_EQ(TextOf(d), c.want);
  EXPECT_EQ(Caret(d), c.wantCaret);
  if (c.wantAnchor >= 0) {
    EXPECT_EQ(Anchor(d), c.wantAnchor);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MenuInsert, ::testing::ValuesIn(kMenu),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(MenuInsert, UnsubstitutedBracketsStayPrintable) {
  Owned d(NewEditDocument("ab"));
  SetCaret(d, 0);
  zorMenuInsertText(d, "[p]", 1);
  EXPECT_EQ(doctest::Text(d), "[p]ab") << "without 0x8000 the brackets stay text";
  EXPECT_EQ(Caret(d), 3);
}

TEST(MenuInsert, HundredSubstitutedBytesGoInAsThreePiecesInOrder) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>('0' + i % 10);
  text[0] = '[';
  text[4] = ']';
  text[45] = '[';
  text[99] = ']';
  Owned d(NewEditDocument("ab"));
  SetCaret(d, 1);
  zorUndoChainStart(d, 0, "menu");
  zorMenuInsertText(d, text.c_str(), 0x8001);
  zorUndoChainEnd(d);
  std::string want = text;
  EXPECT_EQ(TextOf(d), "a" + want + "b");
  EXPECT_EQ(Caret(d), 101);
  EXPECT_EQ(UndoEntries(d), 3) << "one undo record per piece";
  zorUndo(d);
  EXPECT_EQ(TextOf(d), "ab");
}

TEST(MenuInsert, SubstitutedPiecesAtTheirEdges) {
  for (size_t n : {0u, 1u, 40u, 41u, 80u, 81u}) {
    std::string text(n, 'x');
    if (n) text[n - 1] = ']';
    Owned d(NewEditDocument("ab"));
    ebwmca(d->m_EditBuffer, 1);
    zorEBWInsertSubstitutedText(d, text.c_str(), n);
    EXPECT_EQ(TextOf(d), "a" + text + "b") << n;
    EXPECT_EQ(ebwgl(d->m_EditBuffer), 1) << n;
  }
}

TEST(ParagraphBreak, RepeatsTheStyleInEffectOrInsertsP) {
  Owned d(NewEditDocument("[es~body.]one two[ee~body.] out"));
  zorInsertNewParagraph(d, 13);
  EXPECT_EQ(TextOf(d), "[es~body.]one[ee~body.][es~body.] two[ee~body.] out");
  EXPECT_EQ(Caret(d), 13 + 20);
  int64_t out = static_cast<int64_t>(TextOf(d).size()) - 2;
  zorInsertNewParagraph(d, out);
  EXPECT_EQ(TextOf(d), "[es~body.]one[ee~body.][es~body.] two[ee~body.] o[p]ut");
  // A character style is no paragraph.
  Owned e(NewEditDocument("[es~bold]word[ee~bold]"));
  zorInsertNewParagraph(e, 11);
  EXPECT_EQ(TextOf(e), "[es~bold]wo[p]rd[ee~bold]");
}

TEST(ParagraphBreak, AtBothEndsOfASelectionThenTheSelectionEnds) {
  Owned d(NewEditDocument("one two three"));
  Select(d, 4, 7);
  zorMenuInsertParagraphBreak(d);
  EXPECT_EQ(TextOf(d), "one [p]two[p] three");
  EXPECT_FALSE(d->m_SelectionActive);
}

TEST(ChangeGate, RefusedStructuralChangesChangeNothing) {
  Owned d(NewEditDocument("one two"));
  gDisallowEdits = 1;
  Select(d, 0, 3);
  char codes[] = "tx";
  zorHandleInsertCodes(d, codes);
  zorHandleInsertString(d, "six");
  zorMenuInsertParagraphBreak(d);
  gDisallowEdits = 0;
  EXPECT_EQ(TextOf(d), "one two");
  EXPECT_TRUE(d->m_SelectionActive);
  EXPECT_EQ(d->m_UndoHead, nullptr);
}

TEST(ChangeGate, AcceptedInsertionsReplaceTheSelection) {
  Owned d(NewEditDocument("one two"));
  Select(d, 0, 3);
  char codes[] = "tx";
  zorHandleInsertCodes(d, codes);
  EXPECT_EQ(TextOf(d), "[tx] two");
  EXPECT_EQ(Caret(d), 4);
  EXPECT_FALSE(d->m_SelectionActive);
  Select(d, 5, 8);
  zorHandleInsertString(d, "six");
  EXPECT_EQ(TextOf(d), "[tx] six");
  EXPECT_EQ(Caret(d), 8);
}

TEST(Primitives, ReplaceDeleteAndUndo) {
  Owned d(NewEditDocument("abcdef"));
  zorUndoChainStart(d, 0, "replace");
  ebwmca(d->m_EditBuffer, 1);
  zorReplaceString(d, 2, "XYZ");
  EXPECT_EQ(TextOf(d), "aXYZdef");
  int64_t adjust = 10;
  zorReplaceString(d, 4, 3, "12", 2, &adjust);
  EXPECT_EQ(TextOf(d), "aXYZ12");
  EXPECT_EQ(adjust, 9);
  EXPECT_EQ(ebwgl(d->m_EditBuffer), 6) << "stepped over the inserted bytes";
  ebwmca(d->m_EditBuffer, 0);
  zorDeleteChar(d);
  zorDeleteString(d, 2);
  EXPECT_EQ(TextOf(d), "Z12");
  zorUndoChainEnd(d);
  zorUndo(d);
  EXPECT_EQ(TextOf(d), "abcdef");
}

TEST(Primitives, MovesOverAssistedHyphensWhenAsked) {
  Owned d(NewEditDocument("a\x1d" "bc"));
  SetCaret(d, 0);
  EXPECT_TRUE(zorUpdateAndMove(d, 0, 2, true));
  EXPECT_EQ(Caret(d), 3);
  SetCaret(d, 0);
  EXPECT_TRUE(zorUpdateAndMove(d, 0, 2, false));
  EXPECT_EQ(Caret(d), 2);
  EXPECT_TRUE(zorUpdateAndMove(d, 0, 10, false)) << "stops at the end";
  EXPECT_EQ(Caret(d), 4);
  SetCaret(d, 0);
  zorGotoNextCodeBeg(d);  // none: the end
  Owned e(NewEditDocument("ab[x]c"));
  SetCaret(e, 0);
  zorGotoNextCodeBeg(e);
  EXPECT_EQ(Caret(e), 2);
}

TEST(DisplayForms, SpecialCodesBecomeTheirBytes) {
  std::string s = edittest::Coded("a[']b[-]c[x][']");
  zorConvertSpecialCodesFromDisplay(&s[0]);
  EXPECT_EQ(std::string(s.c_str()), edittest::Coded("a\x1e" "b\x1d" "c[x]\x1e"));
  wchar_t w[] = {'a', 28, '\'', 31, 28, '-', 31, 28, '"', 31, 0};
  zorConvertSpecialCodesFromDisplayW(w);
  const wchar_t want[] = {'a', 30, 29, 28, '"', 31, 0};
  EXPECT_EQ(std::wstring(w), std::wstring(want));
  zorConvertSpecialCodesFromDisplay(nullptr);
}

}  // namespace
