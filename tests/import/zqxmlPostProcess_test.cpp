// Post-processing of marked XML into coded text: marked XML in, a small
// style map, the coded text out, codes written as 0x1C text 0x1F.
#include "import/zqxmlPostProcess.h"

#include "import/zqxmlStyleMap.h"
#include "tests/import/import_fixture.h"
#include "tests/support/zqtest_streams.h"

#include <string>
#include <vector>

namespace {

// A code as the output holds it.
std::string C(const std::string &code) { return "\x1C" + code + "\x1F"; }
std::string Times(int n, const std::string &s) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

struct Options {
  zqxmlPackage *package = nullptr;
  zqxmlTransformParams *params = nullptr;
  int wordImport = 0;
  char tolerant = 0;
  int pageNumbers = 0, internalPageNumbers = 0;
  const wchar_t *packagePath = nullptr;
  zqwrd_failure_info *failure = nullptr;
};

std::string Process(const std::string &map, const std::string &input, const Options &o = {}) {
  zqxmlStyleMap styleMap;
  if (!map.empty()) {
    zqtest::In m(map);
    zqtest::Out rules;
    EXPECT_TRUE(styleMap.Load(&m.s, &rules.s)) << map;
  }
  zqtest::In in(input);
  zqtest::Out out;
  EXPECT_EQ(0, zqxml_post_process(o.package, o.params, o.wordImport, styleMap, &out.s, &in.s,
                                  o.tolerant, o.packagePath, o.failure, L"", o.pageNumbers,
                                  o.internalPageNumbers));
  return out.str();
}

struct PPCase {
  const char *name;
  std::string map, input, want;
};

const std::string kP = "<m><x element='p' class='x' style='P.'/></m>";
const std::string kB = "<m><x element='b' style='B'/><x element='i' style='I'/></m>";
const std::string kSpan = "<m><x element='span' class='x' style='S'/></m>";

const PPCase kCases[] = {
    {"Empty", "", "", ""},
    {"DespaceStyle", kP, "<p class=x>  a  b</p>", C("es~P.") + "a  b" + C("ee~P.")},
    {"QuotedClass", kP, "<p class=\"x\">a</p>", C("es~P.") + "a" + C("ee~P.")},
    {"MapFileDropsSpaceAtEnd", kB, "<b>bold </b>x", C("es~B") + "bold" + C("ee~B") + "x"},
    {"WordCharacterStyleKeepsSpace", "User \"b\" { MappedName = \"b\" }",
     "<span class=b>bold </span>x", C("es~b") + "bold" + C("ee~b") + " x"},
    {"DespaceEntryKeepsSpace", kP, "<p class=x>a </p>b", C("es~P.") + "a" + C("ee~P.") + " b"},
    {"LineEndsBecomeOneNewline", "", "\n\na\r\n\r\n\nb", "a\nb"},
    {"SpacesBeforeTextDropped", "", "  a  b ", "a  b"},
    {"NumericReferences", "", "&#60;&#x41;&amp;&#62;&#38;z&#233;", "&lt;A&amp;&gt;&amp;z\xC3\xA9"},
    {"InvalidCodePointsReplaced", "", "&#0;x&#xD800;&#x110000;&#99999999999;",
     "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"NotAReference", "", "&#;&#x;&#a", "&#;&#x;&#a"},
    {"LongNameIsText", "<m><x element='" + std::string(39, 'a') + "' style='S'/></m>",
     "<" + std::string(39, 'a') + ">t", "<" + std::string(39, 'a') + ">t"},
    {"LongestNameIsATag", "<m><x element='" + std::string(38, 'a') + "' style='S'/></m>",
     "<" + std::string(38, 'a') + ">t", C("es~S") + "t" + C("ee~S")},
    {"SlashInsideNameIsText", kB, "<b/i>", "<b/i>"},
    {"UnclosedTagIsText", kB, "a<b", "a<b"},
    {"UnmappedTagsPassThrough", "", "<q a=\"1\">x</q>", "<q a=\"1\">x</q>"},
    {"UnmappedSpanInMappedSpan", kSpan, "<span class=x>a<span>b</span>c</span>",
     C("es~S") + "a<span>b</span>c" + C("ee~S")},
    {"EmptyUnmappedSpanTakesNoClosingTag", kSpan, "<span class=x>a<span/>b</span>c",
     C("es~S") + "a<span/>b" + C("ee~S") + "c"},
    // A closing tag that matches deeper ends the entries above it first.
    {"OverlapEndsInnerFirst", kB, "<b><i>x</b></i>",
     C("es~B") + C("es~I") + "x" + C("ee~I") + C("ee~B") + "</i>"},
    {"OpenAtEndIsEnded", kB, "<b><i>x", C("es~B") + C("es~I") + "x" + C("ee~I") + C("ee~B")},
    {"EmptyMappedElement", kB, "a<b/>c", "a" + C("es~B") + C("ee~B") + "c"},
    {"ProcessingInstructionCode", "", "<?zor $fts~b`?>", C("fts~b")},
    {"ProcessingInstructionQuotes", "", "a <?zor  $fr;p~&quot;.`$l`?>b",
     "a" + std::string(" ") + C("fr;p~\".") + C("l") + "b"},
    {"OtherProcessingInstruction", "", "<?xml version=\"1.0\"?>a", "<?xml version=\"1.0\"?>a"},
    {"CodeElement", "", "<zorml:hl2/>", C("hl2")},
    {"TabCodes", "", "a<zor:tab/>b<zor:ltab/>c<zor:newline/>",
     "a" + C(">") + "b" + C("fr;p~\".") + "c" + C("&lt;")},
    {"SpacesAfterTabCode", "", "a <zor:tab/>b", "a" + C(">") + " b"},
    {"CheckboxAndUnknownZor", "", "<zor:checkbox/>a<zor:other/>", "a<zor:other/>"},
    {"HardPageInParagraph", kP, "<p class=x>a<zor:hardpage/>b</p>",
     C("es~P.") + "a" + C("pg") + C("run") + "b" + C("ee~P.")},
    {"HardPageOutside", kB, "<b>a<zor:hardpage/></b>", C("es~B") + "a" + C("pg") + C("ee~B")},
    {"CellsMoveRowsAndColumns", "",
     "<zor:xlc r=\"A1\" num=\"1\" format=\"0\"/><zor:xlc r=\"B3\" num=\"2.25\" format=\"0.0\"/>"
     "<zor:xlc r=\"D3\"></zor:xlc>",
     "1" + Times(2, "<zor:&lt;>") + "<zor:&gt;>" + "2.3" + Times(2, "<zor:&gt;>")},
    {"NewSheetStartsAtA1", "", "<zor:xlc r=\"B2\"/><zor:xlsheetData/><zor:xlc r=\"B2\"/>",
     "<zor:&lt;><zor:&gt;><zor:&lt;><zor:&gt;>"},
    {"CellPastTheSheetMovesNothing", "",
     "<zor:xlc r=\"A99999999\" num=\"4\" format=\"0\"/><zor:xlc r=\"XFE1\"/>",
     "4"},
    {"CellLongFormat", "",
     "<zor:xlc r=\"A1\" num=\"3\" format=\"" + std::string(150, '0') + "\"/>",
     std::string(98, '0') + "3"},
    {"ListNumberNeedsAPackage", "", "<zor:num lvl=\"0\"/>", "<zor:num lvl=\"0\"/>"},
    {"ContinuationEntry", "<m><x element='p' style='S' continue='c'/></m>", "<p class=c>x</p>",
     C("es~tmp:c") + "x" + C("ee~tmp:c")},
    // The first record in the map's order that fits wins, whichever of
    // element and class it names; names fit without regard to case.
    {"FirstRecordWinsOverAMoreExactOne", "<m><x element='p' style='A'/><x element='p' class='x' style='B'/></m>",
     "<p class=x>a</p>", C("es~A") + "a" + C("ee~A")},
    {"ExactRecordFirstWins", "<m><x element='p' class='x' style='B'/><x element='p' style='A'/></m>",
     "<p class=x>a</p><p class=y>b</p>", C("es~B") + "a" + C("ee~B") + C("es~A") + "b" + C("ee~A")},
    {"RecordForAnyElementFirstWins", "<m><x class='x' style='C'/><x element='p' class='x' style='D'/></m>",
     "<p class=X>a</p><q class=x>b</q>", C("es~C") + "a" + C("ee~C") + C("es~C") + "b" + C("ee~C")},
    {"NamesFitWithoutCase", "<m><x element='P' class='X' style='E'/></m>", "<p class=x>a</p><p class=z>b</p>",
     C("es~E") + "a" + C("ee~E") + "<p class=z>b</p>"},
    {"ContinuationOfAnyElement", "<m><x element='p' style='P'/><x element='q' style='S' continue='c'/></m>",
     "<p class=c>x</p><p class=d>y</p>", C("es~P") + "x" + C("ee~P") + C("es~P") + "y" + C("ee~P")},
    {"ContinuationBeforeTheElementsRecord", "<m><x element='q' style='S' continue='c'/><x element='p' style='P'/></m>",
     "<p class=c>x</p>", C("es~tmp:c") + "x" + C("ee~tmp:c")},
    {"AttributeConditions", "<m><x element='p' role='note' style='N'/></m>",
     "<p role=\"note\">a</p><p role=\"other\">b</p><p>c</p>",
     C("es~N") + "a" + C("ee~N") + "<p role=\"other\">b</p><p>c</p>"},
    {"ClassStyle", "<m><x element='span' style='%class%'/></m>", "<span class=Emph>x</span>",
     C("es~Emph") + "x" + C("ee~Emph")},
    {"NoteStyle", "<m><x element='p' style='P' notestyle='NP'/></m>",
     "<zor:note><p>a</p></zor:note><p>b</p>",
     C("es~NP") + "a" + C("ee~NP") + C("es~P") + "b" + C("ee~P")},
    {"ExactTranslationKeepsLeadingSpaces", "<m><x element='pre' style='ExactTranslation'/></m>",
     "<pre>  a</pre>", C("es~ExactTranslation") + "  a" + C("ee~ExactTranslation")},
    {"CodeTexts", "<m><x element='s' code_start='fts~b' code_end='fte~b'/></m>", "<s>x</s>",
     "<?$fts~b`?>x<?$fte~b`?>"},
    {"SilentEntryFlushes", "<m><x element='div'/></m>", "a\n<div>b\n</div>c",
     "a\nb\nc"},
    {"Heading", "<m><x element='h' style='H.' level='1'/></m>", "<h>t</h>",
     C("es~H.") + C("hl1") + "t" + C("ee~H.")},
    {"CentredHeading", "<m><x element='h' style='H.' level='1'/></m>", "<h jc=\"Center\">t</h>",
     C("hds") + C("hl1") + "t" + C("hde")},
    {"LevelAttribute", "<m><x element='h' style='H.'/></m>", "<h level=\"3\">t</h>",
     C("es~H.") + C("hl3") + "t" + C("ee~H.")},
    {"LanguageAndFont", "<m><x element='text'/></m>",
     "<text lng=\"en-US\" font=\"Arial\">a</text><text lng=\"EN\">b</text><text>c</text>",
     C("lng~en") + C("font~Arial") + "a" + C("font") + "b" + C("lng") + "c"},
    {"AppendSkipsRepeatedText", "<m><x element='p' style='P.' append=' Note:'/></m>",
     "<p> note: rest</p>", C("es~P.") + " Note:" + "rest" + C("ee~P.")},
    {"AppendWithoutRepeat", "<m><x element='p' style='P.' append='Note:'/></m>", "<p>rest</p>",
     C("es~P.") + "Note:" + "rest" + C("ee~P.")},
    {"TwoThousandByteAttribute", kP,
     "<p class=x title=\"" + std::string(2000, 't') + "\">a</p>", C("es~P.") + "a" + C("ee~P.")},
    {"TagPastTheFirstWindow", kP, std::string(590, 'w') + "<p class=x>a</p>",
     std::string(590, 'w') + C("es~P.") + "a" + C("ee~P.")},
};

class PostProcess : public zqimptest::PipelineTest,
                    public ::testing::WithParamInterface<PPCase> {};

TEST_P(PostProcess, WritesCodedText) {
  const PPCase &c = GetParam();
  EXPECT_EQ(c.want, Process(c.map, c.input));
}

INSTANTIATE_TEST_SUITE_P(Table, PostProcess, ::testing::ValuesIn(kCases),
                         [](const auto &i) { return std::string(i.param.name); });

using PostProcessTest = zqimptest::PipelineTest;

TEST_F(PostProcessTest, EightyFirstNestedElementIsNotPushed) {
  std::string in = Times(81, "<b>") + "x</b>";
  std::string want = Times(80, C("es~B")) + "<b>x" + Times(80, C("ee~B"));
  EXPECT_EQ(want, Process(kB, in));
}

TEST_F(PostProcessTest, TolerantClosingEndsTheOpenElementOfTheName) {
  const std::string map = "<m><x element='li' style='L'/></m>";
  Options o;
  o.tolerant = 1;
  EXPECT_EQ(C("es~L") + "a" + C("ee~L") + C("es~L") + "b" + C("ee~L"),
            Process(map, "<li>a<li>b", o));
  EXPECT_EQ(C("es~L") + "a" + C("es~L") + "b" + C("ee~L") + C("ee~L"), Process(map, "<li>a<li>b"));
}

TEST_F(PostProcessTest, PrintPageNumbersFollowTheMode) {
  Options on;
  on.pageNumbers = 1;
  on.internalPageNumbers = 1;
  EXPECT_EQ(C("lea;f0a") + "12", Process("", "<zor:pageNumStart>12</zor:pageNumStart>", on));
  EXPECT_EQ(C("lea;f0r") + "xiv" + C("lea;f0r") + "?",
            Process("", "<zor:pageNumLRStart>14</zor:pageNumLRStart>"
                        "<zor:pageNumURStart>4000</zor:pageNumURStart>", on));
  EXPECT_EQ(C("lea") + "5" + C("run") + C("lea;f1"),
            Process("", "<zor:pagebreak>5</zor:pagebreak><zor:pagebreak/>", on));
  // Off: the numbers and their closing tags go.
  EXPECT_EQ("ab", Process("", "a<zor:pageNumStart>12</zor:pageNumStart><zor:pagebreak>5"
                              "</zor:pagebreak><zor:pagebreak/>b"));
  // Scanned: from each scanned page break to the next "run".
  Options scanned;
  scanned.pageNumbers = 1;
  EXPECT_EQ(C("lea") + "1" + C("run") + C("lea") + "3" + C("run"),
            Process("", "<zor:pagebreak>1</zor:pagebreak><zor:pagebreak>2</zor:pagebreak>"
                        "<zor:scannedpagebreak/><zor:pagebreak>3</zor:pagebreak>"
                        "<zor:pagebreak>4</zor:pagebreak>", scanned));
}

class NoHeadingsFor : public zqxmlTransformParams {
 public:
  bool AllowHlCodes(const wxString &name) override { return name != "H."; }
};

TEST_F(PostProcessTest, HeadingCodesAskTheParameters) {
  const std::string map = "<m><x element='h' style='H.' level='1'/><x element='g' style='G.' "
                          "level='2'/></m>";
  NoHeadingsFor params;
  Options o;
  o.params = &params;
  EXPECT_EQ(C("es~H.") + "t" + C("ee~H.") + C("es~G.") + C("hl2") + "u" + C("ee~G."),
            Process(map, "<h>t</h><g>u</g>", o));
  // A Word import writes heading codes only for aggregated styles.
  Options word;
  word.wordImport = 1;
  EXPECT_EQ(C("es~H.") + "t" + C("ee~H."), Process(map, "<h>t</h>", word));
}

TEST_F(PostProcessTest, ListNumbersWithAPackage) {
  zqxmlPackage package(wxString(), wxFile::read);
  Options o;
  o.package = &package;
  const std::string map = "<m><x element='p' style='P.'/><x element='h' style='H.' level='1'/></m>";
  // Each mapped element's start allows one heading code again.
  EXPECT_EQ(C("es~P.") + C("hl1") + "a " + "x" + C("ee~P.") + C("es~P.") + C("hl1") + "b " +
                "y" + C("ee~P."),
            Process(map, "<p><zor:num lvl=\"0\" num-format=\"a\"/>x</p>"
                         "<p><zor:num lvl=\"0\" num-format=\"a\"/>y</p>", o));
  // After the element's own heading code, the list number adds none.
  EXPECT_EQ(C("es~H.") + C("hl1") + "1 t" + C("ee~H."),
            Process(map, "<h><zor:num lvl=\"0\"/>t</h>", o));
  EXPECT_EQ(C("hl9") + "###", Process("", "<zor:num lvl=\"8\" suffix=\"x\"/> ", o));
}

TEST_F(PostProcessTest, PlainEntryPointReadsTheStyleMapStream) {
  zqtest::In map(kP);
  zqtest::Out rules;
  zqtest::In in("<p class=x>a</p>");
  zqtest::Out out;
  EXPECT_EQ(0, zqxml_post_process(nullptr, 0, nullptr, &map.s, &out.s, &in.s, 0, &rules.s,
                                  nullptr, nullptr, nullptr, 0, 0));
  EXPECT_EQ(C("es~P.") + "a" + C("ee~P."), out.str());
  EXPECT_FALSE(rules.str().empty());

  // Without a rules stream the map is empty.
  zqtest::In map2(kP);
  zqtest::In in2("<p class=x>a</p>");
  zqtest::Out out2;
  zqxml_post_process(nullptr, 0, nullptr, &map2.s, &out2.s, &in2.s, 0, nullptr, nullptr, nullptr,
                     nullptr, 0, 0);
  EXPECT_EQ("<p class=x>a</p>", out2.str());
}

TEST(PostProcessAttribute, GetAttributeRules) {
  struct {
    const char *attrs, *name;
    size_t size;
    bool found;
    const char *want;
  } cases[] = {
      {" class=x>", "class", 40, true, "x"},
      {" CLASS = \"a b\">", "class", 40, true, "a b"},
      {" href=http://x/y>", "href", 40, true, "http:"},
      {" href=\"http://x/y\"/>", "href", 40, true, "http://x/y"},
      {" a=\"1\" b=2>", "b", 40, true, "2"},
      {" ab=1 b=2>", "b", 40, true, "2"},
      {" flag b=2>", "b", 40, true, "2"},       // an attribute without a value is passed over
      {" nowrap>", "b", 40, false, ""},
      {" href=\"#fn2\"\nclass=\"footnote-ref\">", "href", 40, true, "#fn2"},  // a tag broken across lines
      {" id=x\tclass=\"note\">", "class", 40, true, "note"},
      {" title='it\"s'>", "title", 40, true, "it\"s"},
      {" b=\"0123456789\">", "b", 10, false, ""},  // too long counts as absent
      {" b=\"012345678\">", "b", 10, true, "012345678"},
      {" c=1>", "b", 40, false, ""},
      {">", "b", 40, false, ""},
  };
  for (const auto &c : cases) {
    char buffer[64] = "junk";
    size_t length = strlen(c.attrs) - 1;  // without the ">"
    EXPECT_EQ(c.found, zqxml_pp_get_attribute(c.attrs, length, c.name, buffer, c.size)) << c.attrs;
    EXPECT_STREQ(c.want, buffer) << c.attrs;
  }
}

}  // namespace
