// Run combining: marked XML in, the combined tree out.
#include "import/zqxmlRunCombiner.h"

#include "import_fixture.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlTransformerSteps.h"

#include <libxml/tree.h>

using namespace zqimptest;

namespace {

const std::string kOpen =
    "<doc xmlns=\"urn:zindle:marked-xml\" xmlns:zor=\"urn:zindle:codes\">";
const std::string kBody = "<body xmlns=\"urn:zindle:marked-xml\" xmlns:zor=\"urn:zindle:codes\">";

// The package's font triggers, as a caller sets them.
class TriggerPackage : public zqxmlPackage {
 public:
  TriggerPackage() : zqxmlPackage(wxString(), wxFile::read) {}
  const char *GetBrailleFontTrigger() override { return braille; }
  const char *GetCursiveFontTrigger() override { return "script"; }
  const char *GetTypeform2FontTrigger() override { return "=Tf Two"; }
  const char *braille = "braille";
};

std::string Dump(xmlDoc *doc, xmlNode *node) {
  xmlBuffer *buffer = xmlBufferCreate();
  xmlNodeDump(buffer, doc, node, 0, 0);
  std::string text((const char *)xmlBufferContent(buffer), size_t(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return text;
}

// The root after combining, or "FAILED: " and the unchanged root.
std::string Combine(const std::string &xml, zqxmlPackage &package, bool brailleInline = true,
                    bool computerInline = true) {
  xmlDoc *doc = zqxml_parse_memory(xml.data(), xml.size(), 0);
  if (!doc) return "NOT XML";
  xmlNode *root = xmlDocGetRootElement(doc);
  zqxmlTransformParams params(computerInline, brailleInline);
  xmlNs *ns = xmlSearchNsByHref(doc, root, (const xmlChar *)ZQXML_MARKED_NS);
  zqxmlRunCombiner combiner(package, params.GetStyleMap(), ns, params);
  bool ok = combiner.Apply(root);
  std::string out = (ok ? "" : "FAILED: ") + Dump(doc, root);
  xmlFreeDoc(doc);
  return out;
}

struct Case {
  const char *what;
  std::string head, body, expected;
  bool brailleInline;
};

class RunCombining : public ::testing::TestWithParam<Case> {};

TEST_P(RunCombining, GivesTheTree) {
  const Case &c = GetParam();
  TriggerPackage package;
  std::string in = kOpen + "<head>" + c.head + "</head><body>" + c.body + "</body></doc>";
  EXPECT_EQ(Combine(in, package, c.brailleInline), kBody + c.expected + "</body>") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunCombining,
    ::testing::Values(
        Case{"bold, bold, plain", "",
             "<p><text attribset=\"b\">one</text><text attribset=\"b\">two</text>"
             "<text>three</text></p>",
             "<p><text><?zor $fts~b`?>onetwo<?zor $fte~b`?>three</text></p>", true},
        Case{"classes with equal bits stay apart",
             "<style id=\"x\" attribset=\"b\"/><style id=\"y\" attribset=\"b\"/>",
             "<p><text class=\"x\">A</text><text class=\"y\">B</text></p>",
             "<p><text><?zor $fts~b`?>A<?zor $fte~b`?></text>"
             "<text><?zor $fts~b`?>B<?zor $fte~b`?></text></p>",
             true},
        Case{"languages stay apart", "",
             "<p><text lng=\"en\">A</text><text lng=\"fr\">B</text><text lng=\"fr\">C</text></p>",
             "<p><text lng=\"en\">A</text><text lng=\"fr\">BC</text></p>", true},
        Case{"braille font between plain runs", "",
             "<p><text>a</text><text font=\"SimBraille\">b</text><text>c</text></p>",
             "<p><text>a<?zor $es~brlinline`$as-is`?>b<?zor $compress`$ee~brlinline`?>c</text>"
             "</p>",
             true},
        Case{"no inline codes with the flag off", "",
             "<p><text>a</text><text font=\"SimBraille\">b</text><text>c</text></p>",
             "<p><text>abc</text></p>", false},
        Case{"second braille variant only", "",
             "<p><text font=\"Braille Francais\">b</text></p>",
             "<p><text font=\"Braille Francais\"><?zor $es~brlinline-fr`$as-is`?>b"
             "<?zor $compress`$ee~brlinline-fr`?></text></p>",
             true},
        Case{"computer braille, typeform and cursive fonts", "",
             "<p><text font=\"Courier New\">a</text><text font=\"tf two\" attribset=\"i\">b</text>"
             "<text font=\"Script MT\">c</text></p>",
             "<p><text font=\"Courier New\"><?zor $es~compinline`?>a<?zor $ee~compinline`?>"
             "<?zor $fts~2`?><?zor $fts~i`?>b<?zor $fte~i`?><?zor $fte~2`?><?zor $fts~s`?>c"
             "<?zor $fte~s`?></text></p>",
             true},
        Case{"close and open order", "",
             "<p><text attribset=\"biu\">a</text><text attribset=\"15cSs\">b</text></p>",
             "<p><text><?zor $fts~b`?><?zor $fts~i`?><?zor $fts~u`?>a<?zor $fte~u`?>"
             "<?zor $fte~i`?><?zor $fte~b`?><?zor $fts~5`?><?zor $fts~1`?><?zor $fts~s`?>"
             "<?zor $bs`?><?zor $ps`?>b<?zor $pe`?><?zor $be`?><?zor $fte~s`?>"
             "<?zor $fte~1`?><?zor $fte~5`?></text></p>",
             true},
        Case{"reset letters and unknown letters", "<style id=\"B\" attribset=\"bi\"/>",
             "<p><text class=\"B\" attribreset=\"b\" attribset=\"xyz\">a</text></p>",
             "<p><text><?zor $fts~i`?>a<?zor $fte~i`?></text></p>", true},
        Case{"leading space preserved", "",
             "<p><text> lead</text><text>x</text></p>",
             "<p><text xml:space=\"preserve\"> leadx</text></p>", true},
        Case{"trailing space preserved", "", "<p><text>tail </text></p>",
             "<p><text xml:space=\"preserve\">tail </text></p>", true},
        Case{"tab-only run opens and closes codes", "",
             "<p><text attribset=\"b\"><zor:tab/></text><text>B</text></p>",
             "<p><text><?zor $fts~b`?><zor:tab/><?zor $fte~b`?>B</text></p>", true},
        Case{"a run without text joins whatever its attributes", "",
             "<p><text>A</text><text attribset=\"i\" lng=\"de\"><img/></text><text>B</text></p>",
             "<p><text>A<img/>B</text></p>", true},
        Case{"paragraph class gives the braille font; other elements not",
             "<style id=\"Brl\" font=\"SimBraille\"/>",
             "<p class=\"Brl\"><text>a</text></p><div><text>b</text></div>",
             "<p class=\"Brl\"><text><?zor $es~brlinline`$as-is`?>a"
             "<?zor $compress`$ee~brlinline`?></text></p><div><text>b</text></div>",
             true},
        Case{"attributes pruned", "",
             "<p><text class=\"k\" attribset=\"\" zz=\"1\" font=\"Arial\" lng=\"en\" "
             "zor:x=\"2\">A</text></p>",
             "<p><text font=\"Arial\" lng=\"en\">A</text></p>", true},
        Case{"runs of another namespace are left", "",
             "<p><zor:text attribset=\"b\">A</zor:text><zor:text>B</zor:text></p>",
             "<p><zor:text attribset=\"b\">A</zor:text><zor:text>B</zor:text></p>", true},
        Case{"a joined run's declarations stay with its children", "",
             "<p><text>one</text><text xmlns:q=\"urn:q\"><q:i/>two</text></p>",
             "<p><text xmlns:q=\"urn:q\">one<q:i/>two</text></p>", true}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::to_string(info.index); });

TEST(FontTriggers, ExactAndContainedWithoutCase) {
  struct {
    const char *font, *trigger;
    bool matches;
  } cases[] = {
      {"BRAILLE", "=Braille", true},      {"Braille Sans", "=Braille", false},
      {"BRAILLE", "Braille", true},       {"Braille Sans", "Braille", true},
      {"SimBraille", "braille", true},    {"Arial", "braille", false},
      {"Braille", "", false},             {"=", "=", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(zqxmlCharClassMap::FontMatches(c.font, c.trigger), c.matches)
        << c.font << " / " << c.trigger;

  TriggerPackage exact;
  exact.braille = "=Braille";
  std::string in = kOpen +
                   "<body><p><text font=\"BRAILLE\">a</text></p><p><text font=\"Braille Sans\">b"
                   "</text></p></body></doc>";
  EXPECT_EQ(Combine(in, exact),
            kBody + "<p><text font=\"BRAILLE\"><?zor $es~brlinline`$as-is`?>a"
                    "<?zor $compress`$ee~brlinline`?></text></p>"
                    "<p><text font=\"Braille Sans\">b</text></p></body>");
}

TEST(RunCombiner, RootWithoutBodyFailsAndTheTreeStays) {
  TriggerPackage package;
  std::string in = kOpen + "<head><style id=\"s\"/></head><p><text>a</text><text>b</text></p></doc>";
  EXPECT_EQ(Combine(in, package),
            "FAILED: " + kOpen + "<head><style id=\"s\"/></head><p><text>a</text><text>b</text></p></doc>");
  EXPECT_EQ(Combine("<doc xmlns=\"urn:zindle:marked-xml\"/>", package),
            "FAILED: <doc xmlns=\"urn:zindle:marked-xml\"/>");
}

// The body is freed once its children are the root's: the namespaces it
// declares must still be declared around them.
TEST(RunCombiner, TheBodysDeclarationsOutliveIt) {
  TriggerPackage package;
  std::string in = kOpen + "<body xmlns:q=\"urn:q\"><q:x q:a=\"1\"><p><text>a</text></p></q:x>"
                           "</body></doc>";
  std::string out = Combine(in, package);
  EXPECT_EQ(out, "<body xmlns=\"urn:zindle:marked-xml\" xmlns:zor=\"urn:zindle:codes\" "
                 "xmlns:q=\"urn:q\"><q:x q:a=\"1\"><p><text>a</text></p></q:x></body>");
  xmlDoc *again = zqxml_parse_memory(out.data(), out.size(), 0);
  ASSERT_NE(again, nullptr);
  xmlNode *x = xmlDocGetRootElement(again)->children;
  ASSERT_NE(x->ns, nullptr);
  EXPECT_STREQ((const char *)x->ns->href, "urn:q");
  xmlFreeDoc(again);
}

TEST(RunCombiner, TheStepCombinesTheDocument) {
  zqxmlTransformerCombineRunsStep step(ZQXML_MARKED_NS);
  RecordingProvider provider;
  TallyPackage package;
  zqxmlTransformParams params;
  zqxmlDocImpl doc(provider, Buf(kOpen + "<body><p><text attribset=\"u\">a</text>"
                                         "<text attribset=\"u\">b</text></p></body></doc>"));
  ASSERT_TRUE(step.Apply(package, doc, provider, &params));
  EXPECT_NE(Str(doc.GetCharData()).find("<p><text><?zor $fts~u`?>ab<?zor $fte~u`?></text></p>"),
            std::string::npos)
      << Str(doc.GetCharData());
}

}  // namespace

namespace {

using RunCombinerStyleMap = PipelineTest;

// A class the style map names keeps its class attribute and takes nothing
// from the document's own style of that name.
TEST_F(RunCombinerStyleMap, MappedClassIsKept) {
  File("chars.mws", "BuiltIn \"Strong Words\" { MappedName = \"sw\" }\n");
  zqxmlTransformParams params;
  ASSERT_TRUE(params.LoadStyleMap("chars.mws"));
  ASSERT_NE(params.GetStyleMap().MapChar("Strong Words"), nullptr);
  std::string xml = kOpen +
                    "<head><style id=\"Strong Words\" attribset=\"b\"/></head><body><p>"
                    "<text class=\"Strong Words\" zz=\"1\">a</text><text class=\"Strong Words\">b"
                    "</text><text>c</text></p></body></doc>";
  xmlDoc *doc = zqxml_parse_memory(xml.data(), xml.size(), 0);
  ASSERT_NE(doc, nullptr);
  xmlNode *root = xmlDocGetRootElement(doc);
  TriggerPackage package;
  zqxmlRunCombiner combiner(package, params.GetStyleMap(),
                            xmlSearchNsByHref(doc, root, (const xmlChar *)ZQXML_MARKED_NS), params);
  ASSERT_TRUE(combiner.Apply(root));
  EXPECT_EQ(Dump(doc, root),
            kBody + "<p><text class=\"Strong Words\">ab</text><text>c</text></p></body>");
  xmlFreeDoc(doc);
}

}  // namespace
