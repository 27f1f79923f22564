// The journal's document check and edit-buffer check, through a journal
// that the tests install (the program's journal is off).
#include "documents/zorDocCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "core/zqebw.h"
#include "documents/zorUndo.h"
#include "documents/zorWindSpecs.h"
#include "tests/documents/doc_fixture.h"

using doctest::JournalSink;
using doctest::NewDocument;
using doctest::Release;
using doctest::Text;

namespace {

struct CheckCase {
  const char *name;
  std::string text;
  std::string journal;  // what the check writes before the positions
};
const CheckCase kCases[] = {
    {"Clean", "a\x1C" "b\x1F" "c", ""},
    {"Nested", "a\x1C\x1C" "b\x1F",
     "?? Nested Code in File ?? (iCodeParity = 1 at content offset 2)\n"},
    {"StrayTerminator", "ab\x1F" "c",
     "?? Stray Code terminator in File ?? (iCodeParity = 0 at content offset 2)\n"},
    {"Unclosed", "x\x1C" "bb", "?? Code pairing problem in File ?? (iCodeParity = 1)\n"},
    {"StrayThenUnclosed", "\x1F\x1C",
     "?? Stray Code terminator in File ?? (iCodeParity = 0 at content offset 0)\n"
     "?? Code pairing problem in File ?? (iCodeParity = 1)\n"},
};
class DocumentCheck : public ::testing::TestWithParam<CheckCase> {};
TEST_P(DocumentCheck, ReportsToTheJournal) {
  const CheckCase &c = GetParam();
  JournalSink journal(1);
  zorWindSpecs *d = NewDocument(c.text);
  d->CheckDocument(false, false);
  std::string want = c.journal;
  if (!want.empty()) want += "Cursor = 0; marks = 0, 0, 0, 0\n";
  EXPECT_EQ(JournalSink::Log(), want);
  EXPECT_EQ(Text(d), c.text);
  EXPECT_EQ(JournalSink::Terminated(), 0);
  Release(d);
}
INSTANTIATE_TEST_SUITE_P(Table, DocumentCheck, ::testing::ValuesIn(kCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(DocumentCheckMode, OffWithoutJournal) {
  for (int mode : {0, 2, 0x10, 0x12}) {
    JournalSink journal(mode);
    zorWindSpecs *d = NewDocument("\x1F\x1F");
    d->CheckDocument(true, true);
    EXPECT_EQ(JournalSink::Log(), "") << mode;
    Release(d);
  }
  // With no journal installed at all the check stays silent too.
  zorWindSpecs *d = NewDocument("\x1F");
  d->CheckDocument(true, true);
  Release(d);
}

TEST(DocumentCheckMode, CorruptTextIsUndoneThenTheProgramEnds) {
  JournalSink journal(0x11);
  zorWindSpecs *d = NewDocument("ab");
  ebwmca(d->m_EditBuffer, 1);
  zorUndoChainStart(d, 0, "corrupting");
  zorUndoInsertString(d, "\x1C");
  ebwis(d->m_EditBuffer, "\x1C");
  zorUndoChainEnd(d);  // the check runs here and undoes the change
  EXPECT_EQ(Text(d), "ab");
  const std::string &log = JournalSink::Log();
  EXPECT_NE(log.find("Recording Undo sequence 1 (32.2),      1 ->      1: viewCodes = 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("corrupting\n"), std::string::npos);
  EXPECT_NE(log.find("?? Code pairing problem in File ?? (iCodeParity = 1)\n"
                     "Cursor = 1; marks = 0, 0, 0, 0\n"
                     "Undoing last change due to document corruption.\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Inducing application exit due to document corruption.\n"), std::string::npos);
  EXPECT_EQ(JournalSink::Terminated(), 1);
  EXPECT_NE(JournalSink::Shown().find("Your document has been corrupted."), std::string::npos);
  Release(d);
}

TEST(DocumentCheckMode, CorruptSelectionAsksForHelp) {
  JournalSink journal(0x11);
  zorWindSpecs *d = NewDocument("\x1C" "ab\x1F" "cd");
  d->m_SelectionActive = true;
  d->m_SelectionMark.start.offset = 0;
  ebwmca(d->m_EditBuffer, 2);  // the selection ends inside the code
  d->CheckDocument(true, true);
  const std::string &log = JournalSink::Log();
  EXPECT_NE(log.find("?? Code pairing problem in Selection ?? (iCodeParity = 1)\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Requesting manual intervention due to selection corruption.\n"), std::string::npos);
  EXPECT_EQ(log.find("Undoing"), std::string::npos);
  EXPECT_EQ(JournalSink::Terminated(), 0);
  EXPECT_NE(JournalSink::Shown().find("Your selection has been corrupted."), std::string::npos);
  // Without the selection check the text alone is clean.
  JournalSink::Log().clear();
  d->CheckDocument(false, true);
  EXPECT_EQ(JournalSink::Log(), "");
  Release(d);
}

TEST(EditBufferCheck, WriteBackComparedWithItsSnapshot) {
  JournalSink journal(1);
  zorWindSpecs *d = NewDocument("hello world");
  d->AddEBWDebugCallbacks(true);
  ASSERT_EQ(d->m_EditBuffer->user_data, d);
  ebwmca(d->m_EditBuffer, 6);
  ebwis(d->m_EditBuffer, "big ");
  ASSERT_EQ(ebwelm(d->m_EditBuffer), 0);  // the edit buffer calls the entry and exit callbacks
  EXPECT_EQ(JournalSink::Log(), "EBWELM check *passes* returning at 801\n");
  EXPECT_EQ(Text(d), "hello big world");
  EXPECT_EQ(JournalSink::Terminated(), 0);

  // A write-back that changed the text: both handles and texts are dumped.
  JournalSink::Log().clear();
  zorWindSpecs::EBWEntryExit(d->m_EditBuffer, d, 0);
  ebwmca(d->m_EditBuffer, 0);
  ebwdc(d->m_EditBuffer);
  zorWindSpecs::EBWEntryExit(d->m_EditBuffer, d, 801);
  std::string log = JournalSink::Log();
  EXPECT_EQ(log.find("EBWELM check *fails* due to size mismatch returning at 801\n"), 0u) << log;
  EXPECT_NE(log.find("window_length = 15"), std::string::npos);
  EXPECT_NE(log.find("window_length = 14"), std::string::npos);
  EXPECT_NE(log.find("hello big world"), std::string::npos);
  EXPECT_NE(log.find("Inducing application exit due to ebw malfunction.\n"), std::string::npos);
  EXPECT_EQ(JournalSink::Terminated(), 1);
  EXPECT_NE(JournalSink::Shown().find("ebwelm() has malfunctioned."), std::string::npos);

  JournalSink::Log().clear();
  zorWindSpecs::EBWEntryExit(d->m_EditBuffer, d, 0);
  ebwmca(d->m_EditBuffer, 0);
  ebwdc(d->m_EditBuffer);
  ebwic(d->m_EditBuffer, 'J');
  zorWindSpecs::EBWEntryExit(d->m_EditBuffer, d, 801);
  EXPECT_EQ(JournalSink::Log().find("EBWELM check *fails* due to data mismatch returning at 801\n"), 0u);

  // Without the flag only the log callback stays.
  d->AddEBWDebugCallbacks(false);
  EXPECT_NE(d->m_EditBuffer->log, nullptr);
  EXPECT_EQ(d->m_EditBuffer->debug, nullptr);
  EXPECT_EQ(d->m_EditBuffer->write_back, nullptr);
  Release(d);
}

TEST(EditBufferCheck, CheckAndLogCallbacks) {
  JournalSink journal(1);
  zorWindSpecs *d = NewDocument("a\x1C" "b");
  zorWindSpecs::EBWCheck(d->m_EditBuffer, d, "zqebw.cpp", "ebwis", 42);
  EXPECT_NE(JournalSink::Log().find("Returning from zqebw.cpp:ebwis line   42: errorCount = 1\n"),
            std::string::npos)
      << JournalSink::Log();
  JournalSink::Log().clear();
  zorWindSpecs::EBWLog(d->m_EditBuffer, d, "slide %d\n", 7);
  EXPECT_EQ(JournalSink::Log(), "slide 7\n");
  Release(d);
  zorWindSpecs *clean = NewDocument("a\x1C" "b\x1F");
  JournalSink::Log().clear();
  zorWindSpecs::EBWCheck(clean->m_EditBuffer, clean, "f", "g", 1);
  EXPECT_EQ(JournalSink::Log(), "");
  Release(clean);
}

}  // namespace
