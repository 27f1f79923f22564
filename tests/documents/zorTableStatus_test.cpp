// The table texts of the status line from the shipped catalogue, and a text
// the catalogue lacks.
#include "documents/zorTableStatus.h"

#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <cwchar>

namespace {

const std::pair<int, const char *> kKeys[] = {
    {1740, "CURSOR_INFO_TABLE_AUTO"},        {1742, "CURSOR_INFO_TABLE_COL"},
    {1744, "CURSOR_INFO_TABLE_COLUMNAR"},    {1746, "CURSOR_INFO_TABLE_FAILSAFE"},
    {1748, "CURSOR_INFO_TABLE_FENCE_LEFT"},  {1750, "CURSOR_INFO_TABLE_FENCE_RIGHT"},
    {1752, "CURSOR_INFO_TABLE_LINEAR"},      {1754, "CURSOR_INFO_TABLE_LISTED"},
    {1756, "CURSOR_INFO_TABLE_MATRIX"},      {1758, "CURSOR_INFO_TABLE_ROW"},
    {1760, "CURSOR_INFO_TABLE_STAIRSTEP"},   {1762, "CURSOR_INFO_TABLE_SWAPPED"},
    {1764, "CURSOR_INFO_TABLE_TWOPAGE"},     {1766, "CURSOR_INFO_TABLE_UNRELATED"},
};

std::string Text(const wchar_t *w) { return wxString(w).utf8_string(); }

TEST(TableTexts, ReadFromTheShippedCatalogue) {
  apptest::UseCatalogue();
  for (const auto &k : kKeys) apptest::RegisterString(k.first, k.second);
  wcscpy(szRow, L"stale");
  wcscpy(szFailsafe, L"stale");
  EXPECT_TRUE(zorTableReadResStrings());
  EXPECT_EQ(Text(szRow), "Row %d/%d");
  EXPECT_EQ(Text(szFailsafe), "Failsafe %s [%s]");
  EXPECT_EQ(Text(szTableTwoPage), "Two-Page Table");
  EXPECT_EQ(Text(szUnrelated), "Unrelated Columns");

  // The seventh text has no key: the first six are read, the rest stay.
  apptest::RegisterString(1752, "");
  wcscpy(szMatrix, L"old");
  wcscpy(szTableLinear, L"old");
  wcscpy(szAuto, L"old");
  EXPECT_FALSE(zorTableReadResStrings());
  EXPECT_EQ(Text(szMatrix), "Matrix");
  EXPECT_EQ(Text(szTableLinear), "old");
  EXPECT_EQ(Text(szAuto), "old");
  apptest::RegisterString(1752, "CURSOR_INFO_TABLE_LINEAR");
  EXPECT_TRUE(zorTableReadResStrings());
  EXPECT_EQ(Text(szAuto), "%s (Auto)");
}

}  // namespace
