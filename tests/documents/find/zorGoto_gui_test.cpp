// Go To on real document frames: a page, line and cell of the formatted
// view, the closest character, and print page labels.
#include <gtest/gtest.h>

#include "docdata/zorDocUtil.h"
#include "documents/zorDocHandlers.h"
#include "tests/documents/find/find_fixture.h"

namespace {

using edittest::Coded;
using findtest::Find;

class Goto : public Find {
 protected:
  // Words on pages of 5 rows of 20 cells in the formatted view; a row
  // ends before its last cells.
  zorWindSpecs *Lines(zor__e_wdt kind = ZOR_WDT_PRINT) {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "word" + std::to_string(i) + " ";
    zorWindSpecs *d = Doc(text, kind);
    d->m_CodesView = false;
    doe_view_formatted(d->m_Editor);
    zorUpdateDocumentAfterResize(d, 5, 20, 0);
    doeUpdateToLoc(d->m_Editor, 0);
    return d;
  }
  static void GoWith(int page, int line, int column, bool refPage = false) {
    findtest::Fill(findtest::kGoto) = [=](void *data) {
      auto *g = static_cast<zorGotoData *>(data);
      g->page = page;
      g->line = line;
      g->column = column;
      g->useRefPage = refPage;
      g->result = 1;
    };
  }
  static s__doeLocator Located(zorWindSpecs *d) {
    doe_locate_cursor(d->m_Editor);
    return d->m_Editor->cursor;
  }
};

TEST_F(Goto, PageLineAndCellPutTheCaretThere) {
  zorWindSpecs *d = Lines();
  GoWith(3, 2, 2);
  zorGotoDialog(d);
  const pgih *page = doePagesGetPageByNumber(d->m_Editor, 2);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Caret(d), page->cell_offsets[1][1]);
  s__doeLocator at = Located(d);
  EXPECT_EQ(at.page, 2);
  EXPECT_EQ(at.row, 1);
  EXPECT_EQ(at.column, 1);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Messages(), "");
}

TEST_F(Goto, TheDialogStartsAtTheCaretWithTheDocumentsLimits) {
  zorWindSpecs *d = Lines();
  GoWith(2, 1, 1);
  zorGotoDialog(d);
  zorGotoData seen{};
  findtest::Fill(findtest::kGoto) = [&seen](void *data) { seen = *static_cast<zorGotoData *>(data); };
  zorGotoDialog(d);
  EXPECT_EQ(seen.page, 2);
  EXPECT_EQ(seen.line, 1);
  EXPECT_EQ(seen.column, 1);
  EXPECT_EQ(seen.maxPage, 2147483647);
  EXPECT_EQ(seen.maxLine, zorDocLinesPerPage(d));
  EXPECT_EQ(seen.maxColumn, zorDocCharsPerLine(d));
  EXPECT_EQ(Located(d).page, 1) << "a cancelled Go To leaves the caret";
}

TEST_F(Goto, APlaceWithoutACharacterAsksAndTheFirstAnswerTakesTheClosest) {
  zorWindSpecs *d = Lines();
  Answers({1});
  GoWith(1, 2, 20);
  zorGotoDialog(d);
  EXPECT_EQ(TimesShown(Text(ASK_GOTO_CLOSEST)), 1);
  s__doeLocator at = Located(d);
  EXPECT_EQ(at.page, 0);
  EXPECT_EQ(at.row, 1);
  EXPECT_LT(at.column, 19);
  EXPECT_GT(at.column, 10);
}

TEST_F(Goto, TheSecondAnswerLeavesTheCaret) {
  zorWindSpecs *d = Lines();
  SetCaret(d, 4);
  Answers({2});
  GoWith(1, 2, 20);
  zorGotoDialog(d);
  EXPECT_EQ(TimesShown(Text(ASK_GOTO_CLOSEST)), 1);
  EXPECT_EQ(Caret(d), 4);
  EXPECT_EQ(Messages(), "");
}

TEST_F(Goto, PrintPageLabels) {
  struct {
    zor__e_wdt kind;
    int number;
    const char *label;
  } cases[] = {
      {ZOR_WDT_BRAILLE, 23, "#bc"}, {ZOR_WDT_PRINT, 23, "23"},
      {ZOR_WDT_BRAILLE, 1090, "#ajij"}, {ZOR_WDT_PRINT, 7, "7"},
  };
  for (auto &c : cases) {
    zorWindSpecs *d = Doc("x", c.kind);
    char label[DOE_REF_LABEL + 1];
    zorGotoRefPageLabel(d, c.number, label, sizeof label);
    EXPECT_STREQ(label, c.label) << c.number;
  }
}

TEST_F(Goto, AMissingPrintPageIsReportedWithItsNumber) {
  zorWindSpecs *d = Lines(ZOR_WDT_BRAILLE);
  SetCaret(d, 4);
  GoWith(23, 1, 1, true);
  zorGotoDialog(d);
  EXPECT_EQ(Messages(), "error Print page 23 was not found.;");
  EXPECT_EQ(Caret(d), 4);
}

}  // namespace
