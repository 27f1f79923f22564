// The TeX tokenizer (tokens per context, owned spaces, separators) and the
// template iterator (element kinds, fields, grammar macros, errors).
#include "converters/zqtex_token.h"

#include "converters/zqtex_grammar.h"
#include "converters/zqtex_log.h"
#include "tests/converters/zqtex_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The tokens of src: a word as "w:text", a significant space as "_".
std::string Tokens(const char *context, const std::string &src) {
  TeXtokenizer tok(nullptr);
  std::string out;
  uint64_t p = 0;
  const char *base = src.c_str(), *end = base + src.size();
  for (int guard = 0; guard < 100; guard++) {
    uint64_t s = 0, e = 0;
    int word = 0, space = 0;
    if (!tok.LocateToken(context, p, base + p, end, &s, &e, &word, &space)) break;
    if (!out.empty()) out += ' ';
    out += space ? "_" : (word ? "w:" : "") + src.substr(size_t(p + s), size_t(e - s));
    p += e;
  }
  return out;
}

struct TokenCase {
  const char *context, *src, *want;
};

class TexTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TexTokens, AsTeXReadsThem) {
  const TokenCase &c = GetParam();
  EXPECT_EQ(c.want, Tokens(c.context, c.src)) << c.context << ": " << c.src;
}

const TokenCase kTokenCases[] = {
    {"MATH", "\\alpha x", "\\alpha x"},
    {"MATH", "\\tag*{1}", "\\tag* { 1 }"},
    {"MATH", "\\tagx", "\\tagx"},
    {"MATH", "\\char65 x", "\\char65 x"},
    {"MATH", "\\charx", "\\charx"},
    {"MATH", "{}{ }", "{} { }"},
    {"MATH", "\\{\\}\\\\", "\\{ \\} \\\\"},
    {"MATH", "a%comment\n  b", "a b"},
    {"MATH", "x\\", "x"},               // a lone backslash at the end is no token
    {"MATH", "x\x7f y", "x"},           // a byte MATH does not read ends the tokens
    {"TEXT", "\\foo x", "\\foo w:x"},
    {"TEXT", "a b", "w:a _ w:b"},
    {"TEXT", "\\Foo x", "\\Foo _ w:x"},
    {"TEXT", "a%c\nb", "w:a w:b"},      // a comment is no white space
    {"TEXT", "a %c\nb", "w:a _ w:b"},
    {"TEXT", "\\[ x\\] y", "\\[ w:x \\] w:y"},
    {"TEXT", "x1, $y$", "w:x 1 , _ $ w:y $"},
    {"TEXT", "{}~&", "{} ~ &"},
    {"TEXT", "\\, x", "\\, _ w:x"},
};

INSTANTIATE_TEST_SUITE_P(Table, TexTokens, ::testing::ValuesIn(kTokenCases));

TEST(TexTokenizerTest, TheOwnedSpaceRingHoldsSevenOffsets) {
  TeXtokenizer tok(nullptr);
  for (uint64_t off = 1; off <= 8; off++) tok.SetPrevTokenOwnsSpace(off, 0);
  EXPECT_EQ(0, tok.IsOwnedSpace(1));   // the oldest slot, next to be replaced
  for (uint64_t off = 2; off <= 8; off++) EXPECT_EQ(1, tok.IsOwnedSpace(off)) << off;
  tok.SetPrevTokenOwnsSpace(5, 0);     // already there: nothing moves
  EXPECT_EQ(1, tok.IsOwnedSpace(2));
  tok.SetPrevTokenOwnsSpace(9, 0);
  EXPECT_EQ(0, tok.IsOwnedSpace(2));
  tok.Reset();
  EXPECT_EQ(0, tok.IsOwnedSpace(9));
  EXPECT_EQ(0, tok.IsOwnedSpace(0));
}

TEST(TexTokenizerTest, SeparatorsOnOutput) {
  struct Case {
    const char *prev, *next, *want;
  };
  const Case cases[] = {
      {"\\alpha", "x", " "}, {"\\alpha", "(", ""},  {"\\,", "x", ""}, {"\\;", "2", ""},
      {"\\alpha", "2", " "}, {"a", "x", ""},        {"\\", "x", ""},  {"\\a/", "x", ""},
  };
  for (const Case &c : cases) {
    TeXtokenizer tok(nullptr);
    tok.GetTokenSep(c.prev, uint16_t(strlen(c.prev)));
    const char *sep = tok.GetTokenSep(c.next, uint16_t(strlen(c.next)));
    EXPECT_EQ(std::string(c.want), sep ? sep : "") << c.prev << " then " << c.next;
  }
  auto g = zqtex_test::GrammarFrom("<TOKENIZER_TEX>\n");
  ByteArray out;
  g->OutputToken(out, "\\alpha");
  g->OutputAtom(out, "x");
  g->OutputBytes(out, "(y)", 3);
  std::string longText(200, 'z');   // longer than any token: written whole
  g->OutputBytes(out, longText.c_str(), uint16_t(longText.size()));
  EXPECT_EQ("\\alpha x(y)" + longText, std::string(out.Bytes(), out.GetByteCount()));
  EXPECT_EQ(nullptr, g->GetTokenSep(nullptr, 3));
  EXPECT_EQ(nullptr, g->GetTokenSep("x", 0));
}

// ---- Templates ----

class TexTemplates : public ::testing::Test {
 protected:
  TexTemplates()
      : log_file_(tmpfile()), log_(log_file_),
        grammar_(zqtex_test::GrammarFrom("_two_R(1.1.1,MATH)O(1.1.2,TEXT)\n"
                                         "_self_r(4.4.4)_self_\n"
                                         "_twice_r(4.4.4)_twice__twice_\n"
                                         "_empty_\n")) {}
  ~TexTemplates() override { fclose(log_file_); }
  std::string Logged() {
    fflush(log_file_);
    std::string s;
    rewind(log_file_);
    for (int c; (c = fgetc(log_file_)) != EOF;) s += char(c);
    return s;
  }
  std::vector<int> Kinds(const std::string &tmpl) {
    TmplIterater it(grammar_.get(), tmpl.c_str(), uint16_t(tmpl.size()), &log_);
    std::vector<int> kinds;
    for (int guard = 0; guard < 100; guard++) {
      int k = it.GetNextElement();
      kinds.push_back(k);
      if (k == TmplIterater::kEnd || k == TmplIterater::kUnknown || k == TmplIterater::kBadSyntax)
        break;
    }
    return kinds;
  }
  static std::string Field(const TmplIterater &it, int n) {
    uint16_t len = 0;
    const char *p = it.GetField(n, &len);
    return p ? std::string(p, len) : "(null)";
  }
  FILE *log_file_;
  LogFiler log_;
  std::unique_ptr<Grammar> grammar_;
};

TEST_F(TexTemplates, ErrorsAreLoggedAndThePositionStays) {
  EXPECT_EQ(std::vector<int>({TmplIterater::kRequired, TmplIterater::kUnknown}),
            Kinds("R(1.1.1,MATH)Q(1.2.3)"));
  EXPECT_NE(std::string::npos, Logged().find("\nUnknown template element encountered\n"
                                             "R(1.1.1,MATH)\n"
                                             "             Q(1.2.3)\n"));
  const struct {
    const char *tmpl;
  } bad[] = {{"R(1.2.3,MATH"}, {"R(1.2.3)"}, {"R1.2.3,MATH)"}, {"!open"}, {"_open"},
             {"R(1,2,3)"},     {"L(1.2,(x,a,b,c,d)"}, {"iab"}};
  for (const auto &b : bad)
    EXPECT_EQ(TmplIterater::kBadSyntax, Kinds(b.tmpl).back()) << b.tmpl;
  EXPECT_NE(std::string::npos, Logged().find("\nBad syntax for a template element\n\nR(1.2.3,MATH\n"));
  TmplIterater it(grammar_.get(), "Qx", 2, &log_);
  EXPECT_EQ(TmplIterater::kUnknown, it.GetNextElement());
  EXPECT_EQ(TmplIterater::kUnknown, it.GetNextElement());   // still there
}

TEST_F(TexTemplates, MacroReferencesYieldTheirElementsInPlace) {
  const std::string tmpl = "!\\x!_two_ B(1.1.3,TEXT,{,},) _missing__empty_r(1.1.4)";
  TmplIterater it(grammar_.get(), tmpl.c_str(), uint16_t(tmpl.size()), &log_);
  EXPECT_EQ(TmplIterater::kLiteral, it.GetNextElement());
  EXPECT_EQ("!\\x!", Field(it, 3));
  EXPECT_EQ(TmplIterater::kRequired, it.GetNextElement());
  EXPECT_STREQ("1.1.1", it.GetField(1));
  EXPECT_STREQ("MATH", it.GetField(2));
  EXPECT_EQ(TmplIterater::kOptional, it.GetNextElement());
  EXPECT_STREQ("1.1.2", it.GetField(1));
  EXPECT_STREQ("TEXT", it.GetField(2));
  EXPECT_EQ(TmplIterater::kBucket, it.GetNextElement());
  EXPECT_STREQ("1.1.3", it.GetField(1));
  EXPECT_EQ("{", Field(it, 5));
  EXPECT_EQ("}", Field(it, 6));
  EXPECT_EQ("", Field(it, 7));
  EXPECT_EQ(TmplIterater::kMathElement, it.GetNextElement());   // undefined, empty: skipped
  EXPECT_STREQ("MATH", it.GetField(2));
  EXPECT_EQ(TmplIterater::kEnd, it.GetNextElement());
  EXPECT_EQ(TmplIterater::kEnd, it.GetNextElement());

  // A macro that refers to itself stops at the nesting limit.
  std::vector<int> kinds = Kinds("_self_");
  EXPECT_EQ(TmplIterater::kEnd, kinds.back());
  EXPECT_EQ(size_t(TmplIterater::kMacroDepth) + 1, kinds.size());

  // One that refers to itself twice stops at the walk's count of expansions.
  TmplIterater twice(grammar_.get(), "_twice_", 7, &log_);
  size_t elements = 0;
  int k = 0;
  while ((k = twice.GetNextElement()) != TmplIterater::kEnd && elements < 1000000) ++elements;
  EXPECT_EQ(TmplIterater::kEnd, k);
  EXPECT_EQ(size_t(TmplIterater::kMacroExpansions), elements);
}

TEST_F(TexTemplates, EveryElementKindWithItsFields) {
  const std::string tmpl =
      "L(5.50.1,R(5.50.2,MATH),b1,c1,d1,e1)"
      "L(5.51.1,_two_,,,\\\\,&)"
      "V(5.99.1,TEXT,name,dd,})"
      "T(5.99.3,INHERIT,{,})"
      "I(MATH,!a!,1.0.1)e(!b|c!,1.0.2)E(_two_)ifend"
      "r(4.4.4)";
  TmplIterater it(grammar_.get(), tmpl.c_str(), uint16_t(tmpl.size()), &log_);
  ASSERT_EQ(TmplIterater::kList, it.GetNextElement());
  EXPECT_STREQ("5.50.1", it.GetField(1));
  EXPECT_STREQ("", it.GetField(2));
  EXPECT_EQ("R(5.50.2,MATH)", Field(it, 4));
  EXPECT_EQ("b1", Field(it, 10));
  EXPECT_EQ("c1", Field(it, 5));
  EXPECT_EQ("d1", Field(it, 9));
  EXPECT_EQ("e1", Field(it, 8));
  EXPECT_EQ("(null)", Field(it, 6));
  ASSERT_EQ(TmplIterater::kList, it.GetNextElement());
  EXPECT_EQ("_two_", Field(it, 4));
  EXPECT_EQ("\\\\", Field(it, 9));
  EXPECT_EQ("&", Field(it, 8));
  ASSERT_EQ(TmplIterater::kVariable, it.GetNextElement());
  EXPECT_EQ("n", Field(it, 12));
  EXPECT_EQ("dd", Field(it, 13));
  EXPECT_EQ("}", Field(it, 7));
  ASSERT_EQ(TmplIterater::kTokenRun, it.GetNextElement());
  EXPECT_STREQ("INHERIT", it.GetField(2));
  EXPECT_EQ("{", Field(it, 8));
  EXPECT_EQ("}", Field(it, 7));
  ASSERT_EQ(TmplIterater::kAltStart, it.GetNextElement());
  EXPECT_STREQ("MATH", it.GetField(2));
  EXPECT_STREQ("1.0.1", it.GetField(1));
  EXPECT_EQ("!a!", Field(it, 11));
  ASSERT_EQ(TmplIterater::kAltNext, it.GetNextElement());
  EXPECT_EQ("!b|c!", Field(it, 14));
  EXPECT_STREQ("1.0.2", it.GetField(1));
  EXPECT_STREQ("MATH", it.GetField(2));   // unchanged
  ASSERT_EQ(TmplIterater::kAltDefault, it.GetNextElement());
  EXPECT_EQ("_two_", Field(it, 11));
  EXPECT_STREQ("", it.GetField(1));
  ASSERT_EQ(TmplIterater::kAltEnd, it.GetNextElement());
  ASSERT_EQ(TmplIterater::kMathElement, it.GetNextElement());
  EXPECT_STREQ("4.4.4", it.GetField(1));
  EXPECT_EQ(nullptr, it.GetField(3 + 100, nullptr));
  EXPECT_EQ(TmplIterater::kEnd, it.GetNextElement());

  const std::string alt = "I(MATH,!a!,1)e(!b!,2)e(!c!,3)ifend!z!";
  TmplIterater a(grammar_.get(), alt.c_str(), uint16_t(alt.size()), &log_);
  ASSERT_EQ(TmplIterater::kAltStart, a.GetNextElement());
  EXPECT_EQ(1, a.EndAlternation());
  EXPECT_EQ(TmplIterater::kLiteral, a.GetNextElement());
  EXPECT_EQ("!z!", Field(a, 3));
}

TEST_F(TexTemplates, LongArgumentsAreCutToTheirFields) {
  const std::string tmpl = "R(" + std::string(40, '1') + "," + std::string(80, 'C') + ")";
  TmplIterater it(grammar_.get(), tmpl.c_str(), uint16_t(tmpl.size()), &log_);
  ASSERT_EQ(TmplIterater::kRequired, it.GetNextElement());
  EXPECT_EQ(std::string(23, '1'), it.GetField(1));
  EXPECT_EQ(std::string(57, 'C'), it.GetField(2));
}

TEST_F(TexTemplates, TokenListsAndTemplateLengths) {
  char *list = TmplIterater::MakeTokenList("a|bc|", 5);
  ASSERT_TRUE(list);
  EXPECT_EQ(0, memcmp(list, "a\0bc\0\0\0", 7));
  free(list);
  EXPECT_EQ(nullptr, TmplIterater::MakeTokenList("", 0));
  EXPECT_EQ(3, TmplIterater::GetTmplLen("_x_rest"));
  EXPECT_EQ(10, TmplIterater::GetTmplLen("R(a,(b),c)x"));
  EXPECT_EQ(0, TmplIterater::GetTmplLen("R(a"));
  EXPECT_EQ(0, TmplIterater::GetTmplLen("_open"));
  EXPECT_EQ(0, TmplIterater::GetTmplLen("abc"));
}

}  // namespace
