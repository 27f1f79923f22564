// TeX mathematics through the mathematics translation and the shipped
// English tables: the braille of each construct as the Guidelines for
// Technical Material give it, and its back-translation to the same codes.
#include "converters/zqmavis.h"

#include "tests/engines/english_test.h"
#include "tests/support/zqtest_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The coded text of tex without the wrapping of every conversion.
std::string Codes(const std::string &tex) {
  entest::Setup();
  zqtest::In in(tex);
  zqtest::Out out;
  EXPECT_EQ(ZQMAV_OK, zqmavis_convert(&out.s, &in.s, nullptr, 0)) << tex;
  std::string s = out.str();
  const std::string head = "\x1c" "tcs\x1f\x1c" "es~para.\x1f", tail = "\x1c" "ee~para.\x1f\x1c" "tce\x1f";
  if (s.compare(0, head.size(), head) == 0) s = s.substr(head.size());
  if (s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0)
    s.resize(s.size() - tail.size());
  return s;
}

std::string Flat(std::string s) {
  for (char &c : s)
    if (c == '\n') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// What the braille reads back as: the codes without the start and end of
// the mathematics, and a function name's codes as the space it stands for.
std::string Expected(std::string codes) {
  for (const char *drop : {"\x1cts\x1f", "\x1cte\x1f", "\x1cidle~lfs\x1f"}) {
    for (size_t at; (at = codes.find(drop)) != std::string::npos;) codes.erase(at, strlen(drop));
  }
  for (size_t at; (at = codes.find("\x1c" "func\x1f")) != std::string::npos;) codes.replace(at, 6, " ");
  // A fraction's level changes no cell: it reads back without its digit.
  for (const char *f : {"\x1c" "fs", "\x1c" "fl", "\x1c" "fe"})
    for (size_t at = codes.find(f); at != std::string::npos; at = codes.find(f, at + 1))
      if (at + 3 < codes.size() && codes[at + 3] >= '1' && codes[at + 3] <= '9' && codes[at + 4] == '\x1f') codes.erase(at + 3, 1);
  return codes;
}

// The cells alone: codes that pass through (text between two pieces of
// mathematics) are the page layout's.
std::string Cells(const std::string &braille) {
  std::string r;
  bool code = false;
  for (char c : braille) {
    if (c == '\x1c') code = true;
    else if (c == '\x1f') code = false;
    else if (!code) r += c;
  }
  return r;
}

// back: what the braille reads back as where that is not the codes: a
// superscript or subscript number in the literary rules' form comes back as
// the print character, a spaced comparison sign spaced.
struct Case {
  const char *tex, *contracted, *uncontracted;
  const char *back = nullptr, *back_uncontracted = nullptr;
};

const Case kCases[] = {
    {"$\\frac{a}{b}$", ";;(a./b)", "(a./b)"},
    {"$\\frac{\\frac{a}{b}}{c}$", ";;((a./b)./c)", "((a./b)./c)"},
    {"$\\sqrt{x+1}$", ";%x\"6#a+", "%x\"6#a+"},
    {"$\\sqrt[3]{y}$", ";;%9#cy+", "%9#cy+"},
    {"$\\sqrt[n+1]{x}$", ";;%9<n\"6#a>x+", "%9<n\"6#a>x+"},
    {"$\\sum_{i=1}^{n} i^2$", ";;,.s5<i\"7#a>9ni9#b", ",.s5<i\"7#a>9ni9#b"},
    {"$x_1$, $x_2$", "x;5#a1 x;5#b", "x5#a1 x5#b", "x\xED" "1\x1Cidle~its\x1F, \x1Cidle~ite\x1Fx\xED" "2"},
    {"$e^{i\\pi}+1=0$", ";;e9<i.p>\"6#a \"7 #j", "e9<i.p>\"6#a \"7 #j", "e\x1Cps\x1Fi\xE2p\x1Cpe\x1F+1 = 0",
     "e\x1Cps\x1Fi\xE2p\x1Cpe\x1F+1 = 0"},
    {"$e^{x^2}$", ";;e9<x9#b>", "e9<x9#b>"},
    {"$x^{-1}$", ";;x9<\"-#a>", "x9<\"-#a>", nullptr, "x\x1Cps\x1F\xF0" "B1\x1Cpe\x1F"},
    {"$\\int_0^1 x^2 dx$", ";;!5#j9#ax9#b;dx", "!5#j9#ax9#b;dx"},
    {"$\\sin^2 x$", "sin;9#b ;x", "sin9#b x", "sin\xF5" "2 x"},
    {"the sum $\\frac{a}{b}$ of the rest", "! sum ;;(a./b) ( ! re/", "the sum (a./b) of the rest"},
};

TEST(TexMathInBraille, EachConstructAsTheGuidelinesGiveItAndBack) {
  entest::Tables ueb2("ueb2.btb", "ueb2.sct"), ueb2b("ueb2b.btb", "ueb2b.sct");
  entest::Tables ueb1("ueb1.btb", "ueb1.sct"), ueb1b("ueb1b.btb", "ueb1b.sct");
  ASSERT_EQ(0, ueb2.rc());
  ASSERT_EQ(0, ueb2b.rc());
  ASSERT_EQ(0, ueb1.rc());
  ASSERT_EQ(0, ueb1b.rc());
  for (const Case &c : kCases) {
    std::string codes = Codes(c.tex);
    std::string contracted = Flat(ueb2.Run(codes)), uncontracted = Flat(ueb1.Run(codes));
    EXPECT_EQ(c.contracted, Cells(contracted)) << c.tex;
    EXPECT_EQ(c.uncontracted, Cells(uncontracted)) << c.tex;
    EXPECT_EQ(c.back ? c.back : Expected(codes), Flat(ueb2b.Run(contracted))) << c.tex;
    EXPECT_EQ(c.back_uncontracted ? c.back_uncontracted : Expected(codes), Flat(ueb1b.Run(uncontracted))) << c.tex;
  }
}

}  // namespace
