/*
 * Checks the conversion between wide text and vemsi bytes in both directions. The helpers Write
 * and Read convert a whole text and repeat each successful call without a destination, so nearly
 * every case also proves that measuring and converting agree. Lengths from FromWChar and ToWChar
 * include the terminator, while those from MB2WC and WC2MB do not. Expected bytes come from the
 * core functions through BytesOf rather than from constants, so the cases do not depend on how a
 * character is encoded.
 */
#include "framework/zqwxVemsi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/zqchi.h"
#include "core/zqstr.h"
#include "tests/support/zqtest_chi.h"

namespace {

// The vemsi bytes of one internal character.
std::string BytesOf(unsigned q) {
  std::string b;
  char c;
  int more = 1;
  // chdids delivers byte i of the character and tells whether another follows. The bound of 4 ends
  // the loop even if it went on saying so.
  for (int i = 0; more && i < 4; ++i) {
    more = chdids(q, i, &c);
    b += c;
  }
  return b;
}

// FromWChar over a NUL-terminated text; the bytes without the NUL, or "FAILED".
std::string Write(const zqwxVemsiBase &v, const std::wstring &text) {
  char out[256];
  size_t n = v.FromWChar(out, sizeof out, text.c_str());
  if (n == wxCONV_FAILED) return "FAILED";
  EXPECT_EQ(n, v.FromWChar(nullptr, 0, text.c_str())) << "a measure differs from the conversion";
  EXPECT_EQ('\0', out[n - 1]);
  // n counts the NUL, so the text is one byte shorter.
  return std::string(out, n - 1);
}

// ToWChar over bytes with their terminating 0.
std::wstring Read(const zqwxVemsiBase &v, const std::string &bytes) {
  wchar_t out[256];
  // The added 1 takes in the terminating 0 that c_str() supplies; without it the result would have
  // no terminator to check.
  size_t n = v.ToWChar(out, 256, bytes.c_str(), bytes.size() + 1);
  if (n == wxCONV_FAILED) return L"FAILED";
  EXPECT_EQ(n, v.ToWChar(nullptr, 0, bytes.c_str(), bytes.size() + 1));
  EXPECT_EQ(L'\0', out[n - 1]);
  return std::wstring(out, n - 1);
}

// Gives the same replacement for whatever character is passed, which lets a test choose between
// ASCII and other text.
class Replace : public zqwxVemsiUnmappedCharHandler {
 public:
  explicit Replace(const wxString &with) : with_(with) {}
  wxString HandleChar(wchar_t) const override { return with_; }

 private:
  wxString with_;
};

const wchar_t kUnmappable = 0x4E00;  // no table maps CJK ideographs

class Vemsi : public zqtest::ShippedCharTable {};

// With the limit 0x1C, a character below it is written as 0x1C, x~U+ with four hexadecimal digits,
// and 0x1F. Reading turns the sequence back into the one character.
TEST_F(Vemsi, PassthroughSequencesBelowTheLimit) {
  zqwxVemsi v(0x1C, false, nullptr);
  struct Case { wchar_t ch; const char *bytes; };
  const Case cases[] = {
      {0x0005, "\x1Cx~U+0005\x1F"},
      {0x001B, "\x1Cx~U+001B\x1F"},
      {0x000A, "\x1Cx~U+000A\x1F"},
  };
  for (const Case &c : cases) {
    std::wstring one(1, c.ch);
    EXPECT_EQ(c.bytes, Write(v, one)) << int(c.ch);
    EXPECT_EQ(one, Read(v, c.bytes)) << int(c.ch);
  }
  // The limit itself and above are written as they are.
  EXPECT_EQ("\x1C" "a", Write(v, L"\x1C" L"a"));
}

TEST_F(Vemsi, ReadingRecognisesSequencesWhateverTheLimit) {
  zqwxVemsi v(0, false, nullptr);
  struct Case { const char *name; std::string bytes; std::wstring text; };
  // Either case of the x, the U and the digits is read. Anything that departs from the form stays
  // in the text character by character. Some literals are split because a hexadecimal escape would
  // otherwise swallow a following letter such as e or a.
  const Case cases[] = {
      {"LowerCase", "\x1Cx~u+00e9\x1F", L"\x00E9"},
      {"CapitalX", "\x1CX~U+00C9\x1F" "a", L"\x00C9" L"a"},
      {"NotHexadecimal", "\x1Cx~u+00g9\x1F", L"\x1Cx~u+00g9\x1F"},
      {"NoClosing", "\x1Cx~U+0041.", L"\x1Cx~U+0041."},
      {"Cut", "\x1Cx~U+00", L"\x1Cx~U+00"},
      {"CodeOfTheText", "\x1C" "es~h1.\x1F", L"\x1C" L"es~h1.\x1F"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.text, Read(v, c.bytes)) << c.name;
  // Without a limit, control characters are single bytes.
  EXPECT_EQ("\x0A", Write(v, L"\x0A"));
}

TEST_F(Vemsi, BaseClassPassthroughIsOneByte) {
  zqwxVemsiBase v(0x20, false, nullptr);
  EXPECT_EQ("\x05", Write(v, L"\x05"));
  EXPECT_EQ(L"\x05" L"a", Read(v, "\x05" "a"));
  EXPECT_EQ(1u, v.GetPassthroughSeqLen());
  // The base class does not read the code form.
  EXPECT_EQ(L"\x1Cx~u+00e9\x1F", Read(v, "\x1Cx~u+00e9\x1F"));
}

// With mapping on, quotation marks get internal codes of their own: U+2019 becomes 0xF5AF and the
// ASCII apostrophe 0xF5AD, while U+02BC takes over 0x0027. With mapping off, the results equal
// those of the global chudi.
TEST_F(Vemsi, QuoteMapping) {
  zqwxVemsi mapped(0, true, nullptr), plain(0, false, nullptr);
  ASSERT_EQ(2u, BytesOf(0xF5AF).size());
  EXPECT_EQ(BytesOf(0xF5AF), Write(mapped, L"\x2019"));
  EXPECT_EQ(BytesOf(static_cast<unsigned>(::chudi(0x2019))), Write(plain, L"\x2019"));
  EXPECT_EQ(0xF5AD, mapped.chudi(L'\''));
  EXPECT_EQ(0x0027, mapped.chudi(0x02BC));
  EXPECT_EQ(::chudi(L'\''), plain.chudi(L'\''));
}

TEST_F(Vemsi, UnmappableCharacters) {
  ASSERT_EQ(ZQCHI_UNMAPPABLE, ::chudi(kUnmappable));
  zqwxVemsi bare(0, false, nullptr);
  std::string star = Write(bare, std::wstring(1, kUnmappable));
  EXPECT_EQ(BytesOf(ZQCHI_UNMAPPABLE), star);
  EXPECT_EQ(L"*", Read(bare, star));

  Replace abc("abc"), accented(L"\x00E9");
  zqwxVemsi withAbc(0, false, &abc), withAccent(0, false, &accented);
  EXPECT_EQ("xabcy", Write(withAbc, std::wstring(L"x") + kUnmappable + L"y"));
  // A replacement must be ASCII. Otherwise the whole conversion fails, and so does measuring it.
  EXPECT_EQ("FAILED", Write(withAccent, std::wstring(1, kUnmappable)));
  EXPECT_EQ(wxCONV_FAILED, withAccent.FromWChar(nullptr, 0, std::wstring(1, kUnmappable).c_str()));
}

TEST_F(Vemsi, ADestinationOneByteShortFailsWithoutWritingPastIt) {
  Replace abc("abc");
  zqwxVemsi v(0x1C, true, &abc);
  const std::wstring texts[] = {L"plain", L"\x05", L"\x2019", std::wstring(1, kUnmappable), L""};
  for (const std::wstring &t : texts) {
    size_t need = v.FromWChar(nullptr, 0, t.c_str());
    ASSERT_NE(wxCONV_FAILED, need);
    char out[64];
    std::memset(out, 0x55, sizeof out);
    // For the empty text need is 1, so this passes a size of 0 with a real buffer. That must fail:
    // only a null destination asks for a measure.
    EXPECT_EQ(wxCONV_FAILED, v.FromWChar(out, need - 1, t.c_str()));
    // Bytes before need - 1 may have been written by the failed call; from there on the fill must
    // be intact.
    for (size_t i = need - 1; i < sizeof out; ++i) ASSERT_EQ(0x55, out[i]) << i;
    EXPECT_EQ(need, v.FromWChar(out, need, t.c_str()));

    // Reading back into one character too few fails as well.
    size_t chars = v.ToWChar(nullptr, 0, out, need);
    wchar_t back[64];
    EXPECT_EQ(wxCONV_FAILED, v.ToWChar(back, chars - 1, out, need));
    EXPECT_EQ(chars, v.ToWChar(back, chars, out, need));
  }
}

TEST_F(Vemsi, ALeadByteBeforeTheTerminatorEndsTheTextAndKeepsTheTerminator) {
  zqwxVemsi v(0, false, nullptr);
  std::string lead = BytesOf(0xF5AF).substr(0, 1);
  std::string src = "a" + lead;  // and its 0
  wchar_t out[8];
  // The fill makes sure that the 0 found at index 1 was written by the call.
  std::wmemset(out, L'#', 8);
  // The unfinished character is dropped and the 0 after it is not taken for its second byte. The
  // count is 2, for the a and the terminator.
  EXPECT_EQ(2u, v.ToWChar(out, 8, src.c_str(), src.size() + 1));
  EXPECT_EQ(L'a', out[0]);
  EXPECT_EQ(L'\0', out[1]);
  EXPECT_EQ(2u, v.ToWChar(nullptr, 0, src.c_str(), wxNO_LEN));
  // Without a terminator in the source, the text just ends.
  EXPECT_EQ(1u, v.ToWChar(out, 8, src.c_str(), src.size()));
}

TEST_F(Vemsi, MB2WCAndWC2MBFallBackToTheCoreConversions) {
  zqwxVemsi v(0, false, nullptr);
  wchar_t wide[8];
  EXPECT_EQ(3u, v.MB2WC(wide, "abc", 8));
  EXPECT_EQ(L"abc", std::wstring(wide));
  EXPECT_EQ(3u, v.MB2WC(nullptr, "abc", 0));
  // Too little room: ToWChar fails and strdsu cuts the text.
  EXPECT_EQ(1u, v.MB2WC(wide, "abc", 2));
  EXPECT_EQ(L"a", std::wstring(wide));

  char bytes[16];
  EXPECT_EQ(2u, v.WC2MB(bytes, L"xy", sizeof bytes));
  EXPECT_STREQ("xy", bytes);
  // A replacement that is not ASCII fails the converter; struds converts.
  Replace accented(L"\x00E9");
  zqwxVemsi failing(0, false, &accented);
  std::wstring text = std::wstring(L"x") + kUnmappable;
  // struds takes its text as unsigned values with a 0 at the end, hence the second copy of the
  // same two characters.
  unsigned values[] = {L'x', kUnmappable, 0};
  char want[16];
  int wantLen = struds(values, want, sizeof want, nullptr);
  ASSERT_GT(wantLen, 0);
  // struds counts the terminator and WC2MB does not, which explains the 1 taken off.
  EXPECT_EQ(static_cast<size_t>(wantLen - 1), failing.WC2MB(bytes, text.c_str(), sizeof bytes));
  EXPECT_EQ(std::string(want), std::string(bytes));
  EXPECT_EQ(static_cast<size_t>(wantLen - 1), failing.WC2MB(nullptr, text.c_str(), 0));
}

// The clone writes U+0005 as a sequence, so it has the limit. Quotes and unmappable characters
// come out as without mapping and handler, so a clone does not need the handler to stay alive.
TEST_F(Vemsi, CloneKeepsTheClassAndLimitOnly) {
  Replace abc("abc");
  zqwxVemsi v(0x1C, true, &abc);
  wxMBConv *c = v.Clone();
  zqwxVemsi *clone = dynamic_cast<zqwxVemsi *>(c);
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ("\x1Cx~U+0005\x1F", Write(*clone, L"\x05"));
  EXPECT_EQ(BytesOf(static_cast<unsigned>(::chudi(0x2019))), Write(*clone, L"\x2019"));
  EXPECT_EQ(BytesOf(ZQCHI_UNMAPPABLE), Write(*clone, std::wstring(1, kUnmappable)));
  delete c;
  zqwxVemsiBase base(0x20, false, nullptr);
  wxMBConv *b = base.Clone();
  EXPECT_EQ(nullptr, dynamic_cast<zqwxVemsi *>(b));
  delete b;
}

TEST_F(Vemsi, WxStringsConvertThroughIt) {
  zqwxVemsi v(0x1C, false, nullptr);
  wxString s(L"\x00E9\x0005", 2);
  wxCharBuffer b = s.mb_str(v);
  EXPECT_EQ(Write(v, L"\x00E9\x0005"), std::string(b.data()));
  EXPECT_EQ(s, wxString(b.data(), v));
}

}  // namespace
