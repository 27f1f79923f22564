// Spell checking on real document frames with the shipped "english.dcb"
// and a user list in a scratch data folder: the word walk over codes, the
// selection, the checker's start and end, suggestions, additions, and the
// user list kept safe when writing it fails.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/zqcini.h"
#include "core/zqslistr.h"
#include "docdata/zorTemplates.h"
#include "engines/zqlwe.h"
#include "tests/documents/find/find_fixture.h"

namespace {

using edittest::Coded;
using findtest::Find;

class Spell : public Find {
 protected:
  void SetUp() override {
    Find::SetUp();
    const char *old = std::getenv("XDG_DATA_HOME");
    old_data_ = old ? old : "";
    setenv("XDG_DATA_HOME", home_.file("data").c_str(), 1);
    ASSERT_EQ(zorInitLWE(), ZOR_LWE_OPEN);
  }
  void TearDown() override {
    zorWrapupLWE();
    setenv("XDG_DATA_HOME", old_data_.c_str(), 1);
    Find::TearDown();
  }
  // The user list's file and the names in its folder.
  std::string ListFolder() const { return home_.file("data/zindle/"); }
  std::string ListFile() const {
    return ListFolder() + wxString(ZOR_USER_SPELL_DICT_NAME).utf8_string();
  }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    if (DIR *dir = opendir(ListFolder().c_str())) {
      while (dirent *e = readdir(dir))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
      closedir(dir);
    }
    return names;
  }
  // The next misspelling from from to the end: its word, selected; "" for none.
  static std::string Next(zorWindSpecs *d, int64_t from = 0) {
    char word[ZOR_SPELL_WORD] = "";
    if (!zorFindNextMisspelling(d, from, static_cast<int64_t>(doctest::Text(d).size()), word, sizeof word))
      return "";
    return word;
  }
  static int64_t Anchor(zorWindSpecs *d) { return d->m_SelectionMark.start.offset; }

  zqtest::TempDir home_;
  std::string old_data_;
};

struct WalkCase {
  const char *name;
  const char *text;
  const char *word;   // the word found; "" for none
  int64_t start, end;  // the misspelling selected
};

// Named in test listings by the case, not by its bytes.
void PrintTo(const WalkCase &c, std::ostream *os) { *os << c.name; }

const WalkCase kWalks[] = {
    {"AWordInsideACodeIsPassedOver", "[fts~qzxv]good thier", "thier", 15, 20},
    {"AWordAfterACodeEndStartsAtItsFirstLetter", "[p]thier house", "thier", 3, 8},
    {"AWordTouchingACodeStartEndsThere", "house thier[p]x", "thier", 6, 11},
    {"PunctuationIsNoPartOfTheMisspelling", "house, \"thier\".", "\"thier\".", 8, 13},
    {"ATextWithoutMisspellingsHasNone", "the house is green", "", 0, 0},
};

class Walks : public Spell, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walks, SelectTheMisspelling) {
  const WalkCase &c = GetParam();
  zorWindSpecs *d = Doc(c.text);
  EXPECT_EQ(Next(d), c.word);
  if (!c.word[0]) return;
  EXPECT_TRUE(d->m_SelectionActive);
  EXPECT_EQ(Anchor(d), c.start);
  EXPECT_EQ(Caret(d), c.end);
  char part[ZOR_SPELL_WORD];
  EXPECT_STREQ(zorFetchActualMisspelling(part, sizeof part), "thier");
}

INSTANTIATE_TEST_SUITE_P(Table, Walks, ::testing::ValuesIn(kWalks),
                         [](const auto &i) { return std::string(i.param.name); });

// A word too long for the word buffer used to end the whole check, and
// Spell Check then said the text was checked to its end.
TEST_F(Spell, ALongWordIsPassedOverAndTheCheckGoesOn) {
  std::string address = "http://example.org/" + std::string(81, 'a');
  ASSERT_EQ(address.size(), 100u);
  zorWindSpecs *d = Doc("see " + address + " thier");
  std::string seen;
  findtest::Fill(findtest::kSpell) = [&seen](void *data) { seen = static_cast<zorSpellCheckData *>(data)->word; };
  zorSpellOptionsDlg(d);
  EXPECT_EQ(seen, "thier");
  EXPECT_EQ(Messages(), "") << "no end note while a misspelling is left";
}

TEST_F(Spell, AWordLaterThanTheRangeEndsTheSearch) {
  zorWindSpecs *d = Doc("house thier");
  char word[ZOR_SPELL_WORD];
  EXPECT_EQ(zorFindNextMisspelling(d, 0, 6, word, sizeof word), 0);
  EXPECT_FALSE(d->m_SelectionActive);
}

TEST_F(Spell, TheNextSearchGoesOnBehindTheLastMisspelling) {
  zorWindSpecs *d = Doc("thier,qwzx house");
  EXPECT_EQ(Next(d), "thier,qwzx");
  EXPECT_EQ(Caret(d), 5);
  EXPECT_EQ(Next(d, Caret(d)), "thier,qwzx");
  EXPECT_EQ(Anchor(d), 6);
  EXPECT_EQ(Caret(d), 10);
}

TEST_F(Spell, WithASelectionTheCheckStopsAtItsEndAndSelectsItAgain) {
  zorWindSpecs *d = Doc("the house thier");
  Select(d, 0, 9);
  zorSpellOptionsDlg(d);
  EXPECT_EQ(Messages(), "note The end of the selection was reached.;");
  EXPECT_TRUE(d->m_SelectionActive);
  EXPECT_EQ(Anchor(d), 0);
  EXPECT_EQ(Caret(d), 9);
}

TEST_F(Spell, TheDialogGetsTheRunAndItsEndShowsTheNote) {
  zorWindSpecs *d = Doc("house thier");
  SetCaret(d, 2);
  zorSpellCheckData seen{};
  findtest::Fill(findtest::kSpell) = [&seen](void *data) {
    auto *run = static_cast<zorSpellCheckData *>(data);
    seen = *run;
    run->finished = 1;
  };
  zorSpellOptionsDlg(d);
  EXPECT_STREQ(seen.word, "thier");
  EXPECT_EQ(seen.scope, SPELL_SEARCH_TO_END);
  EXPECT_EQ(seen.start, 2);
  EXPECT_EQ(seen.end, 11);
  EXPECT_EQ(Messages(), "note The end of the document was reached.;");
  EXPECT_EQ(Caret(d), 2) << "the caret goes back";
}

TEST_F(Spell, WithoutACheckerBothCommandsSaySo) {
  zorWrapupLWE();
  zorWindSpecs *d = Doc("thier");
  zorSpellOptionsDlg(d);
  char word[ZOR_SPELL_WORD];
  EXPECT_EQ(zorFindNextMisspelling(d, 0, 5, word, sizeof word), 0);
  EXPECT_EQ(Messages(), "error Spell checking is not available: the spelling checker could not be started.;"
            "error Spell checking is not available: the spelling checker could not be started.;");
}

TEST_F(Spell, StartingGivesTwoWithoutTheMainList) {
  zorWrapupLWE();
  char saved[sizeof zqcprl];
  std::memcpy(saved, zqcprl, sizeof saved);
  zqtest::TempDir empty;
  zqcsp(empty.path().c_str());
  int rc = zorInitLWE();
  std::memcpy(zqcprl, saved, sizeof saved);
  EXPECT_EQ(rc, ZOR_LWE_FAILED);
  EXPECT_EQ(lwe_handle, nullptr);
}

TEST_F(Spell, StartingGivesOneWhenNoListCanBeMade) {
  zorWrapupLWE();
  zqtest::TempDir other;
  ASSERT_TRUE(zqtest::WriteFile(other.file("file"), "not a folder"));
  setenv("XDG_DATA_HOME", other.file("file/data").c_str(), 1);
  EXPECT_EQ(zorInitLWE(), ZOR_LWE_NO_USER_LIST);
  EXPECT_NE(lwe_handle, nullptr);
}

TEST_F(Spell, StartingMakesAnEmptyListOnlyWhenThereIsNone) {
  EXPECT_EQ(zqtest::ReadFile(ListFile()), "");
}

TEST_F(Spell, SuggestionsComeSortedEachOnce) {
  zorWindSpecs *d = Doc("thier");
  ASSERT_EQ(Next(d), "thier");
  s_zq_slistr_sl_def list;
  zq_xvtr_slist_init(&list, 0);
  zorSetupReplacementSLIST(&list);
  std::vector<std::string> got;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(&list); e; e = zq_xvtr_slist_get_next(&list, e))
    got.push_back(zq_xvtr_slist_get(&list, e, nullptr));
  zq_xvtr_slist_destroy(&list);
  ASSERT_FALSE(got.empty());
  EXPECT_NE(std::find(got.begin(), got.end(), "their"), got.end());
  for (size_t i = 1; i < got.size(); ++i) EXPECT_LT(got[i - 1], got[i]);
}

TEST_F(Spell, AnAddedWordSurvivesARestartAndIgnoreAllDoesNot) {
  zorAddToDictionary("qwzxy", '+');
  zorAddToDictionary("vbnmq", '*');
  zorWindSpecs *d = Doc("qwzxy vbnmq");
  EXPECT_EQ(Next(d), "");
  zorWrapupLWE();
  EXPECT_EQ(zqtest::ReadFile(ListFile()), "qwzxy\n");
  ASSERT_EQ(zorInitLWE(), ZOR_LWE_OPEN);
  EXPECT_EQ(Next(d), "vbnmq");
  EXPECT_EQ(Messages(), "");
}

// Only a list with a word added is written back: one nobody changed stays
// as the user left it, unsorted lines and all.
TEST_F(Spell, AListNobodyChangedIsNotWrittenAgain) {
  zorWrapupLWE();
  ASSERT_TRUE(zqtest::WriteFile(ListFile(), "zeta\n-alpha\n"));
  ASSERT_EQ(zorInitLWE(), ZOR_LWE_OPEN);
  zorAddToDictionary("vbnmq", '*');   // ignored for the session only
  zorWrapupLWE();
  EXPECT_EQ(zqtest::ReadFile(ListFile()), "zeta\n-alpha\n");
  ASSERT_EQ(zorInitLWE(), ZOR_LWE_OPEN);
  zorAddToDictionary("qwzxy", '+');
  zorWrapupLWE();
  EXPECT_EQ(zqtest::ReadFile(ListFile()), "-alpha\nqwzxy\nzeta\n");
  ASSERT_EQ(zorInitLWE(), ZOR_LWE_OPEN);
  zorWrapupLWE();
  EXPECT_EQ(zqtest::ReadFile(ListFile()), "-alpha\nqwzxy\nzeta\n");
}

// The list used to be emptied before it was written: a failed write lost
// every word the user had added.
TEST_F(Spell, AFailedWriteKeepsTheOldListAndLeavesNoTemporaryFile) {
  zorWrapupLWE();
  ASSERT_TRUE(zqtest::WriteFile(ListFile(), "keepme\n-rejectme\n"));
  ASSERT_EQ(zorInitLWE(), ZOR_LWE_OPEN);
  zorAddToDictionary("qwzxy", '+');
  // A disk that is full after three bytes: the checker's own write fails.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit full = saved;
  full.rlim_cur = 3;
  void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  zorWrapupLWE();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(zqtest::ReadFile(ListFile()), "keepme\n-rejectme\n");
  EXPECT_EQ(FolderNames().size(), 1u);
}

TEST_F(Spell, AListThatCannotBeReadIsNotReplaced) {
  zorWrapupLWE();
  std::string list = ListFile();
  ASSERT_EQ(0, std::remove(list.c_str()));
  ASSERT_EQ(0, mkdir(list.c_str(), 0700));  // there, but no list
  int rc = zorInitLWE();
  EXPECT_NE(rc, ZOR_LWE_FAILED);
  zorWrapupLWE();
  struct stat st {};
  ASSERT_EQ(0, stat(list.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  ASSERT_EQ(0, rmdir(list.c_str()));
}

}  // namespace
