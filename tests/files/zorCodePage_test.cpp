// Code pages: pages read from generated files on the search path, the
// reader's errors with their lines, the key maps, the lists, the list
// controls of dialogs, and the conversion of coded braille.
#include "base/zorCodePage.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/zorSettings.h"
#include "core/zqcini.h"
#include "core/zqslistr.h"
#include "documents/zorDocWiring.h"
#include "documents/zorDocModelText.h"
#include "tests/files/files_fixture.h"

namespace {

// A page named name whose cell k shows first + k; extra is added to each data line.
std::string Page(const std::string &name, int lines = 64, int first = 100, const std::string &extra = "") {
  std::string s = name + "\n";
  for (int k = 0; k < lines; k++) s += std::to_string(first + k) + extra + "\n";
  return s;
}

// display.cpt of the test's own on the search path while the test lives.
class CodePages : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_, zqcprl, sizeof saved_);
    ASSERT_EQ(0, zqcsp(dir_.path().c_str()));
  }
  void TearDown() override { std::memcpy(zqcprl, saved_, sizeof saved_); }
  void File(const std::string &text) { ASSERT_TRUE(zqtest::WriteFile(dir_.file("display.cpt"), text)); }
  // The reader over text: its result, with the pages and lines seen.
  int Parse(const std::string &text, int *pages, int *line, zorCodePage *page = nullptr, int index = -1,
            s_zq_slistr_sl_def *names = nullptr) {
    File(text);
    FILE *f = std::fopen(dir_.file("display.cpt").c_str(), "rb");
    int rc = zorParseCodePageFile(f, nullptr, names, index, line, page, pages);
    std::fclose(f);
    return rc;
  }
  static bool IsBuiltIn(const zorCodePage &p) {
    for (int k = 0; k < ZOR_CODEPAGE_CELLS; k++)
      if (p.displayChars[k] != static_cast<unsigned char>(defaultTable[k])) return false;
    return p.index == 0 && p.keyMap.size() > 64;
  }
  zqtest::TempDir dir_;
  char saved_[ZQC_PREFIX_AREA];
};

TEST(CodePageTables, BuiltInTableAndItsInverse) {
  EXPECT_EQ(64u, std::strlen(defaultTable));
  for (int cell = 0; cell < ZOR_CODEPAGE_CELLS; cell++) {
    unsigned char c = static_cast<unsigned char>(defaultTable[cell]);
    EXPECT_EQ(cell, zorDefaultMITCodeTable[c]) << c;                 // small letters
    EXPECT_EQ(cell, zorDefaultMITCodeTable[std::toupper(c)]) << c;   // and capitals
  }
  // 96 to 126 fold onto 64 to 94; everything else is the blank cell.
  for (int c = 96; c <= 126; c++) EXPECT_EQ(zorDefaultMITCodeTable[c - 32], zorDefaultMITCodeTable[c]) << c;
  for (int c : {0, 31, 127, 128, 0xEC, 255}) EXPECT_EQ(0, zorDefaultMITCodeTable[c]) << c;
  EXPECT_EQ(1, zorDefaultMITCodeTable['A']);
  EXPECT_EQ(63, zorDefaultMITCodeTable['=']);
}

TEST(CodePageTables, DefaultPageTypesBothCasesAndPassesTheRest) {
  zorCodePage p;
  EXPECT_EQ(0, p.index);
  EXPECT_EQ(static_cast<uint32_t>('k'), p.displayChars[5]);
  EXPECT_EQ(L'k', p.keyToInternal(L'K'));
  EXPECT_EQ(L'k', p.keyToInternal(L'k'));
  EXPECT_EQ(L'=', p.keyToInternal(L'='));
  EXPECT_EQ(L'~', p.keyToInternal(L'~'));           // no cell: unchanged
  EXPECT_EQ(L'\x2801', p.keyToInternal(L'\x2801'));
  zorIntlGetDefaultCodePage(&p);
  EXPECT_EQ(0, p.index);
}

TEST_F(CodePages, LoadingPagesAndTheirErrors) {
  struct Case {
    const char *name;
    std::string text;
    int index;
    std::string log;      // what the wx log shows
    bool builtIn;         // the built-in table stands in
  };
  const Case cases[] = {
      {"NoNameLine", "1\n2\n3\n", 0, "error 2269;", true},
      {"SecondOfTwo", Page("One", 64, 100) + Page("Two", 64, 300), 1, "", false},
      {"IndexPastThePages", Page("One"), 1, "error 2269;", true},
      {"ShortPage", Page("One", 63) + Page("Two"), 1, "error 2273;", true},
      {"ShortLastPage", Page("One") + Page("Two", 63), 0, "error 2273;", true},
      {"LongPage", Page("One", 65), 0, "error 2271;", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    File(c.text);
    filetest::LogCatcher log;
    zorCodePage p(c.index);
    EXPECT_EQ(c.log, log.All());
    EXPECT_EQ(c.builtIn, IsBuiltIn(p));
  }
  // No file at all.
  std::remove(dir_.file("display.cpt").c_str());
  filetest::LogCatcher log;
  zorCodePage missing(0);
  EXPECT_EQ("error 2201;", log.All());
  EXPECT_TRUE(IsBuiltIn(missing));
}

TEST_F(CodePages, APageOfOneValueALineTypesOnlyThoseValues) {
  File(Page("Only", 64, 300));
  zorCodePage p(0);
  EXPECT_EQ(64u, p.keyMap.size());
  EXPECT_EQ(300u, p.displayChars[0]);
  EXPECT_EQ(363u, p.displayChars[63]);
  EXPECT_EQ(1, p.hasWideValues);
  EXPECT_EQ(1, p.wideDisplayChars);
  EXPECT_EQ(L'a', p.keyToInternal(301));
  EXPECT_EQ(L'a', p.keyToInternal(L'a')) << "the built-in keys are not there";
  EXPECT_EQ(L'A', p.keyToInternal(L'A'));
}

TEST_F(CodePages, KeysOfTwoPagesStayApartAndTheLaterLineWins) {
  // Cell 2 of "One" also lists 65 (the first line's value); "Two" lists 65 on cell 3.
  std::string one = "One\n65\n66\n67 65\n";
  for (int k = 3; k < 64; k++) one += std::to_string(100 + k) + "\n";
  std::string two = "Two\n";
  for (int k = 0; k < 64; k++) two += std::to_string(k == 3 ? 65 : 150 + k) + " u+" + (k == 5 ? "10000" : "2800") + "\n";
  File(one + two);
  zorCodePage first(0), second(1);
  EXPECT_EQ(2u, first.keyMap[65]);
  EXPECT_EQ(0, first.hasWideValues);
  EXPECT_EQ(3u, second.keyMap[65]);
  EXPECT_EQ(63u, second.keyMap[0x2800]);   // every line listed it: the last wins
  EXPECT_EQ(0u, second.keyMap.count(0x10000));
  EXPECT_EQ(1, second.hasWideValues);
  EXPECT_EQ(0, second.wideDisplayChars);
}

TEST_F(CodePages, AValueAbove65535ShowsButTypesNothing) {
  std::string text = "Big\n70000\n";
  for (int k = 1; k < 64; k++) text += "U+" + std::to_string(41 + k % 10) + "\n";
  File(text);
  zorCodePage p(0);
  EXPECT_EQ(70000u, p.displayChars[0]);
  EXPECT_EQ(0u, p.keyMap.count(70000));
  EXPECT_EQ(1, p.wideDisplayChars);
  EXPECT_EQ(0x41u, p.displayChars[10]);
}

TEST_F(CodePages, ANameTheFileLacksSelectsNothingQuietly) {
  File(Page("Alpha") + Page("Beta", 64, 1));
  filetest::LogCatcher log;
  zorCodePage none(wxString("Gamma"));
  EXPECT_EQ("", log.All());
  EXPECT_EQ(-1, none.index);
  EXPECT_TRUE(none.keyMap.empty());
  for (uint32_t c : none.displayChars) EXPECT_EQ(0u, c);
  // The name list was read once: letter case does not matter.
  zorCodePage beta(wxString("BETA"));
  EXPECT_EQ(1, beta.index);
  EXPECT_EQ(1u, beta.displayChars[0]);
}

TEST_F(CodePages, NamesCommentsAndLongLines) {
  s_zq_slistr_sl_def names;
  zq_xvtr_slist_init(&names, 8);
  int pages = 0, line = 0;
  std::string text = "\xEF\xBB\xBF| heading\n\n" + Page("A | b") + Page("A|b") + Page("  Spaced  \t");
  EXPECT_EQ(0, Parse(text, &pages, &line, nullptr, -1, &names));
  EXPECT_EQ(3, pages);
  EXPECT_EQ(2 + 3 * 65, line);
  std::vector<std::string> got;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(&names); e; e = zq_xvtr_slist_get_next(&names, e)) {
    int64_t data = 0;
    std::string name = zq_xvtr_slist_get(&names, e, &data);
    got.push_back(name + "=" + std::to_string(data));
  }
  EXPECT_EQ((std::vector<std::string>{"A=1", "A|b=2", "Spaced=3"}), got);
  zq_xvtr_slist_destroy(&names);

  // A 120-character line is read as 99 and 21: here two data lines of one
  // page, so that 63 more make it whole.
  std::string wide = std::string(98, ' ') + "7" + std::string(20, ' ') + "8";
  EXPECT_EQ(120u, wide.size());
  zorCodePage p(0);
  EXPECT_EQ(0, Parse("Wide\n" + wide + "\r\n" + Page("", 62).substr(1), &pages, &line, &p, 0));
  EXPECT_EQ(7u, p.displayChars[0]);
  EXPECT_EQ(8u, p.displayChars[1]);
  EXPECT_EQ(100u, p.displayChars[2]);
  EXPECT_EQ(65, line);
}

TEST_F(CodePages, FormatErrorsStopAtTheirLine) {
  struct Case {
    const char *name;
    std::string text;
    int rc, line, pages;
  };
  const Case cases[] = {
      {"SixtyThreeLinesBeforeAName", Page("One", 63) + Page("Two"), ERRSTR_DC_SECTION_TOO_SHORT, 65, 1},
      {"SixtyFifthLine", Page("One", 65), ERRSTR_DC_SECTION_TOO_LONG, 66, 1},
      {"ShortAtTheEnd", Page("One") + "| note\n" + Page("Two", 10), ERRSTR_DC_SECTION_TOO_SHORT, 77, 2},
      {"DataBeforeAnyName", "1\n2\n" + Page("One"), 0, 67, 1},
      {"Empty", "", 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    int pages = -1, line = -1;
    EXPECT_EQ(c.rc, Parse(c.text, &pages, &line));
    EXPECT_EQ(c.line, line);
    EXPECT_EQ(c.pages, pages);
  }
}

TEST_F(CodePages, TheShippedFileHasItsThreePages) {
  File(zqtest::ReadFile(zqtest::ResourcesDir() + "display.cpt"));
  s_zq_slistr_sl_def names;
  zq_xvtr_slist_init(&names, 8);
  EXPECT_TRUE(zorAddBrailleCodePagesToSLIST(&names));
  ASSERT_EQ(3, zq_xvtr_slist_count(&names));
  EXPECT_STREQ("North American English", zq_xvtr_slist_get_elt(&names, 0, nullptr));
  EXPECT_STREQ("North American English Lower Case", zq_xvtr_slist_get_elt(&names, 1, nullptr));
  EXPECT_STREQ("British", zq_xvtr_slist_get_elt(&names, 2, nullptr));
  zq_xvtr_slist_destroy(&names);

  filetest::LogCatcher log;
  zorCodePage caps(wxString("north american english")), lower(1);
  EXPECT_EQ("", log.All());
  EXPECT_EQ(static_cast<uint32_t>('A'), caps.displayChars[1]);
  EXPECT_EQ(static_cast<uint32_t>('a'), lower.displayChars[1]);
  EXPECT_EQ(static_cast<uint32_t>('='), lower.displayChars[63]);
  // A braille pattern typed or pasted means its cell.
  EXPECT_EQ(L'l', lower.keyToInternal(0x2807));
  EXPECT_EQ(L'l', lower.keyToInternal(L'l'));
  EXPECT_EQ(L'A', lower.keyToInternal(L'A')) << "this page types small letters only";
  EXPECT_EQ(zorGetDefaultBrfEncoding(), wxString("North American English"));
  EXPECT_EQ(zorGetDefaultPrfEncoding(), wxString("MacRoman"));

  wxArrayString all = zorBrailleCodePages();   // built once; this file was the first seen
  ASSERT_GE(all.size(), 1u);
  EXPECT_EQ("12.4 Compatible (CAPS)", all[0]);
}

TEST_F(CodePages, ListControlsOfDialogs) {
  File(Page("Alpha") + Page("Beta") + Page("Gamma"));
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "lists");
  auto *choice = new wxChoice(frame, 700);
  zorCodePage page(2);
  EXPECT_EQ(1, zorIntlFillDisplayCodeList(frame, 700, "display.cpt", &page, false));
  ASSERT_EQ(3u, choice->GetCount());
  EXPECT_EQ("Beta", choice->GetString(1));
  EXPECT_EQ(2, choice->GetSelection());
  EXPECT_EQ(1, zorIntlFillDisplayCodeList(frame, 701, "display.cpt", &page, false)) << "no such control";
  EXPECT_EQ(0, zorIntlFillDisplayCodeList(frame, 700, "", &page, false));
  EXPECT_EQ(0u, choice->GetCount());

  // An index past the pages is reported and becomes 0.
  page.index = 5;
  {
    filetest::LogCatcher log;
    EXPECT_EQ(1, zorIntlFillDisplayCodeList(frame, 700, "display.cpt", &page, false));
    EXPECT_EQ("error 2267;", log.All());
  }
  EXPECT_EQ(0, page.index);
  EXPECT_EQ(0, choice->GetSelection());

  choice->SetSelection(1);
  zorIntlReadDisplayCodeData(frame, 700, &page);
  EXPECT_EQ(1, page.index);
  EXPECT_EQ(100u, page.displayChars[0]);

  {
    filetest::LogCatcher log;
    EXPECT_EQ(0, zorIntlFillDisplayCodeList(frame, 700, "none.cpt", &page, false));
    EXPECT_EQ("error 2201;", log.All());
    File(Page("Short", 3));
    EXPECT_EQ(0, zorIntlFillDisplayCodeList(frame, 700, "display.cpt", &page, true));
    EXPECT_EQ("error 2201;error 2273;", log.All());
  }
  EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame)) << "closed on the error";
}

TEST_F(CodePages, CodedBrailleIntoDisplayCharacters) {
  zorWireDocuments();   // as start-up does: the documents follow the display page
  File(zqtest::ReadFile(zqtest::ResourcesDir() + "display.cpt"));
  wxLogNull quiet;
  globalSettings.displayCodePage.SetIndex(1);   // small letters
  // Code text and its end pass unmapped; the hyphens become "-".
  const uint16_t in[] = {'A', 'b', 0x1C, 'x', 'K', 0x1D, 0x1F, 0x1D, 0xEC41, ' ', 0};
  uint16_t out[16];
  zorUnicharBrailleToNativeCodepage(out, in, 16, true);
  EXPECT_EQ((std::u16string{u"ab\x1cxK-\x1f-- "}), std::u16string(reinterpret_cast<char16_t *>(out)));
  zorUnicharBrailleToNativeCodepage(out, in, 3, false);
  EXPECT_EQ((std::u16string{u"Ab\x1c"}), std::u16string(reinterpret_cast<char16_t *>(out)));

  char bytes[16];
  zorConvertToNativeCodepage(bytes, "AB\x1c" "C\x1f" "C", false, false, 0);
  EXPECT_STREQ("ab\x1c" "C\x1f" "c", bytes);
  uint32_t wide[8];
  const uint32_t win[] = {'L', '=', 'Q', 0};
  zorConvertCharsToNativeCodepage(wide, win, 2, true, true);
  EXPECT_EQ('l', wide[0]);
  EXPECT_EQ('=', wide[1]);
  EXPECT_EQ(0u, wide[2]);
  // The document model draws with the display page's characters.
  EXPECT_EQ(u'l', zorDocModelText::GetCharMap(false)['L']);
  globalSettings.displayCodePage.SetIndex(0);
  EXPECT_EQ(u'L', zorDocModelText::GetCharMap(false)['L']);
  globalSettings.displayCodePage.SetDefault();
}

}  // namespace
