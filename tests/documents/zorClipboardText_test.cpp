// The clipboard's conversions without a clipboard: coded text to plain text
// by the codes' break classes, the native bytes a selection gives, and
// Unicode text back to coded text.
#include "docdata/zorClipboardData.h"

#include <gtest/gtest.h>

#include <string>

#include "base/zorSettings.h"
#include "docdata/zorClipboard.h"
#include "docdata/zorStyleLinear.h"
#include "editor/doe.h"
#include "tests/documents/edit_fixture.h"

using edittest::Coded;
using edittest::NewEditDocument;
using edittest::Owned;
using edittest::Select;

namespace {

class ClipText : public ::testing::Test {
 protected:
  void SetUp() override {
    edittest::SetupTables();
    saved_ = globalSettings.clipboard;
    globalSettings.clipboard.CopyNative = 1;
    globalSettings.clipboard.CopyUnicode = 1;
    globalSettings.clipboard.CopyBraillePatterns = 0;
  }
  void TearDown() override { globalSettings.clipboard = saved_; }
  // The plain text made from coded text, and what the object offers.
  std::string Plain(const std::string &coded, bool braille, zorClipboardWritingDataObject *o) {
    o->Append(Coded(coded).data(), Coded(coded).size());
    return o->adapt_native_to_text(braille).utf8_string();
  }
  std::string Plain(const std::string &coded, bool braille = false) {
    zorClipboardWritingDataObject o;
    return Plain(coded, braille, &o);
  }
  zorClipboardSettings saved_;
};

TEST_F(ClipText, CodesBecomeLineFeedsByTheirClass) {
  struct {
    const char *coded, *plain;
  } cases[] = {
      {"one[p]two", "one\ntwo"},
      {"[p]one", "\none"},                       // class 4 always breaks
      {"one[tx]two", "onetwo"},                  // class 0
      {"[ind]one[ind]two[ind]", "one\ntwo\n"},   // class 1: after text only
      {"a[es~h1.]b[ee~h1.]c", "a\nb\nc"},        // classes 3 and 7 with a linear style
      {"[es~h1.]b", "b"},                        // no text before the start
      {"a[es~bold]b[ee~bold]c", "abc"},          // a character style
      {"a[<]b[gd]c", "a\nb\nc"},
      {"a\x1e" "b\x1d" "c", "a\xc2\xa0" "bc"},   // hard space U+00A0, assisted hyphen gone
  };
  for (auto &c : cases) EXPECT_EQ(Plain(c.coded), c.plain) << c.coded;
}

TEST_F(ClipText, PortableTextClearsTheTextSeenFlag) {
  bool seen = true;
  EXPECT_EQ(zorClipboardWritingDataObject::PortableTextForCode("p", seen), "\n");
  EXPECT_FALSE(seen);
  EXPECT_EQ(zorClipboardWritingDataObject::PortableTextForCode("hl", seen), "");
  seen = true;
  EXPECT_EQ(zorClipboardWritingDataObject::PortableTextForCode("ptys", seen), "\n");
  EXPECT_EQ(zorClipboardWritingDataObject::PortableTextForCode("ee~x.", seen), "");
  seen = true;
  EXPECT_EQ(zorClipboardWritingDataObject::PortableTextForCode("ee~x", seen), "");
  EXPECT_TRUE(seen);
}

TEST_F(ClipText, BrailleGoesThroughTheCodePageAndOptionallyAsPatterns) {
  // The built-in code page shows letters small, whatever the text's case.
  EXPECT_EQ(Plain("ABC ,d", true), "abc ,d");
  globalSettings.clipboard.CopyBraillePatterns = 1;
  zorClipboardWritingDataObject o;
  EXPECT_EQ(Plain("ab c", true, &o), "ab c") << "the text made keeps the characters";
  wxTextDataObject text;
  ASSERT_TRUE(o.IsSupported(wxDF_UNICODETEXT));
  size_t n = o.GetDataSize(wxDF_UNICODETEXT);
  std::string raw(n, '\0');
  ASSERT_TRUE(o.GetDataHere(wxDF_UNICODETEXT, &raw[0]));
  text.SetData(wxDF_UNICODETEXT, n, raw.data());
  EXPECT_EQ(text.GetText(), wxString(L"\u2801\u2803 \u2809"));
}

TEST_F(ClipText, FormatsFollowTheSettings) {
  globalSettings.clipboard.CopyUnicode = 0;
  zorClipboardWritingDataObject o;
  o.copy_native_from_buf(Coded("x[p]").c_str());
  o.adapt_native_to_text(false);
  EXPECT_TRUE(o.IsSupported(zorNativeDataFormat()));
  EXPECT_FALSE(o.IsSupported(wxDF_UNICODETEXT));
  EXPECT_EQ(wxString(zorNativeDataFormat().GetId()), wxString("org.zindle.zor.native"));
}

TEST_F(ClipText, NativeBytesLeaveUnpairedCodesOut) {
  Owned d(NewEditDocument("ab[es~h1.]cd ef[ee~h1.] [fts~b]x[fte~b]"));
  Select(d, 12, 32);
  zorClipSelection sel;
  zor_cb_adjust_sel(d, &sel);
  zorClipboardWritingDataObject o;
  o.copy_native(d, sel);
  EXPECT_EQ(std::string(o.Data(), o.Length()), " ef x") << "both codes' partners lie outside";
  EXPECT_TRUE(o.IsSupported(zorNativeDataFormat()));
  globalSettings.clipboard.CopyNative = 0;
  zorClipboardWritingDataObject none;
  none.copy_native(d, sel);
  EXPECT_FALSE(none.IsSupported(zorNativeDataFormat()));
}

TEST_F(ClipText, TheBufferGrowsPastItsFirstSize) {
  zorClipboardWritingDataObject o;
  std::string big(5000, 'x');
  EXPECT_TRUE(o.Append(big.data(), big.size()));
  EXPECT_TRUE(o.Append("yz", 2));
  EXPECT_EQ(o.Length(), 5002u);
  o.Clear();
  EXPECT_EQ(o.Length(), 0u);
}

struct PasteCase {
  const char *name;
  const wchar_t *text;
  bool braille;
  const char *want;  // "[" and "]" for the code delimiters
};

const PasteCase kPastes[] = {
    {"ContractionGivesAnApostrophe", L"don\u2019t", false, "don't"},
    {"LineEndsCrLf", L"a\r\nb", false, "a[<][<]b"},
    {"TabAndFormFeed", L"a\tb\fc", false, "a[>]b[pg]c"},
    {"BellIsSkipped", L"a\u0007b", false, "ab"},
    {"PatternsIntoBraille", L"\u2801\u2803\u2800\u28c9", true, "ab c"},  // dots 7 and 8 dropped
    {"LettersIntoBraille", L"ab,", true, "ab,"},
};

class Paste : public ClipText, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(Paste, ConvertsUnicodeToCodedText) {
  const PasteCase &c = GetParam();
  EXPECT_EQ(edittest::Shown(zorCodedTextFromUnicode(wxString(c.text), c.braille)), c.want);
}

INSTANTIATE_TEST_SUITE_P(Table, Paste, ::testing::ValuesIn(kPastes),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ClipText, QuotedWordKeepsItsClosingMarkConverted) {
  std::string out = zorCodedTextFromUnicode(wxString(L"\u2018word\u2019"), false);
  unsigned open1 = 0, open2 = 0, close1 = 0, close2 = 0;
  doeUnicodeToVemsi(0x2018, &open1, &open2);
  doeUnicodeToVemsi(0x2019, &close1, &close2);
  std::string want;
  want += static_cast<char>(open1);
  if (open2) want += static_cast<char>(open2);
  want += "word";
  want += static_cast<char>(close1);
  if (close2) want += static_cast<char>(close2);
  EXPECT_EQ(out, want);
  EXPECT_EQ(out.find('\''), std::string::npos);
  // Patterns into a print document are converted like other characters.
  std::string print = zorCodedTextFromUnicode(wxString(L"\u2801"), false);
  unsigned p1 = 0, p2 = 0;
  doeUnicodeToVemsi(0x2801, &p1, &p2);
  EXPECT_EQ(print.empty(), p1 == 0);
}

TEST(StyleLinear, NameEndsWithAFullStop) {
  EXPECT_TRUE(zorStyleIsLinear("h1."));
  EXPECT_TRUE(zorStyleIsLinear("."));
  EXPECT_FALSE(zorStyleIsLinear("bold"));
  EXPECT_FALSE(zorStyleIsLinear(""));
  EXPECT_FALSE(zorStyleIsLinear(nullptr));
}

}  // namespace
