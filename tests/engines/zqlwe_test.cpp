// Spelling word lists: the shipped dictionary, the user list, case classes,
// scanning and suggestions.
#include "engines/zqlwe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "tests/support/zqtest.h"

namespace {

class Spelling : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    zqcsp(zqtest::ResourcesDir().c_str());
    ASSERT_EQ(0, chiini(nullptr));
  }
  lwe *h = nullptr;
  FILE *user = nullptr;
  std::string text;
  void Open(const std::string &user_list = "") {
    user = tmpfile();
    fputs(user_list.c_str(), user);
    rewind(user);
    h = lweini("english.dcb", user, 0);
    ASSERT_NE(nullptr, h);
  }
  void TearDown() override {
    lwefin(h);
    if (user) fclose(user);
  }
  // Every misspelled word of t, as the spelling dialog finds them.
  std::vector<std::string> Misspelled(const std::string &t) {
    text = t;
    h->text = text.c_str();
    h->text_len = static_cast<int>(text.size());
    h->scan_start = 0;
    std::vector<std::string> bad;
    while (h->scan_start < h->text_len) {
      if (!lwelw(h)) bad.push_back(text.substr(h->word_start, h->scan_pos - h->word_start));
    }
    return bad;
  }
  bool Accepted(const std::string &word) { return Misspelled(word).empty(); }
  std::vector<std::string> Suggestions(const std::string &word, size_t most = 1000) {
    EXPECT_FALSE(Accepted(word)) << word;
    h->sg_state = 0;
    std::vector<std::string> s;
    while (s.size() < most && lwesg(h)) s.push_back(h->candidate);
    return s;
  }
};

TEST_F(Spelling, ShippedListKnowsRealWords) {
  Open();
  for (const char *w : {"the", "braille", "dictionary", "embossing", "children's", "zebra",
                        "Alabama", "aardvark", "quickly"})
    EXPECT_TRUE(Accepted(w)) << w;
  for (const char *w : {"teh", "brialle", "qwzx", "dictionry", "zebrra"})
    EXPECT_FALSE(Accepted(w)) << w;
}

TEST_F(Spelling, ScanningFindsTheMisspelledWords) {
  Open();
  EXPECT_EQ((std::vector<std::string>{"teh", "wrod"}),
            Misspelled("In teh beginning, 'was' the wrod... x ''quoted''"));
}

TEST_F(Spelling, OneLetterWordIsAccepted) {
  Open();
  EXPECT_TRUE(Accepted("q"));
  EXPECT_TRUE(Accepted("'x'"));
}

TEST_F(Spelling, CaseClasses) {
  Open();
  EXPECT_TRUE(Accepted("Dictionary"));   // initial capital
  EXPECT_TRUE(Accepted("DICTIONARY"));   // capitals
  EXPECT_TRUE(Accepted("ALABAMA"));      // capitals of a name
  EXPECT_TRUE(Accepted("McDonald"));     // as listed
  EXPECT_FALSE(Accepted("dictionaRy"));  // an inner capital is not retried
}

TEST_F(Spelling, UserListAcceptsAndRejects) {
  Open("; comments and odd lines are skipped\n|x\n zindle\n-house\n+zindle\nbrailler\n-brailler\n");
  EXPECT_FALSE(Accepted("house"));      // rejected although the main list has it
  EXPECT_TRUE(Accepted("zindle"));
  EXPECT_TRUE(Accepted("brailler"));    // the first line counts
  EXPECT_FALSE(Accepted("xyzzyq"));
  EXPECT_EQ(1, lwead(h, "xyzzyq", '+'));
  EXPECT_TRUE(Accepted("xyzzyq"));
  EXPECT_EQ(1, lwead(h, "zindle", '-'));
  EXPECT_FALSE(Accepted("zindle"));
}

TEST_F(Spelling, UserListWrittenSorted) {
  Open("zed\n-alpha\nmid\n");
  lwead(h, "beta", '-');
  FILE *out = tmpfile();
  EXPECT_EQ(0, lweodb(h, out));
  EXPECT_EQ(1, lweodb(h, nullptr));
  rewind(out);
  char buf[256] = {0};
  fread(buf, 1, sizeof buf - 1, out);
  fclose(out);
  EXPECT_STREQ("-alpha\n-beta\nmid\nzed\n", buf);
}

TEST_F(Spelling, SuggestionsForCommonMisspellings) {
  Open();
  struct { const char *wrong, *right; } cases[] = {
      {"teh", "the"},         {"recieve", "receive"}, {"wrod", "word"},
      {"speling", "spelling"}, {"occured", "occurred"}, {"brialle", "braille"},
      {"dictionnary", "dictionary"}, {"hause", "house"}};
  for (const auto &c : cases) {
    std::vector<std::string> s = Suggestions(c.wrong);
    EXPECT_NE(s.end(), std::find(s.begin(), s.end(), c.right)) << c.wrong;
  }
}

TEST_F(Spelling, SuggestionsStartWithSubstitutionsOfTheFirstLetter) {
  Open();
  std::vector<std::string> s = Suggestions("hause", 3);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ("cause", s[0]);
  for (const auto &w : s) EXPECT_TRUE(Accepted(w)) << w;
}

TEST_F(Spelling, RejectedWordIsNeverSuggested) {
  Open("-cause\n");
  for (const auto &w : Suggestions("hause")) EXPECT_NE("cause", w);
}

TEST_F(Spelling, MissingOrForeignMainListFails) {
  EXPECT_EQ(nullptr, lweini("no-such-list.dcb", nullptr, 0));
  EXPECT_EQ(nullptr, lweini("chitab.txt", nullptr, 0));
  zqtest::TempDir dir;
  std::string header("\xFF" "QRN\x00\x01\x00\x01\x00\x01", 10);
  ASSERT_TRUE(zqtest::WriteFile(dir.file("short.dcb"), header));
  EXPECT_EQ(nullptr, lweini(dir.file("short.dcb").c_str(), nullptr, 0));
  // A list of another version.
  std::string data = zqtest::ReadFile(zqtest::ResourcesDir() + "english.dcb");
  ASSERT_GT(data.size(), 28u);
  data[26] = 7;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("v7.dcb"), data));
  EXPECT_EQ(nullptr, lweini(dir.file("v7.dcb").c_str(), nullptr, 0));
}

TEST_F(Spelling, DamagedNodesReadAsNotFound) {
  std::string data = zqtest::ReadFile(zqtest::ResourcesDir() + "english.dcb");
  ASSERT_GT(data.size(), 2000u);
  for (size_t i = 28; i < data.size() - 1024; i += 7) data[i] = static_cast<char>(0xFF);
  zqtest::TempDir dir;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("bad.dcb"), data));
  h = lweini(dir.file("bad.dcb").c_str(), nullptr, 0);
  ASSERT_NE(nullptr, h);
  Misspelled("the quick brown fox jumps over the lazy dog");
  h->sg_state = 0;
  while (lwesg(h)) {
  }
}

}  // namespace
