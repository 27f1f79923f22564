// Tests of the code-name table: the shipped "dolcn.phb" against its source,
// and the loader's refusals.
#include "editor/pgict.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/zqcini.h"
#include "tests/support/zqtest.h"

namespace {

// Header, count, index and entries of a table made in memory.
std::string MakeTable(int second, int third, const std::vector<std::pair<std::string, int>> &entries,
                      const std::vector<int> &slots) {
  std::string t = {'\xFF', 'Q', 'R', 'N', 0, 1};
  t += static_cast<char>(second >> 8);
  t += static_cast<char>(second);
  t += static_cast<char>(third >> 8);
  t += static_cast<char>(third);
  t += static_cast<char>(entries.size());
  std::string index(PGICT_SLOTS, '\xFF');
  for (size_t i = 0; i < entries.size(); ++i) index[slots[i]] = static_cast<char>(i);
  t += index;
  for (const auto &e : entries) {
    std::string rec(PGICT_ENTRY_SIZE, '\0');
    rec[0] = static_cast<char>(e.second);
    std::memcpy(&rec[1], e.first.data(), e.first.size());
    t += rec;
  }
  return t;
}

int LoadBytes(const std::string &bytes) {
  FILE *f = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
  if (!f) return -1;
  int rc = pgicti_file(f);
  std::fclose(f);
  return rc;
}

class CodeNames : public ::testing::Test {
 protected:
  void TearDown() override { pgictf(); }
};

TEST_F(CodeNames, ShippedTableHoldsEverySourceName) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  ASSERT_EQ(0, pgicti());
  std::ifstream src(zqtest::ResourcesDir() + "dolcn.txt");
  ASSERT_TRUE(src.good());
  std::string line;
  int names = 0;
  while (std::getline(src, line)) {
    std::istringstream f(line);
    std::string name;
    int type;
    if (!(f >> name) || name.compare(0, 2, "//") == 0) continue;
    ASSERT_TRUE(f >> type) << line;
    EXPECT_EQ(type, dolcn_lookup(name.c_str())) << name;
    ++names;
  }
  EXPECT_EQ(names, dolcnn);
  // A few the formatter depends on, and names that are not codes.
  EXPECT_EQ(65, dolcn_lookup("l"));
  EXPECT_EQ(67, dolcn_lookup("p"));
  EXPECT_EQ(150, dolcn_lookup("hl"));
  EXPECT_EQ(146, dolcn_lookup("es"));
  EXPECT_EQ(2, dolcn_lookup("zz"));
  EXPECT_EQ(2, dolcn_lookup("L"));  // case matters: the gatherer lower-cases first
  EXPECT_EQ(2, dolcn_lookup(""));
}

TEST_F(CodeNames, HeaderNumbersMustBeOne) {
  EXPECT_EQ(2, LoadBytes(MakeTable(2, 1, {}, {})));
  EXPECT_EQ(2, LoadBytes(MakeTable(1, 0, {}, {})));
  EXPECT_EQ(2, LoadBytes("not a table at all"));
  EXPECT_EQ(0, LoadBytes(MakeTable(1, 1, {}, {})));
}

TEST_F(CodeNames, EmptyTableLoadsAndKnowsNothing) {
  ASSERT_EQ(0, LoadBytes(MakeTable(1, 1, {}, {})));
  EXPECT_EQ(0, dolcnn);
  EXPECT_EQ(2, dolcn_lookup("p"));
  EXPECT_EQ(2, dolcn_lookup(""));
}

TEST_F(CodeNames, ShortFileIsRefused) {
  std::string t = MakeTable(1, 1, {{"p", 67}}, {static_cast<int>(pgict_hash("p"))});
  EXPECT_EQ(3, LoadBytes(t.substr(0, t.size() - 1)));
  EXPECT_EQ(3, LoadBytes(t.substr(0, 500)));
  EXPECT_EQ(2, dolcn_lookup("p"));  // nothing half-loaded stays usable
}

TEST_F(CodeNames, IndexPointingPastTheEntriesIsRefused) {
  std::string t = MakeTable(1, 1, {{"p", 67}}, {static_cast<int>(pgict_hash("p"))});
  t[11 + 7] = 5;  // slot 7 names entry 5 of a table of one
  EXPECT_EQ(2, LoadBytes(t));
}

// Every slot names an entry: a lookup of a name the table lacks would never
// meet an empty slot, so the table is refused (and a lookup stays bounded).
TEST_F(CodeNames, IndexWithoutAnEmptySlotIsRefused) {
  std::string t = MakeTable(1, 1, {{"p", 67}, {"q", 68}}, {static_cast<int>(pgict_hash("p")), 1});
  for (int s = 0; s < PGICT_SLOTS; ++s)
    if (t[11 + s] == '\xFF') t[11 + s] = static_cast<char>(s % 2);
  EXPECT_EQ(2, LoadBytes(t));
  EXPECT_EQ(2, dolcn_lookup("zz"));
  // One empty slot anywhere is enough to end every probe.
  t[11 + 500] = '\xFF';
  ASSERT_EQ(0, LoadBytes(t));
  EXPECT_EQ(2, dolcn_lookup("zz"));
}

TEST_F(CodeNames, EmptyNameHashesToSlotZero) {
  EXPECT_EQ(0u, pgict_hash(""));
  ASSERT_EQ(0, LoadBytes(MakeTable(1, 1, {{"", 9}}, {0})));
  EXPECT_EQ(9, dolcn_lookup(""));
}

TEST_F(CodeNames, ProbingWrapsFromTheLastSlotToTheFirst) {
  // Two names sharing a home slot of 1023: the second sits in slot 0.
  std::vector<std::string> home;
  for (int a = 33; a < 127 && home.size() < 2; ++a)
    for (int b = 33; b < 127 && home.size() < 2; ++b) {
      std::string n = {static_cast<char>(a), static_cast<char>(b)};
      if (pgict_hash(n.c_str()) == 1023) home.push_back(n);
    }
  ASSERT_EQ(2u, home.size());
  ASSERT_EQ(0, LoadBytes(MakeTable(1, 1, {{home[0], 40}, {home[1], 41}}, {1023, 0})));
  EXPECT_EQ(40, dolcn_lookup(home[0].c_str()));
  EXPECT_EQ(41, dolcn_lookup(home[1].c_str()));
}

TEST_F(CodeNames, MissingFileGivesOne) {
  zqtest::TempDir empty;
  ASSERT_EQ(0, zqcsp(empty.path().c_str()));
  EXPECT_EQ(1, pgicti());
}

// Every code type the formatter acts on can be written in a document: the
// shipped table names it. The types are read from the formatter's own
// dispatch, so a type added there without a name fails here.
TEST_F(CodeNames, EveryTypeTheFormatterActsOnHasAName) {
  ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
  ASSERT_EQ(0, pgicti());
  const char *src = std::getenv("ZINDLE_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  std::set<int> types;
  for (const char *file : {"editor/pgicw.cpp", "editor/pgiwg.cpp"}) {
    std::ifstream in(std::string(src) + file);
    ASSERT_TRUE(in.good()) << file;
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    std::regex kase(R"(case ([0-9]+):)");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), kase); it != std::sregex_iterator(); ++it)
      types.insert(std::stoi((*it)[1]));
  }
  ASSERT_GT(types.size(), 80u);  // the dispatch was found
  // The table formatter takes the table end and the word group codes.
  types.insert({173, 174, 175});
  types.erase(0);  // the end of the text, never written
  std::map<int, std::string> named;
  for (int i = 0; i < dolcnn; ++i)
    named.emplace(dolcna[i * PGICT_ENTRY_SIZE], reinterpret_cast<const char *>(&dolcna[i * PGICT_ENTRY_SIZE + 1]));
  for (int t : types) {
    auto n = named.find(t);
    if (n == named.end()) {
      ADD_FAILURE() << "code type " << t << " has no name";
      continue;
    }
    EXPECT_EQ(t, dolcn_lookup(n->second.c_str())) << n->second;
  }
}

}  // namespace
