// The stylesheet step: documents from the package, "wordrel", "ordinal",
// "run-attributes" in the shipped Word stylesheet, error texts, profiles, reloads, safety of a running stylesheet, and
// zqxml_convert.
#include "import/zqxmlXSL.h"

#include "import_fixture.h"
#include "tests/support/zqtest.h"
#include "import/zqxmlPackage.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <unistd.h>

using namespace zqimptest;

namespace {

// Its prefix is bound to urn:w, the same address Sheet declares, so that //w:t finds the text
// Hello. A change to the address here or there makes the paths select nothing.
const char kDocument[] =
    "<w:document xmlns:w='urn:w'><w:body><w:p><w:t>Hello</w:t></w:p></w:body></w:document>";
// The text differs from that of the main part, so an expected result tells which part a value was
// read from.
const char kFootnotes[] = "<w:footnotes xmlns:w='urn:w'><w:t>Note one</w:t></w:footnotes>";
// The two entries let a lookup pick one that is not the first: rId7 must give media/image1.png,
// not styles.xml. The tests ask for rId99 as the missing id, so it must stay out of here.
const char kRels[] =
    "<Relationships xmlns='urn:rels'>"
    "<Relationship Id='rId1' Target='styles.xml'/>"
    "<Relationship Id='rId7' Target='media/image1.png'/></Relationships>";

// Puts body into the single root template of a complete stylesheet. The text of extra lands inside
// the start tag, so it can hold attributes and namespace declarations but no top-level elements.
// The excluded prefixes keep their declarations out of the result, which is why tests can look for
// a bare <r>; a namespace brought in by extra is not excluded and shows up on the root element.
std::string Sheet(const std::string &body, const std::string &extra = "") {
  return "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
         " xmlns:w='urn:w' xmlns:r='urn:rels' xmlns:z='urn:zindle:xsl-extensions'"
         " xmlns:exsl='http://exslt.org/common' " + extra +
         " exclude-result-prefixes='w r z exsl'>"
         "<xsl:param name='who' select=\"'nobody'\"/>"
         "<xsl:template match='/'>" + body + "</xsl:template></xsl:stylesheet>";
}

// Records what running stylesheets tell it.
class MessagePackage : public zqxmlPackage {
 public:
  explicit MessagePackage(const std::string &path) : zqxmlPackage(W(path), wxFile::read) {}
  // Copies the text out as UTF-8, in the order of the calls, and answers true for each one.
  bool OnProgressMessage(void *, const wxString &text) override {
    texts.push_back(std::string(text.utf8_str()));
    return true;
  }
  // Compares whole texts, not parts of them, so a line feed left at the end or a text cut
  // elsewhere counts as not said.
  bool Said(const std::string &text) const {
    for (const std::string &t : texts)
      if (t == text) return true;
    return false;
  }
  std::vector<std::string> texts;
};

class XSLTest : public PipelineTest {
 protected:
  // The two variants have different file names, so neither overwrites the other in the test's
  // folder. The one without relationships lacks that part altogether, rather than having an empty
  // one.
  std::string Package(bool withRels = true) {
    std::string path = tmp.file(withRels ? "doc.docx" : "norels.docx");
    if (withRels)
      WriteZip(path, {{"word/document.xml", kDocument},
                      {"word/footnotes.xml", kFootnotes},
                      {"word/_rels/document.xml.rels", kRels}});
    else
      WriteZip(path, {{"word/document.xml", kDocument}, {"word/footnotes.xml", kFootnotes}});
    return path;
  }
  // Runs the stylesheet body over word/document.xml of the package; the
  // result as text ("" when the document ended empty).
  std::string Run(const std::string &body, MessagePackage &package, bool *ok = nullptr,
                  zqxmlTransformParams *params = nullptr, const std::string &extra = "") {
    // Each call writes sheet.xsl again and loads it into a new step, so a test may call Run in a
    // loop with different bodies without meeting an earlier compiled stylesheet.
    File("sheet.xsl", Sheet(body, extra));
    zqxmlTransformerXSLStep step("sheet.xsl");
    zqxmlTransformer transformer("");
    // A fatal assertion needs a function returning void, so this one only records the failure and
    // the run goes on to Apply.
    EXPECT_TRUE(step.Load(transformer));
    zqxmlPackageLoader loader(package);
    // The loaded tree is handed to doc, and nothing here frees it. Apply then puts the result in
    // its place, so the text read from doc below is the output of the stylesheet and no longer the
    // part.
    zqxmlDocImpl doc(provider, loader.Load("word/document.xml"));
    bool applied = step.Apply(package, doc, provider, params);
    if (ok) *ok = applied;
    return Str(doc.GetCharData());
  }
  RecordingProvider provider;
};

TEST_F(XSLTest, MarkedXmlFromTheDocumentWithFootnotesAndRelationships) {
  MessagePackage package(Package());
  zqxmlTransformParams params;
  // The value is plain text and not an XPath expression. Its apostrophe would end a string literal
  // put in single quotes, so the result shows that it arrives whole.
  params.AddParam("who", "it's", true);
  bool ok = false;
  // Each element of the result checks one source: the main part, a second part through document(),
  // a relationship's name and target, an id that is not there (count 0), and the parameter, which
  // replaces the default 'nobody'.
  std::string out = Run(
      "<doc xmlns='urn:zindle:marked-xml'><p><xsl:value-of select='//w:t'/></p>"
      "<note><xsl:value-of select=\"document('word/footnotes.xml')//w:t\"/></note>"
      "<rel><xsl:value-of select=\"local-name(z:wordrel('rId7'))\"/>:"
      "<xsl:value-of select=\"z:wordrel('rId7')/@Target\"/></rel>"
      "<none><xsl:value-of select=\"count(z:wordrel('rId99'))\"/></none>"
      "<who><xsl:value-of select='$who'/></who></doc>",
      package, &ok, &params);
  EXPECT_TRUE(ok);
  EXPECT_NE(out.find("<doc xmlns=\"urn:zindle:marked-xml\"><p>Hello</p><note>Note one</note>"
                     "<rel>Relationship:media/image1.png</rel><none>0</none>"
                     "<who>it's</who></doc>"),
            std::string::npos)
      << out;
}

TEST_F(XSLTest, WordrelWithoutRelationshipsGivesNothingAndTheTransformGoesOn) {
  MessagePackage package(Package(false));
  bool ok = false;
  // The lookup is made twice, so the second call meets whatever state the first one left. The
  // expected 00go is two empty counts followed by the literal text, which shows that the template
  // ran to its end.
  std::string out = Run("<r><xsl:value-of select=\"count(z:wordrel('rId7'))\"/>"
                        "<xsl:value-of select=\"count(z:wordrel('rId1'))\"/>go</r>",
                        package, &ok);
  EXPECT_TRUE(ok);
  EXPECT_NE(out.find("<r>00go</r>"), std::string::npos) << out;
}

TEST_F(XSLTest, WordrelTakesExactlyOneArgument) {
  xmlDoc *doc = zqxml_parse_memory("<a/>", 4, 0);
  ASSERT_NE(doc, nullptr);
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  const xmlChar *ns = (const xmlChar *)ZQXML_XSL_EXT_NS;
  xmlXPathRegisterNs(ctx, (const xmlChar *)"z", ns);
  // The function is registered by hand in a bare XPath context, so it runs with no transform
  // around it.
  xmlXPathRegisterFuncNS(ctx, (const xmlChar *)"wordrel", ns, &zqxmlXSLExtension::wordrel);
  for (const char *expr : {"z:wordrel()", "z:wordrel('a', 'b')"}) {
    // The context keeps its last error between evaluations. Without the reset, the error code of
    // the first expression would satisfy the check for the second.
    xmlResetError(&ctx->lastError);
    xmlXPathObjectPtr result = xmlXPathEvalExpression((const xmlChar *)expr, ctx);
    EXPECT_EQ(result, nullptr) << expr;
    // Normally null here, which the call accepts; it matters only when the check above has failed
    // and there is a result to release.
    xmlXPathFreeObject(result);
    EXPECT_EQ(ctx->lastError.code, XML_XPATH_INVALID_ARITY) << expr;
  }
  // Outside a transform there are no relationships: an empty node set.
  xmlXPathObjectPtr one = xmlXPathEvalExpression((const xmlChar *)"z:wordrel('rId7')", ctx);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->type, XPATH_NODESET);
  EXPECT_EQ(xmlXPathNodeSetGetLength(one->nodesetval), 0);
  xmlXPathFreeObject(one);
  xmlXPathFreeContext(ctx);
  xmlFreeDoc(doc);

  // In a stylesheet the error stops the transform.
  MessagePackage package(Package());
  // Starts as true, so the later check for false can pass only if Run has stored a failure in it.
  bool ok = true;
  EXPECT_EQ(Run("<r><xsl:value-of select='count(z:wordrel())'/></r>", package, &ok), "");
  EXPECT_FALSE(ok);
}

// The numbers ordinal gives are those of count(preceding::name) + 1, which
// the stylesheet works out beside them for every element: names apart,
// namespaces apart, an element inside one of its own name, and the elements
// of a second document.
TEST_F(XSLTest, OrdinalNumbersElementsAsThePrecedingAxisCountsThem) {
  // In document order the six w:ref elements get 1, 2, 3, 3, 4 and 6. The outer one has two before
  // it, so it is 3; the first one inside it also has only those two, as an ancestor does not
  // precede its descendants, so it is 3 again. The next inner one is 4. The last comes after all
  // five, the outer one closed by then, and is 6. The v:ref elements are counted apart: 1 and 2.
  const char doc[] =
      "<w:document xmlns:w='urn:w' xmlns:v='urn:v'><w:body>"
      "<w:p><w:r><w:ref/><w:t>a</w:t></w:r><v:ref/><w:r><w:ref/></w:r></w:p>"
      "<w:ref><w:ref/><w:p><w:ref/></w:p></w:ref>"
      "<w:p><v:ref/><w:r><w:ref/></w:r></w:p></w:body></w:document>";
  // The second document starts counting at 1 again: its two w:ref elements are 1 and 2, and do not
  // continue from the 6 of the main part.
  const char notes[] = "<w:notes xmlns:w='urn:w'><w:ref/><w:x><w:ref/></w:x></w:notes>";
  std::string path = tmp.file("ordinal.docx");
  WriteZip(path, {{"word/document.xml", doc}, {"word/footnotes.xml", notes}});
  MessagePackage package(path);
  bool ok = false;
  // An element whose two numbers differ writes a bracketed note between the start of r and refs.
  // The expected text begins with the closing bracket of r's start tag directly before refs, so it
  // matches only when there are no notes. It does not name r in full, because r carries the
  // declaration of v. The last two elements check the argument: of several nodes the first in
  // document order counts, and an empty set or a text node gives 0.
  std::string out = Run(
      "<r><xsl:for-each select=\"//* | document('word/footnotes.xml')//*\">"
      "<xsl:variable name='by-axis' select='count(preceding::*[local-name() = local-name(current()) and "
      "namespace-uri() = namespace-uri(current())]) + 1'/>"
      "<xsl:if test='z:ordinal(.) != $by-axis'>[<xsl:value-of select='name()'/>: "
      "<xsl:value-of select='z:ordinal(.)'/> for <xsl:value-of select='$by-axis'/>]</xsl:if></xsl:for-each>"
      "<refs><xsl:for-each select='//w:ref'><xsl:value-of select='z:ordinal(.)'/>,</xsl:for-each>"
      "<xsl:for-each select=\"document('word/footnotes.xml')//w:ref\">"
      "<xsl:value-of select='z:ordinal(.)'/>,</xsl:for-each></refs>"
      "<v><xsl:for-each select='//v:ref'><xsl:value-of select='z:ordinal(.)'/>,</xsl:for-each></v>"
      "<first><xsl:value-of select='z:ordinal(//w:p)'/></first>"
      "<none><xsl:value-of select='z:ordinal(//w:nothing)'/>,"
      "<xsl:value-of select='z:ordinal(//w:t/text())'/></none></r>",
      package, &ok, nullptr, "xmlns:v='urn:v'");
  EXPECT_TRUE(ok);
  // The outer w:ref of the body is no preceding node of the two inside it.
  EXPECT_NE(out.find("><refs>1,2,3,3,4,6,1,2,</refs><v>1,2,</v><first>1</first><none>0,0</none></r>"),
            std::string::npos)
      << out;
}

TEST_F(XSLTest, OrdinalTakesOneNodeSet) {
  MessagePackage package(Package());
  // No argument, one too many, and a string in place of a node set. Each has to stop the transform
  // and leave an empty document, not yield a number.
  for (const char *call : {"z:ordinal()", "z:ordinal(//w:t, //w:t)", "z:ordinal('w:t')"}) {
    bool ok = true;
    EXPECT_EQ(Run(std::string("<r><xsl:value-of select=\"") + call + "\"/></r>", package, &ok), "") << call;
    EXPECT_FALSE(ok) << call;
  }
  // Outside a transform the document is walked for the call.
  xmlDoc *doc = zqxml_parse_memory("<a><b/><c><b/></c><b/></a>", 26, 0);
  ASSERT_NE(doc, nullptr);
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  const xmlChar *ns = (const xmlChar *)ZQXML_XSL_EXT_NS;
  xmlXPathRegisterNs(ctx, (const xmlChar *)"z", ns);
  xmlXPathRegisterFuncNS(ctx, (const xmlChar *)"ordinal", ns, &zqxmlXSLExtension::ordinal);
  // The parentheses matter: they take the last b of the whole document. Without them the predicate
  // applies per parent and selects two nodes, the one inside c and the final one.
  xmlXPathObjectPtr last = xmlXPathEvalExpression((const xmlChar *)"z:ordinal((//b)[last()])", ctx);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->type, XPATH_NUMBER);
  // Two b elements come before it, one of them nested in c, so the number is 2 + 1 = 3.
  EXPECT_EQ(last->floatval, 3);
  xmlXPathFreeObject(last);
  xmlXPathFreeContext(ctx);
  xmlFreeDoc(doc);
}

// The shipped Word stylesheet gives each code of a run the attributes of
// the run's properties: which letters are on and off whatever their order,
// the first style, font and language, braille fonts in lower case, and what
// the import's settings leave out.
TEST_F(XSLTest, RunCodesCarryTheAttributesOfTheirProperties) {
  // The shipped stylesheet matches elements by this namespace, so the small documents bound to
  // urn:w would not do here.
  const std::string W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  // Each run holds a text and a tab, and both codes must carry the same attributes. Properties
  // given as u, i, b still come out as biu. With b both on and off, the off value wins and b
  // appears in attribreset alone. In the last case the settings drop the bold and italic letters
  // that are switched on, yet the off value of i still gives attribreset i.
  struct Case {
    const char *name, *properties;
    // Names and values in turn, without the closing null. The values are XPath expressions, hence
    // the inner quotes around true.
    std::vector<const char *> params;
    const char *expected;  // the paragraph of the run <w:t>x</w:t><w:tab/>
  } cases[] = {
      {"none", "", {}, "<p><text>x</text><text><zor:tab/></text></p>"},
      {"empty properties", "<w:rPr/>", {}, "<p><text>x</text><text><zor:tab/></text></p>"},
      {"bold", "<w:rPr><w:b/></w:rPr>", {},
       "<p><text attribset=\"b\">x</text><text attribset=\"b\"><zor:tab/></text></p>"},
      {"letters in their own order", "<w:rPr><w:u w:val=\"single\"/><w:i w:val=\"1\"/><w:b w:val=\"true\"/></w:rPr>", {},
       "<p><text attribset=\"biu\">x</text><text attribset=\"biu\"><zor:tab/></text></p>"},
      {"off values", "<w:rPr><w:b w:val=\"0\"/><w:i w:val=\"off\"/><w:u w:val=\"none\"/></w:rPr>", {},
       "<p><text attribreset=\"biu\">x</text><text attribreset=\"biu\"><zor:tab/></text></p>"},
      {"an off value wins over an on one", "<w:rPr><w:b/><w:b w:val=\"false\"/><w:i/></w:rPr>", {},
       "<p><text attribset=\"i\" attribreset=\"b\">x</text><text attribset=\"i\" attribreset=\"b\"><zor:tab/></text></p>"},
      {"style, font, language in that order",
       "<w:rPr><w:lang w:val=\"fr-FR\"/><w:rFonts w:hAnsi=\"Courier New\"/><w:rStyle w:val=\"A&amp;B\"/><w:rStyle w:val=\"Second\"/></w:rPr>", {},
       "<p><text class=\"A&amp;B\" font=\"Courier New\" lng=\"fr-FR\">x</text>"
       "<text class=\"A&amp;B\" font=\"Courier New\" lng=\"fr-FR\"><zor:tab/></text></p>"},
      {"a style without a name is none", "<w:rPr><w:rStyle/><w:lang w:eastAsia=\"ja\"/></w:rPr>", {},
       "<p><text>x</text><text><zor:tab/></text></p>"},
      {"ascii before hAnsi, braille fonts lower case",
       "<w:rPr><w:rFonts w:eastAsia=\"X\"/><w:rFonts w:hAnsi=\"Arial\" w:ascii=\"SimBRAILLE\"/></w:rPr>", {},
       "<p><text font=\"simbraille\">x</text><text font=\"simbraille\"><zor:tab/></text></p>"},
      {"pipcell fonts", "<w:rPr><w:rFonts w:ascii=\"PipCell Ä\"/></w:rPr>", {},
       "<p><text font=\"pipcell Ä\">x</text><text font=\"pipcell Ä\"><zor:tab/></text></p>"},
      {"what the settings leave out",
       "<w:rPr><w:b/><w:i/><w:u/><w:i w:val=\"0\"/><w:lang w:val=\"de\"/></w:rPr>",
       {"ignore_bold", "'true'", "ignore_italics", "'true'", "ignore_lang", "'true'"},
       "<p><text attribset=\"u\" attribreset=\"i\">x</text><text attribset=\"u\" attribreset=\"i\"><zor:tab/></text></p>"},
  };
  std::string sheet = zqtest::ResourcesDir() + "word2007.xsl";
  for (const Case &c : cases) {
    // The properties come first in the run, before the text and the tab they apply to. The package
    // gets this one part only, with no styles or relationships.
    std::string document = "<w:document xmlns:w='" + W + "'><w:body><w:p><w:r>" + c.properties +
                           "<w:t>x</w:t><w:tab/></w:r></w:p></w:body></w:document>";
    std::string package = tmp.file("run.docx"), output = tmp.file("run.xml");
    WriteZip(package, {{"word/document.xml", document}});
    // The case is const, so its list is copied before the null is added. That null is the only
    // mark of the list's end, and it must come last even when there are no parameters.
    std::vector<const char *> params = c.params;
    params.push_back(nullptr);
    // Has to be fatal: run.xml is reused by each case, so after a failure the file would still
    // hold the result of the case before.
    ASSERT_EQ(zqxml_convert_a(package.c_str(), "word/document.xml", output.c_str(), sheet.c_str(),
                              params.data()),
              0)
        << c.name;
    std::string out = zqtest::ReadFile(output);
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << "\n" << out;
  }
}

// Runs among complex fields: the code between begin and separate is left
// out, the result of a PAGE field becomes the page number's code, any other
// result stays text, whatever the spacing of the code.
TEST_F(XSLTest, RunsOfComplexFieldsByTheirMarks) {
  const std::string W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  // Each of the three helpers returns a complete run, so a field spreads over several runs and its
  // state has to be carried from one run to the next.
  auto mark = [](const char *type) { return std::string("<w:r><w:fldChar w:fldCharType=\"") + type + "\"/></w:r>"; };
  auto code = [](const char *text) { return std::string("<w:r><w:instrText>") + text + "</w:instrText></w:r>"; };
  auto run = [](const char *text) { return std::string("<w:r><w:t>") + text + "</w:t></w:r>"; };
  // Only the code PAGE as a whole word in capitals makes a page number: blanks around it and
  // switches after it are fine, while PAGEREF and page leave their results 9 and 4 as text. A
  // result counts even if the end mark is missing. Plain text between begin and separate is
  // dropped too, as with hidden. A separate mark without a begin changes nothing. In the last case
  // begin wins although it stands second in its run, so gone is left out and the paragraph is
  // empty.
  struct Case {
    const char *name;
    std::string runs, expected;
  } cases[] = {
      {"page field", run("a") + mark("begin") + code(" PAGE ") + mark("separate") + run("7") + mark("end") + run("b"),
       "<p><text>a</text><text><zor:pageNumStart>7</zor:pageNumStart></text><text>b</text></p>"},
      {"spacing of the code", mark("begin") + code("\t PAGE\n\\* MERGEFORMAT ") + mark("separate") + run("3") + mark("end"),
       "<p><text><zor:pageNumStart>3</zor:pageNumStart></text></p>"},
      {"other fields keep their result", mark("begin") + code(" PAGEREF x ") + mark("separate") + run("9") + mark("end") +
       mark("begin") + code(" page ") + mark("separate") + run("4") + mark("end"),
       "<p><text>9</text><text>4</text></p>"},
      {"the code run between begin and separate", mark("begin") + run("hidden") + code(" PAGE ") + mark("separate") + run("5"),
       "<p><text><zor:pageNumStart>5</zor:pageNumStart></text></p>"},
      {"no code before the result", run("x") + mark("separate") + run("y"), "<p><text>x</text><text>y</text></p>"},
      {"a run with both marks counts as begin",
       "<w:r><w:fldChar w:fldCharType=\"separate\"/><w:fldChar w:fldCharType=\"begin\"/></w:r>" + run("gone") + code("PAGE"),
       "<p/>"},
  };
  std::string sheet = zqtest::ResourcesDir() + "word2007.xsl";
  for (const Case &c : cases) {
    std::string document = "<w:document xmlns:w='" + W + "'><w:body><w:p>" + c.runs +
                           "</w:p></w:body></w:document>";
    std::string package = tmp.file("field.docx"), output = tmp.file("field.xml");
    WriteZip(package, {{"word/document.xml", document}});
    // The null alone is an empty parameter list, so the stylesheet runs on its own defaults.
    const char *params[] = {nullptr};
    // Fatal for the same reason as in the run test: field.xml from the previous case would
    // otherwise be read as this one's result.
    ASSERT_EQ(zqxml_convert_a(package.c_str(), "word/document.xml", output.c_str(), sheet.c_str(), params), 0)
        << c.name;
    std::string out = zqtest::ReadFile(output);
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << "\n" << out;
  }
}

// Outside a transform there is nowhere to keep the attributes: no nodes.
TEST_F(XSLTest, RunAttributesTakeThreeArgumentsAndANodeSet) {
  MessagePackage package(Package());
  // Too few arguments twice, then the right number with a string where the node set belongs. The
  // last shows that the type is checked as well as the count.
  for (const char *call : {"z:run-attributes()", "z:run-attributes(//w:t, '')",
                           "z:run-attributes('w:t', '', '')"}) {
    bool ok = true;
    EXPECT_EQ(Run(std::string("<r><xsl:copy-of select=\"") + call + "\"/></r>", package, &ok), "") << call;
    EXPECT_FALSE(ok) << call;
  }
  xmlDoc *doc = zqxml_parse_memory("<a><b/></a>", 11, 0);
  ASSERT_NE(doc, nullptr);
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  const xmlChar *ns = (const xmlChar *)ZQXML_XSL_EXT_NS;
  xmlXPathRegisterNs(ctx, (const xmlChar *)"z", ns);
  xmlXPathRegisterFuncNS(ctx, (const xmlChar *)"run-attributes", ns, &zqxmlXSLExtension::runAttributes);
  // Number and types of the arguments are right here, so the empty result comes from the absent
  // transform and not from a rejected call.
  xmlXPathObjectPtr none = xmlXPathEvalExpression((const xmlChar *)"z:run-attributes(//b, '', 'c')", ctx);
  ASSERT_NE(none, nullptr);
  // The type must be settled before nodesetval is read, since that field has a meaning only for
  // node sets.
  ASSERT_EQ(none->type, XPATH_NODESET);
  EXPECT_EQ(xmlXPathNodeSetGetLength(none->nodesetval), 0);
  xmlXPathFreeObject(none);
  xmlXPathFreeContext(ctx);
  xmlFreeDoc(doc);
}

TEST_F(XSLTest, MessagesReachTheProgressWithoutTheirLineFeed) {
  MessagePackage package(Package());
  std::string longText(1000, 'q');
  bool ok = false;
  // The first message ends in a line feed of its own and the second does not; both must arrive
  // without one. The third is longer than the text that gets through and comes out cut to 399
  // characters.
  Run("<r><xsl:message>x&#10;</xsl:message><xsl:message>y</xsl:message>"
      "<xsl:message>" + longText + "</xsl:message></r>",
      package, &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(package.Said("x"));
  EXPECT_TRUE(package.Said("y"));
  EXPECT_TRUE(package.Said(std::string(399, 'q')));  // 400 bytes with the end
  // A line feed reported by itself would become an empty text once it is removed, and no such text
  // may be passed on.
  for (const std::string &t : package.texts) EXPECT_FALSE(t.empty());
}

// A failed transform must not let the raw document flow on as if it were
// the stylesheet's output.
TEST_F(XSLTest, RunTimeFailureEmptiesTheDocumentAndFails) {
  MessagePackage package(Package());
  bool ok = true;
  std::string out =
      Run("<r><xsl:message terminate='yes'>stopped here</xsl:message></r>", package, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, "");
  // The message is delivered even though it ends the transform, so the reason for the failure is
  // not lost together with the document.
  EXPECT_TRUE(package.Said("stopped here"));
}

TEST_F(XSLTest, ProfileOnlyWhileLogging) {
  File("sheet.xsl", Sheet("<r><xsl:apply-templates/></r>"));
  MessagePackage package(Package());
  zqxmlTransformer transformer("");
  for (bool logging : {false, true}) {
    // The logging state is set before the step is made and applied. Each round has its own step,
    // so the round without logging cannot show a profile from another.
    provider.logging = logging;
    zqxmlTransformerXSLStep step("sheet.xsl");
    ASSERT_TRUE(step.Load(transformer));
    zqxmlPackageLoader loader(package);
    zqxmlDocImpl doc(provider, loader.Load("word/document.xml"));
    ASSERT_TRUE(step.Apply(package, doc, provider, nullptr));
    std::string supplement(step.LogMessageSupplement().utf8_str());
    if (!logging) {
      EXPECT_FALSE(step.HasProfile());
      EXPECT_EQ(supplement, "");
    } else {
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // supplement begins with the heading.
      EXPECT_EQ(supplement.rfind("\nProfile Information (XLST_TIMESTAMP_TICS_PER_SEC = 100000):\n",
                                 0),
                0u)
          << supplement;
      EXPECT_NE(supplement.find("<profile"), std::string::npos) << supplement;
    }
  }
}

TEST_F(XSLTest, ReloadAfterTheStylesheetWasDeletedLeavesNoStylesheet) {
  std::string path = File("gone.xsl", Sheet("<r/>"));
  zqxmlTransformer transformer("");
  zqxmlTransformerXSLStep step("gone.xsl");
  ASSERT_TRUE(step.Load(transformer));
  EXPECT_NE(step.GetStylesheet(), nullptr);
  ASSERT_EQ(unlink(path.c_str()), 0);
  // The second load must fail and also drop the stylesheet compiled by the first. Otherwise the
  // step would go on running rules whose file is gone.
  EXPECT_FALSE(step.Load(transformer));
  EXPECT_EQ(step.GetStylesheet(), nullptr);
  MessagePackage package(Package());
  zqxmlDocImpl doc(provider, zqxml_parse_memory("<a/>", 4, 0));
  // The step has no stylesheet, so Apply refuses. This differs from a transform that fails while
  // running, which empties the document.
  EXPECT_FALSE(step.Apply(package, doc, provider, nullptr));
  EXPECT_TRUE(doc.HasTree());  // an unloaded step leaves the document alone
}

TEST_F(XSLTest, StylesheetLineOfAStepsFileBecomesAStylesheetStep) {
  File("marked.xsl", Sheet("<doc xmlns='urn:zindle:marked-xml'><xsl:value-of select='//w:t'/></doc>"));
  File("steps.txt", "marked.xsl\n");
  zqxmlTransformer transformer("steps.txt");
  LogCatcher log;
  ASSERT_TRUE(transformer.Load(provider, nullptr));
  // Fatal, because the checks below call methods on this pointer.
  ASSERT_NE(transformer.GetSteps(), nullptr);
  EXPECT_NE(dynamic_cast<zqxmlTransformerXSLStep *>(transformer.GetSteps()), nullptr);
  EXPECT_EQ(transformer.GetSteps()->GetProgressContribution(), 100);
  EXPECT_EQ(transformer.GetSteps()->GetProgressTally(), 0);
  MessagePackage package(Package());
  wxCharBuffer out;
  // Here the transformer opens the part by its name and runs the step itself, where Run does both
  // by hand.
  ASSERT_TRUE(transformer.Apply(out, package, "word/document.xml", provider));
  EXPECT_NE(Str(out).find("<doc xmlns=\"urn:zindle:marked-xml\">Hello</doc>"), std::string::npos)
      << Str(out);
}

TEST_F(XSLTest, DocumentServesPackagePartsOnly) {
  MessagePackage package(Package());
  bool ok = false;
  // A file address, a path that climbs out and an absolute path each give an empty set. The last
  // count is 1, the document node of a real part, which shows that the zeros are not due to
  // document() failing in general. The misses are no errors either: the transform still succeeds.
  std::string out = Run(
      "<r><a><xsl:value-of select=\"count(document('file:///etc/hostname'))\"/></a>"
      "<b><xsl:value-of select=\"count(document('../../x'))\"/></b>"
      "<d><xsl:value-of select=\"count(document('/etc/passwd'))\"/></d>"
      "<e><xsl:value-of select=\"count(document('word/footnotes.xml'))\"/></e></r>",
      package, &ok);
  EXPECT_TRUE(ok);
  EXPECT_NE(out.find("<r><a>0</a><b>0</b><d>0</d><e>1</e></r>"), std::string::npos) << out;
}

// Network reads are refused by the library's security check, which counts
// as an error of the transform: nothing is fetched and the step fails.
TEST_F(XSLTest, NetworkDocumentIsRefused) {
  MessagePackage package(Package());
  bool ok = true;
  std::string out =
      Run("<r><xsl:value-of select=\"count(document('http://127.0.0.1:9/x'))\"/></r>", package, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, "");
  // The library's own error text takes the same way to the package as the stylesheet's messages,
  // and also arrives without a line feed.
  EXPECT_TRUE(package.Said("Network file read for http://127.0.0.1:9/x refused"));
}

// Parts are outside input: neither the relationships nor a part read by
// document() may pull a local file in through an entity.
TEST_F(XSLTest, PartsNeverExpandOutsideEntities) {
  // The file really exists, so an entity that was expanded would put its text into the result.
  std::string secret = File("secret.txt", "SECRET");
  std::string entity = "<!DOCTYPE d [<!ENTITY e SYSTEM 'file://" + secret + "'>]>";
  std::string path = tmp.file("entities.docx");
  // An outside entity may not stand in an attribute value, so the relationships part is not
  // well-formed XML. This is why even rId8, whose target is plain, gives nothing: the part is lost
  // as a whole. In the footnotes the reference stands in element text, and there it must come out
  // empty.
  WriteZip(path, {{"word/document.xml", kDocument},
                  {"word/footnotes.xml", entity + "<d><t>&e;</t></d>"},
                  {"word/_rels/document.xml.rels",
                   entity + "<Relationships><Relationship Id='rId7' Target='&e;'/>"
                            "<Relationship Id='rId8' Target='x'/></Relationships>"}});
  MessagePackage package(path);
  bool ok = false;
  std::string out = Run("<r><a><xsl:value-of select=\"z:wordrel('rId7')/@Target\"/></a>"
                        "<b><xsl:value-of select=\"z:wordrel('rId8')/@Target\"/></b>"
                        "<c><xsl:value-of select=\"document('word/footnotes.xml')//t\"/></c></r>",
                        package, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(out.find("SECRET"), std::string::npos) << out;
  EXPECT_NE(out.find("<r><a/><b/><c/></r>"), std::string::npos) << out;
}

TEST_F(XSLTest, WritingFilesIsRefused) {
  std::string target = tmp.file("written.txt");
  MessagePackage package(Package());
  // Two ways to write a file are tried, each with its own target. The exsl prefix has to be
  // declared as an extension prefix; without that, exsl:document would be copied to the result as
  // an ordinary element and the test would prove nothing.
  Run("<r><exsl:document href='" + target + "' method='text'>owned</exsl:document>"
      "<xsl:document href='" + target + "2' method='text'>owned</xsl:document></r>",
      package, nullptr, nullptr,
      "extension-element-prefixes='exsl' ");
  // A nonzero answer means the file is not there. The outcome of the transform itself is left
  // open, only the missing files count.
  EXPECT_NE(access(target.c_str(), F_OK), 0);
  EXPECT_NE(access((target + "2").c_str(), F_OK), 0);
}

// Blank text is stripped as the stylesheet's strip-space and preserve-space
// rules say, in the main part and in a part read with document(), at every
// run of the same compiled stylesheet.
TEST_F(XSLTest, BlankTextStrippedByTheStylesheetsRules) {
  // The elements t in three namespaces tell whether the rules compare names with their namespace:
  // preserving w:t and t keeps the blanks of those two but not of o:t. The carriage return and
  // line feed in u reach the tree as a single line feed, as XML requires of line ends.
  std::string path = tmp.file("blanks.docx");
  WriteZip(path, {{"word/document.xml",
                   "<w:document xmlns:w='urn:w' xmlns:o='urn:o'><w:body>\n  <w:p> <w:t> a </w:t>"
                   "<w:t>\t</w:t> <o:t> </o:t><t> </t><u>\r\n</u><w:t/></w:p>\n</w:body></w:document>"},
                  {"word/footnotes.xml", "<w:footnotes xmlns:w='urn:w'>\n <w:t> </w:t> <w:x> </w:x></w:footnotes>"}});
  // Brackets make each text node visible even when it is blank, and the bar divides the main part
  // from the footnotes. This stylesheet is not built by Sheet, because strip-space rules have to
  // stand outside the template.
  const std::string list =
      "<xsl:template match='/'><out><xsl:for-each select='//text()'>[<xsl:value-of select='.'/>]</xsl:for-each>|"
      "<xsl:for-each select=\"document('word/footnotes.xml')//text()\">[<xsl:value-of select='.'/>]"
      "</xsl:for-each></out></xsl:template>";
  // With w:p and w:footnotes stripped, the main part keeps seven of its nine text nodes, losing
  // the two blanks directly inside the paragraph. The footnotes keep two of four. Without rules
  // all nine and four remain.
  struct {
    const char *rules, *want;
  } cases[] = {
      {"<xsl:strip-space elements='*'/><xsl:preserve-space elements='w:t t'/>",
       "<out>[ a ][\t][ ]|[ ]</out>"},
      {"<xsl:strip-space elements='*'/>", "<out>[ a ]|</out>"},
      {"<xsl:strip-space elements='w:p w:footnotes'/>",
       "<out>[\n  ][ a ][\t][ ][ ][\n][\n]|[ ][ ]</out>"},
      {"", "<out>[\n  ][ ][ a ][\t][ ][ ][ ][\n][\n]|[\n ][ ][ ][ ]</out>"},
  };
  for (const auto &c : cases) {
    File("blanks.xsl", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
                       " xmlns:w='urn:w' exclude-result-prefixes='w'>" + std::string(c.rules) + list + "</xsl:stylesheet>");
    zqxmlTransformerXSLStep step("blanks.xsl");
    zqxmlTransformer transformer("");
    ASSERT_TRUE(step.Load(transformer));
    // The step stays loaded over both runs while package and document are opened anew, since Apply
    // replaces the document. A stripping rule that worked only on the first run would show in the
    // second.
    for (int run = 0; run < 2; ++run) {
      MessagePackage package(path);
      zqxmlPackageLoader loader(package);
      zqxmlDocImpl doc(provider, loader.Load("word/document.xml"));
      ASSERT_TRUE(step.Apply(package, doc, provider, nullptr));
      std::string out = Str(doc.GetCharData());
      EXPECT_NE(out.find(c.want), std::string::npos) << c.rules << " run " << run << ": " << out;
    }
  }
}

TEST_F(XSLTest, CountDocNodesByPrefixAndName) {
  xmlDoc *doc = zqxml_parse_memory(
      "<w:a xmlns:w='urn:w' xmlns:m='urn:m'><w:p/><w:p><m:p/><p/><w:p/></w:p></w:a>", 76, 0);
  ASSERT_NE(doc, nullptr);
  zqxmlContextPrivateDataImpl data(nullptr, doc);
  // Elements count at any depth: the empty w:p, the one after it and the one nested in that make
  // 3.
  EXPECT_EQ(data.CountDocNodes("w", "p"), 3);
  EXPECT_EQ(data.CountDocNodes("m", "p"), 1);
  // An empty prefix stands for elements without one, not for any prefix, so this is 1 and not the
  // 5 elements named p.
  EXPECT_EQ(data.CountDocNodes("", "p"), 1);
  EXPECT_EQ(data.CountDocNodes("w", "q"), 0);
  zqxmlContextPrivateDataImpl none(nullptr, nullptr);
  EXPECT_EQ(none.CountDocNodes("w", "p"), 0);
  // The tree belongs to the test. The object data is destroyed only after this line, so its
  // destructor must not touch the tree.
  xmlFreeDoc(doc);
}

TEST_F(XSLTest, ConvertWritesTheResult) {
  std::string package = Package();
  std::string sheet = File("conv.xsl", Sheet("<out><xsl:value-of select='//w:t'/>-"
                                             "<xsl:value-of select='$who'/></out>"));
  std::string output = tmp.file("out.xml");
  // The value is an XPath expression. Without the inner quotes, me would be a path to elements of
  // that name, find none and give an empty text.
  const char *params[] = {"who", "'me'", nullptr};
  EXPECT_EQ(zqxml_convert_a(package.c_str(), "word/document.xml", output.c_str(), sheet.c_str(),
                            params),
            0);
  EXPECT_NE(zqtest::ReadFile(output).find("<out>Hello-me</out>"), std::string::npos)
      << zqtest::ReadFile(output);

  std::string bad = File("bad.xsl", Sheet("<xsl:value-of select='((('/>"));
  std::string broken = File("broken.xsl", "<xsl:stylesheet");
  // A name of its own, because out.xml already exists from the conversion above and would defeat
  // the check that no file appears.
  std::string output2 = tmp.file("out2.xml");
  // Four ways to fail: a well-formed stylesheet with a wrong expression, one that is not
  // well-formed XML, a part the package does not have, and a package that does not exist.
  struct Case {
    std::string package, part, sheet;
  } cases[] = {{package, "word/document.xml", bad},
               {package, "word/document.xml", broken},
               {package, "word/missing.xml", sheet},
               {tmp.file("nothing.docx"), "word/document.xml", sheet}};
  for (const Case &c : cases) {
    EXPECT_EQ(zqxml_convert_a(c.package.c_str(), c.part.c_str(), output2.c_str(),
                              c.sheet.c_str(), nullptr),
              -1)
        << c.sheet << " " << c.part;
    // A failed conversion must not leave even an empty output file. The cases share one name, so a
    // file left by one also fails those after it.
    EXPECT_NE(access(output2.c_str(), F_OK), 0);
  }
}

}  // namespace
