// Code pairs: the match walk in both directions, names, break classes,
// removal of a pair and the code readers.
#include "docdata/zorCodePairs.h"

#include <gtest/gtest.h>

#include <string>

#include "core/zqebw.h"
#include "core/zqios_ebw.h"
#include "docdata/zorUndo.h"
#include "tests/documents/edit_fixture.h"

using edittest::Caret;
using edittest::NewEditDocument;
using edittest::Owned;
using edittest::SetCaret;
using edittest::TextOf;

namespace {

struct MatchCase {
  const char *name;
  const char *text;     // "[" and "]" for 28 and 31; "^" marks the code asked about
  bool pair, found;
  int partner;          // offset of the partner's 28 (in the text without "^"), -1 none
  int partnerLength;
};

const MatchCase kMatches[] = {
    {"StyleEndWithOtherCase", "^[es~h1.]text[ee~H1.]", true, true, 12, 8},
    {"OtherStyleEndSkipped", "^[es~h1.]a[ee~h2.]b[ee~h1.]", true, true, 18, 8},
    {"EqualStartFirstGivesNone", "^[es~h1.]a[es~h1.]b[ee~h1.]", true, false, -1, 0},
    {"EndSearchesBackPastOtherArgument", "[fts~b]x[fts~i]y^[fte~b]", true, true, 0, 7},
    {"SecondPlainCodeOfFamilyIsTheMatch", "^[kps]a[kps]b[kpe]", true, true, 6, 5},
    {"ColonWithDigitsClosedBySemicolon", "^[:12]a[;]", true, true, 6, 3},
    {"PlainColonClosedBySemicolon", "^[:]a[;]", true, true, 4, 3},
    {"TxIsNoPair", "^[tx]a[tx]", false, false, -1, 0},
    {"PgIsNoPair", "^[pg]", false, false, -1, 0},
    {"NotACodeStart", "^abc", false, false, -1, 0},
    {"UnclosedStart", "^[es~h1.]text", true, false, -1, 0},
};

class Match : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Match, FindsThePartnerOrNot) {
  const MatchCase &c = GetParam();
  std::string text = c.text;
  size_t at = text.find('^');
  text.erase(at, 1);
  Owned d(NewEditDocument(text));
  ebwmca(d->m_EditBuffer, 2);  // somewhere else: the query must put it back
  zorCodeMatchStatus s;
  zorGetCodeMatchStatus(d, static_cast<int64_t>(at), 0, ZQIOS_TO_END, &s);
  EXPECT_EQ(s.m_IsPair, c.pair);
  EXPECT_EQ(s.m_Found, c.found);
  if (c.found) {
    EXPECT_EQ(s.m_PartnerOffset, c.partner);
    EXPECT_EQ(s.m_PartnerLength, c.partnerLength);
  }
  EXPECT_EQ(ebwgl(d->m_EditBuffer), 2) << "the buffer's position is as before";
}

INSTANTIATE_TEST_SUITE_P(Table, Match, ::testing::ValuesIn(kMatches),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(CodeMatch, LimitsBoundTheSearch) {
  Owned d(NewEditDocument("[es~a.]xy[ee~a.]"));
  zorCodeMatchStatus s;
  zorGetCodeMatchStatus(d, 0, 0, 8, &s);
  EXPECT_TRUE(s.m_IsPair);
  EXPECT_FALSE(s.m_Found) << "the end code lies past high";
  zorGetCodeMatchStatus(d, 9, 1, 20, &s);
  EXPECT_FALSE(s.m_Found) << "the start code lies before low";
  zorGetCodeMatchStatus(d, 9, 0, 20, &s);
  EXPECT_TRUE(s.m_Found);
  zorGetCodeMatchStatus(d, 0, 0, 0, &s);
  EXPECT_TRUE(s.m_IsPair);
  EXPECT_FALSE(s.m_Found) << "offset at the limit: no search";
  zorGetCodeMatchStatus(d, 0, 0, 10, nullptr);  // nothing to fill, nothing done
}

TEST(CodeMatch, StatusHoldsTheCodeText) {
  Owned d(NewEditDocument("[fts~b]x[fte~b]"));
  zorCodeMatchStatus s;
  zorGetCodeMatchStatus(d, 0, 0, ZQIOS_TO_END, &s);
  EXPECT_STREQ(s.m_Code, "fts~b");
  // A code longer than the status holds is cut in the status but measured whole.
  std::string longCode = "[es~" + std::string(150, 'x') + ".]a[ee~" + std::string(150, 'x') + ".]";
  Owned e(NewEditDocument(longCode));
  zorGetCodeMatchStatus(e, 0, 0, ZQIOS_TO_END, &s);
  EXPECT_EQ(std::string(s.m_Code).size(), 99u);
  EXPECT_TRUE(s.m_Found);
  EXPECT_EQ(s.m_PartnerLength, 156);
}

TEST(CodeNames, NameRuleAndBreakClasses) {
  struct {
    const char *code, *name;
  } names[] = {{":", ":"}, {":12", ":"}, {"es~h1.", "es"}, {"hl2", "hl"}, {"p", "p"},
               {"ab:cd", "ab"}, {"", ""}};
  for (auto &n : names) {
    char out[100];
    zorCodeName(n.code, out, sizeof out);
    EXPECT_STREQ(out, n.name) << n.code;
  }
  EXPECT_EQ(zorCodeBreakPos("ES"), 3);
  EXPECT_EQ(zorCodeBreakPos("tx"), 0);
  EXPECT_EQ(zorCodeBreakPos("p"), 4);
  EXPECT_EQ(zorCodeBreakPos("<"), 9);
  EXPECT_EQ(zorCodeBreakPos("Ptye"), 5);
  EXPECT_EQ(zorCodeBreakPos(nullptr), 0);
}

TEST(RemoveCodes, StartCodeGoesWithItsEndAndTheCaretStays) {
  Owned d(NewEditDocument("ab[es~h1.]text[ee~h1.]z"));
  SetCaret(d, 2);
  zorUndoChainStart(d, 0, "test");
  EXPECT_TRUE(zorRemoveMatchingCodes(d));
  zorUndoChainEnd(d);
  EXPECT_EQ(TextOf(d), "abtextz");
  EXPECT_EQ(Caret(d), 2);
  zorUndo(d);
  EXPECT_EQ(TextOf(d), "ab[es~h1.]text[ee~h1.]z") << "both deletions are one undo step";
}

TEST(RemoveCodes, EndCodeLeavesTheCaretWhereItStoodLessTheStart) {
  Owned d(NewEditDocument("ab[es~h1.]text[ee~h1.]z"));
  SetCaret(d, 14);
  EXPECT_TRUE(zorRemoveMatchingCodes(d));
  EXPECT_EQ(TextOf(d), "abtextz");
  EXPECT_EQ(Caret(d), 14 - 8);
}

TEST(RemoveCodes, WithoutPartnerNothingChanges) {
  Owned d(NewEditDocument("ab[es~h1.]text"));
  SetCaret(d, 2);
  EXPECT_FALSE(zorRemoveMatchingCodes(d));
  EXPECT_EQ(TextOf(d), "ab[es~h1.]text");
  EXPECT_EQ(d->m_UndoHead, nullptr);
  SetCaret(d, 0);
  EXPECT_FALSE(zorRemoveMatchingCodes(d)) << "not a code";
}

TEST(FetchCode, FromTheBufferAndFromMemory) {
  Owned d(NewEditDocument("x[es~h1.]y"));
  ebwmca(d->m_EditBuffer, 1);
  char out[100];
  EXPECT_EQ(zorFetchCodeToBuffer(d, out, sizeof out), 8);
  EXPECT_STREQ(out, "es");
  EXPECT_STREQ(out + 3, "h1.");
  EXPECT_EQ(ebwgl(d->m_EditBuffer), 9) << "just after the 31";
  char small[3];
  ebwmca(d->m_EditBuffer, 1);
  zorFetchCodeToBuffer(d, small, sizeof small);
  EXPECT_STREQ(small, "es");

  std::string mem = edittest::Coded("[fts~b]rest");
  const char *cursor = mem.c_str();
  EXPECT_EQ(zorFetchCodeToBufferFromBuf(&cursor, out, sizeof out), 7);
  EXPECT_STREQ(out, "fts");
  EXPECT_STREQ(cursor, "rest");
  std::string open = edittest::Coded("[unended");
  cursor = open.c_str();
  zorFetchCodeToBufferFromBuf(&cursor, out, sizeof out);
  EXPECT_STREQ(out, "unended");
  EXPECT_EQ(*cursor, 0) << "stops at the end of the text";
}

}  // namespace
