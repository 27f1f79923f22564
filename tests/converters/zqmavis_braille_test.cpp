// TeX mathematics through the mathematics translation and the shipped
// English tables: the braille of each construct as the Guidelines for
// Technical Material give it, and its back-translation to the same codes.
#include "converters/zqmavis.h"

#include "tests/engines/english_test.h"
#include "tests/support/zqtest_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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
  for (const char *drop : {"\x1cts\x1f", "\x1cte\x1f", "\x1cidle~lfs\x1f", "\x1cidle~lfe\x1f"}) {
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

// The words keep their codes both ways; the comparison sign reads back
// spaced.
const char kSpeedBack[] =
    "\x1cidle~ets\x1fspeed\x1cidle~ete\x1f = \x1c" "fs\x1f\x1cidle~ets\x1f" "distance\x1cidle~ete\x1f\x1c"
    "fl\x1f\x1cidle~ets\x1ftime\x1cidle~ete\x1f\x1c" "fe\x1f";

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
    {"$\\sin^2 x$", ";;;sin9#b x;'", "sin9#b x"},
    // Fractions nest with the same indicators; a numeric fraction may hold
    // a decimal point and a comma; TeX's infix fraction.
    {"$\\frac{\\frac{1}{2}}{x}$", ";(#a/b./x)", "(#a/b./x)", "\x1c" "fs\x1f\xAB\x1c" "fl\x1fx\x1c" "fe\x1f",
     "\x1c" "fs\x1f\xAB\x1c" "fl\x1fx\x1c" "fe\x1f"},
    {"$\\frac{5.7}{2{,}000}$", "#e4g/b1jjj", "#e4g/b1jjj", "5.7/2,000", "5.7/2,000"},
    {"${a+b \\over c}$", ";;(a\"6b./c)", "(a\"6b./c)"},
    {"$$y=\\frac{x}{2}$$", " ;;;y \"7 (x./#b);' ", " y \"7 (x./#b) ",
     "\x1cl\x1f \x1cl\x1fy = \x1c" "fs\x1fx\x1c" "fl\x1f" "2\x1c" "fe\x1f\x1cl\x1f \x1cl\x1f",
     "\x1cl\x1f \x1cl\x1fy = \x1c" "fs\x1fx\x1c" "fl\x1f" "2\x1c" "fe\x1f\x1cl\x1f \x1cl\x1f"},
    // Scripts: the degree sign, a negative exponent grouped, a sign or a
    // bracketed expression as one item, left scripts and both scripts with
    // the subscript first.
    {"$45^\\circ$", "#de^j", "#de^j"},
    {"$10^{-3}$", "#aj9<\"-#c>", "#aj9<\"-#c>", nullptr, "10\x1cps\x1f\xF0" "B3\x1cpe\x1f"},
    {"$\\mathrm{H}^{+}$", ",h;9\"6", ",h9\"6"},
    {"$e^{(x^{2})}$", ";;e9\"<x9#b\">", "e9\"<x9#b\">", "e\x1cps\x1f(x\x1cpe\x1f\x1cps\x1f" "2\x1cpe\x1f)",
     "e\x1cps\x1f(x\x1cpe\x1f\x1cps\x1f" "2\x1cpe\x1f)"},
    {"${}^{238}_{92}\\mathrm{U}$", ";5#ib9#bch,u", "5#ib9#bch,u", "\xED" "9\xED" "2\xF5" "2\xF5" "3\xEC\xA8U"},
    {"$x^{2}_{1}$", "x;5#a9#b", "x5#a9#b", "x\xED" "1\xF5" "2"},
    // The space after a comma; function names contracted and spaced only
    // from a letter, before and after; displayed sums with limits directly
    // under and over.
    {"$\\{1, 2, 3\\}$", "_<#a1 #b1 #c_>", "_<#a1 #b1 #c_>"},
    {"$\\sin A\\cos B$", "s9,a cos,b", "sin,a cos,b"},
    {"$4\\cos 5x$", "#d;cos#ex", "#d;cos#ex"},
    {"$x\\sin 60$", ";x s9#fj", "x sin#fj"},
    {"\\[\\sum_{x=1}^{n}x_{i}^{2}\\]", " ;;,.s.5<x\"7#a>.9nx5i9#b ", " ,.s.5<x\"7#a>.9nx5i9#b "},
    // Comparison signs spaced, a capitals word broken by one marked again;
    // a colon and a prime that would read as contractions.
    {"$3\\in A$", "#c ^e ;,a", "#c ^e ,a", "3 \xF0" "8 A", "3 \xF0" "8 A"},
    {"$AB\\perp CD$", ";;;,,ab #- ,,cd;'", ",,ab #- ,,cd", "AB \xF1U CD", "AB \xF1U CD"},
    {"$x:y$", "x;3y", "x3y"},
    {"$f'(x)$", "f;7\"<x\">", "f7\"<x\">"},
    // Words inside an equation belong to it: with a fraction, two sequences
    // that need grade 1 make a passage.
    {"$\\text{speed}=\\frac{\\text{distance}}{\\text{time}}$", ";;;speed \"7 (distance./time);'",
     "speed \"7 (distance./time)", kSpeedBack, kSpeedBack},
    {"$x \\text{ if } y$", ";;;x if y;'", "x if y", "x\x1cidle~ets\x1f if \x1cidle~ete\x1fy",
     "x\x1cidle~ets\x1f if \x1cidle~ete\x1fy"},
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

// Contracted prose after each construct is contracted as it is without the
// equation before it: whatever state the mathematics opens (grade 1 mode or
// passage, a function's argument, capitals, numeric mode) ends with it.
TEST(TexMathInBraille, ProseAfterEachConstructIsContractedAsAlone) {
  entest::Tables ueb2("ueb2.btb", "ueb2.sct");
  ASSERT_EQ(0, ueb2.rc());
  const std::string prose = "The children were there with the mother, and x and b.";
  const std::string alone = Cells(Flat(ueb2.Run(Codes(prose))));
  ASSERT_EQ(",! *n 7 \"! ) ! \"m1 & ;x & ;b4", alone);
  std::vector<std::string> texs;
  for (const Case &c : kCases)
    if (c.tex[0] == '$' && c.tex[1] != '$' && strchr(c.tex + 1, '$') == c.tex + strlen(c.tex) - 1) texs.push_back(c.tex);
  for (const char *t : {"$\\sin(x)$", "$\\log(x+y)$", "$x$", "$2$", "$\\frac12$", "$AB$", "$\\sin A$", "$x^{2}$"})
    texs.push_back(t);
  for (const std::string &tex : texs) {
    std::string braille = Cells(Flat(ueb2.Run(Codes(tex + " " + prose))));
    EXPECT_TRUE(braille.size() > alone.size() && braille.compare(braille.size() - alone.size(), alone.size(), alone) == 0 &&
                braille[braille.size() - alone.size() - 1] == ' ')
        << tex << ": " << braille;
  }
}

