// Templates, style maps and the spelling list in the user and default trees
// of a scratch data folder and a scratch resources folder: finding, opening,
// what is made and what is not, the lists, and the table search path.
#include "docdata/zorTemplates.h"

#include "base/zorSettings.h"
#include "core/zqcini.h"
#include "core/zqios.h"
#include "core/zqmem.h"
#include "core/zqslistr.h"
#include "docdata/zorTableSearchPath.h"
#include "docdata/zorTollip.h"
#include "framework/zqwxXVTFile.h"
#include "tests/app/app_test_support.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_env.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Narrow(const wchar_t *w) { return wxString(w).utf8_string(); }

struct Entry {
  std::string name;
  long data;
  bool operator==(const Entry &o) const { return name == o.name && data == o.data; }
};

std::vector<Entry> Entries(s_zq_slistr_sl_def *list) {
  std::vector<Entry> out;
  for (auto *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e)) {
    int64_t d = 0;
    out.push_back({Narrow(zq_xvtr_swlist_get(list, e, &d)), static_cast<long>(d)});
  }
  return out;
}

std::vector<std::string> Names(s_zq_slistr_sl_def *list) {
  std::vector<std::string> out;
  for (const Entry &e : Entries(list)) out.push_back(e.name);
  return out;
}

// A user tree in a scratch data folder and a default tree in a scratch
// resources folder; the common tree is the machine's, which the tests only
// read past.
class Trees : public ::testing::Test {
 protected:
  std::string User(const std::string &rel = "") const { return home_.data() + "zindle/" + rel; }
  std::string Default(const std::string &rel = "") const { return resources_.path() + rel; }
  static void Put(const std::string &path, const std::string &content = "template") {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(zqtest::WriteFile(path, content));
  }
  static DIRECTORY Dir(const std::string &path) {
    DIRECTORY d{};
    xvt_fsys_convert_str_to_dir(wxString::FromUTF8(path).wc_str(), &d);
    return d;
  }

  apptest::ScratchHome home_;
  zqtest::TempDir resources_;
  zqtest::ResourcesAt at_{resources_.path()};
};

// ---- Subfolders ----

TEST_F(Trees, SubfoldersAndWhenTheyAreMade) {
  struct Case {
    const char *name;
    bool (*getter)(DIRECTORY *, int);
    bool user;
    const char *rel;   // below the tree's root
  };
  const Case kCases[] = {
      {"favourites", zorGetUserFavoritesDir, true, "Favorites"},
      {"contraction sets", zorGetContractionSetsDir, false, "ContractionSets"},
      {"interface language", zorGetInternationalUIDir, false, "en"},
      {"spelling root", zorGetUserSpellDictDir, true, ""},
      {"user templates", zorGetUserTemplateDir, true, "Templates"},
      {"default templates", zorGetDefaultTemplateDir, false, "Templates"},
      {"user style maps", zorGetUserStyleMapDir, true, "Templates"},
      {"default style maps", zorGetDefaultStyleMapDir, false, "Templates"},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    std::string want = c.user ? User(c.rel) : Default(c.rel);
    if (!want.empty() && want.back() == '/') want.pop_back();
    fs::remove_all(User());
    fs::remove_all(Default("ContractionSets"));
    fs::remove_all(Default("en"));
    fs::remove_all(Default("Templates"));
    DIRECTORY out;
    EXPECT_FALSE(c.getter(&out, 0));
    EXPECT_FALSE(fs::exists(want));
    EXPECT_EQ(Narrow(out.path), want);
    EXPECT_TRUE(c.getter(&out, 1));
    EXPECT_TRUE(fs::is_directory(want));
    EXPECT_TRUE(c.getter(&out, 0));
  }
  DIRECTORY common;
  zorGetCommonTemplateDir(&common, 0);
  EXPECT_EQ(Narrow(common.path), "/etc/xdg/zindle/Templates");
  zorGetCommonStyleMapDir(&common, 0);
  EXPECT_EQ(Narrow(common.path), "/etc/xdg/zindle/Templates");
}

// ---- Finding ----

TEST_F(Trees, TheUserCopyOfATemplateIsFoundFirst) {
  Put(User("Templates/Letter.zqt"));
  Put(Default("Templates/Letter.zqt"));
  FILE_SPEC record{};
  wcscpy(record.ext, L"zqp");
  record.spare[1] = 77;
  ASSERT_TRUE(zorFindTemplate(&record, L"Letter"));
  EXPECT_EQ(Narrow(record.dir.path), User("Templates"));
  EXPECT_EQ(Narrow(record.name), "Letter.zqt");
  // The other fields stay as the caller had them.
  EXPECT_EQ(Narrow(record.ext), "zqp");
  EXPECT_EQ(record.spare[1], 77u);

  fs::remove(User("Templates/Letter.zqt"));
  ASSERT_TRUE(zorFindTemplate(&record, L"Letter"));
  EXPECT_EQ(Narrow(record.dir.path), Default("Templates"));

  FILE_SPEC untouched{};
  wcscpy(untouched.name, L"kept");
  EXPECT_FALSE(zorFindTemplate(&untouched, L"Memo"));
  EXPECT_EQ(Narrow(untouched.name), "kept");
  EXPECT_FALSE(zorFindTemplate(&untouched, nullptr));
}

TEST_F(Trees, ASearchMakesNoFolder) {
  Put(Default("Templates/Letter.zqt"));
  FILE_SPEC record{};
  EXPECT_TRUE(zorFindTemplate(&record, L"Letter"));
  EXPECT_FALSE(zorFindStyleMap(&record, L"Styles", nullptr));
  EXPECT_FALSE(fs::exists(User()));
  // A folder of the template's name is not a template.
  fs::create_directories(Default("Templates/Memo.zqt"));
  EXPECT_FALSE(zorFindTemplate(&record, L"Memo"));
}

TEST_F(Trees, StyleMapsByExtension) {
  Put(Default("Templates/Styles.mws"));
  FILE_SPEC record{};
  wcscpy(record.ext, L"zqp");
  ASSERT_TRUE(zorFindStyleMap(&record, L"Styles", nullptr));
  EXPECT_EQ(Narrow(record.dir.path), Default("Templates"));
  EXPECT_EQ(Narrow(record.name), "Styles.mws");
  EXPECT_EQ(Narrow(record.ext), "");   // cleared first
  EXPECT_FALSE(zorFindStyleMap(&record, L"Styles", L".xml"));
  EXPECT_EQ(Narrow(record.name), "");
  Put(User("Templates/Styles.xml"));
  ASSERT_TRUE(zorFindStyleMap(&record, L"Styles", L".xml"));
  EXPECT_EQ(Narrow(record.dir.path), User("Templates"));
  EXPECT_EQ(Narrow(record.name), "Styles.xml");
  EXPECT_TRUE(zorStyleMapExists(L"Styles", nullptr));
  EXPECT_FALSE(zorStyleMapExists(L"Other", nullptr));
}

// ---- Opening ----

TEST(OpenMode, WritingModesImplyCreation) {
  struct Case {
    const wchar_t *mode;
    bool create;
  };
  const Case kCases[] = {{L"w", true}, {L"wb", true}, {L"W", true}, {L"r+w", true}, {L"rb", false},
                         {L"r+", false}, {L"a", false}, {L"", false}, {nullptr, false}};
  for (const Case &c : kCases) EXPECT_EQ(zorOpenModeImpliesCreate(c.mode), c.create) << (c.mode ? Narrow(c.mode) : "null");
}

TEST_F(Trees, OpeningTemplates) {
  struct Case {
    const char *name;
    FILE *(*open)(const wchar_t *, const wchar_t *, wxString *);
    const wchar_t *mode;
    bool opened;
    bool folderMade;
  };
  const Case kCases[] = {
      {"user, reading, no folder", zorOpenUserTemplate, L"rb", false, false},
      {"default, writing, no folder", zorOpenDefaultTemplate, L"wb", false, false},
      {"user, writing, no folder", zorOpenUserTemplate, L"wb", true, true},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(User());
    fs::remove_all(Default("Templates"));
    wxString path = "unchanged";
    // A writer names the file whole: the name as given is tried first, and
    // a writing mode makes it.
    FILE *f = c.open(L"Letter.zqt", c.mode, &path);
    EXPECT_EQ(f != nullptr, c.opened);
    if (f) fclose(f);
    bool made = fs::exists(User("Templates")) || fs::exists(Default("Templates"));
    EXPECT_EQ(made, c.folderMade);
    if (c.opened) {
      EXPECT_EQ(path.utf8_string(), User("Templates/Letter.zqt"));
      EXPECT_TRUE(fs::is_regular_file(User("Templates/Letter.zqt")));
    } else {
      EXPECT_EQ(path, "unchanged");
    }
  }
  Put(Default("Templates/Letter.zqt"), "default");
  wxString path;
  FILE *f = zorOpenDefaultTemplate(L"Letter", L"rb", &path);
  ASSERT_NE(f, nullptr);
  char text[16] = "";
  EXPECT_EQ(fread(text, 1, sizeof text - 1, f), 7u);
  fclose(f);
  EXPECT_STREQ(text, "default");
  EXPECT_EQ(path.utf8_string(), Default("Templates/Letter.zqt"));
}

// A user tree that cannot be made (its parent is a file): null, and no
// message, for a template and for the spelling list.
TEST_F(Trees, AFolderThatCannotBeMadeGivesNullSilently) {
  Put(home_.data() + "blocked", "a file");
  setenv("XDG_DATA_HOME", (home_.data() + "blocked").c_str(), 1);
  apptest::LogCatcher log;
  EXPECT_EQ(zorOpenUserTemplate(L"Letter.zqt", L"wb", nullptr), nullptr);
  EXPECT_EQ(zorOpenUserSpellDict(L"w", nullptr), nullptr);
  EXPECT_TRUE(log.entries.empty()) << log.entries.front().text;
}

TEST_F(Trees, ATemplateInAFolderWithOrWithoutItsExtension) {
  Put(Default("t/Letter.zqt"), "with");
  DIRECTORY dir = Dir(Default("t"));
  struct Case {
    const wchar_t *name;
    const char *file;     // what opens; null: nothing
  };
  const Case kCases[] = {
      {L"Letter.zqt", "Letter.zqt"},   // the first try
      {L"Letter", "Letter.zqt"},       // the second
      {L"Memo", nullptr},
      {L"", nullptr},                  // ".zqt" alone is no template of a name
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(Narrow(c.name));
    wxString path;
    FILE *f = zorOpenTemplateInDir(&dir, c.name, L"rb", &path);
    EXPECT_EQ(f != nullptr, c.file != nullptr);
    if (f) fclose(f);
    EXPECT_EQ(path.utf8_string(), c.file ? Default("t/") + c.file : "");
  }
  // A file of the bare name is taken first.
  Put(Default("t/Letter"), "bare");
  wxString path;
  FILE *f = zorOpenTemplateInDir(&dir, L"Letter", L"rb", &path);
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(path.utf8_string(), Default("t/Letter"));
  // No path asked for.
  f = zorOpenTemplateInDir(&dir, L"Letter", L"rb", nullptr);
  ASSERT_NE(f, nullptr);
  fclose(f);
}

TEST_F(Trees, ALongFolderPathComesBackWhole) {
  // 300 characters and more: the path names exactly the file opened.
  std::string folder = Default("");
  while (folder.size() < 300) folder += std::string(40, 'd') + "/";
  folder.pop_back();
  Put(folder + "/Letter.zqt");
  DIRECTORY dir = Dir(folder);
  wxString path;
  FILE *f = zorOpenTemplateInDir(&dir, L"Letter", L"rb", &path);
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_GT(path.length(), 300u);
  EXPECT_EQ(path.utf8_string(), folder + "/Letter.zqt");
}

TEST_F(Trees, OpeningAFileRecord) {
  Put(Default("f/a.zqt"), "a");
  FILE_SPEC record{};
  xvt_fsys_convert_str_to_dir(wxString::FromUTF8(Default("f")).wc_str(), &record.dir);
  wcscpy(record.name, L"a.zqt");
  FILE *f = qws_fsys_open_file(&record, L"rb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  // A folder that ends with the separator gets no second one.
  xvt_fsys_convert_str_to_dir(wxString::FromUTF8(Default("f/")).wc_str(), &record.dir);
  f = qws_fsys_open_file(&record, L"rb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  FILE_SPEC none{};
  EXPECT_EQ(qws_fsys_open_file(&none, L"rb"), nullptr);       // no name
  FILE_SPEC folder = record;
  wcscpy(folder.name, L"sub");
  fs::create_directories(Default("f/sub"));
  EXPECT_EQ(qws_fsys_open_file(&folder, L"rb"), nullptr);     // a folder is no file
  EXPECT_EQ(qws_fsys_open_file(nullptr, L"rb"), nullptr);
  EXPECT_EQ(qws_fsys_open_file(&record, L"r\u00e9"), nullptr);  // not a C mode
  EXPECT_EQ(qws_fsys_open_file(&record, nullptr), nullptr);
}

TEST_F(Trees, AFullNamePast1024CharactersIsRefusedNotCut) {
  // Folders of 100 characters down to a full name of exactly 1,024.
  std::string folder = Default("");
  folder.pop_back();
  while (folder.size() < 1024 - 110) folder += "/" + std::string(99, 'd');
  fs::create_directories(folder);
  std::string fits(1024 - folder.size() - 1, 'n');
  FILE_SPEC record{};
  xvt_fsys_convert_str_to_dir(wxString::FromUTF8(folder).wc_str(), &record.dir);
  mbstowcs(record.name, fits.c_str(), XVT_NAME_CHARS);
  FILE *f = qws_fsys_open_file(&record, L"wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_TRUE(fs::is_regular_file(folder + "/" + fits));
  mbstowcs(record.name, (fits + "x").c_str(), XVT_NAME_CHARS);
  EXPECT_EQ(qws_fsys_open_file(&record, L"wb"), nullptr);
  EXPECT_FALSE(fs::exists(folder + "/" + fits + "x"));
}

// ---- The spelling list ----

TEST_F(Trees, TheSpellingList) {
  fs::remove_all(User());
  EXPECT_EQ(zorOpenUserSpellDict(L"r", nullptr), nullptr);
  EXPECT_FALSE(fs::exists(User()));

  FILE *f = zorOpenUserSpellDict(L"w", nullptr);
  ASSERT_NE(f, nullptr);
  fputs("colour\n", f);
  fclose(f);
  EXPECT_EQ(zqtest::ReadFile(User("English Override Dictionary")), "colour\n");

  f = zorOpenUserSpellDict(L"r", nullptr);
  ASSERT_NE(f, nullptr);
  fclose(f);

  // The reopen form moves a stream the caller holds onto the file.
  zqtest::TempDir other;
  FILE *stream = fopen(other.file("scratch").c_str(), "w");
  ASSERT_NE(stream, nullptr);
  FILE *moved = zorOpenUserSpellDict(L"w", stream);
  ASSERT_EQ(moved, stream);
  fputs("grey\n", moved);
  fclose(moved);
  EXPECT_EQ(zqtest::ReadFile(User("English Override Dictionary")), "grey\n");
  EXPECT_EQ(zqtest::ReadFile(other.file("scratch")), "");
}

// ---- Lists ----

TEST_F(Trees, HiddenTemplatesAreFilteredOut) {
  s_zq_slistr_sl_def list, hidden;
  zq_xvtr_swlist_init(&list, 8);
  zq_xvtr_swlist_init(&hidden, 8);
  zq_xvtr_swlist_add_at_pos(&list, 99, L"Braille", 5);
  zq_xvtr_swlist_add_at_pos(&list, 99, L"Letter", 1);
  zq_xvtr_swlist_add_at_pos(&list, 99, L"Memo", -1);
  zq_xvtr_swlist_add_at_pos(&hidden, 99, L"letter", 0);

  s_zq_slistr_sl_def *kept = globalSettings.HiddenTemplates;
  globalSettings.HiddenTemplates = &hidden;
  s_zq_slistr_sl_def *shown = zorGetFilteredTemplateList(&list);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Entries(shown), (std::vector<Entry>{{"Braille", 5}, {"Memo", -1}}));
  zq_xvtr_swlist_destroy(shown);

  s_zq_slistr_sl_def *empty = zorGetFilteredTemplateList(nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(zq_xvtr_slist_count(empty), 0);
  zq_xvtr_swlist_destroy(empty);

  globalSettings.HiddenTemplates = nullptr;   // nothing hidden
  shown = zorGetFilteredTemplateList(&list);
  EXPECT_EQ(Names(shown), (std::vector<std::string>{"Braille", "Letter", "Memo"}));
  zq_xvtr_swlist_destroy(shown);
  globalSettings.HiddenTemplates = kept;
  zq_xvtr_swlist_destroy(&list);
  zq_xvtr_swlist_destroy(&hidden);
}

TEST_F(Trees, StyleMapListOneEntryPerName) {
  Put(User("Templates/Styles.mws"));
  Put(Default("Templates/Styles.mws"));
  Put(Default("Templates/beta.mws"));
  Put(Default("Templates/Alpha.mws"));
  Put(Default("Templates/Letter.zqt"));
  s_zq_slistr_sl_def *list = zorCreateStyleMapList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Entries(list), (std::vector<Entry>{{"Alpha", 0}, {"beta", 0}, {"Styles", 0}}));
  zq_xvtr_swlist_destroy(list);
}

// A text template whose translation tables are "forward rules+forward
// input/backward rules+backward input".
std::string TextTemplate(const std::string &tables) {
  return "| a template of the tests\n-zorzqt 1\nTranslationTables: " + tables + "\nHyphenation: None\nStyles:\n";
}

// Template lists over a catalogue of two languages: Asia (4) and Europe with
// Africa (0x0A), whose teaching steps name other first tables.
class TemplateLists : public Trees {
 protected:
  void SetUp() override {
    std::string catalogue = resources_.file("tollip.tlq");
    ASSERT_TRUE(zqtest::WriteFile(catalogue, "Asian\nAsia\nas/ asia + asin / asib + asbi\n"
                                             "Grades\nEurope Africa\ngr/ full + std / back + bstd\n"
                                             "unc: Uncontracted Lesson 1\n"));
    int line = 0;
    ASSERT_EQ(zorReadLanguageFile(catalogue.c_str(), &line), 0);
  }
  void TearDown() override {
    zorInvalidateTemplateList();
    zorFreeLanguageList();
  }
  // Only the names the test made: the machine's common folder may hold more.
  std::vector<Entry> Mine(s_zq_slistr_sl_def *list) const {
    static const std::vector<std::string> kMine = {"apple", "Junk", "Letter", "Memo", "New", "Other"};
    std::vector<Entry> out;
    for (const Entry &e : Entries(list))
      for (const std::string &m : kMine)
        if (e.name == m) out.push_back(e);
    return out;
  }
};

TEST_F(TemplateLists, OneEntryPerNameWithItsRegionMask) {
  Put(User("Templates/Letter.zqt"), TextTemplate("ASIA+ASIN/ASIB+ASBI"));   // other letter case
  Put(Default("Templates/Letter.zqt"), TextTemplate("FULL+STD/BACK+BSTD"));
  Put(Default("Templates/Memo.zqt"), TextTemplate("UNC+STD/BACK+BSTD"));     // a teaching step
  Put(Default("Templates/apple.zqt"), TextTemplate("full+std/back+bstd"));
  Put(Default("Templates/Junk.zqt"), "not a template at all\n");
  Put(Default("Templates/Other.zqt"), TextTemplate("XX+YY/ZZ+WW"));          // no language has them
  Put(Default("Templates/Styles.mws"), "style map");
  s_zq_slistr_sl_def *all = zorCreateTemplateList(ZOR_TEMPLATES_ALL);
  ASSERT_NE(all, nullptr);
  // Sorted without regard to case; "Letter" once, with the user copy's mask.
  EXPECT_EQ(Mine(all), (std::vector<Entry>{{"apple", 0x0A}, {"Junk", -1}, {"Letter", ZOR_REGION_ASIA},
                                           {"Memo", 0x0A}, {"Other", -1}}));

  // Without the default folder: built anew, only the user's template.
  s_zq_slistr_sl_def *mine = zorCreateTemplateList(ZOR_TEMPLATES_USER | ZOR_TEMPLATES_COMMON);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(Mine(mine), (std::vector<Entry>{{"Letter", ZOR_REGION_ASIA}}));
}

TEST_F(TemplateLists, RescannedOnEveryCallUntilInvalidated) {
  Put(Default("Templates/Letter.zqt"), TextTemplate("asia+asin/asib+asbi"));
  Put(Default("Templates/Memo.zqt"), TextTemplate("asia+asin/asib+asbi"));
  s_zq_slistr_sl_def *first = zorCreateTemplateList(ZOR_TEMPLATES_ALL);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Mine(first).size(), 2u);

  Put(Default("Templates/New.zqt"), TextTemplate("full+std/back+bstd"));
  fs::remove(Default("Templates/Memo.zqt"));
  s_zq_slistr_sl_def *second = zorCreateTemplateList(ZOR_TEMPLATES_ALL);
  EXPECT_EQ(second, first);   // the kept list
  // The new one at once; the removed one until the list is invalidated.
  EXPECT_EQ(Mine(second), (std::vector<Entry>{{"Letter", 4}, {"Memo", 4}, {"New", 0x0A}}));

  zorInvalidateTemplateList();
  EXPECT_EQ(Mine(zorCreateTemplateList(ZOR_TEMPLATES_ALL)), (std::vector<Entry>{{"Letter", 4}, {"New", 0x0A}}));
}

TEST_F(TemplateLists, NoListWithoutMemory) {
  zqc_alloc_fail_at(1);
  EXPECT_EQ(zorCreateTemplateList(ZOR_TEMPLATES_ALL), nullptr);
  zqc_alloc_fail_at(1);
  EXPECT_EQ(zorCreateStyleMapList(), nullptr);
  zqc_alloc_fail_at(1);
  EXPECT_EQ(zorGetFilteredTemplateList(nullptr), nullptr);
  zqc_alloc_fail_at(0);
  EXPECT_NE(zorCreateTemplateList(ZOR_TEMPLATES_ALL), nullptr);
}

TEST_F(TemplateLists, RegionMaskOfOneFile) {
  Put(Default("t/Letter.zqt"), TextTemplate("asia+asin/asib+asbi"));
  DIRECTORY dir = Dir(Default("t"));
  EXPECT_EQ(zorGetRegionMaskAsAppData(&dir, L"Letter.zqt", L".zqt"), ZOR_REGION_ASIA);
  // The file name is taken whole: no extension is added.
  EXPECT_EQ(zorGetRegionMaskAsAppData(&dir, L"Letter", L".zqt"), -1);
  EXPECT_EQ(zorGetRegionMaskAsAppData(&dir, L"Missing.zqt", L".zqt"), -1);
  EXPECT_EQ(zorGetRegionMaskAsAppData(nullptr, L"Letter.zqt", L".zqt"), -1);
}

// The program's own default template under the program's own catalogue.
TEST(ShippedTemplate, BelongsToEveryRegion) {
  int line = 0;
  ASSERT_EQ(zorReadLanguageFile((zqtest::ResourcesDir() + "tollip.tlq").c_str(), &line), 0);
  DIRECTORY dir{};
  xvt_fsys_convert_str_to_dir(wxString::FromUTF8(zqtest::ResourcesDir() + "Templates").wc_str(), &dir);
  EXPECT_EQ(zorGetRegionMaskAsAppData(&dir, L"English (UEB) - basic.zqt", L".zqt"), 0x1F);
  zorFreeLanguageList();
}

// ---- The table search path ----

TEST(SearchList, ForADefaultRoot) {
  struct Case {
    const char *root;
    std::string list;
  };
  const Case kCases[] = {
      {"/r", "/r/;/r/UniMap/"},
      {"/r/", "/r/"},
      {"", ""},
  };
  for (const Case &c : kCases) EXPECT_EQ(zorTableSearchList(c.root), c.list) << c.root;
  // Each piece is appended within 1,024 bytes.
  std::string longRoot = "/" + std::string(1030, 'x');
  EXPECT_EQ(zorTableSearchList(longRoot.c_str()), longRoot.substr(0, 1023));
  std::string nearRoot = "/" + std::string(600, 'x');
  std::string list = zorTableSearchList(nearRoot.c_str());
  EXPECT_EQ(list.size(), 1023u);
  EXPECT_EQ(list.substr(0, 603), nearRoot + "/;");
}

// The prefixes of the core's search list, in order.
std::vector<std::string> Prefixes() {
  std::vector<std::string> out;
  for (const char *p = zqcprl; *p; p += strlen(p) + 1) out.push_back(p);
  return out;
}

TEST_F(Trees, TheProgramsSearchPath) {
  zqtest::TempDir mine;
  const char *old = getenv("QUORSPEC");
  std::string kept = old ? old : "";
  setenv("QUORSPEC", mine.path().c_str(), 1);
  Put(Default("only-here.txt"), "found");
  zorInitializeTableSearchPath();
  std::string resources = Default("");
  EXPECT_EQ(Prefixes(), (std::vector<std::string>{mine.path(), resources, resources + "UniMap/"}));
  // Twice gives the same list.
  zorInitializeTableSearchPath();
  EXPECT_EQ(Prefixes().size(), 3u);
  char found[1100] = "";
  FILE *f = zqios_search_fopen("only-here.txt", found, sizeof found, "rb", ZQIOS_BY_PREFIX);
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(std::string(found), resources + "only-here.txt");

  unsetenv("QUORSPEC");
  zorInitializeTableSearchPath();
  EXPECT_EQ(Prefixes(), (std::vector<std::string>{resources, resources + "UniMap/"}));
  if (old) setenv("QUORSPEC", kept.c_str(), 1);
  zqxins();
}

}  // namespace
