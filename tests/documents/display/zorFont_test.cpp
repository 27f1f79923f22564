// Screen fonts of documents: the caret and code-box metrics, the sizing
// loops, the full-page size, the Moon rule, the fonts of a real document
// frame, and the key and highlight modes.
#include "documents/zorFont.h"

#include <gtest/gtest.h>

#include <wx/window.h>
#include <wx/caret.h>
#include <wx/font.h>

#include <cstring>

#include "docdata/zorDocUtil.h"
#include "documents/zorTitleStatus.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxXVTDraw.h"
#include "tests/documents/display/display_fixture.h"

namespace {

using displaytest::DisplayDocs;

TEST(FontMetrics, CaretWidthsByLineHeight) {
  struct Case { int line, width; };
  for (Case c : {Case{0, 1}, Case{9, 1}, Case{10, 1}, Case{35, 3}, Case{59, 5}, Case{60, 5}, Case{200, 5}})
    EXPECT_EQ(zorCaretWidth(c.line), c.width) << "line height " << c.line;
}

TEST(FontMetrics, CodeBoxMarginAndInsets) {
  zorWindSpecs d(nullptr, METHOD_NEW_FROM_TEMPLATE, ZOR_WDT_PRINT);
  struct Case { int line, m, inset; };
  for (Case c : {Case{40, 2, 5}, Case{19, 0, 1}, Case{-7, 0, 1}, Case{100, 5, 11}}) {
    d.m_LineHeight = c.line;
    zorSetCodeBoxMetrics(&d);
    EXPECT_EQ(d.m_CodeBoxMetrics[0], c.m) << c.line;
    EXPECT_EQ(d.m_CodeBoxMetrics[1], c.inset) << c.line;
    EXPECT_EQ(d.m_CodeBoxMetrics[2], c.inset) << c.line;
  }
}

class MoonFace : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = zorMoonFaceAvailable; }
  void TearDown() override { zorMoonFaceAvailable = saved_; }
  bool (*saved_)();
};

TEST_F(MoonFace, BrailleIdsOfMoonTablesTakeTheMoonFontWhenItExists) {
  zorWindSpecsBase d;
  struct Case { const char *table; bool face; int id, expected; };
  const Case cases[] = {
      {"enmocp01", true, 1202, -2},  {"ENMOCP", true, 1203, -2}, {"EnMoCp9", true, 1302, -2},
      {"enmocp01", true, 1303, -2},  {"enmocp01", false, 1202, 1202}, {"enmocp01", true, 1201, 1201},
      {"enmocp01", true, 1000, 1000}, {"amerc", true, 1202, 1202},  {"enmoc", true, 1202, 1202},
  };
  for (const Case &c : cases) {
    std::strcpy(d.m_TableNames[ZOR_TABLE_FORWARD_RULES], c.table);
    zorMoonFaceAvailable = c.face ? +[] { return true; } : +[] { return false; };
    EXPECT_EQ(zorResFontId(&d, c.id), c.expected) << c.table << " " << c.id << " face " << c.face;
    wxFont *font = zorResGetFont(&d, c.id);
    EXPECT_NE(font, nullptr);
    xvt_font_destroy(font);
  }
  EXPECT_EQ(zorResFontId(nullptr, 1202), 1202) << "without a document no table is asked";
  EXPECT_EQ(zorResGetFont(&d, 999), nullptr) << "an id that names no font";
}

TEST_F(DisplayDocs, SizingLoopsStopAtTheBoundOrAtFour) {
  zorWindSpecs *d = New("text");
  ASSERT_NE(d, nullptr);
  wxWindow *w = d->m_MainWindow;
  zorFont f{};
  zorFontReset(w, &f);
  ASSERT_NE(f.font, nullptr);
  EXPECT_EQ(f.styleMask, ~0);
  zorFontSizeSet(w, &f, 30);
  int height30 = f.ascent + f.descent;
  zorFontSizeToMaxHeight(w, &f, 30, height30 - 1);
  EXPECT_LT(f.size, 30);
  EXPECT_LE(f.ascent + f.descent, height30 - 1);
  zorFontSizeToMaxHeight(w, &f, 30, 0);
  EXPECT_EQ(f.size, 4) << "nothing fits: the last size tried is 4";
  zorFontSizeToMax(w, &f, 3, 100, 100);
  EXPECT_EQ(f.size, 4) << "a start below 4 is not tried";
  zorFontSizeSet(w, &f, 20);
  int ascent = f.ascent, descent = f.descent;
  zorFontSizeToMax(w, &f, 40, ascent, descent);
  EXPECT_LE(f.ascent, ascent);
  EXPECT_LE(f.descent, descent);
  EXPECT_GE(f.size, 20);
  zorFontDestroy(&f);
  EXPECT_EQ(f.font, nullptr);
}

TEST_F(DisplayDocs, StylesApplyOnlyWhereTheMaskAllows) {
  zorWindSpecs *d = New("text");
  ASSERT_NE(d, nullptr);
  zorFont styled{}, plain{};
  zorFontLoad(d, d->m_MainWindow, &styled, 1201, 0);
  zorFontLoad(d, d->m_MainWindow, &plain, 1201, 1);
  zorFontSetPGIStyles(&styled, XVT_FS_BOLD | 0x100);
  zorFontSetPGIStyles(&plain, XVT_FS_BOLD);
  EXPECT_EQ(styled.styleBits, XVT_FS_BOLD | 0x100);
  EXPECT_EQ(styled.font->GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(plain.styleBits, 0);
  EXPECT_NE(plain.font->GetWeight(), wxFONTWEIGHT_BOLD) << "a font without styles ignores bold";
  zorFontDestroy(&styled);
  zorFontDestroy(&plain);
}

TEST_F(DisplayDocs, FullPageSizeStaysBetweenFiveAndFortySeven) {
  zorWindSpecs *d = New("text", ZOR_WDT_BRAILLE);
  ASSERT_NE(d, nullptr);
  wxFont before = d->m_DrawingWindow->GetFont();
  int wide = zorGetFontSizeForFullPageDisplay(d, 1202, 100000, 1000);
  EXPECT_EQ(wide, 5) << "more cells than fit at 5 points";
  int tiny = zorGetFontSizeForFullPageDisplay(d, 1202, 1, 1);
  EXPECT_GE(tiny, 5);
  EXPECT_LE(tiny, 47);
  int page = zorGetFontSizeForFullPageDisplay(d, 1202, 40, 25);
  EXPECT_GT(page, 5) << "a page of 40 cells fits the display at more than the least size";
  EXPECT_LE(page, 47);
  EXPECT_EQ(zorGetFontSizeForFullPageDisplay(d, 999, 40, 25), 6) << "no font";
  EXPECT_EQ(d->m_DrawingWindow->GetFont(), before) << "the drawing window keeps its font";
}

TEST_F(DisplayDocs, DisplaySizesBySettingAndView) {
  globalSettings.fonts.BrailleDisplaySize = 22;
  globalSettings.fonts.PrintDisplaySize = 14;
  zorWindSpecs *d = New("text", ZOR_WDT_BRAILLE);
  ASSERT_NE(d, nullptr);
  wxWindow *drawing = d->m_DrawingWindow;
  EXPECT_EQ(zorGetDisplayFontSize(1202, d, drawing, 0), 22);
  EXPECT_EQ(zorGetDisplayFontSize(1202, d, d->m_MainWindow, 1), 22) << "full page only in the drawing window";
  EXPECT_EQ(zorGetDisplayFontSize(1000, d, drawing, 1), 9);
  EXPECT_EQ(zorGetDisplayFontSize(1201, d, drawing, 0), 14);
  d->m_CodesView = true;
  EXPECT_EQ(zorGetDisplayFontSize(1201, d, drawing, 1), 14) << "print fonts are full-page in the formatted view only";
  EXPECT_EQ(zorGetDisplayFontSize(1202, d, drawing, 1),
            zorGetFontSizeForFullPageDisplay(d, 1202, zorDocCharsPerLine(d), zorDocLinesPerPage(d)));
  globalSettings.fonts.BrailleDisplaySize = 0;
  EXPECT_EQ(zorGetDisplayFontSize(1202, d, drawing, 0), 18) << "no setting";
}

TEST_F(DisplayDocs, SetupGivesTheDerivedValuesAndTheCaret) {
  globalSettings.fonts.PrintDisplaySize = 16;
  zorWindSpecs *d = New("some text", ZOR_WDT_PRINT);
  ASSERT_NE(d, nullptr);
  d->m_FullPage = false;
  zorSetupFonts(d);
  const zorFont &text = d->m_TextFont;
  ASSERT_NE(text.font, nullptr);
  EXPECT_EQ(text.size, 16);
  EXPECT_EQ(text.styleMask, ~0) << "print documents show text styles";
  EXPECT_EQ(d->m_TranslatedLineFont.styleMask, 0);
  EXPECT_NE(d->m_PictureFont.font, nullptr);
  EXPECT_EQ(d->m_LineHeight, text.leading + text.ascent + text.descent);
  EXPECT_GT(d->m_LineHeight, 0);
  EXPECT_EQ(d->m_CodeBoxMetrics[0], d->m_LineHeight / 20);
  const zorFont &code = d->m_CodeBoxFont;
  EXPECT_TRUE(code.size == 4 || code.ascent + code.descent <= text.ascent + text.descent - 2 * d->m_CodeBoxMetrics[2]);
  EXPECT_EQ(d->m_CodeBoxTextOffset,
            (text.ascent + text.descent - code.ascent - code.descent) / 2 - d->m_CodeBoxMetrics[2]);
  const zorFont &fit = d->m_TranslatedLineFitFont;
  EXPECT_TRUE(fit.size == 4 ||
              (fit.ascent <= d->m_TranslatedLineFont.ascent && fit.descent <= d->m_TranslatedLineFont.descent));
  wxCaret *caret = d->m_DrawingWindow->GetCaret();
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(caret->GetSize(), wxSize(zorCaretWidth(d->m_LineHeight), d->m_LineHeight));
  EXPECT_EQ(d->m_DrawingWindow->GetFont(), *text.font);

  // A font id without a font keeps what the window had.
  int line = d->m_LineHeight;
  d->m_ScreenFont = 999;
  zorSetupFonts(d);
  EXPECT_EQ(d->m_TextFont.font, nullptr);
  EXPECT_EQ(d->m_LineHeight, line);
}

TEST_F(DisplayDocs, BrailleDocumentsTakeTheirFontsWithoutStyles) {
  zorWindSpecs *d = New("text", ZOR_WDT_BRAILLE);
  ASSERT_NE(d, nullptr);
  zorSetCurrentFont(d, 1203);
  EXPECT_EQ(d->m_ScreenFont, 1203);
  EXPECT_EQ(d->m_TextFont.styleMask, 0);
  EXPECT_EQ(d->m_TranslatedLineFont.styleMask, ~0);
  EXPECT_EQ(zorCheckWindowFont(d, 1202), 1);
  EXPECT_EQ(d->m_ScreenFont, 1203) << "the font is restored";
}

TEST_F(DisplayDocs, ASelectionIsDroppedAgainInTheNewFont) {
  zorWindSpecs *d = New("one two three");
  ASSERT_NE(d, nullptr);
  d->m_SelectionActive = true;
  d->m_SelectionMark.start.offset = 4;
  d->m_SecondMark.start.offset = 99;
  doeUpdateToLoc(d->m_Editor, 8);
  zorSetupFonts(d);
  EXPECT_EQ(d->m_SelectionMark.start.offset, 4) << "the anchor stays";
  EXPECT_EQ(d->m_SecondMark.start.offset, 4) << "both marks are dropped at the anchor";
  EXPECT_EQ(d->m_Editor->cursor.offset, 8) << "the caret goes back";
}

TEST_F(DisplayDocs, KeyModes) {
  zorWindSpecs *print = New("text", ZOR_WDT_PRINT);
  zorWindSpecs *braille = New("text", ZOR_WDT_BRAILLE);
  ASSERT_TRUE(print && braille);
  print->m_SixKeyEntry = true;
  EXPECT_EQ(zorDocumentKeyMode(print), 0);
  braille->m_SixKeyEntry = false;
  EXPECT_EQ(zorDocumentKeyMode(braille), 1);
  braille->m_SixKeyEntry = true;
  EXPECT_EQ(zorDocumentKeyMode(braille), 2);
}

TEST_F(DisplayDocs, HighlightModeTwiceStartsAndEndsASelection) {
  globalSettings.view.ShowOffsetOnStatus = 0;
  zorWindSpecs *d = New("text", ZOR_WDT_BRAILLE);
  ASSERT_NE(d, nullptr);
  d->m_SixKeyEntry = true;
  zorShowKeyMode(d);
  wxString before = fld_sb_get_text(d->m_StatusBar, 5);
  EXPECT_TRUE(before.EndsWith(" 6")) << before;
  zorToggleHighlightMode(d);
  EXPECT_TRUE(d->m_HighlightMode);
  EXPECT_TRUE(d->m_SelectionActive);
  zorToggleHighlightMode(d);
  EXPECT_FALSE(d->m_HighlightMode);
  EXPECT_FALSE(d->m_SelectionActive);
  EXPECT_EQ(fld_sb_get_text(d->m_StatusBar, 5), before);
}

}  // namespace
