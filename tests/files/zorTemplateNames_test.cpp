// The template name maps read from their XML texts, the default template
// followed through them over real template folders, the hidden templates
// and the buffer replacement.
#include "files/zorTemplateNames.h"

#include "base/zorSettings.h"
#include "core/zqmem.h"
#include "core/zqslistr.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_env.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

template <class Map>
bool Load(Map &map, const std::string &xml) {
  wxMemoryInputStream stream(xml.data(), xml.size());
  return map.LoadXmlStream(stream);
}

// A user tree and a default tree of the test's own; templates are put into
// either by name.
class TemplateFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      const char *old = std::getenv(name);
      saved_.push_back({name, old ? old : "", old != nullptr});
    }
    setenv("HOME", home_.path().c_str(), 1);
    setenv("XDG_DATA_HOME", home_.file("data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", home_.file("config").c_str(), 1);
    memcpy(savedDefault_, globalSettings.DefaultTemplate, sizeof savedDefault_);
    savedHidden_ = globalSettings.HiddenTemplates;
    globalSettings.HiddenTemplates = nullptr;
  }
  void TearDown() override {
    if (globalSettings.HiddenTemplates) zq_xvtr_swlist_destroy(globalSettings.HiddenTemplates);
    globalSettings.HiddenTemplates = savedHidden_;
    memcpy(globalSettings.DefaultTemplate, savedDefault_, sizeof savedDefault_);
    for (const auto &s : saved_) {
      if (s.had) setenv(s.name, s.value.c_str(), 1);
      else unsetenv(s.name);
    }
  }
  void PutDefault(const std::string &name, const std::string &content = "-zorzqt 1\n") {
    Put(resources_.file("Templates/" + name), content);
  }
  void PutUser(const std::string &name) { Put(home_.file("data/zindle/Templates/" + name + ".zqt"), "-zorzqt 1\n"); }
  static void Put(const std::string &path, const std::string &content) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(zqtest::WriteFile(path, content));
  }
  std::string DefaultTemplate() const { return wxString(globalSettings.DefaultTemplate).utf8_string(); }
  void SetDefaultTemplate(const wxString &name) {
    wcsncpy(globalSettings.DefaultTemplate, name.wc_str(), 150);
    globalSettings.DefaultTemplate[150] = L'\0';
  }

  struct Saved {
    const char *name;
    std::string value;
    bool had;
  };
  std::vector<Saved> saved_;
  zqtest::TempDir home_;
  zqtest::TempDir resources_;
  zqtest::ResourcesAt at_{resources_.path()};
  wchar_t savedDefault_[151];
  s_zq_slistr_sl_def *savedHidden_ = nullptr;
};

const char kChains[] =
    "<newnames>"
    "<m><from>Old1</from><with>Old2</with></m>"
    "<m><from>Old2</from><with>New3</with></m>"
    "<m><from>A</from><with>B</with></m>"
    "<m><from>B</from><with>A</with></m>"
    "<m><from>Gone</from><with>Gone Too</with></m>"
    "</newnames>";

TEST_F(TemplateFolders, DefaultTemplateFollowsTheReplacements) {
  zorTemplateReplacements replacements;
  ASSERT_TRUE(Load(replacements, kChains));
  zorTemplateLocales locales;
  PutUser("New3");
  PutDefault("Installed.zqt");
  struct Case {
    const char *setting, *expected;
  } cases[] = {
      {"Old1", "New3"},                       // through two replacements
      {"Old2", "New3"},
      {"New3", "New3"},                       // installed: kept
      {"Installed", "Installed"},
      {"A", "B"},                             // a circle: nine replacements, the last name kept
      {"B", "A"},
      {"Nowhere", "English (UEB) - basic"},   // no replacement: the locales' default
      {"Gone", "English (UEB) - basic"},      // a replacement that is itself not installed
      {"", "English (UEB) - basic"},
      {"old1", "English (UEB) - basic"},      // names are compared with case
  };
  for (const Case &c : cases) {
    SetDefaultTemplate(wxString::FromUTF8(c.setting));
    zorCrossCheckDefaultTemplateWith(replacements, locales);
    EXPECT_EQ(DefaultTemplate(), c.expected) << c.setting;
  }
}

TEST_F(TemplateFolders, AChainLongerThanNineStepsStopsAtTheNinthName) {
  std::string xml = "<newnames>";
  for (int i = 0; i < 12; i++)
    xml += "<m><from>T" + std::to_string(i) + "</from><with>T" + std::to_string(i + 1) + "</with></m>";
  xml += "</newnames>";
  zorTemplateReplacements replacements;
  ASSERT_TRUE(Load(replacements, xml));
  PutUser("T12");
  SetDefaultTemplate("T0");
  zorCrossCheckDefaultTemplateWith(replacements, zorTemplateLocales());
  EXPECT_EQ(DefaultTemplate(), "T9");
  // From nine steps away the installed one is reached.
  SetDefaultTemplate("T3");
  zorCrossCheckDefaultTemplateWith(replacements, zorTemplateLocales());
  EXPECT_EQ(DefaultTemplate(), "T12");
}

TEST_F(TemplateFolders, TheStoredNameIsCutTo150Characters) {
  std::string longName(200, 'x');
  // A name that replaces itself is never installed: the last name reached is kept.
  std::string xml = "<n><m><from>Short</from><with>" + longName + "</with></m><m><from>" + longName +
                    "</from><with>" + longName + "</with></m></n>";
  zorTemplateReplacements replacements;
  ASSERT_TRUE(Load(replacements, xml));
  SetDefaultTemplate("Short");
  zorCrossCheckDefaultTemplateWith(replacements, zorTemplateLocales());
  EXPECT_EQ(DefaultTemplate(), std::string(150, 'x'));
}

TEST(TemplateReplacements, TheFirstMappingOfANameWinsAndIncompleteOnesAreSkipped) {
  zorTemplateReplacements map;
  EXPECT_FALSE(Load(map,
                    "<r><a><from>X</from><with>First</with></a>"
                    "<b><from>X</from><with>Second</with></b>"
                    "<c><from>NoWith</from></c>"
                    "<d><from></from><with>Empty</with></d>"
                    "<!-- a comment is no entry -->"
                    "<e><with>Z</with><from>Y</from></e></r>"));
  EXPECT_EQ(map.FindReplacement("X"), "First");
  EXPECT_EQ(map.FindReplacement("Y"), "Z");   // the order of the children does not matter
  EXPECT_EQ(map.FindReplacement("NoWith"), "");
  EXPECT_EQ(map.FindReplacement("x"), "");
  EXPECT_EQ(map.size(), 2u);
  // A root without entries is a whole map.
  zorTemplateReplacements empty;
  EXPECT_TRUE(Load(empty, "<newnames/>"));
  EXPECT_EQ(empty.size(), 0u);
}

TEST(TemplateReplacements, DamagedTextsLeaveTheMapEmpty) {
  for (const char *xml : {"", "<newnames>", "not xml", "<a><from>X</from><with>Y</with></b>"}) {
    zorTemplateReplacements map;
    EXPECT_FALSE(Load(map, xml)) << xml;
    EXPECT_EQ(map.size(), 0u) << xml;
  }
}

TEST(TemplateLocales, IdsAreHexadecimalAndALocaleWithoutOneIsSkipped) {
  zorTemplateLocales map;
  EXPECT_FALSE(Load(map,
                    "<locales>"
                    "<l><id>0X0409</id><language>English</language><name>English (United States)</name>"
                    "<script>Latin</script><codepage>1252</codepage><tag>en-US</tag>"
                    "<template>English (UEB) - basic</template></l>"
                    "<l><id>409</id><template>Second of 409</template></l>"
                    "<l><language>No id</language><template>None</template></l>"
                    "<l><id>zz</id><template>Bad id</template></l>"
                    "<l><id>12345</id><template>Low bits</template><codepage>x</codepage></l>"
                    "<l><id>0x0c0c</id><template>Français</template></l>"
                    "</locales>"));
  EXPECT_EQ(map.size(), 3u);
  const zorTemplateLocale *english = map.FindLocale(0x409);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->templateName, "English (UEB) - basic");   // the first of the id
  EXPECT_EQ(english->language, "English");
  EXPECT_EQ(english->name, "English (United States)");
  EXPECT_EQ(english->script, "Latin");
  EXPECT_EQ(english->codepage, 1252);
  EXPECT_EQ(english->tag, "en-US");
  ASSERT_NE(map.FindLocale(0x2345), nullptr);
  EXPECT_EQ(map.FindLocale(0x2345)->codepage, 0);
  ASSERT_NE(map.FindLocale(0x0C0C), nullptr);
  EXPECT_EQ(map.FindLocale(0x0C0C)->templateName, wxString::FromUTF8("Français"));
  EXPECT_EQ(map.FindDefault(), "English (UEB) - basic");
}

TEST(TemplateLocales, ElementReadersCountWhatDoesNotParse) {
  struct Case {
    const char *text;
    unsigned long value, errors;
  } hex[] = {
      {"0x0409", 0x409, 0}, {"0X0409", 0x409, 0}, {"409", 0x409, 0}, {"FFFF", 0xFFFF, 0},
      {"1FFFF", 0xFFFF, 0}, {"", 0, 1},           {"0x", 0, 1},      {"g1", 0, 1},
      {"-1", 0, 1},         {"12 ", 0, 1},
  };
  for (const Case &c : hex) {
    unsigned long errors = 0;
    EXPECT_EQ(zorTemplateXmlHashMapMixIn::GetHexValue(wxString(c.text), &errors), c.value) << c.text;
    EXPECT_EQ(errors, c.errors) << c.text;
  }
  wxXmlDocument doc;
  const std::string xml = "<l><n>1252</n><e></e><s>text</s><s>second</s></l>";
  wxMemoryInputStream stream(xml.data(), xml.size());
  ASSERT_TRUE(doc.Load(stream));
  const wxXmlNode &node = *doc.GetRoot();
  unsigned long errors = 0;
  EXPECT_EQ(zorTemplateXmlHashMapMixIn::GetDecimalValue(node, "n", &errors), 1252);
  EXPECT_EQ(zorTemplateXmlHashMapMixIn::GetStringValue(node, "s", &errors), "text");
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(zorTemplateXmlHashMapMixIn::GetStringValue(node, "e", &errors), "");
  EXPECT_EQ(zorTemplateXmlHashMapMixIn::GetStringValue(node, "missing", &errors), "");
  EXPECT_EQ(zorTemplateXmlHashMapMixIn::GetDecimalValue(node, "s", &errors), 0);
  EXPECT_EQ(zorTemplateXmlHashMapMixIn::GetHexValue(node, "missing", &errors), 0u);
  EXPECT_EQ(errors, 4u);
  EXPECT_EQ(zorTemplateXmlHashMapMixIn::GetStringValue(node, "missing", nullptr), "");   // no counter
}

TEST_F(TemplateFolders, MapFilesAreReadFromTheDefaultTemplatesFolder) {
  PutDefault("newnames.xml", "<n><m><from>Old</from><with>New</with></m></n>");
  PutDefault("locales.xml", "<l><x><id>407</id><template>Deutsch</template></x></l>");
  PutDefault("broken.xml", "<n><m>");
  PutDefault("Deutsch.zqt");
  zorTemplateReplacements replacements;
  EXPECT_TRUE(replacements.LoadXml("newnames.xml"));
  EXPECT_EQ(replacements.FindReplacement("Old"), "New");
  zorTemplateLocales locales;
  EXPECT_TRUE(locales.LoadXml("locales.xml"));
  ASSERT_NE(locales.FindLocale(0x407), nullptr);
  zorTemplateReplacements other;
  EXPECT_FALSE(other.LoadXml("broken.xml"));
  EXPECT_FALSE(other.LoadXml("missing.xml"));
  EXPECT_EQ(other.size(), 0u);
  EXPECT_TRUE(zorTemplateXmlHashMapMixIn::ValidateTemplateName("Deutsch"));
  EXPECT_FALSE(zorTemplateXmlHashMapMixIn::ValidateTemplateName("deutsch"));
  EXPECT_FALSE(zorTemplateXmlHashMapMixIn::ValidateTemplateName(""));
  EXPECT_FALSE(zorTemplateXmlHashMapMixIn::ValidateTemplateName("newnames"));
}

TEST_F(TemplateFolders, WithoutADefaultTemplatesFolderTheMapsStayEmpty) {
  zqtest::ResourcesAt nowhere(home_.file("no-resources/"));
  zorTemplateReplacements replacements;
  EXPECT_FALSE(replacements.LoadXml("newnames.xml"));
  EXPECT_FALSE(zorTemplateXmlHashMapMixIn::ValidateTemplateName("English (UEB) - basic"));
}

TEST(ShippedMaps, TheLocalesNameShippedTemplatesAndNoNameIsReplacedYet) {
  zqtest::ResourcesAt shipped(zqtest::ResourcesDir());
  zorTemplateLocales locales;
  EXPECT_TRUE(locales.LoadXml("locales.xml"));
  const zorTemplateLocale *english = locales.FindLocale(0x409);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->tag, "en-US");
  EXPECT_EQ(english->templateName, locales.FindDefault());
  EXPECT_TRUE(zorTemplateXmlHashMapMixIn::ValidateTemplateName(english->templateName));
  EXPECT_TRUE(zorTemplateXmlHashMapMixIn::ValidateTemplateName(locales.FindDefault()));
  zorTemplateReplacements replacements;
  EXPECT_TRUE(replacements.LoadXml("newnames.xml"));
  EXPECT_EQ(replacements.size(), 0u);
  // The program's own maps are loaded once, on first use.
  EXPECT_TRUE(zorTemplateLocales::Get().IsLoaded());
  EXPECT_EQ(&zorTemplateLocales::Get(), &zorTemplateLocales::Get());
  EXPECT_TRUE(zorTemplateReplacements::Get().IsLoaded());
}

TEST_F(TemplateFolders, HiddenTemplatesAreComparedWithoutCase) {
  EXPECT_NE(zorIsTemplateShown(L"My Template"), 0);   // no list
  auto *list = static_cast<s_zq_slistr_sl_def *>(zqc_alloc(sizeof(s_zq_slistr_sl_def)));
  ASSERT_NE(list, nullptr);
  globalSettings.HiddenTemplates = zq_xvtr_swlist_init(list, ZQ_SLIST_OWNED | 8);
  ASSERT_TRUE(zq_xvtr_swlist_add_at_pos(globalSettings.HiddenTemplates, 0, L"my template", 0));
  // Also on an installation without any particular template.
  struct Case {
    const wchar_t *name;
    bool shown;
  } cases[] = {{L"My Template", false}, {L"MY TEMPLATE", false}, {L"my template", false},
               {L"My Template 2", true}, {L"English (UEB) - basic", true}, {L"", true}};
  for (const Case &c : cases) EXPECT_EQ(zorIsTemplateShown(c.name) != 0, c.shown) << wxString(c.name);
}

TEST(BufferReplace, WideAndNarrowBuffers) {
  struct Case {
    const char *text;
    unsigned long size;
    const char *from, *to;
    bool all;
    const char *expected;
  } cases[] = {
      {"a-b-c", 32, "-", "+", true, "a+b+c"},
      {"a-b-c", 32, "-", "+", false, "a+b-c"},
      {"a-b-c", 32, "-", "--", true, "a--b--c"},
      {"a-b-c", 6, "-", "--", true, "a--b-"},   // cut to the buffer
      {"abc", 32, "x", "y", true, "abc"},
      {"abc", 32, "", "y", true, "abc"},        // nothing to look for
      {"abcabc", 32, "abc", "", true, ""},
      {"abc", 1, "a", "b", true, ""},
  };
  for (const Case &c : cases) {
    char narrow[64] = {};
    strncpy(narrow, c.text, sizeof narrow - 1);
    zorBufferReplace(narrow, c.size, c.from, c.to, c.all);
    EXPECT_STREQ(narrow, c.expected) << c.text << " " << c.size;
    wchar_t wide[64] = {};
    wcsncpy(wide, wxString(c.text).wc_str(), 63);
    zorBufferReplace(wide, c.size, c.from, c.to, c.all);
    EXPECT_EQ(wxString(wide), c.expected) << c.text << " " << c.size;
  }
  // A buffer of size 0 and a null one are left alone.
  wchar_t kept[] = L"abc";
  zorBufferReplace(kept, 0, "a", "b", true);
  EXPECT_STREQ(kept, L"abc");
  zorBufferReplace(static_cast<char *>(nullptr), 10, "a", "b", true);
}

}  // namespace
