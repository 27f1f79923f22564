// Coded text on streams: line-end mapping, lines, UTF-8 characters,
// positioned reads and the stream's own formatter.
#include "core/zqios_text.h"

#include "core/zqerr.h"
#include "core/zqios.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_streams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A readable stream over a copy of text.
using Reader = zqtest::ReportedText;

// A growing buffer whose bytes are read back with Text().
struct Writer {
  zqios__s_stream s;
  Writer() {
    zqios_stream_create(&s, nullptr);
    EXPECT_EQ(0, zqios_stream_activate_autobuf(&s, ZQIOS_WRITE_BINARY, 16, 16));
  }
  ~Writer() { zqios_stream_destroy(&s); }
  std::string Text() {
    char *block = nullptr;
    size_t n = 0;
    EXPECT_EQ(0, zqios_stream_capture_buf(&s, &block, 0, &n));
    std::string out(block, n);
    free(block);
    return out;
  }
};

std::string ReadAll(const std::string &in) {
  Reader r(in);
  std::string out;
  for (int c; (c = zqios_stream_gcmt(&r.s)) >= 0;) out += static_cast<char>(c);
  return out;
}

TEST(CodedText, LineEndMapping) {
  EXPECT_EQ("a\n\nb", ReadAll("a\r\rb"));
  EXPECT_EQ("a\nb", ReadAll("a\n\rb"));
  EXPECT_EQ("a\nb", ReadAll("a\r\nb"));
  EXPECT_EQ("a\n\nb", ReadAll("a\n\nb"));
  EXPECT_EQ("a\n", ReadAll("a\r"));
  // Codes, the assisted hyphen, the hard space and two-byte characters pass.
  const std::string coded = "\x1C" "es~Heading\x1F" "a\x1D" "b\x1E\xB0\x31\n";
  EXPECT_EQ(coded, ReadAll(coded));
}

TEST(CodedText, LinesAndTheCharacterThatDidNotFit) {
  Reader r("abc\nd");
  char buf[4];
  ASSERT_NE(nullptr, zqios_fgl(buf, 4, &r.s));
  EXPECT_STREQ("abc", buf);
  ASSERT_NE(nullptr, zqios_fgl(buf, 4, &r.s));
  EXPECT_STREQ("", buf);
  ASSERT_NE(nullptr, zqios_fgl(buf, 4, &r.s));
  EXPECT_STREQ("d", buf);
  EXPECT_EQ(nullptr, zqios_fgl(buf, 4, &r.s));

  // A full line before CR CR: the two line ends stay two.
  Reader cr("abc\r\rx");
  std::vector<std::string> lines;
  while (zqios_fgl(buf, 4, &cr.s)) lines.push_back(buf);
  EXPECT_EQ((std::vector<std::string>{"abc", "", "", "x"}), lines);
}

TEST(CodedText, FileLinesDropCarriageReturns) {
  zqtest::TempDir dir;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("x.txt"), "x\ry\nz"));
  FILE *f = fopen(dir.file("x.txt").c_str(), "rb");
  ASSERT_NE(nullptr, f);
  char buf[16];
  ASSERT_NE(nullptr, fgl(buf, 16, f));
  EXPECT_STREQ("xy", buf);
  ASSERT_NE(nullptr, fgl(buf, 16, f));
  EXPECT_STREQ("z", buf);
  EXPECT_EQ(nullptr, fgl(buf, 16, f));
  fclose(f);
}

TEST(CodedText, Utf8Characters) {
  struct Case { const char *in; int want; };
  const Case cases[] = {
      {"\xC3\xA9", 0xE9},
      {"\xA9", 0xA9},             // a continuation byte alone is its own value
      {"\xF0\x9F", -1},           // the end inside the sequence
      {"\xE2\x82\xAC", 0x20AC},
      {"\r\n", '\n'},
  };
  for (const Case &c : cases) {
    Reader r(c.in);
    EXPECT_EQ(c.want, zqios_stream_gcmt_utf8(&r.s)) << c.in;
  }
  Reader raw("\r\n");
  EXPECT_EQ('\r', zqios_stream_gcw_utf8(&raw.s));

  Writer w;
  EXPECT_EQ(2, zqios_stream_pcmt_utf8(0xE9, &w.s));
  EXPECT_EQ(1, zqios_stream_pcmt_utf8('\n', &w.s));
  EXPECT_EQ(4, zqios_stream_pcw_utf8(0x1F600, &w.s));
  EXPECT_EQ('x', zqios_stream_pcmt('x', &w.s));
  EXPECT_EQ("\xC3\xA9\n\xF0\x9F\x98\x80x", w.Text());
}

TEST(CodedText, PositionedReadKeepsPositionAndPushback) {
  Reader r("0123456789");
  EXPECT_EQ('0', zqios_stream_getc(&r.s));
  zqios_stream_ungetc('0', &r.s);
  char buf[3] = {};
  EXPECT_EQ(3u, zqios_stream_gpbw(buf, 1, 3, &r.s, 5));
  EXPECT_EQ("567", std::string(buf, 3));
  EXPECT_EQ('0', zqios_stream_getc(&r.s));
  EXPECT_EQ('1', zqios_stream_getc(&r.s));
  Writer w;  // cannot be read
  EXPECT_EQ(0u, zqios_stream_gpbw(buf, 1, 3, &w.s, 0));
}

TEST(CodedText, Printf) {
  struct Case { const char *name, *want; std::string got; };
  auto fmt = [](auto... args) {
    Writer w;
    zqios_stream_printf(&w.s, args...);
    return w.Text();
  };
  EXPECT_EQ("-012", fmt("%04d", -12));
  EXPECT_EQ("7   |", fmt("%-4d|", 7));
  EXPECT_EQ("-007", fmt("%-04d", -7));  // zeros win over '-'
  EXPECT_EQ("0xff", fmt("%#x", 255));
  EXPECT_EQ("0", fmt("%#x", 0));
  EXPECT_EQ("ab", fmt("%.2s", "abc"));
  EXPECT_EQ("{D+03A9}", fmt("{D+%04.4X}", 0x3A9));
  EXPECT_EQ("+5 0 -5", fmt("%+d %+d %+d", 5, 0, -5));
  EXPECT_EQ(" 5", fmt("% d", 5));
  EXPECT_EQ("017", fmt("%#o", 15));
  EXPECT_EQ("100%", fmt("100%%"));
  EXPECT_EQ("\x1C" "run\x1F", fmt("%crun%c", 0x1C, 0x1F));
  EXPECT_EQ("ffffffffffffffff", fmt("%hx", -1));
  // 64-bit lengths are not cut, and "ll" does not stop the output.
  EXPECT_EQ("12345678901 after", fmt("%lld after", 12345678901LL));
  EXPECT_EQ("-9223372036854775808", fmt("%ld", static_cast<long>(INT64_MIN)));
  EXPECT_EQ("18446744073709551615", fmt("%lu", static_cast<unsigned long>(UINT64_MAX)));
  // A width beyond the limit is cut, not obeyed.
  EXPECT_EQ(static_cast<size_t>(ZQIOS_PRINTF_WIDTH_MAX), fmt("%99999999d", 1).size());
  int n = 5;
  EXPECT_EQ("x", fmt("x%n", &n));
  EXPECT_EQ(0, n);
  EXPECT_EQ("(null)", fmt("%s", static_cast<const char *>(nullptr)));
}

TEST(CodedText, PrintfWithoutWriterWritesNothing) {
  Reader r("abc");
  zqios_stream_printf(&r.s, "%d", 1);
  EXPECT_EQ(0u, r.s.written);
}

}  // namespace
