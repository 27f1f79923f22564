// The typeform rules in the Word package stylesheet: calls in place of the
// placeholders with their values as literals, values also as string
// parameters, names from "msoattr.txt".
#include "import/zorTypeformMappings.h"

#include "base/zorSettings.h"
#include "core/zqcini.h"
#include "import/zqxmlTransformer.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <cstring>

namespace {

const char kXsl[] = "<xsl:if test=\"zor:ftss()\"/><xsl:if test=\"zor:fts1()\"/><xsl:if test=\"zor:fts2()\"/>"
                    "<xsl:if test=\"zor:fts3()\"/><xsl:if test=\"zor:fts4()\"/><xsl:if test=\"zor:fts5()\"/>";

class TypeformRules : public ::testing::Test {
 protected:
  void SetUp() override {
    zqcsp(zqtest::ResourcesDir().c_str());  // the shipped msoattr.txt
    saved = globalSettings.word.typeforms;
  }
  void TearDown() override {
    globalSettings.word.typeforms = saved;
    zqcsp(nullptr);
  }
  zorTypeformMappings saved;
};

TEST_F(TypeformRules, PlaceholdersBecomeCallsWithTheirValueAsOneLiteral) {
  const struct {
    const char *rule, *call;
  } cases[] = {
      {"dropShadow", "zor:dropShadow()"},
      {"highlight:yellow", "zor:highlight('yellow')"},
      {"font:A:B", "zor:font('A:B')"},                          // only the first ":" splits
      {"font:O'Brien", "zor:font(&quot;O'Brien&quot;)"},    // quoted for XPath, escaped for XML
      {"font:x') or true() or ('", "zor:font(&quot;x') or true() or ('&quot;)"},
      {"Shadow", "zor:dropShadow()"},                           // through msoattr.txt, case aside
      {"count(//x):a", "zor:ftss()"},                           // never an expression
      {"font-x:a", "zor:ftss()"},
  };
  for (const auto &c : cases) {
    const char *rules[6] = {c.rule, "", "", "", "", ""};
    wxString text = kXsl;
    bool replaced = zorApplyTypeformRules(text, rules);
    EXPECT_EQ(replaced, wxString(c.call) != "zor:ftss()") << c.rule;
    EXPECT_NE(wxNOT_FOUND, text.Find(c.call)) << c.rule << " gave " << text;
    EXPECT_NE(wxNOT_FOUND, text.Find("zor:fts1()")) << "an empty slot stays";
  }
  const char *none[6] = {"", "", "", "", "", ""};
  wxString unchanged = kXsl;
  EXPECT_FALSE(zorApplyTypeformRules(unchanged, none));
  EXPECT_EQ(wxString(kXsl), unchanged);
}

TEST_F(TypeformRules, TheRewrittenStylesheetStillCompiles) {
  wxString text = wxString::FromUTF8(zqtest::ReadFile(zqtest::ResourcesDir() + "word2007.xsl").c_str());
  ASSERT_FALSE(text.empty());
  const char *rules[6] = {"font:O'Brien \"Script\"", "outline", "highlight:yellow", "x') or true() or ('",
                          "textColor:<red>&", "fontContains:Sym"};
  EXPECT_TRUE(zorApplyTypeformRules(text, rules));
  wxScopedCharBuffer utf8 = text.utf8_str();
  xmlDocPtr doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.length()), "word2007.xsl", nullptr, 0);
  ASSERT_NE(doc, nullptr);
  exsltRegisterAll();
  xsltStylesheetPtr sheet = xsltParseStylesheetDoc(doc);
  EXPECT_NE(sheet, nullptr);
  if (sheet) xsltFreeStylesheet(sheet);
  else xmlFreeDoc(doc);
}

TEST_F(TypeformRules, ValuesAreStringParameters) {
  std::strcpy(globalSettings.word.typeforms.rule[0], "font:O'Brien \"Script\"");
  std::strcpy(globalSettings.word.typeforms.rule[1], "outline");
  for (int k = 2; k < 6; ++k) globalSettings.word.typeforms.rule[k][0] = 0;
  zqxmlTransformParams params;
  zorAddTypeformParams(params);
  const auto &p = params.GetParameters();
  EXPECT_EQ(zqxmlTransformParams::XPathLiteral("O'Brien \"Script\""), p.at("typeform_s"));
  EXPECT_EQ("''", p.at("typeform_1"));
  EXPECT_EQ("'true'", p.at("typeforms"));
  EXPECT_EQ(7u, p.size());
  wxString text = kXsl;
  EXPECT_TRUE(zorImporterApplyTypeformMappingsToXSL(text));
  EXPECT_NE(wxNOT_FOUND, text.Find("zor:outline()"));
}

}  // namespace
