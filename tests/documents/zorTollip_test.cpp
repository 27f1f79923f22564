// The translation-table catalogue reader: the shipped catalogue, and one
// mistake per line kind with its message and line count.
#include "docdata/zorTollip.h"

#include "base/zorDebugFile.h"
#include "core/zqcini.h"
#include "core/zqslistr.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class Tollip : public ::testing::Test {
 protected:
  void TearDown() override { zorFreeLanguageList(); }
  int Read(const std::string &text, int *line) {
    std::string path = dir_.file("tollip.tlq");
    EXPECT_TRUE(zqtest::WriteFile(path, text));
    return zorReadLanguageFile(path.c_str(), line);
  }
  zqtest::TempDir dir_;
};

TEST_F(Tollip, ShippedCatalogueNamesTheShippedTables) {
  int line = -1;
  std::string path = zqtest::ResourcesDir() + "tollip.tlq";
  ASSERT_EQ(zorReadLanguageFile(path.c_str(), &line), 0) << "line " << line;
  ASSERT_GE(zorMaximumLanguageIndex, 1);
  const zorLanguageSpec &en = zorLanguageDefinition[0];
  EXPECT_STREQ(en.name, "LANG_ENGLISH_UNIFIED");
  EXPECT_STREQ(en.tables[0], "ueb2");
  EXPECT_STREQ(en.tables[1], "ueb2");
  EXPECT_STREQ(en.tables[2], "ueb2b");
  EXPECT_STREQ(en.tables[3], "ueb2b");
  EXPECT_STREQ(en.helpPage, "english_unified.html");
  EXPECT_FALSE(zqtest::ReadFile(zqtest::ResourcesDir() + "help/" + en.helpPage).empty()) << "a shipped page";
  EXPECT_EQ(en.regionMask, 0x1F);
  EXPECT_EQ(gDesignatorHash["en"], 0);
  EXPECT_EQ(gDesignatorHash.count("ueb"), 1u);
  for (int i = 0; i < 4; i++) {
    std::string table = zqtest::ResourcesDir() + en.tables[i] + (i % 2 ? ".sct" : ".btb");
    EXPECT_FALSE(zqtest::ReadFile(table).empty()) << table;
  }
  EXPECT_EQ(zq_xvtr_slist_count(zorLanguageDisplayNames), 1);
  // Its teaching series: one series, each step a rule table we ship, from
  // uncontracted braille to every contraction.
  ASSERT_EQ(zorTollipCountSteps(0), 2);
  const char *steps[] = {"ueb1", "ueb2"};
  for (int i = 0; i < 2; i++) {
    EXPECT_STREQ(zq_xvtr_slist_get_elt(en.stepTables, i, nullptr), steps[i]);
    EXPECT_FALSE(zqtest::ReadFile(zqtest::ResourcesDir() + steps[i] + ".btb").empty()) << steps[i];
    EXPECT_EQ(zorTollipSeriesName(zq_xvtr_swlist_get_elt(en.stepDescriptions, i, nullptr)), L"UEB course ");
  }
}

TEST_F(Tollip, LanguagesStepsAndHelpPages) {
  int line = 0;
  ASSERT_EQ(Read("| comment\n"
                 "First\n"
                 "Europe asia\n"
                 "fr;fra / frb + frs / frbb + frbs   | trailing comment\n"
                 "first.htm\n"
                 "g1s1: Grade 1 Unit 1.\n"
                 "g1s2: Grade 1 Unit 2.\n"
                 "Empty tables\n"
                 "Pacific\n"
                 "x / + / +\n"
                 "ignored: a step of a language without tables\n"
                 "Second\n"
                 "debug\n"
                 "fr / a + b / c + d\n",
                 &line),
            0);
  EXPECT_EQ(zorMaximumLanguageIndex, 3);
  EXPECT_EQ(zorLanguageDefinition[0].regionMask, 0x06);
  EXPECT_STREQ(zorLanguageDefinition[0].helpPage, "first.htm");
  EXPECT_EQ(zorTollipCountSteps(0), 2);
  EXPECT_STREQ(zq_xvtr_slist_get_elt(zorLanguageDefinition[0].stepTables, 1, nullptr), "g1s2");
  EXPECT_STREQ(zq_xvtr_swlist_get_elt(zorLanguageDefinition[0].stepDescriptions, 0, nullptr), L"Grade 1 Unit 1.");
  EXPECT_STREQ(zorLanguageDefinition[1].name, "");   // an index taken, nothing stored
  EXPECT_EQ(zorTollipCountSteps(1), 0);
  // A language without a help-page line has none of its own.
  EXPECT_STREQ(zorLanguageDefinition[2].helpPage, "");
  EXPECT_EQ(zorLanguageDefinition[2].regionMask, 0x80);
  EXPECT_EQ(gDesignatorHash["fra "], 0);
  EXPECT_EQ(gDesignatorHash["fr "], 2);   // the blank before "/" stays; the later language wins
  EXPECT_EQ(gDesignatorHash["fr"], 0);
  EXPECT_EQ(zq_xvtr_slist_count(zorLanguageDisplayNames), 2);
}

struct ErrorCase {
  const char *name, *text;
  int error, line;
};
const ErrorCase kErrors[] = {
    {"Missing", nullptr, 2861, 0},
    {"Empty", "| only a comment\n\n", 2865, 2},
    {"TablesBeforeLanguage", "a / b + c / d + e\n", 2869, 1},
    {"StepBeforeLanguage", "x: step\n", 2869, 1},
    {"TablesForRegion", "L\na / b + c / d + e\n", 2867, 2},
    {"NoRegionWord", "L\nnowhere\n", 2867, 2},
    {"StepForTables", "L\nEurope\nx: step\n", 2871, 3},
    {"TablesTwice", "L\nEurope\na / b + c / d + e\na / b + c / d + e\n", 2863, 4},
    {"HeaderForTables", "L\nEurope\nM\n", 2873, 3},
    {"EndBeforeTables", "L\nEurope\n", 2873, 2},
    {"EndBeforeRegion", "L\n", 2873, 1},
};

TEST_F(Tollip, ErrorsWithTheirLine) {
  for (const ErrorCase &c : kErrors) {
    SCOPED_TRACE(c.name);
    int line = -1;
    int rc = c.text ? Read(c.text, &line) : zorReadLanguageFile(dir_.file("absent.tlq").c_str(), &line);
    EXPECT_EQ(rc, c.error);
    EXPECT_EQ(line, c.line);
  }
}

TEST_F(Tollip, TheFourHundredAndFirstLanguageIsRefused) {
  std::string text;
  for (int i = 0; i < 401; i++) text += "L" + std::to_string(i) + "\nAmerica\nd" + std::to_string(i) + "/ a + b / c + d\n";
  int line = 0;
  EXPECT_EQ(Read(text, &line), 2875);
  EXPECT_EQ(zorMaximumLanguageIndex, 400);
  EXPECT_STREQ(zorLanguageDefinition[399].name, "L399");
  EXPECT_EQ(gDesignatorHash.count("d400"), 0u);
}

TEST_F(Tollip, LongLinesAreReadAsSeveral) {
  // A 120-character header line becomes a header and a region line.
  std::string header(99, 'x');
  int line = 0;
  EXPECT_EQ(Read(header + "Europe\na / b + c / d + e\n", &line), 0);
  EXPECT_EQ(zorLanguageDefinition[0].regionMask, ZOR_REGION_EUROPE);
  EXPECT_EQ(std::string(zorLanguageDefinition[0].name), header);
}

// The mask of a table set: the first language with the same second to fourth
// tables whose first table, or one of whose steps, is the set's first.
TEST_F(Tollip, RegionMaskOfATableSet) {
  int line = 0;
  ASSERT_EQ(Read("Asian\nAsia\nas/ asia + asin / asib + asbi\n"
                 "Grades\nEurope Africa\ngr/ full + std / back + bstd\n"
                 "unc: Uncontracted Lesson 1\nunc2: Uncontracted Lesson 2\n"
                 "Later\nPacific\nla/ full + std / back + bstd\n",
                 &line),
            0);
  struct Case {
    const char *name, *tables[4];
    int mask;
  };
  const Case kCases[] = {
      {"same", {"asia", "asin", "asib", "asbi"}, ZOR_REGION_ASIA},
      {"other letter case", {"ASIA", "AsIn", "ASIB", "asbi"}, ZOR_REGION_ASIA},
      {"first language wins", {"full", "std", "back", "bstd"}, ZOR_REGION_EUROPE | ZOR_REGION_AFRICA},
      {"a teaching step", {"UNC2", "std", "back", "bstd"}, ZOR_REGION_EUROPE | ZOR_REGION_AFRICA},
      {"first table unknown", {"none", "std", "back", "bstd"}, -1},
      {"one other table", {"asia", "asin", "asib", "xxxx"}, -1},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    zorTranslationSpec wanted = {};
    for (int t = 0; t < 4; t++) snprintf(wanted[t], sizeof wanted[t], "%s", c.tables[t]);
    EXPECT_EQ(zorFindRegionMask(&wanted), c.mask);
  }
  zorFreeLanguageList();
  zorTranslationSpec asia = {"asia", "asin", "asib", "asbi"};
  EXPECT_EQ(zorFindRegionMask(&asia), -1);   // an empty catalogue
  EXPECT_EQ(zorFindRegionMask(nullptr), -1);
}

TEST_F(Tollip, TwoDesignatorsOfOneLanguage) {
  int line = 0;
  ASSERT_EQ(Read("L\nAmerica\nen;eng/ a + b / c + d\nM\nEurope\nde / e + f / g + h\n", &line), 0);
  EXPECT_EQ(gDesignatorHash.count("en"), 1u);
  EXPECT_EQ(gDesignatorHash.count("eng"), 1u);
  EXPECT_EQ(gDesignatorHash["eng"], 0);
  EXPECT_EQ(gDesignatorHash.count("de "), 1u) << "the blank before the first \"/\" stays";
  EXPECT_EQ(gDesignatorHash.count("de"), 0u);
}

// The dump of the catalogue: only into a debug folder, with one row a language.
TEST_F(Tollip, LanguagesDumpOnlyWithADebugFolder) {
  const std::string text = "LANG_NOT_LISTED\nEurope Africa\nxx;yy / a + b / c + d\nxx.htm\n"
                           "Second \\\"quoted\\\"\nDebug\nzz / e + f / g + h\n";
  int line = 0;
  ASSERT_EQ(Read(text, &line), 0);
  EXPECT_TRUE(zqtest::ReadFile(dir_.file("languages.html")).empty());
  zqtest::TempDir debug;
  zorSetDebugPath(debug.path().c_str());
  ASSERT_EQ(Read(text, &line), 0);
  zorSetDebugPath("");
  EXPECT_EQ(zqtest::ReadFile(debug.file("languages.html")),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html>\n<body>\n<table>\n<thead>\n<tr>\n"
            "<td>Region</td><td>Table Designator</td><td>Language</td>\n</tr>\n</thead>\n<tbody>\n"
            "<tr>\n<td>Europe, Africa</td>\n<td>xx;yy </td>\n<td><a href = \"\">LANG_NOT_LISTED</td>\n</tr>\n"
            "<tr>\n<td>(None)</td>\n<td>zz </td>\n<td><a href = \"\">Second \"quoted\"</td>\n</tr>\n"
            "</tbody>\n</table>\n</body>\n</html>\n");
  EXPECT_STREQ(zorLanguageDefinition[0].helpPage, "xx.htm") << "the help page follows the designator line";
}

}  // namespace
