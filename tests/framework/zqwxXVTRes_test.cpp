/*
 * Checks how a string number becomes text: the number leads to a registered key, the key to its
 * translation, and the text to a buffer or a list of lines. A key without translation stands for
 * itself, and a number without key is shown in digits. The narrow and wide calls are run side by
 * side, since only the narrow ones depend on the C library's locale. Lists belong to the caller,
 * and each test releases them with the destroy call of their kind.
 */
#include "framework/zqwxXVTRes.h"

#include "core/zqslistr.h"
#include "framework/zqwxXVTMaps.h"
#include "tests/framework/xvt_calls_fixture.h"

#include <gtest/gtest.h>
#include <wx/translation.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Copies the lines into strings, so the result can still be compared after the list is destroyed.
std::vector<std::string> Lines(s_zq_slistr_sl_def *list) {
  std::vector<std::string> lines;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e))
    lines.push_back(zq_xvtr_slist_get(list, e, nullptr));
  return lines;
}

std::vector<std::wstring> WideLines(s_zq_slistr_sl_def *list) {
  std::vector<std::wstring> lines;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e))
    lines.push_back(zq_xvtr_swlist_get(list, e, nullptr));
  return lines;
}

// The catalogue and the registrations are set up once for the suite. 3002 has a key without
// translation, and 3999 is left unregistered on purpose.
class StringResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The prefix has to be added first, because AddCatalog searches the lookup paths as they stand
    // when it is called.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(ZQ_XVT_TEST_CATALOGUES);
    ASSERT_TRUE(wxTranslations::Get()->AddCatalog("xvttest"));
    zqwxXVTRegisterString(3000, "ZQ_TEST_GREETING");
    zqwxXVTRegisterString(3002, "ZQ_TEST_NO_TRANSLATION");
    zqwxXVTRegisterString(3004, "ZQ_TEST_LINES");
    zqwxXVTRegisterString(3006, "ZQ_TEST_ACCENT");
  }
};

}  // namespace

TEST_F(StringResources, TranslatedKeyUntranslatedKeyAndUnregisteredNumber) {
  char narrow[64];
  wchar_t wide[64];
  EXPECT_STREQ("Hello", xvt_res_get_str(3000, narrow, sizeof narrow));
  EXPECT_STREQ(L"Hello", xvt_res_get_str_w(3000, wide, 64));
  EXPECT_STREQ("ZQ_TEST_NO_TRANSLATION", xvt_res_get_str(3002, narrow, sizeof narrow));
  EXPECT_STREQ(L"ZQ_TEST_NO_TRANSLATION", xvt_res_get_str_w(3002, wide, 64));
  EXPECT_STREQ("3999", xvt_res_get_str(3999, narrow, sizeof narrow));
  EXPECT_STREQ(L"3999", xvt_res_get_str_w(3999, wide, 64));
  EXPECT_STREQ("-7", xvt_res_get_str(-7, narrow, sizeof narrow));
}

TEST_F(StringResources, BuffersAreCutAndTerminated) {
  char narrow[8];
  memset(narrow, 'x', sizeof narrow);
  EXPECT_STREQ("Hel", xvt_res_get_str(3000, narrow, 4));
  // Size 4 covers indexes 0 to 3, three letters and the terminator. The filler at index 4 must
  // still be there, or the call wrote past the size it was given.
  EXPECT_EQ('x', narrow[4]);
  wchar_t wide[8];
  wmemset(wide, L'x', 8);
  // For the wide call the size counts characters, not bytes.
  EXPECT_STREQ(L"Hel", xvt_res_get_str_w(3000, wide, 4));
  EXPECT_EQ(L'x', wide[4]);
  // An unregistered number is cut to the buffer too.
  EXPECT_STREQ("12", xvt_res_get_str(12345, narrow, 3));
  // Size 1 holds the terminator only: the number cannot show either.
  EXPECT_STREQ("", xvt_res_get_str(3000, narrow, 1));
}

// A cut inside a multibyte character would leave bytes that convert to
// nothing: the cut falls before the character.
TEST_F(StringResources, NarrowCutKeepsWholeCharacters) {
  xvtcalls::CtypeLocale utf8("C.UTF-8");
  ASSERT_TRUE(utf8.ok());
  char narrow[8];
  // In UTF-8 é takes two bytes, so the text needs 2 + 2 bytes and a fifth for the terminator.
  EXPECT_STREQ("abé", xvt_res_get_str(3006, narrow, 5));   // 4 bytes fit exactly
  EXPECT_STREQ("ab", xvt_res_get_str(3006, narrow, 4));    // é would need bytes 3 and 4
  EXPECT_EQ(wxString::FromUTF8("ab"), wxString(narrow, wxConvLibc));
}

TEST_F(StringResources, TextThatCannotBeConvertedGivesTheNumber) {
  // The plain C locale has no é. The narrow call then gives the number in place of the whole text,
  // not a text with a hole in it; the wide call needs no conversion and still gives the text.
  xvtcalls::CtypeLocale ascii("C");
  ASSERT_TRUE(ascii.ok());
  char narrow[16];
  EXPECT_STREQ("3006", xvt_res_get_str(3006, narrow, sizeof narrow));
  wchar_t wide[16];
  EXPECT_STREQ(L"ab\u00e9", xvt_res_get_str_w(3006, wide, 16));
}

TEST_F(StringResources, ListsOfTheLinesOfAString) {
  s_zq_slistr_sl_def *list = xvt_res_get_str_as_list(3004);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Lines(list));
  EXPECT_EQ(8, list->flags & ZQ_SLIST_DATA_MASK);
  zq_xvtr_slist_destroy(list);   // frees the record too (ASan would see a leak)

  list = xvt_res_get_str_as_list_w(3004);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c"}), WideLines(list));
  zq_xvtr_swlist_destroy(list);

  list = xvt_res_get_str_as_list(3999);   // the number as its one line
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(std::vector<std::string>{"3999"}, Lines(list));
  zq_xvtr_slist_destroy(list);
}

struct SplitCase {
  const char *name;
  const char *text;
  std::vector<std::string> lines;
};
// Makes googletest print the case name in a failure instead of the raw bytes of the struct.
void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }


// A second break character directly after the first belongs to the same break, so three line feeds
// are one pair and one single, with an empty line between them. A break at the end opens no
// further line. In the multibyte case the bytes lie above 0x7F and would be negative as signed
// char, so a signed comparison with 0x20 would wrongly take them for breaks.
const SplitCase kSplits[] = {
    {"TwoLinesEachEnded", "a\nb\n", {"a", "b"}},
    {"CrLfIsOneBreak", "a\r\nb", {"a", "b"}},
    {"TwoLineFeedsAreOneBreak", "a\n\nb", {"a", "b"}},
    {"ThreeLineFeedsLeaveOneEmptyLine", "a\n\n\nb", {"a", "", "b"}},
    {"TabEndsALine", "a\tb", {"a", "b"}},
    {"EmptyTextEmptyList", "", {}},
    {"LeadingBreakEmptyFirst", "\na", {"", "a"}},
    {"NoBreak", "abc", {"abc"}},
    {"MultibyteBytesStayText", "\xc3\xa9\n\xe2\x80\x94", {"\xc3\xa9", "\xe2\x80\x94"}},
};

class SplitLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, NarrowAndWide) {
  const SplitCase &c = GetParam();
  s_zq_slistr_sl_def *list = zq_xvt_split_lines(c.text);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(c.lines, Lines(list));
  zq_xvtr_slist_destroy(list);

  // Held in a variable because the pointer from wc_str() is used after this statement.
  wxString wideText = wxString::FromUTF8(c.text);
  list = zq_xvt_split_lines_w(wideText.wc_str());
  ASSERT_NE(nullptr, list);
  std::vector<std::wstring> want;
  // The expected lines are converted one by one, so the wide split must break at the same places
  // as the narrow one.
  for (const std::string &l : c.lines) want.push_back(wxString::FromUTF8(l).ToStdWstring());
  EXPECT_EQ(want, WideLines(list));
  zq_xvtr_swlist_destroy(list);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, SplitLines, ::testing::ValuesIn(kSplits),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(StringResources, TextOver499BytesIsCutBeforeSplitting) {
  std::string text(600, 'x');
  text[10] = '\n';
  zqwxXVTRegisterString(3008, wxString::FromUTF8(text));   // untranslated: the key is the text
  s_zq_slistr_sl_def *list = xvt_res_get_str_as_list(3008);
  ASSERT_NE(nullptr, list);
  std::vector<std::string> lines = Lines(list);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(10u, lines[0].size());
  // Of the 499 bytes kept, 10 are the first line and 1 is the break, which leaves 488 for the
  // second.
  EXPECT_EQ(499u - 11u, lines[1].size());
  zq_xvtr_slist_destroy(list);

  list = xvt_res_get_str_as_list_w(3008);
  ASSERT_NE(nullptr, list);
  std::vector<std::wstring> wide = WideLines(list);
  ASSERT_EQ(2u, wide.size());
  // The text is plain ASCII, so the limit of 499 characters gives the same lengths as the limit in
  // bytes.
  EXPECT_EQ(499u - 11u, wide[1].size());
  zq_xvtr_swlist_destroy(list);
}
