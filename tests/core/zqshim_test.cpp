#include "core/zqshim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

TEST(ZqShim, WideFormatTakesWideStrings) {
  wchar_t out[64];
  _snwprintf(out, 64, L"Menu Item %d (%s)", 7, L"x");
  EXPECT_STREQ(L"Menu Item 7 (x)", out);
  _snwprintf(out, 64, L"%S and %s", "bytes", L"wide");
  EXPECT_STREQ(L"bytes and wide", out);
  _snwprintf(out, 64, L"[%c|%C|%x]", L'\u00e9', 'b', 255);
  EXPECT_STREQ(L"[\u00e9|b|ff]", out);
  _snwprintf(out, 64, L"%d%%", 50);
  EXPECT_STREQ(L"50%", out);
}

TEST(ZqShim, WideFormatRewriting) {
  struct Case { const wchar_t *in, *want; };
  const Case cases[] = {
      {L"%5.2f", L"%f"},
      {L"100%%", L"100%%"},
      {L"50% done", L"50%done"},   // blank dropped: "% d" becomes a conversion
      {L"%-10s|", L"%S|"},
      {L"%ls", L"%S"},
      {L"%ld", L"%ld"},            // kept so a 64-bit value is not cut
      {L"%lld", L"%lld"},
      {L"%04X", L"%X"},            // upper-case hex ends the conversion
      {L"%c%C", L"%lc%c"},         // "%c" is a wide character, as on Windows
  };
  for (const Case &c : cases) {
    wchar_t out[200];
    zq_rewrite_wide_format(c.in, out);
    EXPECT_STREQ(c.want, out) << "format " << std::wstring(c.in).size();
  }
}

TEST(ZqShim, LongArgumentsSurvive) {
  wchar_t out[64];
  _snwprintf(out, 64, L"%ld", 5000000000L);
  EXPECT_STREQ(L"5000000000", out);
}

TEST(ZqShim, RewrittenFormatIsBounded) {
  std::wstring longFormat(500, L'a');
  wchar_t out[200];
  zq_rewrite_wide_format(longFormat.c_str(), out);
  EXPECT_EQ(199u, wcslen(out));
}

TEST(ZqShim, ItoaHonoursRadix) {
  char buf[72];
  EXPECT_STREQ("-12", itoa(-12, buf, 10));
  EXPECT_STREQ("fffffff4", itoa(-12, buf, 16));
  EXPECT_STREQ("1010", itoa(10, buf, 2));
  EXPECT_STREQ("255", itoa(255, buf, 99));  // bad radix: decimal
  EXPECT_STREQ("18446744073709551615", ultoa(~0UL, buf, 10));
  EXPECT_STREQ("-2147483648", itoa(-2147483647 - 1, buf, 10));
}

TEST(ZqShim, NullSafeWideHelpers) {
  EXPECT_EQ(0, zq_wcscasecmp(nullptr, L""));
  EXPECT_EQ(0, zq_wcscasecmp(L"Braille", L"bRAILLE"));
  EXPECT_LT(zq_wcscasecmp(L"a", L"B"), 0);
  EXPECT_EQ(0, zq_wcsncasecmp(L"TableX", L"tabley", 5));
  EXPECT_NE(0, zq_wcsncasecmp(L"TableX", L"tabley", 6));
  EXPECT_EQ(nullptr, zq_wcsdup(nullptr));
  wchar_t *copy = zq_wcsdup(L"abc");
  EXPECT_STREQ(L"abc", copy);
  free(copy);
}

TEST(ZqShim, FullPath) {
  char buf[4096];
  ASSERT_NE(nullptr, _fullpath(buf, "/a/b/../c/./d", sizeof buf));
  EXPECT_STREQ("/a/c/d", buf);
  EXPECT_EQ(nullptr, _fullpath(buf, "/a/b/c", 4));  // does not fit
  const char *home = getenv("HOME");
  if (home && *home) {
    ASSERT_NE(nullptr, _fullpath(buf, "~/x", sizeof buf));
    EXPECT_EQ(std::string(home) + "/x", buf);
  }
}
