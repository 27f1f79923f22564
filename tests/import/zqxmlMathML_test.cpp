// The MathML walk: math in, the flat sequence of code elements out.
#include "import/zqxmlMathML.h"

#include "import_fixture.h"
#include "import/zqxmlPackage.h"
#include "tests/support/zqtest_chi.h"

#include <libxml/tree.h>

using namespace zqimptest;

namespace {

const std::string kRootOpen = "<doc xmlns=\"urn:zindle:marked-xml\"><p>";
const std::string kMath = "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">";

std::string Dump(xmlDoc *doc) {
  xmlBuffer *buffer = xmlBufferCreate();
  xmlNodeDump(buffer, doc, xmlDocGetRootElement(doc), 0, 0);
  std::string text((const char *)xmlBufferContent(buffer), size_t(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return text;
}

std::string Walk(const std::string &xml) {
  xmlDoc *doc = zqxml_parse_memory(xml.data(), xml.size(), 0);
  if (!doc) return "NOT XML";
  EXPECT_TRUE(zqxmlMathMLWalkDoc(doc));
  std::string out = Dump(doc);
  xmlFreeDoc(doc);
  return out;
}

// The inside of the math element after the walk, the root declaring
// "zorml" for the marked-XML namespace.
std::string WalkMath(const std::string &inner) {
  std::string out = Walk(kRootOpen + kMath + inner + "</m:math></p></doc>");
  const std::string open =
      "<doc xmlns=\"urn:zindle:marked-xml\" xmlns:zorml=\"urn:zindle:marked-xml\"><p>" + kMath;
  const std::string close = "</m:math></p></doc>";
  if (out.compare(0, open.size(), open) != 0 || out.size() < open.size() + close.size() ||
      out.compare(out.size() - close.size(), close.size(), close) != 0)
    return "UNEXPECTED: " + out;
  return out.substr(open.size(), out.size() - open.size() - close.size());
}

struct Case {
  const char *what, *in, *out;
};

TEST(MathMLWalk, CodeTable) {
  const Case cases[] = {
      {"fraction in a fraction",
       "<m:mfrac><m:mfrac><m:mi>a</m:mi><m:mi>b</m:mi></m:mfrac><m:mi>c</m:mi></m:mfrac>",
       "<zorml:fs1/><zorml:fs/><m:mi>a</m:mi><zorml:fl/><m:mi>b</m:mi><zorml:fe/>"
       "<zorml:fl1/><m:mi>c</m:mi><zorml:fe1/>"},
      {"msup", "<m:msup><m:mi>x</m:mi><m:mn>2</m:mn></m:msup>",
       "<m:mi>x</m:mi><zorml:ps/><m:mn>2</m:mn><zorml:pe/>"},
      {"msub", "<m:msub><m:mi>x</m:mi><m:mn>i</m:mn></m:msub>",
       "<m:mi>x</m:mi><zorml:bs/><m:mn>i</m:mn><zorml:be/>"},
      {"munder and mover",
       "<m:munder><m:mo>lim</m:mo><m:mi>n</m:mi></m:munder>"
       "<m:mover><m:mi>x</m:mi><m:mo>-</m:mo></m:mover>",
       "<m:mo>lim</m:mo><zorml:us/><m:mi>n</m:mi><zorml:ue/>"
       "<m:mi>x</m:mi><zorml:os/><m:mo>-</m:mo><zorml:oe/>"},
      {"mroot puts the index first", "<m:mroot><m:mi>x</m:mi><m:mn>3</m:mn></m:mroot>",
       "<zorml:ixrts/><m:mn>3</m:mn><zorml:ixrtd/><m:mi>x</m:mi><zorml:ixrte/>"},
      {"msqrt keeps its element", "<m:msqrt><m:mi>y</m:mi></m:msqrt>",
       "<zorml:sqrts/><m:msqrt><m:mi>y</m:mi></m:msqrt><zorml:sqrte/>"},
      {"root in a root",
       "<m:msqrt><m:mroot><m:mi>x</m:mi><m:mn>3</m:mn></m:mroot></m:msqrt>",
       "<zorml:sqrts/><m:msqrt><zorml:ixrts1/><m:mn>3</m:mn><zorml:ixrtd1/><m:mi>x</m:mi><zorml:ixrte1/>"
       "</m:msqrt><zorml:sqrte/>"},
      {"inside mrow, a fraction of scripts",
       "<m:mrow><m:mfrac><m:msup><m:mi>x</m:mi><m:mn>2</m:mn></m:msup><m:mn>3</m:mn></m:mfrac>"
       "</m:mrow>",
       "<m:mrow><zorml:fs/><m:mi>x</m:mi><zorml:ps/><m:mn>2</m:mn><zorml:pe/><zorml:fl/>"
       "<m:mn>3</m:mn><zorml:fe/></m:mrow>"},
      {"a fraction without a denominator", "<m:mfrac><m:mi>a</m:mi></m:mfrac>",
       "<zorml:fs/><m:mi>a</m:mi>"},
      // A sum with both limits, as Word packages give it: each limit's
      // opening code stands before its limit.
      {"sum with both limits",
       "<m:mover><m:munder><m:mo>&#x2211;</m:mo><m:mrow><m:mi>i</m:mi></m:mrow></m:munder>"
       "<m:mrow><m:mi>n</m:mi></m:mrow></m:mover>",
       "<m:mo>\xE2\x88\x91</m:mo><zorml:us/><m:mrow><m:mi>i</m:mi></m:mrow><zorml:ue/>"
       "<zorml:os/><m:mrow><m:mi>n</m:mi></m:mrow><zorml:oe/>"},
      {"a fraction as a subscript's base",
       "<m:msub><m:mfrac><m:mi>a</m:mi><m:mi>b</m:mi></m:mfrac><m:mi>c</m:mi></m:msub>",
       "<zorml:fs/><m:mi>a</m:mi><zorml:fl/><m:mi>b</m:mi><zorml:fe/><zorml:bs/><m:mi>c</m:mi>"
       "<zorml:be/>"},
      {"msubsup and munderover: the lower script, then the upper one",
       "<m:msubsup><m:mo>&#x222B;</m:mo><m:mn>0</m:mn><m:mn>1</m:mn></m:msubsup>"
       "<m:munderover><m:mo>&#x2211;</m:mo><m:mi>i</m:mi><m:mi>n</m:mi></m:munderover>",
       "<m:mo>\xE2\x88\xAB</m:mo><zorml:bs/><m:mn>0</m:mn><zorml:be/><zorml:ps/><m:mn>1</m:mn><zorml:pe/>"
       "<m:mo>\xE2\x88\x91</m:mo><zorml:us/><m:mi>i</m:mi><zorml:ue/><zorml:os/><m:mi>n</m:mi><zorml:oe/>"},
      {"a fraction copied with its own declaration keeps the codes' prefix",
       "<mfrac xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>a</mi><mi>b</mi></mfrac>",
       "<zorml:fs/><m:mi>a</m:mi><zorml:fl/><m:mi>b</m:mi><zorml:fe/>"},
      {"text between parts stays in order",
       "<m:msub> <m:mi>x</m:mi> <m:mn>1</m:mn> </m:msub>",
       " <m:mi>x</m:mi> <zorml:bs/><m:mn>1</m:mn><zorml:be/> "},
  };
  for (const Case &c : cases) EXPECT_EQ(WalkMath(c.in), c.out) << c.what;
}

// A table becomes matrix codes around its cells; only fence operators that
// hold the table alone in a row are its fences, and they go.
TEST(MathMLWalk, TablesBecomeMatrixCodes) {
  const std::string row = "<m:mtr><m:mtd><m:mi>a</m:mi></m:mtd><m:mtd><m:mi>b</m:mi></m:mtd></m:mtr>";
  const std::string cells = "<m:mi>a</m:mi><?zor $>`?><m:mi>b</m:mi>";
  struct TableCase {
    std::string what, in, out;
  };
  const TableCase cases[] = {
      {"fenced by operators", ("<m:mrow><m:mo>[</m:mo><m:mtable>" + row + row + "</m:mtable><m:mo>]</m:mo></m:mrow>"),
       ("<m:mrow><?zor $htbs;m`?><?zor $big`?>[<?zor $>`?>" + cells + "<?zor $>`?><?zor $big`?>]<?zor $<`?>" + cells +
        "<?zor $htbe`?></m:mrow>")},
      {"one row, no fences", ("<m:mtable>" + row + "</m:mtable>"),
       ("<?zor $htbs;m`?><?zor $>`?>" + cells + "<?zor $>`?><?zor $htbe`?>")},
      {"a brace on the left only", ("<m:mrow><m:mo>{</m:mo><m:mtable>" + row + "</m:mtable></m:mrow>"),
       ("<m:mrow><?zor $htbs;m`?><?zor $big`?>{<?zor $>`?>" + cells + "<?zor $>`?><?zor $htbe`?></m:mrow>")},
      {"a fence on the right only, an invisible one on the left",
       "<m:mrow><m:mo></m:mo><m:mtable>" + row + "</m:mtable><m:mo>}</m:mo></m:mrow>",
       "<m:mrow><?zor $htbs;m`?><?zor $>`?>" + cells + "<?zor $>`?><?zor $big`?>}<?zor $htbe`?></m:mrow>"},
      {"the divides sign as a determinant's bar",
       "<m:mrow><m:mo>\xE2\x88\xA3</m:mo><m:mtable>" + row + "</m:mtable><m:mo>\xE2\x88\xA3</m:mo></m:mrow>",
       "<m:mrow><?zor $htbs;m`?><?zor $big`?>|<?zor $>`?>" + cells + "<?zor $>`?><?zor $big`?>|<?zor $htbe`?></m:mrow>"},
      {"mfenced", ("<m:mfenced open=\"|\" close=\"|\"><m:mtable>" + row + "</m:mtable></m:mfenced>"),
       ("<m:mfenced open=\"|\" close=\"|\"><?zor $htbs;m`?><?zor $big`?>|<?zor $>`?>" + cells +
        "<?zor $>`?><?zor $big`?>|<?zor $htbe`?></m:mfenced>")},
      {"operators beside a term are no fences",
       ("<m:mrow><m:mo>(</m:mo><m:mtable>" + row + "</m:mtable><m:mo>)</m:mo><m:mi>x</m:mi></m:mrow>"),
       ("<m:mrow><m:mo>(</m:mo><?zor $htbs;m`?><?zor $>`?>" + cells +
        "<?zor $>`?><?zor $htbe`?><m:mo>)</m:mo><m:mi>x</m:mi></m:mrow>")},
      {"a label is no cell, a cell's fraction is marked",
       "<m:mtable><m:mlabeledtr><m:mtd><m:mtext>(1)</m:mtext></m:mtd><m:mtd><m:mfrac><m:mi>a</m:mi>"
       "<m:mi>b</m:mi></m:mfrac></m:mtd></m:mlabeledtr></m:mtable>",
       "<?zor $htbs;m`?><?zor $>`?><zorml:fs/><m:mi>a</m:mi><zorml:fl/><m:mi>b</m:mi><zorml:fe/>"
       "<?zor $>`?><?zor $htbe`?>"},
  };
  for (const TableCase &c : cases) {
    // The root declares "zorml" only where a code element was made.
    std::string out = Walk(kRootOpen + kMath + c.in + "</m:math></p></doc>");
    for (const std::string &open :
         {kRootOpen + kMath,
          "<doc xmlns=\"urn:zindle:marked-xml\" xmlns:zorml=\"urn:zindle:marked-xml\"><p>" + kMath})
      if (!out.compare(0, open.size(), open)) out.erase(0, open.size());
    EXPECT_EQ(c.out + "</m:math></p></doc>", out) << c.what;
  }
}

// A page that is no XML document: each math element is marked as technical
// text, with or without its namespace, its annotations gone; what is not well formed, and
// everything around, stays byte for byte.
TEST(MathMLWalk, PagesHaveTheirMathMarked) {
  const struct {
    const char *what, *in, *out;
  } cases[] = {
      {"a fraction without a namespace", "<p>A <math><mfrac><mi>a</mi><mi>b</mi></mfrac></math> &amp; B</p>",
       "<p>A <math xmlns=\"http://www.w3.org/1998/Math/MathML\" xmlns:zorml=\"urn:zindle:marked-xml\">"
       "<zorml:ts/><zorml:fs/><mi>a</mi><zorml:fl/><mi>b</mi><zorml:fe/><zorml:te/></math> &amp; B</p>"},
      {"annotations go",
       "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mi>x</mi>"
       "<annotation encoding=\"application/x-tex\">x</annotation></semantics></math>",
       "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" xmlns:zorml=\"urn:zindle:marked-xml\"><zorml:ts/><semantics>"
       "<mi>x</mi></semantics><zorml:te/></math>"},
      {"not well formed", "<math><mi>&nbsp;</mi></math><mathx>", "<math><mi>&nbsp;</mi></math><mathx>"},
      {"no end tag", "a <math><mi>x</mi>", "a <math><mi>x</mi>"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.out, zqxmlMathMLMarkPage(c.in, strlen(c.in))) << c.what;
  EXPECT_EQ("", zqxmlMathMLMarkPage(nullptr, 0));
}

// A formula stored only as TeX in an annotation, its presentation empty, is
// read from the TeX; any other annotation is left out, never read as text.
// The translation reads its grammar and characters from the shipped files.
class MathMLWalkWithTex : public zqtest::ShippedCharTable {};

TEST_F(MathMLWalkWithTex, TexAnnotationsStandInForAnEmptyPresentation) {
  const struct {
    const char *what, *in, *out;
  } cases[] = {
      {"empty presentation",
       "<m:semantics><m:mrow/><m:annotation encoding=\"application/x-tex\">\\frac{1}{2}</m:annotation></m:semantics>",
       "<?zor $fs`?>1<?zor $fl`?>2<?zor $fe`?>"},
      {"no presentation at all",
       "<m:semantics><m:annotation encoding=\"TeX\">\\alpha^2</m:annotation></m:semantics>",
       "\xCE\xB1<?zor $ps`?>2<?zor $pe`?>"},
      {"a presentation is read, the annotation dropped",
       "<m:semantics><m:mi>y</m:mi><m:annotation encoding=\"application/x-tex\">x</m:annotation></m:semantics>",
       "<m:semantics><m:mi>y</m:mi></m:semantics>"},
      {"other encodings are dropped",
       "<m:semantics><m:mrow/><m:annotation encoding=\"StarMath 5.0\">x over y</m:annotation></m:semantics>",
       "<m:semantics><m:mrow/></m:semantics>"},
  };
  for (const auto &c : cases) {
    std::string out = Walk(kRootOpen + kMath + c.in + "</m:math></p></doc>");
    const std::string open = kRootOpen + kMath;
    if (!out.compare(0, open.size(), open)) out.erase(0, open.size());
    EXPECT_EQ(std::string(c.out) + "</m:math></p></doc>", out) << c.what;
  }
}

// An equation editor's data may carry its equation as MathML beside its own
// binary form: found with or without a prefix, never in a longer name.
TEST(MathMLWalk, MathMLInEquationData) {
  const std::string bin("\x05\x01\x00<\xFF", 5);
  const struct {
    std::string what, data, want;
  } cases[] = {
      {"plain", bin + "<math><mi>x</mi></math>" + bin, "<math><mi>x</mi></math>"},
      {"prefixed, with attributes",
       bin + "<mml:math xmlns:mml=\"http://www.w3.org/1998/Math/MathML\"><mml:mn>1</mml:mn></mml:math>\xFF",
       "<mml:math xmlns:mml=\"http://www.w3.org/1998/Math/MathML\"><mml:mn>1</mml:mn></mml:math>"},
      {"a longer name", bin + "<mathx>1</mathx>", ""},
      {"no end", bin + "<math><mi>x</mi>", ""},
      {"none", bin, ""},
  };
  for (const auto &c : cases) EXPECT_EQ(c.want, zqxmlMathMLInEquationData(c.data)) << c.what;
}

// An equation object's MathML as the codes the Word reader writes: the
// layout of the file and the invisible operators go, print's own spaces and
// the fences of a matrix stay.
TEST(MathMLWalk, EquationDataAsCodes) {
  const std::string bin("\x05\x01\x00<\xFF", 5);
  const struct {
    std::string what, data;
    bool read;
    std::string want;
  } cases[] = {
      {"laid out", bin + "<math>\n  <msqrt>\n    <mi> x </mi>\n  </msqrt>\n</math>", true, "\x1Csqrts\x1Fx\x1Csqrte\x1F"},
      {"invisible operators", "<math><mi>f</mi><mo>\xE2\x81\xA1</mo><mi>x</mi><mo>\xE2\x81\xA2</mo><mi>y</mi></math>",
       true, "fxy"},
      {"a text's spaces", "<math><mi>a</mi><mtext> if </mtext><mi>b</mi></math>", true, "a if b"},
      {"a matrix", "<math><mo>|</mo><mtable><mtr><mtd><mn>1</mn></mtd></mtr></mtable><mo>|</mo></math>", true,
       "\x1Chtbs;m\x1F\x1C" "big\x1F|\x1C>\x1F" "1\x1C>\x1F\x1C" "big\x1F|\x1Chtbe\x1F"},
      {"not well formed", bin + "<math><mi>x</mo></math>", false, "kept"},
      {"none", bin, false, "kept"},
  };
  for (const auto &c : cases) {
    std::string coded = "kept";
    EXPECT_EQ(c.read, zqxmlMathMLEquationCodes(c.data.data(), c.data.size(), &coded)) << c.what;
    EXPECT_EQ(c.want, coded) << c.what;
  }
}

// A dissolved element's namespace declarations are declared again around the
// children that use them, so the tree still writes out as XML of the same
// meaning.
TEST(MathMLWalk, DissolvedElementsDeclarationsStayInScope) {
  std::string out = Walk("<doc>" + kMath +
                         "<m:mfrac xmlns:q=\"urn:q\"><q:x q:a=\"1\"/><m:mi>b</m:mi></m:mfrac>"
                         "</m:math></doc>");
  xmlDoc *again = zqxml_parse_memory(out.data(), out.size(), 0);
  ASSERT_NE(again, nullptr) << out;
  xmlNode *math = xmlDocGetRootElement(again)->children;
  xmlNode *x = nullptr;
  for (xmlNode *n = math->children; n && !x; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, (const xmlChar *)"x")) x = n;
  ASSERT_NE(x, nullptr) << out;
  ASSERT_NE(x->ns, nullptr) << out;
  EXPECT_STREQ((const char *)x->ns->href, "urn:q");
  ASSERT_NE(x->properties, nullptr);
  ASSERT_NE(x->properties->ns, nullptr) << out;
  EXPECT_STREQ((const char *)x->properties->ns->href, "urn:q");
  xmlFreeDoc(again);
}

TEST(MathMLWalk, NestLevelNames) {
  xmlDoc *doc = zqxml_parse_memory("<a/>", 4, 0);
  zqxmlMathWalkState state;
  state.document = doc;
  struct {
    const char *name;
    int level;
    const char *expected;
  } cases[] = {{"fs", 1, "fs"},   {"fs", 2, "fs1"},          {"fs", 3, "fs2"},
               {"fe", 10, "fe9"}, {"fe", 14, "fe9"},         {"sqrts", 0, "sqrts"},
               {"abcdefghijklmnopqrstuvwxyz", 2, "abcdefghijklmnopqrs"},
               {"abcdefghijklmnopqr", 3, "abcdefghijklmnopqr2"}};
  for (const auto &c : cases) {
    xmlNode *code = zqxmlMathCreateCodeWithNestLevel(state, c.name, c.level);
    ASSERT_NE(code, nullptr);
    EXPECT_STREQ((const char *)code->name, c.expected) << c.name << " " << c.level;
    ASSERT_NE(code->ns, nullptr);
    EXPECT_STREQ((const char *)code->ns->href, ZQXML_MARKED_NS);
    xmlFreeNode(code);
  }
  xmlFreeDoc(doc);
}

TEST(MathMLWalk, DocumentsWithoutMathAreUnchanged) {
  for (const std::string xml :
       {"<doc xmlns=\"urn:zindle:marked-xml\"><p>x<mfrac><mi>a</mi></mfrac></p></doc>",
        "<doc><m:mfrac xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi>a</m:mi>"
        "<m:mi>b</m:mi></m:mfrac></doc>",
        // Inside math, elements of other namespaces and all below them stay.
        "<doc><m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><q><m:mfrac><m:mi>a</m:mi>"
        "<m:mi>b</m:mi></m:mfrac></q></m:math></doc>"}) {
    xmlDoc *doc = zqxml_parse_memory(xml.data(), xml.size(), 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(zqxmlMathMLWalkDoc(doc));
    EXPECT_EQ(Dump(doc), xml);
    xmlFreeDoc(doc);
  }
  RecordingProvider provider;
  zqxmlDocImpl empty(provider, Buf("not xml at all"));
  EXPECT_FALSE(zqxmlMathMLWalk(empty));
}

TEST(MathMLWalk, RootBindingZormlElsewhereStillGetsMarkedCodes) {
  std::string out = Walk("<doc xmlns:zorml=\"urn:other\"><zorml:x/>" + kMath +
                         "<m:msup><m:mi>x</m:mi><m:mn>2</m:mn></m:msup></m:math></doc>");
  EXPECT_EQ(out, "<doc xmlns:zorml=\"urn:other\" xmlns:zorml1=\"urn:zindle:marked-xml\">"
                 "<zorml:x/>" + kMath +
                 "<m:mi>x</m:mi><zorml1:ps/><m:mn>2</m:mn><zorml1:pe/></m:math></doc>");
  // A root that already binds it to the marked-XML namespace is reused.
  std::string reused = Walk("<doc xmlns:zorml=\"urn:zindle:marked-xml\">" + kMath +
                            "<m:msqrt><m:mi>y</m:mi></m:msqrt></m:math></doc>");
  EXPECT_EQ(reused, "<doc xmlns:zorml=\"urn:zindle:marked-xml\">" + kMath +
                        "<zorml:sqrts/><m:msqrt><m:mi>y</m:mi></m:msqrt><zorml:sqrte/>"
                        "</m:math></doc>");
}

}  // namespace
