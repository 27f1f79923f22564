// The checks of a document's coded text: the code-pairing validator that
// the journal's checks run, and what the checks do in the program, whose
// journal is off (the window layer's mode 0).
#include "docdata/zorDocCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "core/zqebw.h"
#include "docdata/zorDocHooks.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "tests/documents/doc_fixture.h"

using doctest::NewDocument;
using doctest::Release;
using doctest::Text;

namespace {

struct CheckCase {
  const char *name;
  std::string text;
  int errors;  // nestings, stray closings and an unclosed code
  int parity;  // codes still open at the end
};
const CheckCase kCases[] = {
    {"Clean", "a\x1C" "b\x1F" "c", 0, 0},
    {"Nested", "a\x1C\x1C" "b\x1F", 1, 0},
    {"StrayTerminator", "ab\x1F" "c", 1, 0},
    {"Unclosed", "x\x1C" "bb", 1, 1},
    {"StrayThenUnclosed", "\x1F\x1C", 2, 1},
};
class Validator : public ::testing::TestWithParam<CheckCase> {};
TEST_P(Validator, CountsEveryPairingError) {
  const CheckCase &c = GetParam();
  zorWindSpecs *d = NewDocument(c.text);
  zorDocumentValidator v(d->m_EditBuffer, "File");
  EXPECT_EQ(v.Traverse(0, ebwgel(d->m_EditBuffer)), c.errors);
  EXPECT_EQ(v.m_ErrorCount, c.errors);
  EXPECT_EQ(v.m_CodeParity, c.parity);
  EXPECT_EQ(Text(d), c.text) << "the walk changes nothing";
  Release(d);
}
INSTANTIATE_TEST_SUITE_P(Table, Validator, ::testing::ValuesIn(kCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(DocumentCheck, TheProgramsJournalIsOff) {
  EXPECT_EQ(zorJournalMode(), 0);
}

// With the journal off a corrupting change stays as made: nothing is undone,
// nothing shown (there is no one to show it to here), the program goes on.
TEST(DocumentCheck, CorruptTextIsLeftAsTheUserMadeIt) {
  zorWindSpecs *d = NewDocument("ab");
  ebwmca(d->m_EditBuffer, 1);
  zorUndoChainStart(d, 0, "corrupting");
  zorUndoInsertString(d, "\x1C");
  ebwis(d->m_EditBuffer, "\x1C");
  zorUndoChainEnd(d);  // the check would run here
  EXPECT_EQ(Text(d), "a\x1C" "b");
  ASSERT_NE(d->m_UndoHead, nullptr) << "the change can still be undone by the user";
  d->m_SelectionActive = true;
  d->m_SelectionMark.start.offset = 0;
  d->CheckDocument(true, true);
  EXPECT_EQ(Text(d), "a\x1C" "b");
  EXPECT_NE(d->m_UndoHead, nullptr);
  Release(d);
}

TEST(EditBufferCheck, OnlyTheLogCallbackUnlessAsked) {
  zorWindSpecs *d = NewDocument("hello world");
  d->AddEBWDebugCallbacks(false);
  EXPECT_EQ(d->m_EditBuffer->user_data, d);
  EXPECT_NE(d->m_EditBuffer->log, nullptr);
  EXPECT_EQ(d->m_EditBuffer->debug, nullptr);
  EXPECT_EQ(d->m_EditBuffer->write_back, nullptr);
  // With the checks on, an honest write-back passes and changes nothing.
  d->AddEBWDebugCallbacks(true);
  EXPECT_NE(d->m_EditBuffer->debug, nullptr);
  EXPECT_NE(d->m_EditBuffer->write_back, nullptr);
  ebwmca(d->m_EditBuffer, 6);
  ebwis(d->m_EditBuffer, "big ");
  ASSERT_EQ(ebwelm(d->m_EditBuffer), 0);
  EXPECT_EQ(Text(d), "hello big world");
  d->AddEBWDebugCallbacks(false);
  Release(d);
}

}  // namespace
