// The typeform rules in the Word package stylesheet: calls in place of the
// placeholders, values only as string parameters, names from "msoattr.txt".
#include "dialogs/zorTypeformMappings.h"

#include "app/zorSettings.h"
#include "core/zqcini.h"
#include "import/zqxmlTransformer.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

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

TEST_F(TypeformRules, PlaceholdersBecomeCalls) {
  const char *rules[6] = {"font:O'Brien Script", "outline", "", "Shadow", "count(//x):a", "font is"};
  wxString text = kXsl;
  EXPECT_TRUE(zorApplyTypeformRules(text, rules));
  EXPECT_NE(wxNOT_FOUND, text.Find("zor:font($typeform_s)"));
  EXPECT_NE(wxNOT_FOUND, text.Find("zor:outline()"));
  EXPECT_NE(wxNOT_FOUND, text.Find("zor:fts2()"));          // an empty slot stays
  EXPECT_NE(wxNOT_FOUND, text.Find("zor:dropShadow()"));    // through msoattr.txt
  EXPECT_NE(wxNOT_FOUND, text.Find("zor:fts4()"));          // never an expression
  EXPECT_NE(wxNOT_FOUND, text.Find("zor:font($typeform_5)"));
  EXPECT_EQ(wxNOT_FOUND, text.Find("Brien"));                // the value is not in the text
  const char *none[6] = {"", "", "", "", "", ""};
  wxString unchanged = kXsl;
  EXPECT_FALSE(zorApplyTypeformRules(unchanged, none));
  EXPECT_EQ(wxString(kXsl), unchanged);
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
