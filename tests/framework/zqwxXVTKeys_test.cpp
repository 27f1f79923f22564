#include "framework/zqwxXVTKeys.h"

#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/translation.h>

#include <fstream>
#include <regex>
#include <set>
#include <ostream>
#include <string>

namespace {

struct NameCase {
  int code;
  const char *name;   // UTF-8
};
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.code; }


// 13 is translated through the shipped catalogue; 9 has no translation there.
const NameCase kNames[] = {
    {13, "Enter"},          {9, "?WXK_TAB?"},         {65, "A"},
    {32, "?WXK_SPACE?"},    {126, "~"},               {127, "Del"},
    {200, "?{U+00C8}?"},    {7, "?{U+0007}?"},        {10, "?{U+000A}?"},
    {0, "?{U+0000}?"},      {417, "?{U+01A1}?"},      {299, "?{U+012B}?"},
    {70000, "?{U+11170}?"}, {312, "End"},             {324, "?WXK_NUMPAD0?"},
    {333, "?WXK_NUMPAD9?"}, {340, "F1"},              {363, "F24"},
    {396, "?WXK_RAW_CONTROL?"}, {397, "?WXK_SPECIAL1?"}, {416, "?WXK_SPECIAL20?"},
};

class KeyName : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyName, IsTheRowsTextOrTheCode) {
  EXPECT_EQ(wxString::FromUTF8(GetParam().name), zqwxGetKeyCodeName(GetParam().code));
}

INSTANTIATE_TEST_SUITE_P(Table, KeyName, ::testing::ValuesIn(kNames),
                         [](const auto &i) { return "Code" + std::to_string(i.param.code); });

TEST(KeyName, NamesGoThroughTheCatalogue) {
  EXPECT_EQ(wxGetTranslation("Enter"), zqwxGetKeyCodeName(13));
  EXPECT_TRUE(wxTranslations::Get()->GetTranslatedString("Enter") != nullptr);   // shipped with a translation
  EXPECT_EQ(nullptr, wxTranslations::Get()->GetTranslatedString("?WXK_TAB?"));    // left to translators
}

// Every row of the table is a message of the shipped catalogue source, and
// the table has a row for 8, 9, 13, 27, 32, 127 and each code from 300 to 416.
TEST(KeyName, EveryRowIsACatalogueMessage) {
  std::string po = zqtest::ReadFile(std::string(ZQ_SOURCE_DIR) + "data/en/framework-keys.po");
  ASSERT_FALSE(po.empty());
  std::set<std::string> ids;
  std::regex msgid("msgid \"([^\"]*)\"");
  for (std::sregex_iterator it(po.begin(), po.end(), msgid), end; it != end; ++it) ids.insert((*it)[1]);
  std::vector<int> codes = {8, 9, 13, 27, 32, 127};
  for (int c = 300; c <= 416; c++) codes.push_back(c);
  ASSERT_EQ(123u, codes.size());
  for (int c : codes) {
    wxString name = zqwxGetKeyCodeName(c);
    EXPECT_NE(wxString("?{U+"), name.Left(4)) << c;
    EXPECT_EQ(1u, ids.count(name.utf8_string())) << c << " " << name;
  }
  EXPECT_EQ(123u, ids.size());
}

struct AccelCase {
  const char *name;
  int flags, code;
  const char *text;
};
void PrintTo(const AccelCase &c, std::ostream *os) { *os << c.name; }


const AccelCase kAccels[] = {
    {"ShiftAltF1", wxACCEL_SHIFT | wxACCEL_ALT, 340, "Shift-Alt-F1"},
    {"CommandN", wxACCEL_CMD, 'N', "Ctrl-N"},
    {"AllThree", wxACCEL_CMD | wxACCEL_SHIFT | wxACCEL_ALT, 'S', "Ctrl-Shift-Alt-S"},
    {"Plain", wxACCEL_NORMAL, 127, "Del"},
    {"UnnamedKey", wxACCEL_CTRL, 9, "Ctrl-?WXK_TAB?"},
};

class AccelText : public ::testing::TestWithParam<AccelCase> {};

TEST_P(AccelText, ModifiersInOrderThenTheKey) {
  const AccelCase &c = GetParam();
  EXPECT_EQ(wxString(c.text), zqwxGetStringFromAccel(wxAcceleratorEntry(c.flags, c.code)));
}

INSTANTIATE_TEST_SUITE_P(Table, AccelText, ::testing::ValuesIn(kAccels),
                         [](const auto &i) { return std::string(i.param.name); });

// wx reads our text back as the same shortcut, which is what lets a menu
// tree be put back.
TEST(AccelText, WxParsesItBack) {
  for (const AccelCase &c : kAccels) {
    if (c.code == 9) continue;   // a name left to translators is no key name of wx
    wxAcceleratorEntry parsed;
    ASSERT_TRUE(parsed.FromString("x\t" + zqwxGetStringFromAccel(wxAcceleratorEntry(c.flags, c.code)))) << c.name;
    EXPECT_EQ(c.flags, parsed.GetFlags()) << c.name;
    EXPECT_EQ(c.code == 340 ? WXK_F1 : c.code == 127 ? WXK_DELETE : c.code, parsed.GetKeyCode()) << c.name;
  }
}

}  // namespace
