// The catalogue seen from documents: designators to table files, series
// names, a document's language, step and series item, over fixture
// catalogues and the shipped one.
#include "docdata/zorTollip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "documents/zorMenus.h"
#include "base/zorSettings.h"
#include "core/zqcini.h"
#include "core/zqslistr.h"
#include "docdata/zorDocLists.h"
#include "framework/zqwxXVTList.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqtest.h"

namespace {

// A catalogue with steps: two series of "Grades", one named by "#".
const char kSeries[] =
    "English\n"
    "America Europe\n"
    "en;eng/ full + fin / back + bin\n"
    "en.htm\n"
    "u1: Basic Unit 1.\n"
    "u2: Basic Unit 2.\n"
    "l1: Words Lesson 10\n"
    "g1: Grade 1\n"
    "h1: Hard #1 Unit 3\n"
    "French\n"
    "Europe\n"
    "fr/ fra + frin / frab + frbi\n"
    "Unused\n"
    "Asia\n"
    "xx/ asia + asin / asib + asbi\n";

class Catalogue : public ::testing::Test {
 protected:
  void TearDown() override {
    zorFreeLanguageList();
    for (zorWindSpecs *d : made_) doctest::Release(d);
  }
  void Read(const std::string &text) {
    std::string path = dir_.file("tollip.tlq");
    ASSERT_TRUE(zqtest::WriteFile(path, text));
    int line = 0;
    ASSERT_EQ(zorReadLanguageFile(path.c_str(), &line), 0) << "line " << line;
  }
  zorWindSpecs *Document(zor__e_wdt kind, const char *t0 = "", const char *t1 = "", const char *t2 = "",
                         const char *t3 = "") {
    zorWindSpecs *d = doctest::NewDocument("", kind);
    const char *names[] = {t0, t1, t2, t3};
    for (int i = 0; i < 4; i++) std::snprintf(d->m_TableNames[i], sizeof d->m_TableNames[i], "%s", names[i]);
    made_.push_back(d);
    return d;
  }
  zqtest::TempDir dir_;
  std::vector<zorWindSpecs *> made_;
};

TEST_F(Catalogue, DesignatorsToTableFiles) {
  Read(kSeries);
  zorWindSpecs *print = Document(ZOR_WDT_PRINT), *braille = Document(ZOR_WDT_BRAILLE);
  struct Case {
    zorWindSpecs *d;
    const char *designator;
    int found;
    const char *btb, *sct;
  } kCases[] = {
      {print, "en", 1, "full.btb", "fin.sct"},
      {print, "eng", 1, "full.btb", "fin.sct"},   // both of "en;eng"
      {print, "x,ueb1", 0, "-", "-"},             // the designator is the part before the comma
      {print, "en,ueb1", 1, "ueb1.btb", "fin.sct"},
      {print, "fr,", 1, "fra.btb", "frin.sct"},   // an empty explicit table is none
      {braille, "en,ueb1", 1, "back.btb", "bin.sct"},
      {braille, "fr", 1, "frab.btb", "frbi.sct"},
      {print, "EN", 0, "-", "-"},                 // compared exactly
      {print, "", 0, "-", "-"},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.designator);
    char btb[20] = "-", sct[20] = "-";
    EXPECT_EQ(zorTollipGetBTBSCT(c.d, c.designator, btb, sizeof btb, sct, sizeof sct), c.found);
    EXPECT_STREQ(btb, c.btb);
    EXPECT_STREQ(sct, c.sct);
  }
  // Names stay within their buffers.
  char btb[5], sct[4];
  EXPECT_EQ(zorTollipGetBTBSCT(print, "en", btb, sizeof btb, sct, sizeof sct), 1);
  EXPECT_STREQ(btb, "full");
  EXPECT_STREQ(sct, "fin");
}

TEST_F(Catalogue, ShippedDesignatorsResolveToShippedTables) {
  int line = 0;
  ASSERT_EQ(zorReadLanguageFile((zqtest::ResourcesDir() + "tollip.tlq").c_str(), &line), 0);
  zorWindSpecs *print = Document(ZOR_WDT_PRINT), *braille = Document(ZOR_WDT_BRAILLE);
  for (const char *designator : {"en", "eng", "ueb"}) {
    for (zorWindSpecs *d : {print, braille}) {
      char btb[40], sct[40];
      ASSERT_EQ(zorTollipGetBTBSCT(d, designator, btb, sizeof btb, sct, sizeof sct), 1) << designator;
      EXPECT_STREQ(btb, d == print ? "ueb2.btb" : "ueb2b.btb");
      EXPECT_FALSE(zqtest::ReadFile(zqtest::ResourcesDir() + btb).empty()) << btb;
      EXPECT_FALSE(zqtest::ReadFile(zqtest::ResourcesDir() + sct).empty()) << sct;
    }
  }
}

TEST(SeriesName, OfAStepDescription) {
  struct Case {
    const wchar_t *description, *series;
  } kCases[] = {
      {L"Basic Unit 3.", L"Basic"},
      {L"Basic Unit 12", L"Basic"},
      {L"Words Lesson 10.", L"Words"},
      {L"Signs Cluster 2", L"Signs"},
      {L"Hard #1 Unit 3", L"Hard "},   // all before the "#"
      {L"Two Unit #3", L"Two "},
      {L"#only", L""},
      {L"Grade 1", L""},
      {L"Grade 2.", L""},
      {L"Grades", L"Grades"},
      {L"12.", L""},
      {L"", L""},
  };
  for (const Case &c : kCases) EXPECT_EQ(zorTollipSeriesName(c.description), c.series) << c.description;
  EXPECT_EQ(zorTollipSeriesName(nullptr), L"");
}

TEST_F(Catalogue, StepIndicesAndSeriesItems) {
  Read(kSeries);
  const zorLanguageSpec *en = &zorLanguageDefinition[0];
  struct Case {
    const char *first;
    int index, menu;
  } kCases[] = {
      {"full", -1, 2802},  // the language's own first table
      {"FULL", -1, 2802},
      {"u1", 0, 9500},
      {"U2", 1, 9500},
      {"l1", 2, 9501},
      {"g1", 3, 9502},     // "Grade 1" has no series name: the id moved on after "Words"
      {"h1", 4, 9502},     // ...and stays after the nameless one
      {"u1.x", 0, 2802},   // "." ends the name for the index, not for the item
      {"none", -2, 2802},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.first);
    zorWindSpecs *d = Document(ZOR_WDT_PRINT, c.first, "fin", "back", "bin");
    EXPECT_EQ(zorComputeTollipIndex(en, d), c.index);
    EXPECT_EQ(zorComputeTollipMenuID(d), c.menu);
  }
  zorWindSpecs *fr = Document(ZOR_WDT_PRINT, "u1");
  EXPECT_EQ(zorComputeTollipIndex(&zorLanguageDefinition[1], fr), -2) << "a language without steps";
  // Without a matching step the grade decides: "g1" in "initial" is uncontracted.
  zorWindSpecs *g1 = Document(ZOR_WDT_PRINT, "none");
  g1->AddStyle("initial", "\x1C" "G1L\x1F", "", 0);
  EXPECT_EQ(zorComputeTollipMenuID(g1), 2801);
}

TEST_F(Catalogue, LanguageOfADocument) {
  Read(kSeries);
  struct Case {
    const char *name;
    const char *tables[4];
    int language, step, menu;
    const char *after[4];
  } kCases[] = {
      {"its own tables", {"fra", "frin", "frab", "frbi"}, 1, -1, 2802, {"fra", "frin", "frab", "frbi"}},
      {"a step of a language", {"l1", "fin", "back", "bin"}, 0, 2, 9501, {"l1", "fin", "back", "bin"}},
      {"other back tables: the first language with the step", {"u2", "x", "y", "z"}, 0, 1, 9500,
       {"u2", "fin", "back", "bin"}},
      {"the first table of another language", {"asia", "q", "r", "s"}, 2, -1, 2802, {"asia", "asin", "asib", "asbi"}},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    zorWindSpecs *d = Document(ZOR_WDT_PRINT, c.tables[0], c.tables[1], c.tables[2], c.tables[3]);
    zorComputeLanguageAndTollipIndices(d);
    EXPECT_EQ(d->m_LanguageIndex, c.language);
    EXPECT_EQ(d->m_TollipIndex, c.step);
    EXPECT_EQ(d->m_TranslationMenuId, c.menu);
    for (int t = 0; t < 4; t++) EXPECT_STREQ(d->m_TableNames[t], c.after[t]) << t;
  }
  // Matching no language, a document made from a template takes language 0.
  zorWindSpecs *d = Document(ZOR_WDT_PRINT, "q", "r", "s", "t");
  d->m_OpenMethod = METHOD_NEW_FROM_TEMPLATE;
  d->m_TollipIndex = 7;
  zorComputeLanguageAndTollipIndices(d);
  EXPECT_EQ(d->m_LanguageIndex, 0);
  EXPECT_EQ(d->m_TollipIndex, -1);
  EXPECT_EQ(d->m_TranslationMenuId, 2802);
  EXPECT_STREQ(d->m_TableNames[0], "full");
  EXPECT_STREQ(d->m_TableNames[3], "bin");
}

// The Document menu's teaching submenu, as the menu tree holds it.
s_menu_item *SeriesMenu() {
  auto *top = static_cast<s_menu_item *>(calloc(2, sizeof(s_menu_item)));
  top[0].tag = ZOR_MENU_TOLLIP;
  top[0].child = static_cast<s_menu_item *>(calloc(3, sizeof(s_menu_item)));
  top[0].child[0].tag = ZOR_MENU_UNCONTRACTED;
  top[0].child[1].tag = ZOR_MENU_CONTRACTED;
  return top;
}

std::vector<std::string> Items(const s_menu_item *items) {
  std::vector<std::string> out;
  for (const s_menu_item *e = items; e && e->tag; e++)
    out.push_back(std::to_string(e->tag) + (e->text ? " " + wxString(e->text).utf8_string() : ""));
  return out;
}

TEST_F(Catalogue, SeriesItemsBetweenUncontractedAndContracted) {
  Read(kSeries);
  zorWindSpecs *d = Document(ZOR_WDT_PRINT, "u1", "fin", "back", "bin");
  s_menu_item *menu = SeriesMenu();
  ASSERT_EQ(zorUpdateTollipMenu(d, menu), 1);
  EXPECT_EQ(Items(menu[0].child), (std::vector<std::string>{"2801", "-1", "9500 Basic...", "9501 Words...",
                                                             "9502 Hard ...", "-1", "2802"}));
  // A language without steps leaves the two entries alone.
  d->m_LanguageIndex = 1;
  ASSERT_EQ(zorUpdateTollipMenu(d, menu), 1);
  EXPECT_EQ(Items(menu[0].child), (std::vector<std::string>{"2801", "2802"}));
  xvt_res_free_menu_tree(menu);
}

// With the region preference America, a European language stays listed
// while an open document uses it; an unused one in no preferred region is
// not listed.
TEST_F(Catalogue, LanguagesOfTheRegionsAndOfOpenDocuments) {
  Read(kSeries);   // English: America and Europe; French: Europe; Unused: Asia
  int saved = gLangRegionPref;
  gLangRegionPref = ZOR_REGION_AMERICA;
  auto tag = [](const char *shown) {
    int count = zq_xvtr_slist_count(zorLanguageDisplayNames);
    for (int16_t n = 0; n < count; n++)
      if (wxString(zq_xvtr_swlist_get_elt(zorLanguageDisplayNames, n, nullptr)) == shown)
        return lookup_language_menu_tag(n, zorLanguageDisplayNames);
    return static_cast<int16_t>(-1);
  };
  EXPECT_EQ(tag("English"), 9000);
  EXPECT_EQ(tag("French"), 0);
  EXPECT_EQ(tag("Unused"), 0);
  zorWindSpecs *d = Document(ZOR_WDT_PRINT, "fra", "frin", "frab", "frbi");
  d->m_LanguageIndex = 1;
  zorWindSpecs *first = open_docs_first;
  open_docs_first = d;
  EXPECT_EQ(tag("French"), 9001);
  EXPECT_EQ(tag("Unused"), 0);
  open_docs_first = first;
  EXPECT_EQ(lookup_language_menu_tag(40, zorLanguageDisplayNames), 9000) << "past the end";
  gLangRegionPref = saved;
}

}  // namespace
