// The resource numbers have one home, the list that the registration and
// base/zorres_ids.h are generated from: no program source gives one of its
// names a number of its own, which could drift from the list unseen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Source() {
  const char *dir = std::getenv("ZINDLE_SOURCE_DIR");
  return dir ? dir : "";
}

std::string Read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names the list gives numbers: the last word of every entry line.
std::set<std::string> ListedNames(const std::string &list) {
  std::set<std::string> names;
  std::istringstream in(list);
  std::string line;
  static const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::string name = line.substr(line.find_last_of(' ') + 1);
    if (std::regex_match(name, identifier)) names.insert(name);
  }
  return names;
}

// The listed names that line gives a number: "NAME = 12", not "NAME == 12".
std::vector<std::string> Defined(const std::string &line, const std::set<std::string> &names) {
  static const std::regex definition("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*-?[0-9]");
  std::vector<std::string> defined;
  if (line.find('=') == std::string::npos) return defined;
  for (std::sregex_iterator m(line.begin(), line.end(), definition), end; m != end; ++m)
    if (names.count((*m)[1].str())) defined.push_back((*m)[1].str());
  return defined;
}

// Every "NAME = number" of a listed name in the program's sources, as
// "file:line NAME".
std::vector<std::string> OwnNumbers(const std::set<std::string> &names) {
  static const char *const kFolders[] = {"app", "documents", "files", "import", "devices", "dialogs",
                                         "editor", "framework", "core", "engines", "embosser",
                                         "platform", "converters", "tools"};
  std::vector<std::string> found;
  for (const char *folder : kFolders) {
    fs::path root = fs::path(Source()) / folder;
    if (!fs::exists(root)) continue;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
      std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::istringstream in(Read(entry.path()));
      std::string line;
      for (int number = 1; std::getline(in, line); number++)
        for (const std::string &name : Defined(line, names))
          found.push_back(fs::relative(entry.path(), Source()).string() + ":" + std::to_string(number) + " " + name);
    }
  }
  return found;
}

TEST(ResourceNumbers, NoSourceGivesAListedNameANumberOfItsOwn) {
  ASSERT_FALSE(Source().empty()) << "ZINDLE_SOURCE_DIR names the checkout";
  std::set<std::string> names = ListedNames(Read(fs::path(Source()) / "app/zorres.lst"));
  ASSERT_GT(names.size(), 1000u) << "the list is read";
  std::vector<std::string> found = OwnNumbers(names);
  std::string all;
  for (const std::string &f : found) all += f + "\n";
  EXPECT_TRUE(found.empty()) << found.size() << " numbers copied from the resource list:\n" << all;
}

// The check itself sees a copied number, and takes comparisons for none.
TEST(ResourceNumbers, TheCheckTellsADefinitionFromAComparison) {
  std::set<std::string> names = ListedNames("S 2319 ERRSTR_EMBSET_LAYOUT\nC 1017 6 DLG_NEW_TYPE\nD 1000 dlg.x\n");
  EXPECT_EQ(names, (std::set<std::string>{"ERRSTR_EMBSET_LAYOUT", "DLG_NEW_TYPE"}));
  struct Case {
    const char *line;
    bool defines;
  } cases[] = {
      {"  ERRSTR_EMBSET_LAYOUT = 2319,", true},
      {"enum { DLG_NEW_TYPE=6 };", true},
      {"if (id == DLG_NEW_TYPE) return;", false},
      {"if (DLG_NEW_TYPE == 6) return;", false},
      {"if (id != ERRSTR_EMBSET_LAYOUT) return;", false},
  };
  for (const Case &c : cases) EXPECT_EQ(!Defined(c.line, names).empty(), c.defines) << c.line;
}

}  // namespace
