#include "core/zqtok.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zqerr.h"
#include "core/zqios.h"

namespace {

// A read stream over a text, with the tokenizer reset.
class Tok {
 public:
  explicit Tok(const std::string &text) : text_(text) {
    zqerr_report_create(&report_);
    zqios_stream_create(&s_, &report_);
    zqios_stream_activate_buf(&s_, 1, text_.data(), text_.size());
    zqtfpParseInitialize();
  }
  ~Tok() { zqios_stream_destroy(&s_); }
  int Next() { return zqtfpParseNextToken(&s_, buf, sizeof buf, &line); }
  zqios__s_stream *s() { return &s_; }
  char buf[100];
  int line = 0;

 private:
  std::string text_;
  zqerr__s_report report_;
  zqios__s_stream s_;
};

}  // namespace

TEST(ZqTok, Tokens) {
  struct Case { const char *text; std::vector<int> tokens; std::vector<std::string> texts; };
  const Case cases[] = {
      {"width = 12, 8 # comment\n", {401, '=', 402, ',', 402, -1}, {"width", "", "12", "", "8"}},
      {"-5", {'-', 402, -1}, {"", "5"}},
      {"abc\"def\"", {401, 400, -1}, {"abc", "def"}},
      {"12\"x\"", {402, 400, -1}, {"12", "x"}},
      {"\"a\\\"b\\\\c\"", {400, -1}, {"a\"b\\c"}},
      {"\"open", {4}, {"open"}},
      {"_a1 { }", {401, '{', '}', -1}, {"_a1"}},
      {"# only a comment", {-1}, {}},
  };
  for (const Case &c : cases) {
    Tok t(c.text);
    for (size_t i = 0; i < c.tokens.size(); i++) {
      ASSERT_EQ(c.tokens[i], t.Next()) << c.text << " token " << i;
      if (i < c.texts.size() && !c.texts[i].empty()) {
        EXPECT_EQ(c.texts[i], t.buf) << c.text;
      }
    }
  }
}

TEST(ZqTok, LinesOfEveryConvention) {
  Tok t("a\r\nb\rc\n\rd\n\ne");
  std::vector<int> lines;
  while (t.Next() == 401) lines.push_back(t.line);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 5}), lines);
}

TEST(ZqTok, TooLongWord) {
  Tok t("abcdefghijklmnopqrst");
  char small[10];
  EXPECT_EQ(3, zqtfpParseNextToken(t.s(), small, sizeof small, &t.line));
  EXPECT_STREQ("abcdefghi", small);
}

TEST(ZqTok, Assignments) {
  {
    Tok t("= 3, 4");
    int a = 0, b = 0;
    EXPECT_EQ(0, zqtfpParseIntAssignment(t.s(), t.buf, sizeof t.buf, &t.line, 2, &a, &b));
    EXPECT_EQ(3, a);
    EXPECT_EQ(4, b);
  }
  {
    Tok t("= right, middle");
    const char *const keys[] = {"Left", "Right", nullptr};
    int a = 9, b = 9;
    EXPECT_EQ(0, zqtfpParseTokenAssignment(t.s(), t.buf, sizeof t.buf, &t.line, keys, 2, &a, &b));
    EXPECT_EQ(1, a);
    EXPECT_EQ(-1, b);
  }
  {
    Tok t("= \"long text\", 5");
    char a[5], b[5] = "keep";
    EXPECT_EQ(2, zqtfpParseStringAssignment(t.s(), t.buf, sizeof t.buf, &t.line, 2, a, sizeof a,
                                            b, sizeof b));
    EXPECT_STREQ("long", a);
    EXPECT_STREQ("keep", b);
  }
  {
    Tok t("= 99999999999999");  // saturates rather than overflowing
    int a = 0;
    EXPECT_EQ(0, zqtfpParseIntAssignment(t.s(), t.buf, sizeof t.buf, &t.line, 1, &a));
    EXPECT_EQ(2147483647, a);
  }
  {
    Tok t("=");
    int a = 7;
    EXPECT_EQ(1, zqtfpParseIntAssignment(t.s(), t.buf, sizeof t.buf, &t.line, 1, &a));
    EXPECT_EQ(7, a);
  }
  {
    Tok t("110 X 115");
    int w = 0, l = 0;
    EXPECT_EQ(0, zqtfpParsePairInt(t.s(), t.buf, sizeof t.buf, &w, &l, &t.line));
    EXPECT_EQ(110, w);
    EXPECT_EQ(115, l);
  }
}

TEST(ZqTok, SheetValue) {
  struct Case { const char *text; int rc, out, count; int next; };
  const Case cases[] = {
      {"SinglePage 2 ;", 0, 0, 2, ';'},
      {"singlepage ;", 0, 0, -1, ';'},
      {"SinglePage\r\nword", 0, 0, -1, 401},
      {"SinglePage\nword", 0, 0, -1, 401},  // the byte a line end looked at is not lost
      {"DoublePage 3", 0, 1, -1, 402},
      {"Folio", 2, -1, -1, -1},
      {"", 1, -1, -1, -1},
  };
  for (const Case &c : cases) {
    Tok t(c.text);
    int out = -1, count = -1;
    EXPECT_EQ(c.rc, zqtfpParseSheetVal(t.s(), t.buf, sizeof t.buf, &out, &count, &t.line)) << c.text;
    EXPECT_EQ(c.out, out) << c.text;
    EXPECT_EQ(c.count, count) << c.text;
    EXPECT_EQ(c.next, t.Next()) << c.text;
    if (c.next == 401) {
      EXPECT_STREQ("word", t.buf);
      EXPECT_EQ(1, t.line);
    }
  }
}

TEST(ZqTok, LineCounterFollowsEveryLineFeed) {
  Tok t("width = 12, 8 # comment\nheight\n= \"a\nb\"\n");
  while (t.Next() != -1) {
  }
  EXPECT_EQ(4, t.line);
}

// A string cut short leaves its quotes open: the rest reads as tokens, and the
// closing quote, even when it ends a word, closes them instead of opening a
// string that would swallow the rest of the file.
TEST(ZqTok, CutStringClosesAtItsOwnQuote) {
  Tok t("\"abcdefgh ij\" next");
  char small[5];
  EXPECT_EQ(3, zqtfpParseNextToken(t.s(), small, sizeof small, &t.line));
  EXPECT_STREQ("abcd", small);
  EXPECT_EQ(401, t.Next());
  EXPECT_EQ(401, t.Next());
  EXPECT_STREQ("ij", t.buf);
  EXPECT_EQ(401, t.Next());
  EXPECT_STREQ("next", t.buf);
  EXPECT_EQ(-1, t.Next());
}

// The state is one per process: a word ended by a quote leaves the quote
// pushed back, and only zqtfpParseInitialize forgets it before the next file.
TEST(ZqTok, StateIsGlobalUntilInitialized) {
  zqerr__s_report report;
  zqerr_report_create(&report);
  char buf[32];
  int line = 0;
  std::string first = "abc\"", second = "word";
  zqios__s_stream s;
  zqios_stream_create(&s, &report);
  zqios_stream_activate_buf(&s, 1, first.data(), first.size());
  zqtfpParseInitialize();
  EXPECT_EQ(401, zqtfpParseNextToken(&s, buf, sizeof buf, &line));
  zqios_stream_destroy(&s);

  zqios_stream_create(&s, &report);
  zqios_stream_activate_buf(&s, 1, second.data(), second.size());
  EXPECT_EQ(4, zqtfpParseNextToken(&s, buf, sizeof buf, &line));  // the old quote opened a string
  zqios_stream_destroy(&s);

  zqios_stream_create(&s, &report);
  zqios_stream_activate_buf(&s, 1, second.data(), second.size());
  zqtfpParseInitialize();
  EXPECT_EQ(401, zqtfpParseNextToken(&s, buf, sizeof buf, &line));
  EXPECT_STREQ("word", buf);
  zqios_stream_destroy(&s);
}
