// Document creation's own rules: display defaults by kind, untitled
// numbers, the cascade of frames and the status fields.
#include "documents/zorDocCreate.h"
#include "docdata/zorDocLists.h"

#include "base/zorSettings.h"
#include "docdata/zorWindSpecs.h"

#include <gtest/gtest.h>

#include <vector>

#include <cwchar>

namespace {

struct DefaultsCase {
  const char *name;
  zor__e_wdt kind;
  bool hide;
  unsigned char fullPage, codes, line, sixKey;   // the settings of the kind
  int16_t wantFont;
  bool wantFullPage, wantCodes, wantLine, wantSixKey;
};
const DefaultsCase kDefaults[] = {
    {"PrintAllOff", ZOR_WDT_PRINT, false, 0, 0, 0, 1, 1201, false, false, false, false},
    {"PrintAllOn", ZOR_WDT_PRINT, false, 1, 1, 1, 1, 1201, true, true, true, false},
    {"PrintHidden", ZOR_WDT_PRINT, true, 1, 1, 1, 1, 1201, true, true, false, false},
    {"BrailleAllOn", ZOR_WDT_BRAILLE, false, 1, 1, 1, 1, 1203, true, true, true, true},
    {"BrailleHidden", ZOR_WDT_BRAILLE, true, 0, 0, 1, 0, 1203, false, false, false, false},
};

TEST(DisplayDefaults, ByKindAndHideFlag) {
  zorDisplaySettings saved = globalSettings.display;
  for (const DefaultsCase &c : kDefaults) {
    SCOPED_TRACE(c.name);
    zorDisplaySettings &d = globalSettings.display;
    d.dfbraille = 1203;
    d.PrintShowFullPage = d.BrailleShowFullPage = c.fullPage;
    d.PrintDisplayCodes = d.BrailleDisplayCodes = c.codes;
    d.PrintShowTranslationLine = d.BrailleShowTranslationLine = c.line;
    d.SixKeyBraille = c.sixKey;
    auto *doc = new zorWindSpecs(nullptr, 20, c.kind);
    zorApplyDisplayDefaults(doc, c.hide);
    EXPECT_EQ(doc->m_ScreenFont, c.wantFont);
    EXPECT_EQ(doc->m_FullPage, c.wantFullPage);
    EXPECT_EQ(doc->m_CodesView, c.wantCodes);
    EXPECT_EQ(doc->m_ShowTranslatedLine, c.wantLine);
    EXPECT_EQ(doc->m_SixKeyEntry, c.wantSixKey);
    zorDestroyDocument(doc);
  }
  globalSettings.display = saved;
}

TEST(DisplayDefaults, ARecordWithItsOwnFontKeepsItsViewButNotItsFullPage) {
  globalSettings.display.PrintShowFullPage = 1;
  globalSettings.display.PrintDisplayCodes = 1;
  auto *doc = new zorWindSpecs(nullptr, 18, ZOR_WDT_PRINT);
  doc->m_ScreenFont = 1202;
  doc->m_CodesView = false;
  doc->m_FullPage = false;
  zorApplyDisplayDefaults(doc, false);
  EXPECT_EQ(doc->m_ScreenFont, 1202);
  EXPECT_FALSE(doc->m_CodesView);
  EXPECT_TRUE(doc->m_FullPage);
  zorDestroyDocument(doc);
}

TEST(UntitledNumbers, PerKindFromOneAndNeverLowered) {
  cnt_ubd = cnt_upd = 0;
  auto *p1 = new zorWindSpecs(nullptr, 20, ZOR_WDT_PRINT);
  auto *b1 = new zorWindSpecs(nullptr, 20, ZOR_WDT_BRAILLE);
  EXPECT_EQ(zorTakeUntitledNumber(p1), 1);
  EXPECT_EQ(zorTakeUntitledNumber(b1), 1);
  zorDestroyDocument(p1);
  auto *p2 = new zorWindSpecs(nullptr, 20, ZOR_WDT_PRINT);
  EXPECT_EQ(zorTakeUntitledNumber(p2), 2);
  FILE_SPEC fs{};
  wcscpy(fs.name, L"report.zqp");
  auto *titled = new zorWindSpecs(&fs, 18, ZOR_WDT_PRINT);
  EXPECT_EQ(zorTakeUntitledNumber(titled), 0);
  EXPECT_EQ(cnt_upd, 2);
  zorDestroyDocument(b1);
  zorDestroyDocument(p2);
  zorDestroyDocument(titled);
  EXPECT_EQ(cnt_ubd, 1);
  zorDestroyDocument(nullptr);   // nothing
}

// A recovered untitled document keeps its number unless an open one of its
// kind shows that number already.
TEST(UntitledNumbers, ARecoveredNumberShownAlreadyTakesTheNext) {
  cnt_ubd = cnt_upd = 0;
  ASSERT_TRUE(zorInitializeDocumentLists());
  auto *first = new zorWindSpecs(nullptr, 20, ZOR_WDT_PRINT);
  EXPECT_EQ(zorTakeUntitledNumber(first), 1);
  add_doc_to_doclist(first);
  struct {
    zor__e_wdt kind;
    int kept, want;
  } cases[] = {
      {ZOR_WDT_PRINT, 1, 2},     // "Untitled print document 1" is open
      {ZOR_WDT_PRINT, 5, 5},
      {ZOR_WDT_BRAILLE, 1, 1},   // the braille documents count apart
  };
  std::vector<zorWindSpecs *> recovered;
  for (const auto &c : cases) {
    auto *d = new zorWindSpecs(nullptr, 20, c.kind);
    zorKeepUntitledNumber(d, c.kept);
    EXPECT_EQ(d->m_UntitledNumber, c.want) << c.kept;
    recovered.push_back(d);
  }
  EXPECT_EQ(cnt_upd, 5);
  EXPECT_EQ(zorTakeUntitledNumber(recovered[0]), 6) << "new documents count on from the highest";
  rem_doc_from_doclist(first);
  zorDestroyDocument(first);
  for (zorWindSpecs *d : recovered) zorDestroyDocument(d);
  zorDestroyDocumentLists();
}

TEST(DocumentFrame, CascadesTwentyPixelsPerIndex) {
  RCT first = zorDocFrameRect(0), second = zorDocFrameRect(1);
  EXPECT_EQ(first.left, 72);
  EXPECT_EQ(first.top, 30);
  EXPECT_EQ(first.right, 825);
  EXPECT_EQ(first.bottom, 550);
  EXPECT_EQ(second.left, 92);
  EXPECT_EQ(second.top, 50);
  EXPECT_EQ(second.right, 845);
  EXPECT_EQ(second.bottom, 570);
}

TEST(DocumentFrame, StatusFields) {
  zorStatusField f[6];
  ASSERT_EQ(zorDocStatusFields(true, false, f), 6);
  EXPECT_EQ(f[0].label, 0);
  EXPECT_EQ(f[0].width, 110);
  EXPECT_EQ(f[1].label, ZOR_STATUS_CURSOR_PAGE);
  EXPECT_EQ(f[2].width, 70);
  EXPECT_EQ(f[4].label, -1);
  EXPECT_EQ(f[5].label, ZOR_STATUS_KEYMODE);
  EXPECT_EQ(f[5].style2, 1);
  ASSERT_EQ(zorDocStatusFields(false, true, f), 5);
  EXPECT_EQ(f[0].label, ZOR_STATUS_CURSOR_PAGE);
  EXPECT_EQ(f[0].width, 90);
  EXPECT_EQ(f[4].style2, 6);
  EXPECT_EQ(f[3].style2, 1);
}

}  // namespace
