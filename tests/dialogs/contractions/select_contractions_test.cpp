// The data of contraction selection: the order of contractions and of the
// filter labels, the readers of contraction-set and favorite files, the
// favorite writer against a golden file, and the shipped "ueb.xml".
#include "dialogs/select_contractions.h"

#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <wx/translation.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The set is taken by non-const reference because GetSortedList may rebuild the list it keeps.
// Names come out as UTF-8 so that gtest can compare and print them.
std::vector<std::string> Names(zorContractionSet &set) {
  std::vector<std::string> out;
  for (const zorContraction *c : set.GetSortedList()) out.push_back(c->m_Name.utf8_string());
  return out;
}

// A set of (category, name) pairs entered as elements of a file.
zorContractionSet SetOf(const std::vector<std::pair<const char *, const char *>> &entries) {
  // The names and categories go into the markup unescaped, so entries must not contain characters
  // such as "<", "&" or a double quote.
  std::string xml = "<contractions>";
  for (const auto &e : entries)
    xml += std::string("<contraction category=\"") + e.first + "\" name=\"" + e.second + "\">" + e.second +
           "</contraction>";
  xml += "</contractions>";
  zorContractionSet set;
  xmlDoc *doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  EXPECT_NE(doc, nullptr);
  for (xmlNode *n = xmlDocGetRootElement(doc)->children; n; n = n->next) set.Add(n);
  // The tree is freed before the set is returned, so the entries must not point into it.
  xmlFreeDoc(doc);
  return set;
}

// Only the page names are reset here, so that the group indices of the coming file count from 0
// again. Whatever else happens to the earlier data is the reader's doing, which the tests below
// pin down.
bool Read(const std::string &xml, zorContractionSetData &data) {
  data.groupNames.clear();
  return zorReadContractionSet(xml.data(), xml.size(), data);
}

std::vector<std::string> Strings(const wxArrayString &a) {
  std::vector<std::string> out;
  for (const wxString &s : a) out.push_back(s.utf8_string());
  return out;
}

}  // namespace

// ---- Contractions and sets ----

TEST(ContractionOrder, PrefixesAfterLongerNamesPlainOtherwiseCategoriesFirst) {
  struct Case {
    const char *what;
    std::vector<std::pair<const char *, const char *>> entries;
    std::vector<std::string> sorted;
  };
  // In the prefix chain, "i" begins all the others and goes last, "in" begins "inb" and "ing" and
  // goes after them, and those two fall back to plain order. In the category case both names of
  // "A" come before those of "B", although "a" sorts before "y".
  const Case kCases[] = {
      {"a name before its prefix", {{"x", "in"}, {"x", "ing"}}, {"ing", "in"}},
      {"unrelated names in plain order", {{"x", "b"}, {"x", "a"}}, {"a", "b"}},
      {"category decides first", {{"B", "a"}, {"A", "z"}, {"B", "b"}, {"A", "y"}}, {"y", "z", "a", "b"}},
      {"chains of prefixes", {{"x", "in"}, {"x", "inb"}, {"x", "ing"}, {"x", "i"}}, {"inb", "ing", "in", "i"}},
      {"upper case before lower", {{"x", "b"}, {"x", "B"}}, {"B", "b"}},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.what);
    zorContractionSet set = SetOf(c.entries);
    EXPECT_EQ(Names(set), c.sorted);
  }
  // The comparison is also called directly, where -1 means that the first argument goes first. The
  // longer "ing" goes before "in", and swapping the arguments gives 1.
  zorContraction in("in", "x", ""), ing("ing", "x", ""), same("in", "x", "");
  const zorContraction *pin = &in, *ping = &ing, *psame = &same;
  EXPECT_EQ(zorContraction::CompareForSort(ping, pin), -1);
  EXPECT_EQ(zorContraction::CompareForSort(pin, ping), 1);
  EXPECT_EQ(zorContraction::CompareForSort(pin, psame), -1);   // equal names count as a prefix
}

TEST(ContractionSet, RepeatedNameReplacesAndKeepsTheOrder) {
  zorContractionSet set = SetOf({{"A", "and"}, {"A", "for"}});
  // This call matters beyond its check: it makes the set build its sorted list while both entries
  // are in category "A". The next step depends on that list being there already.
  EXPECT_EQ(Names(set), (std::vector<std::string>{"and", "for"}));
  // The same name again in another category: one entry, the newer one; the
  // count is the same, so the sorted list is not rebuilt.
  zorContractionSet later = SetOf({{"Z", "and"}});
  set.Add(later);
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(set["and"].m_Category, "Z");
  // A freshly sorted list would read "for", "and", since "and" is now in category "Z". The old
  // order shows that the list from the first call is still in use.
  EXPECT_EQ(Names(set), (std::vector<std::string>{"and", "for"}));
  // A new name changes the count: the list follows the map again.
  set.Add(SetOf({{"A", "the"}}));
  // The count went from 2 to 3, so the list is sorted anew: "for" and "the" of category "A", then
  // "and" of "Z".
  EXPECT_EQ(Names(set), (std::vector<std::string>{"for", "the", "and"}));
}

TEST(ContractionSet, ElementsOtherThanContractionAndMissingAttributes) {
  const char xml[] = "<r><contraction>text <b>more</b></contraction><other name=\"x\"/></r>";
  xmlDoc *doc = xmlReadMemory(xml, sizeof xml - 1, nullptr, nullptr, XML_PARSE_NONET);
  ASSERT_NE(doc, nullptr);
  zorContractionSet set("level");
  // Each child of the root is offered to Add, which has to pass over "other" by itself; its name
  // attribute alone does not make it an entry.
  for (xmlNode *n = xmlDocGetRootElement(doc)->children; n; n = n->next) set.Add(n);
  xmlFreeDoc(doc);
  ASSERT_EQ(set.size(), 1u);
  // Missing attributes read as empty strings, so the entry is filed under the empty name. The
  // content joins the text of nested elements: "text " and "more" give "text more".
  EXPECT_EQ(set[""], zorContraction("", "", "text more"));
  EXPECT_EQ(set.GetName(), "level");
}

TEST(ContractionSet, IndexingAbsentKeys) {
  zorContractionSet set;
  EXPECT_EQ(set["none"], zorContraction());
  EXPECT_EQ(set.size(), 1u);   // entered
  zorCourses courses;
  // Indexing enters a null course under the absent key, so code that walks the courses must check
  // each pointer. Find reports an absent course as null too.
  EXPECT_EQ(courses["none"], nullptr);
  EXPECT_EQ(courses.size(), 1u);
  EXPECT_EQ(courses.Find("other"), nullptr);
  zorGroupIndexMap groups;
  // 0 is also the index of the first group, so this value cannot tell an unlisted category from
  // one on the first page. Where that matters, use find.
  EXPECT_EQ(groups["none"], 0u);

  zorContraction a("a", "b", "c");
  zorContraction copy(a), assigned;
  assigned = a;
  EXPECT_EQ(copy, a);
  EXPECT_EQ(assigned, a);
  EXPECT_NE(zorContraction("a", "b", "d"), a);   // content counts too
}

// ---- Contraction-set files ----

TEST(ContractionSetFile, SectionsAccumulateCoursesReplaceGroupsRestart) {
  // One object goes through both readings, because the test is about what the second file adds to,
  // replaces or restarts in the data of the first.
  zorContractionSetData data;
  const std::string first =
      "<set>"
      "<groups><group name=\"Words\"><category name=\"Wordsigns\"/></group>"
      "<group name=\"Signs\"><c name=\"Groupsigns\"/><c name=\"Wordsigns\"/></group></groups>"
      "<contractions><contraction name=\"but\" category=\"Wordsigns\"/>"
      "<contraction name=\"ch\" category=\"Groupsigns\"/>"
      "<contraction name=\"ea\" category=\"Lower\"/></contractions>"
      "<courses><course name=\"Old\"><level name=\"1\"/></course></courses>"
      "</set>";
  // Group members are taken whatever their element is called: "category" and "c" both count here.
  ASSERT_TRUE(Read(first, data));
  EXPECT_EQ(Strings(data.groupNames), (std::vector<std::string>{"Words", "Signs"}));
  EXPECT_EQ(data.groups["Wordsigns"], 1u);   // the later group's mapping replaces
  EXPECT_EQ(data.groups["Groupsigns"], 1u);
  EXPECT_EQ(data.groups["Lower"], 0u);       // no group lists it: page 0
  ASSERT_NE(data.courses.Find("Old"), nullptr);

  const std::string second =
      "<other>"
      "<courses><course name=\"Course\"><level name=\"One\">"
      "<contraction name=\"but\" category=\"Wordsigns\">b</contraction></level>"
      "<level name=\"Two\"><contraction name=\"ch\" category=\"Groupsigns\"/></level>"
      "<notalevel name=\"x\"/></course><notacourse name=\"y\"/></courses>"
      "<groups><group name=\"Lower signs\"><c name=\"Lower\"/></group><notagroup name=\"z\"/></groups>"
      "<contractions><contraction name=\"the\" category=\"Wordsigns\"/></contractions>"
      "</other>";
  // The root has another name and the sections come in another order than in the first file;
  // neither matters to the reader.
  ASSERT_TRUE(Read(second, data));
  EXPECT_EQ(Strings(data.groupNames), (std::vector<std::string>{"Lower signs"}));
  EXPECT_EQ(data.groups["Lower"], 0u);   // index 0 again: this file's first group
  // Three entries from the first file, "but", "ch" and "ea", and "the" from the second. The
  // contractions inside the levels are not counted here.
  EXPECT_EQ(data.master.size(), 4u);     // the master set kept the first file's too
  EXPECT_EQ(data.courses.Find("Old"), nullptr);
  const zorCourse *course = data.courses.Find("Course");
  ASSERT_NE(course, nullptr);
  // "notalevel" is skipped, so two levels remain, in the order of the file.
  ASSERT_EQ(course->size(), 2u);
  EXPECT_EQ((*course)[0]->GetName(), "One");
  // A level holds entries of its own: this "but" has the content "b", while the first file's "but"
  // had none.
  EXPECT_EQ((*(*course)[0])["but"], zorContraction("but", "Wordsigns", "b"));
  EXPECT_EQ((*course)[1]->GetName(), "Two");
}

TEST(ContractionSetFile, BrokenOrMissingFilesContributeNothing) {
  zorContractionSetData data;
  // One good entry is the baseline: after each broken input the master set must still have exactly
  // this size.
  ASSERT_TRUE(Read("<s><contractions><contraction name=\"a\" category=\"A\"/></contractions></s>", data));
  const char *kBroken[] = {"", "<s><contractions>", "not xml", "<!DOCTYPE s [<!ENTITY e SYSTEM \"/etc/passwd\">]><s>&e;</s>"};
  for (const char *bytes : kBroken) {
    SCOPED_TRACE(bytes);
    // The result is not asserted, since the inputs differ: the last one is well-formed XML that
    // merely has no sections, while the others do not parse.
    Read(bytes, data);
    EXPECT_EQ(data.master.size(), 1u);
  }
  EXPECT_FALSE(zorReadContractionSetFile("/nonexistent/ueb.xml", data));
  EXPECT_EQ(data.master.size(), 1u);
}

TEST(ContractionSetFile, EntitiesAreNotSubstituted) {
  zqtest::TempDir dir;
  // The entity's target really exists and holds a marker word, so a reader that expanded the
  // entity would bring the marker into the content.
  ASSERT_TRUE(zqtest::WriteFile(dir.file("secret"), "SECRET"));
  std::string xml = "<!DOCTYPE s [<!ENTITY e SYSTEM \"" + dir.file("secret") +
                    "\">]><s><contractions><contraction name=\"a\" category=\"A\">&e;</contraction>"
                    "</contractions></s>";
  zorContractionSetData data;
  Read(xml, data);
  for (const auto &entry : data.master) EXPECT_EQ(entry.second.m_Content.Find("SECRET"), wxNOT_FOUND);
}

// ---- The filter ----

namespace {

// A message catalogue of another language, built as a ".mo" in memory.
class GermanLoader : public wxTranslationsLoader {
 public:
  wxMsgCatalog *LoadCatalog(const wxString &domain, const wxString &) override {
    // The entry with the empty original is the catalogue's header and gives the charset of the
    // translations. The originals are listed in ascending order, as the ".mo" format expects.
    const std::vector<std::pair<std::string, std::string>> kPairs = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"African languages", "Afrikanische Sprachen"},
        {"All languages", "Alle Sprachen"},
        {"Asian languages", "Asiatische Sprachen"},
        {"European languages", "Europaeische Sprachen"},
        {"Favorite and Custom translations", "Zuerst Favoriten"},
        {"Pacific languages", "Pazifische Sprachen"},
        {"Western Hemisphere languages", "Amerikanische Sprachen"},
    };
    // Seven 32-bit words; those not set below stay zero.
    std::string header(28, '\0'), table, strings;
    auto put = [](std::string &s, size_t at, uint32_t v) { std::memcpy(&s[at], &v, 4); };
    uint32_t n = static_cast<uint32_t>(kPairs.size());
    // Layout of the file: the header, a table for the originals, one for the translations, then
    // the text. Each table row takes 8 bytes, so with 8 pairs the tables start at 28 and 92 and
    // the text at 156.
    uint32_t originals = 28, translations = 28 + 8 * n, text = 28 + 16 * n;
    put(header, 0, 0x950412de);
    put(header, 8, n);
    put(header, 12, originals);
    put(header, 16, translations);
    std::string entries(16 * n, '\0');
    for (int side = 0; side < 2; side++)
      for (uint32_t i = 0; i < n; i++) {
        const std::string &s = side ? kPairs[i].second : kPairs[i].first;
        // A row is a length, without the terminating null, and an offset from the start of the
        // file. The offset must be taken before the string is appended. The empty original gets
        // length 0 at 156 and leaves one null behind, so "African languages" gets length 17 at
        // 157. Side 1 starts 64 bytes further on, at the table of translations.
        put(entries, (side * n + i) * 8, static_cast<uint32_t>(s.size()));
        put(entries, (side * n + i) * 8 + 4, text + static_cast<uint32_t>(strings.size()));
        strings += s + '\0';
      }
    std::string mo = header + entries + strings;
    // The buffer takes ownership and releases the memory with free, so it has to come from malloc.
    wxScopedCharBuffer buffer = wxCharBuffer::CreateOwned(static_cast<char *>(std::malloc(mo.size())), mo.size());
    std::memcpy(buffer.data(), mo.data(), mo.size());
    return wxMsgCatalog::CreateFromData(buffer, domain);
  }
  wxArrayString GetAvailableTranslations(const wxString &) const override { return wxArrayString(1, "de"); }
};

}  // namespace

TEST(LanguageFilter, FavoritesFirstRegionsInPlainOrderAllLast) {
  // Passing true fills the filter anew with labels of the current language. The object is shared
  // by all callers, so what this test changes in it must be put back at the end.
  zorLanguageFilter &filter = zorLanguageFilter::Get(true);
  EXPECT_EQ(&filter, &zorLanguageFilter::Get(false));
  EXPECT_EQ(Strings(filter.GetSortedList()),
            (std::vector<std::string>{"Favorite and Custom translations", "African languages", "Asian languages",
                                      "European languages", "Pacific languages", "Western Hemisphere languages",
                                      "All languages"}));
  EXPECT_EQ(filter["All languages"], -1);
  EXPECT_EQ(filter["Pacific languages"], 16);
  // A label that the filter does not know gives 0, even against "All languages", which otherwise
  // goes last.
  EXPECT_EQ(filter.CompareForSort("All languages", "not a label"), 0);

  // Another interface language: the labels follow once Get repopulates.
  auto *german = new wxTranslations;
  // The translations object owns its loader, and wxTranslations::Set below takes ownership of the
  // translations object, so neither is deleted here.
  german->SetLoader(new GermanLoader);
  german->SetLanguage("de");
  wxTranslations::Set(german);
  ASSERT_TRUE(german->AddCatalog("zindle"));
  // Without repopulating, the filter keeps its English labels although the catalogue is already
  // loaded.
  EXPECT_EQ(zorLanguageFilter::Get(false).GetSortedList()[0], "Favorite and Custom translations");
  // The order follows the translated labels: the Western Hemisphere moves from last of the regions
  // to second as "Amerikanische Sprachen". The two ends stay fixed whatever their text: "Zuerst"
  // would sort last and "Alle" between "Afrikanische" and "Amerikanische".
  EXPECT_EQ(Strings(zorLanguageFilter::Get(true).GetSortedList()),
            (std::vector<std::string>{"Zuerst Favoriten", "Afrikanische Sprachen", "Amerikanische Sprachen",
                                      "Asiatische Sprachen", "Europaeische Sprachen", "Pazifische Sprachen",
                                      "Alle Sprachen"}));
  // This deletes the German translations. The filter must then be filled once more, or later users
  // of the shared object would still see German labels.
  wxTranslations::Set(nullptr);
  zorLanguageFilter::Get(true);
}

// ---- Favorites ----

TEST(Favorite, RecordOperations) {
  zorFavorite f;
  EXPECT_TRUE(f.IsEmpty());
  f.SetDisplayName("Mine");
  f.SetLanguage("English");
  f.SetSeries("Course");
  f.SetLevel("Two");
  f.AddContraction("and");
  f.AddContraction("for");
  f.AddContraction("and");
  EXPECT_FALSE(f.IsEmpty());
  // The second "and" was not added, so two names remain; an index past the end then gives an empty
  // string instead of failing.
  EXPECT_EQ(f.GetContractionCount(), 2u);
  EXPECT_EQ(f.GetContraction(1), "for");
  EXPECT_EQ(f.GetContraction(2), "");
  f.RemoveContraction("AND");   // plain comparison: not the same name
  EXPECT_EQ(f.GetContractionCount(), 2u);
  f.RemoveContraction("and");
  // Removal closes the gap: "for" moves from index 1 to 0.
  EXPECT_EQ(f.GetContraction(0), "for");
  f.Clear();
  EXPECT_TRUE(f.IsEmpty());
  EXPECT_EQ(f.GetLanguage() + f.GetSeries() + f.GetLevel(), "");
  EXPECT_EQ(f.GetContractionCount(), 0u);
}

TEST(FavoriteFile, WrittenAsTheGoldenFileAndReadBack) {
  zorFavorite f;
  f.SetDisplayName("My list");
  // The angle brackets and the ampersand must be escaped in the file and come back unchanged on
  // reading.
  f.SetLanguage("English <UEB> & more");
  f.SetLevel("Unit 2");   // the series stays empty and is written all the same
  f.AddContraction("ing");
  f.AddContraction("\xc3\xa9t\xc3\xa9");
  std::string golden = zqtest::ReadFile(zqtest::DataPath("dialogs/contractions/favorite.xml"));
  // Stop here if the golden file yields nothing, as comparing against an empty text would only
  // obscure the cause.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(zorFavoriteFileText(f), golden);

  zqtest::TempDir dir;
  std::string path = dir.file("my list.xml");
  ASSERT_TRUE(zorWriteFavoriteFile(wxString::FromUTF8(path), f));
  EXPECT_EQ(zqtest::ReadFile(path), golden);
  zorFavorite back;
  ASSERT_TRUE(zorReadFavoriteFile(wxString::FromUTF8(path), back));
  EXPECT_EQ(back.GetDisplayName(), "My list");
  EXPECT_EQ(back.GetLanguage(), "English <UEB> & more");
  EXPECT_EQ(back.GetSeries(), "");
  EXPECT_EQ(back.GetLevel(), "Unit 2");
  ASSERT_EQ(back.GetContractionCount(), 2u);
  EXPECT_EQ(back.GetContraction(1).utf8_string(), "\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(zorGetNameFromFavoriteFile(wxString::FromUTF8(path)), "My list");
  // Only the new file and nothing beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(FavoriteFile, AWriteThatFailsLeavesTheOldFile) {
  zqtest::TempDir dir;
  zorFavorite f;
  f.SetDisplayName("x");
  EXPECT_FALSE(zorWriteFavoriteFile(wxString::FromUTF8(dir.file("missing/folder.xml")), f));
  // The writer does not create the missing parent folder either.
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(FavoriteFile, DuplicatesOnceMissingChildrenKeepFieldsAnyRootAnyChildName) {
  zorFavorite f;
  f.SetDisplayName("Kept");
  f.SetSeries("Kept series");
  f.AddContraction("old");
  const std::string xml =
      "<Anything><Language>English</Language>"
      "<Contractions><Contraction>and</Contraction><x>and</x><Other>old</Other><y>for</y></Contractions>"
      "<Name>First</Name><Name>Second</Name><Unknown>z</Unknown></Anything>";
  // Reading merges into the record instead of clearing it first. Starting from "old", the file
  // adds "and", skips the second "and" and the repeated "old", and adds "for". The series has no
  // element and keeps its value.
  ASSERT_TRUE(zorReadFavorite(xml.data(), xml.size(), f));
  EXPECT_EQ(f.GetDisplayName(), "Second");   // each "Name" replaces the field
  EXPECT_EQ(f.GetLanguage(), "English");
  EXPECT_EQ(f.GetSeries(), "Kept series");
  EXPECT_EQ(f.GetLevel(), "");
  ASSERT_EQ(f.GetContractionCount(), 3u);
  EXPECT_EQ(f.GetContraction(0), "old");
  EXPECT_EQ(f.GetContraction(1), "and");
  EXPECT_EQ(f.GetContraction(2), "for");
  // The listed name is the first "Name".
  EXPECT_EQ(zorGetNameFromFavorite(xml.data(), xml.size()), "First");
  EXPECT_EQ(zorGetNameFromFavorite("<a><b/></a>", 11), "");
  EXPECT_EQ(zorGetNameFromFavorite("<a>", 3), "");
  EXPECT_EQ(zorGetNameFromFavoriteFile("/nonexistent.xml"), "");
  zorFavorite untouched;
  untouched.SetDisplayName("same");
  // Text that does not parse is refused, and the record stays as it was.
  EXPECT_FALSE(zorReadFavorite("<a>", 3, untouched));
  EXPECT_EQ(untouched.GetDisplayName(), "same");
}

TEST(FolderListing, XmlFilesHiddenIncludedInPlainOrder) {
  zqtest::TempDir dir;
  // "b.xml" and "B.xml" are separate files only where the file system distinguishes case. "a.XML"
  // must be left out, because the extension is matched exactly.
  for (const char *name : {"b.xml", "B.xml", ".hidden.xml", "a.XML", "c.txt"})
    ASSERT_TRUE(zqtest::WriteFile(dir.file(name), "<a/>"));
  // A folder whose name has the right extension must not be listed.
  std::filesystem::create_directory(dir.file("folder.xml"));
  std::vector<std::string> names;
  for (const wxString &n : zorListXmlFiles(wxString::FromUTF8(dir.path()))) names.push_back(n.utf8_string());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden.xml", "B.xml", "b.xml"}));
  EXPECT_TRUE(zorListXmlFiles("/nonexistent").empty());
}

// ---- The shipped contraction set ----

TEST(ShippedContractionSet, EveryClassOnAPageAndACourseOverRealContractions) {
  zorContractionSetData data;
  ASSERT_TRUE(zorReadContractionSetFile(wxString::FromUTF8(zqtest::ResourcesDir() + "ContractionSets/ueb.xml"), data));
  // A few real entries of each class, each in its category.
  const std::pair<const char *, const char *> kKnown[] = {
      {"but", "Alphabetic wordsigns"},      {"and", "Strong contractions"},
      {"ing", "Strong groupsigns"},         {"child", "Strong wordsigns"},
      {"ea", "Lower groupsigns"},           {"in", "Lower groupsigns"},
      {"enough", "Lower wordsigns"},        {"ought", "Initial-letter contractions"},
      {"ness", "Final-letter groupsigns"},  {"about", "Shortforms"},
      {"ch", "Strong groupsigns"},          {"tion", "Final-letter groupsigns"},
  };
  for (const auto &k : kKnown) {
    SCOPED_TRACE(k.first);
    // The lookup uses find, because indexing would enter a missing name and so distort the size
    // checked after the loop.
    ASSERT_TRUE(data.master.find(k.first) != data.master.end());
    EXPECT_EQ(data.master[k.first].m_Category, k.second);
  }
  EXPECT_GE(data.master.size(), 180u);
  // Every category is listed by a group, and every group has a category.
  std::set<unsigned> used;
  for (const auto &entry : data.master) {
    SCOPED_TRACE(entry.first.utf8_string());
    // The category must be looked up before it is indexed: an absent one would be entered with 0
    // and pass for a member of the first group.
    ASSERT_TRUE(data.groups.find(entry.second.m_Category) != data.groups.end());
    used.insert(data.groups[entry.second.m_Category]);
  }
  // The set holds each page index once, so equal sizes mean that no group is left without a
  // contraction. With three groups, used indices 0 and 2 would give 2 and fail.
  EXPECT_EQ(used.size(), data.groupNames.size());
  // The course's levels name only contractions of the set, each once.
  ASSERT_EQ(data.courses.size(), 1u);
  const zorCourse *course = data.courses.begin()->second;
  ASSERT_NE(course, nullptr);
  ASSERT_GE(course->size(), 3u);
  std::set<wxString> seen;
  for (const auto &level : *course)
    for (const auto &entry : *level) {
      SCOPED_TRACE(entry.first.utf8_string());
      EXPECT_TRUE(data.master.find(entry.first) != data.master.end());
      // The insertion fails for a name met before, in this level or an earlier one.
      EXPECT_TRUE(seen.insert(entry.first).second);
    }
  // The names seen are distinct and all belong to the master set, so equal sizes mean that the
  // levels together cover it completely.
  EXPECT_EQ(seen.size(), data.master.size());   // the last level completes the code
}
