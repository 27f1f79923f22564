// The codes table against the character and code-name tables the program
// loads, and the list it fills, reads and shows on real controls.
#include "documents/zorCodeList.h"

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cctype>
#include <cstring>
#include <string>

#include "base/zorSettings.h"
#include "base/zorVemsi.h"
#include "editor/pgict.h"
#include "framework/zqwxVemsi.h"
#include "framework/zqwxXVTList.h"
#include "tests/documents/codes/codes_fixture.h"

namespace {

class CodesList : public docwintest::DocWin {
 protected:
  void SetUp() override {
    DocWin::SetUp();
    frame_ = new wxFrame(nullptr, wxID_ANY, "codes list");
    list_ = new wxListBox(frame_, wxID_ANY);
    shown_ = new wxStaticText(frame_, wxID_ANY, "old");
    edit_ = new wxTextCtrl(frame_, wxID_ANY);
  }
  void TearDown() override {
    frame_->Destroy();
    DocWin::TearDown();
  }
  std::string Item(int i) const { return list_->GetString(static_cast<unsigned>(i)).utf8_string(); }

  wxFrame *frame_ = nullptr;
  wxListBox *list_ = nullptr;
  wxStaticText *shown_ = nullptr;
  wxTextCtrl *edit_ = nullptr;
};

int RowOf(const char *label) {
  for (int i = 0; i < ZOR_CODE_ROWS; ++i)
    if (std::strcmp(allCodes[i].label, label) == 0) return i;
  return -1;
}

TEST(CodesTable, RowsAreInTheirFixedOrder) {
  int codes = 0;
  for (const zorCodeRow &r : allCodes) codes += r.isCode;
  EXPECT_EQ(173, codes);
  // The code rows come first, then the characters.
  EXPECT_STREQ("#", allCodes[0].text);
  EXPECT_EQ(1, allCodes[172].isCode);
  EXPECT_EQ(0, allCodes[173].isCode);
  EXPECT_STREQ("CODE_FR_WITH_LEADER", allCodes[ZOR_FLUSH_RIGHT_ROW].label);
  EXPECT_STREQ("fr", allCodes[ZOR_FLUSH_RIGHT_ROW - 1].text);
  EXPECT_STREQ("ypr", allCodes[172].text);
  EXPECT_STREQ("CODE_29", allCodes[173].label);
  EXPECT_STREQ("CODE_03D1", allCodes[295].label);
  // One row is in two categories.
  int both = 0;
  for (const zorCodeRow &r : allCodes) both += r.categories == (ZOR_CODES_MATH | ZOR_CODES_CURRENCY) ? 1 : 0;
  EXPECT_EQ(2, both);
  EXPECT_EQ(ZOR_CODES_MATH | ZOR_CODES_CURRENCY, allCodes[RowOf("CODE_A3")].categories);
  EXPECT_EQ(ZOR_CODES_GREEK, allCodes[RowOf("CODE_0391")].categories);
}

// A row named by a Unicode value holds the vemsi form the character tables give it.
TEST_F(CodesList, CharacterRowsHoldTheirCharactersVemsiForm) {
  int checked = 0;
  for (const zorCodeRow &r : allCodes) {
    const char *hex = r.label + 5;
    if (r.isCode || !std::isxdigit(static_cast<unsigned char>(hex[0])) || std::strlen(hex) < 2 ||
        std::strcmp(r.label, "CODE_29") == 0 || std::strcmp(r.label, "CODE_30") == 0)
      continue;
    unsigned long u = std::strtoul(hex, nullptr, 16);
    if (u == 0x80) u = 0x20AC;  // the euro's place in the Windows code page
    wchar_t wide[2] = {static_cast<wchar_t>(u), 0};
    char vemsi[8] = "";
    size_t n = zorGetVemsi()->FromWChar(vemsi, sizeof vemsi, wide, 1);
    ASSERT_NE(n, wxCONV_FAILED) << r.label;
    EXPECT_EQ(std::string(vemsi, n), std::string(r.text)) << r.label;
    ++checked;
  }
  EXPECT_EQ(115, checked);
}

// Every code the list offers is one the page formatter knows by name.
TEST_F(CodesList, EveryCodeRowIsAKnownCodeName) {
  bool loaded = dolcna != nullptr;
  if (!loaded) {
    ASSERT_EQ(0, pgicti());
  }
  zorDCListFill(list_, ZOR_CODES_ALL, 1);  // reads row 51
  for (const zorCodeRow &r : allCodes) {
    if (!r.isCode) continue;
    std::string name(1, static_cast<char>(std::tolower(static_cast<unsigned char>(r.text[0]))));
    for (const char *p = r.text + 1; *p && !std::strchr("0123456789:;~=", *p) && name.size() < 6; ++p)
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    EXPECT_NE(PGICT_UNKNOWN_TYPE, dolcn_lookup(name.c_str())) << r.text << " as " << name;
  }
  if (!loaded) pgictf();
}

TEST_F(CodesList, AllCategoriesSortedListEveryLabelInItsPlace) {
  zorDCListFill(list_, ZOR_CODES_ALL, 0);
  ASSERT_EQ(ZOR_CODE_ROWS, static_cast<int>(list_->GetCount()));
  for (int i = 1; i < ZOR_CODE_ROWS; ++i)
    EXPECT_LE(list_->GetString(i - 1).CmpNoCase(list_->GetString(i)), 0) << Item(i - 1) << " / " << Item(i);
  for (int row = 0; row < ZOR_CODE_ROWS; ++row) {
    ASSERT_GE(allCodes[row].listPos, 0) << row;
    EXPECT_EQ(wxGetTranslation(allCodes[row].label).utf8_string(), Item(allCodes[row].listPos)) << row;
  }
  // The labels are the catalogue's texts.
  EXPECT_EQ("Set braille page number (pv)", Item(allCodes[RowOf("CODE_PV")].listPos));
}

TEST_F(CodesList, KeepOrderListsTheTableOrder) {
  zorDCListFill(list_, ZOR_CODES_ALL, 1);
  ASSERT_EQ(ZOR_CODE_ROWS, static_cast<int>(list_->GetCount()));
  for (int row = 0; row < ZOR_CODE_ROWS; ++row) EXPECT_EQ(row, allCodes[row].listPos);
  zorDCListFill(list_, ZOR_CODES_GREEK, 1);
  EXPECT_EQ(49, static_cast<int>(list_->GetCount()));
  EXPECT_EQ(0, allCodes[RowOf("CODE_0391")].listPos);
  EXPECT_EQ(-1, allCodes[0].listPos);
}

TEST_F(CodesList, ACategoryNoRowHasListsNothing) {
  zorDCListFill(list_, ZOR_CODES_ALL, 0);
  zorDCListFill(list_, 256, 0);
  EXPECT_EQ(0u, list_->GetCount());
  for (const zorCodeRow &r : allCodes) EXPECT_EQ(-1, r.listPos);
}

TEST_F(CodesList, TheFlushRightRowFollowsItsShortcut) {
  zorDCListFill(list_, ZOR_CODES_LINE, 1);
  EXPECT_STREQ("fr;p~\".", allCodes[ZOR_FLUSH_RIGHT_ROW].text);
  const wchar_t mine[] = L"\x1c" L"fr;p~-\x1f";
  ASSERT_EQ(0, gAppSettings.WriteOneW(L"Shortcuts", L"FlushRightCode", mine, ZQCNF_USER, L"u",
                                      static_cast<int>(sizeof mine)));
  EXPECT_STREQ("fr;p~\".", allCodes[ZOR_FLUSH_RIGHT_ROW].text);  // not before the next fill
  zorDCListFill(list_, ZOR_CODES_LINE, 1);
  EXPECT_STREQ("fr;p~-", allCodes[ZOR_FLUSH_RIGHT_ROW].text);
}

TEST_F(CodesList, TheChosenRowIsReadAndShown) {
  zorDCListFill(list_, ZOR_CODES_ALL, 0);
  struct Case {
    const char *label;
    int isCode;
    const char *text;
    const char *shown;
  };
  const Case kCases[] = {
      {"CODE_PNTR", 1, "pntr", "pntr"},
      {"CODE_00E9", 0, "\x82", "\xC3\xA9"},
      {"CODE_0391", 0, "\xE2\x41", "\xCE\x91"},
  };
  for (const Case &c : kCases) {
    list_->SetSelection(allCodes[RowOf(c.label)].listPos);
    int index = -2, isCode = -1;
    char text[ZOR_CODE_TEXT_SIZE] = "";
    EXPECT_TRUE(zorGetCodeAndDisplay(&index, &isCode, text, sizeof text, list_, shown_)) << c.label;
    EXPECT_EQ(allCodes[RowOf(c.label)].listPos, index);
    EXPECT_EQ(c.isCode, isCode) << c.label;
    EXPECT_STREQ(c.text, text) << c.label;
    EXPECT_EQ(c.shown, shown_->GetLabel().utf8_string()) << c.label;
  }
  list_->SetSelection(wxNOT_FOUND);
  int index = 0, isCode = -1;
  char text[ZOR_CODE_TEXT_SIZE] = "keep";
  EXPECT_FALSE(zorGetCodeAndDisplay(&index, &isCode, text, sizeof text, list_, shown_));
  EXPECT_EQ(-1, index);
  EXPECT_EQ("", shown_->GetLabel().utf8_string());
}

TEST_F(CodesList, CutsFallBetweenCharacters) {
  // "é" is one vemsi byte and two UTF-8 bytes: a cut inside it drops it whole.
  struct Case {
    const char *vemsi;
    size_t size;
    const char *want;
  };
  const Case kCases[] = {
      {"ab\x82", 4, "ab"},          // room for three bytes, "é" needs two
      {"ab\x82", 5, "ab\xC3\xA9"},
      {"ab\x82" "c", 5, "ab\xC3\xA9"},
      {"", 5, ""},
      {"abc", 1, ""},
  };
  for (const Case &c : kCases) {
    char out[16];
    std::memset(out, 'x', sizeof out);
    zorMakeNativeForSLIST(out, c.vemsi, c.size);
    EXPECT_STREQ(c.want, out) << c.vemsi << " " << c.size;
  }
  // The display's 50 bytes: 49 letters and then "é" show the letters alone.
  static char row[64];
  std::string text(49, 'a');
  text += '\x82';
  std::strcpy(row, text.c_str());
  zorCodeRow kept = allCodes[RowOf("CODE_00E9")];
  allCodes[RowOf("CODE_00E9")].text = row;
  zorDCListFill(list_, ZOR_CODES_ALL, 1);
  list_->SetSelection(RowOf("CODE_00E9"));
  char chosen[ZOR_CODE_TEXT_SIZE];
  EXPECT_TRUE(zorGetCodeAndDisplay(nullptr, nullptr, chosen, sizeof chosen, list_, shown_));
  EXPECT_EQ(std::string(49, 'a'), shown_->GetLabel().utf8_string());
  EXPECT_EQ(text, chosen);
  // A vemsi cut never splits a two-byte character either.
  list_->SetSelection(RowOf("CODE_0391"));
  char small[2];
  EXPECT_TRUE(zorGetCodeAndDisplay(nullptr, nullptr, small, sizeof small, list_, shown_));
  EXPECT_STREQ("", small);
  allCodes[RowOf("CODE_00E9")] = kept;
}

TEST_F(CodesList, BlanksInAFieldAreFound) {
  struct Case {
    const char *text;
    bool blank;
  };
  const Case kCases[] = {{"ab c", true}, {"abc", false}, {"", false}};
  for (const Case &c : kCases) {
    edit_->ChangeValue(c.text);
    EXPECT_EQ(c.blank, zorCheckForSpaces(edit_)) << c.text;
  }
  // Only the first 50 bytes count.
  edit_->ChangeValue(wxString(std::string(50, 'a') + " b"));
  EXPECT_FALSE(zorCheckForSpaces(edit_));
}

}  // namespace
