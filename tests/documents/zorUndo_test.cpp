// Undo and redo: units, typing, selection, style lists, redo history, the
// unit limit and changes that cannot be recorded.
#include "docdata/zorUndo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zqebw.h"
#include "core/zqmem.h"
#include "core/zqslistr.h"
#include "docdata/zorWindSpecs.h"
#include "tests/documents/doc_fixture.h"

using doctest::NewDocument;
using doctest::Release;
using doctest::Text;

namespace {

class Undo : public ::testing::Test {
 protected:
  zorWindSpecs *d = nullptr;
  void Open(const std::string &text) { d = NewDocument(text); }
  void TearDown() override {
    zqc_alloc_fail_at(0);
    if (d) Release(d);
  }
  ebwh *h() { return d->m_EditBuffer; }
  int64_t Caret() { return ebwgl(h()); }
  // A keystroke: its own typing chain, recorded, then made.
  void Type(char c) {
    zorUndoChainStart(d, 1, "key %c", c);
    zorUndoInsertChar(d);
    ebwic(h(), static_cast<unsigned char>(c));
    ebwmcr(h());
    zorUndoChainEnd(d);
  }
  void Backspace() {
    zorUndoChainStart(d, 1, "backspace");
    int64_t at = Caret() - 1;
    zorUndoDeleteStringAtOffset(d, at, 1);
    ebwmca(h(), at);
    ebwds(h(), 1);
    zorUndoChainEnd(d);
  }
  // A menu command inserting text at each offset (offsets of the text before it).
  void Command(const std::string &text, std::vector<int64_t> offsets) {
    zorUndoChainStart(d, 0, "Menu Item %d (%s)", 1234, "test");
    int64_t shift = 0;
    for (int64_t at : offsets) {
      ebwmca(h(), at + shift);
      zorUndoInsertString(d, text.c_str());
      ebwis(h(), text.c_str());
      shift += static_cast<int64_t>(text.size());
    }
    zorUndoChainEnd(d);
  }
  void Select(int64_t anchor, int64_t caret) {
    d->m_SelectionActive = true;
    d->m_SelectionMark.start.offset = anchor;
    ebwmca(h(), caret);
  }
};

TEST_F(Undo, TypedCharactersUndoInOneStepAndRedo) {
  Open("xy");
  ebwmca(h(), 1);
  Type('a');
  Type('b');
  Type('c');
  EXPECT_EQ(Text(d), "xabcy");
  ASSERT_NE(d->m_UndoHead, nullptr);
  EXPECT_EQ(d->m_UndoHead->m_Next, nullptr) << "the three characters are one entry";
  EXPECT_EQ(d->m_UndoHead->m_Length, 3);
  zorUndo(d);
  EXPECT_EQ(Text(d), "xy");
  EXPECT_EQ(Caret(), 1);
  zorRedo(d);
  EXPECT_EQ(Text(d), "xabcy");
  EXPECT_EQ(Caret(), 4) << "the caret after them";
  EXPECT_FALSE(d->m_SelectionActive);
}

TEST_F(Undo, CommandInsertingInThreePlacesIsOneUnit) {
  Open("one two three");
  ebwmca(h(), 12);
  Type('!');  // an earlier unit
  ebwmca(h(), 0);
  Select(4, 7);
  const std::string code = "\x1C" "b\x1F";
  Command(code, {0, 4, 8});
  EXPECT_EQ(Text(d), code + "one " + code + "two " + code + "thre!e");
  d->m_SelectionActive = false;
  ebwmca(h(), 0);
  zorUndo(d);
  EXPECT_EQ(Text(d), "one two thre!e");
  EXPECT_TRUE(d->m_SelectionActive) << "the selection before the command is back";
  EXPECT_EQ(d->m_SelectionMark.start.offset, 4);
  EXPECT_EQ(Caret(), 7);
  zorRedo(d);
  EXPECT_EQ(Text(d), code + "one " + code + "two " + code + "thre!e");
  zorUndo(d);
  zorUndo(d);
  EXPECT_EQ(Text(d), "one two three") << "the typed character was a unit of its own";
}

TEST_F(Undo, StyleChangeSwapsBothLists) {
  Open("");
  d->AddStyle("para", "p", "", 0);
  zorUndoChainStart(d, 0, "style");
  zorUndoStyleChange(d);
  d->AddStyle("head", "h", "h/", 0);
  zorUndoChainEnd(d);
  EXPECT_EQ(zq_xvtr_slist_count(d->m_StyleNames), 2);
  zorUndo(d);
  EXPECT_EQ(zq_xvtr_slist_count(d->m_StyleNames), 1);
  EXPECT_EQ(zq_xvtr_slist_count(d->m_StyleCodes), 2);
  EXPECT_FALSE(d->StyleExists("head"));
  zorRedo(d);
  EXPECT_EQ(zq_xvtr_slist_count(d->m_StyleNames), 2);
  EXPECT_EQ(zq_xvtr_slist_count(d->m_StyleCodes), 4);
  EXPECT_TRUE(d->StyleExists("head"));
}

TEST_F(Undo, ChangeAfterUndoDropsRedoHistory) {
  Open("");
  Type('a');
  Command("X", {1});
  zorUndo(d);
  EXPECT_EQ(Text(d), "a");
  Command("Y", {0});
  EXPECT_EQ(Text(d), "Ya");
  for (ZOR_UNDO_INFO *e = d->m_UndoHead; e; e = e->m_Next) EXPECT_FALSE(e->m_Undone);
  zorRedo(d);
  EXPECT_EQ(Text(d), "Ya") << "nothing left to redo";
}

TEST_F(Undo, NothingToUndoOrRedo) {
  Open("abc");
  ebwmca(h(), 2);
  zorUndo(d);
  zorRedo(d);
  EXPECT_EQ(Text(d), "abc");
  EXPECT_EQ(Caret(), 2);
  Command("X", {0});
  zorRedo(d);
  EXPECT_EQ(Text(d), "Xabc") << "redo with the newest entry not undone";
  zorUndo(d);
  zorUndo(d);
  EXPECT_EQ(Text(d), "abc") << "every entry undone";
  zorRedo(d);
  zorRedo(d);
  EXPECT_EQ(Text(d), "Xabc");
}

TEST_F(Undo, HundredAndFirstUnitPushesOutTheOldest) {
  Open("");
  for (int i = 0; i < 101; ++i) Command("x", {0});
  EXPECT_EQ(Text(d).size(), 101u);
  int entries = 0;
  for (ZOR_UNDO_INFO *e = d->m_UndoHead; e; e = e->m_Next) ++entries;
  EXPECT_EQ(entries, ZOR_UNDO_MAX_UNITS);
  for (int i = 0; i < 101; ++i) zorUndo(d);
  EXPECT_EQ(Text(d), "x") << "the oldest change can no longer be undone";
  for (int i = 0; i < 100; ++i) zorRedo(d);
  EXPECT_EQ(Text(d).size(), 101u);
}

TEST_F(Undo, BackspaceInsideTypingJoinsTheNextCharacter) {
  Open("");
  Type('a');
  Type('b');
  Backspace();
  Type('c');
  EXPECT_EQ(Text(d), "ac");
  zorUndo(d);
  EXPECT_EQ(Text(d), "ab") << "the removal and the next typed character are one unit";
  EXPECT_EQ(Caret(), 2);
  zorUndo(d);
  EXPECT_EQ(Text(d), "");
  zorRedo(d);
  EXPECT_EQ(Text(d), "ab");
  zorRedo(d);
  EXPECT_EQ(Text(d), "ac");
  EXPECT_EQ(Caret(), 2);
}

TEST_F(Undo, TypingInsertsOfOneCharacterOrCodeMerge) {
  struct Piece {
    const char *text;
    bool merges;
  } pieces[] = {
      {"a", true}, {"\x1C" "b\x1F", true}, {"\xC3\xA9", true}, {"xy", false}, {"\x1C" "b\x1F" "c", false},
  };
  for (const Piece &p : pieces) {
    Open("");
    zorUndoChainStart(d, 1, "key");
    zorUndoInsertString(d, "q");
    ebwis(h(), "q");
    ebwmcr(h());
    zorUndoChainEnd(d);
    zorUndoChainStart(d, 1, "key");
    zorUndoInsertString(d, p.text);
    ebwis(h(), p.text);
    zorUndoChainEnd(d);
    int entries = 0;
    for (ZOR_UNDO_INFO *e = d->m_UndoHead; e; e = e->m_Next) ++entries;
    EXPECT_EQ(entries, p.merges ? 1 : 2) << p.text;
    if (!p.merges) {
      EXPECT_EQ(d->m_UndoHead->m_Next->m_ChainFlags, 0) << "the typing unit is closed";
    }
    Release(d);
  }
  d = nullptr;
}

TEST_F(Undo, OtherChainClosesTheTypingUnit) {
  Open("");
  Type('a');
  EXPECT_EQ(d->m_UndoHead->m_ChainFlags, ZOR_CHAIN_TYPING) << "typing stays open after its end";
  zorUndoChainStart(d, 0, "menu");
  EXPECT_EQ(d->m_UndoHead->m_ChainFlags, 0);
  zorUndoChainEnd(d);
  Type('b');
  EXPECT_NE(d->m_UndoHead->m_Next, nullptr) << "a new typing entry after the closed one";
  EXPECT_EQ(d->m_UndoChainCount, 3);
}

TEST_F(Undo, UnrecordableChangeEmptiesTheList) {
  Open("");
  Type('a');
  Type('b');
  // The entry for the insertion cannot be allocated: the insertion still
  // happens, and nothing older may be replayed over it.
  zorUndoChainStart(d, 0, "menu");
  ebwmca(h(), 0);
  zqc_alloc_fail_at(1);
  EXPECT_EQ(zorUndoInsertString(d, "XYZ"), 0);
  zqc_alloc_fail_at(0);
  ebwis(h(), "XYZ");
  zorUndoChainEnd(d);
  EXPECT_EQ(d->m_UndoHead, nullptr);
  zorUndo(d);
  EXPECT_EQ(Text(d), "XYZab") << "undo does not take the typed text from the wrong place";

  // A removal whose bytes cannot be copied.
  Type('c');
  zorUndoChainStart(d, 0, "delete");
  zqc_alloc_fail_at(1);
  EXPECT_EQ(zorUndoDeleteStringAtOffset(d, 0, 3), 0);
  zqc_alloc_fail_at(0);
  ebwmca(h(), 0);
  ebwds(h(), 3);
  zorUndoChainEnd(d);
  EXPECT_EQ(d->m_UndoHead, nullptr);
  zorUndo(d);
  EXPECT_EQ(Text(d), "Zab");

  // A style change whose lists cannot be cloned.
  d->AddStyle("s", "", "", 0);
  Type('d');
  zqc_alloc_fail_at(1);
  zorUndoStyleChange(d);
  zqc_alloc_fail_at(0);
  EXPECT_EQ(d->m_UndoHead, nullptr);
}

TEST_F(Undo, UndoWithoutMemoryForTheRedoCopyDropsRedo) {
  Open("");
  Command("abc", {0});
  Command("de", {3});
  zqc_alloc_fail_at(1);
  zorUndo(d);  // the removed "de" cannot be kept for redo
  zqc_alloc_fail_at(0);
  EXPECT_EQ(Text(d), "abc");
  zorRedo(d);
  EXPECT_EQ(Text(d), "abc") << "nothing to redo";
  zorUndo(d);
  EXPECT_EQ(Text(d), "");
  zorRedo(d);
  EXPECT_EQ(Text(d), "abc");
}

TEST_F(Undo, OffsetsAndLengthsAreSixtyFourBit) {
  ZOR_UNDO_INFO e{};
  e.m_Offset = int64_t(3) << 31;
  e.m_Length = int64_t(5) << 31;
  EXPECT_EQ(e.m_Offset, 6442450944);
  EXPECT_EQ(e.m_Length, 10737418240);
  Open("");
  zorUndoChainStart(d, 0, "far");
  zorUndoInsertStringByOffsetAndLen(d, int64_t(3) << 31, 7);
  zorUndoChainEnd(d);
  EXPECT_EQ(d->m_UndoHead->m_Offset, int64_t(3) << 31);
  zorUndoDestroy(d);
  EXPECT_EQ(d->m_UndoHead, nullptr);
}

TEST(UndoNull, NullDocumentDoesNothing) {
  zorUndoChainStart(nullptr, 1, "x");
  zorUndoChainEnd(nullptr);
  EXPECT_EQ(zorUndoInsertChar(nullptr), 0);
  zorUndo(nullptr);
  zorRedo(nullptr);
  zorUndoDestroy(nullptr);
  zorErrorBuzz();
}

}  // namespace
