// The open-document chain with its titles, and the five recent files.
#include "docdata/zorDocLists.h"

#include "core/zqslistr.h"
#include "documents/zorDocCreate.h"
#include "docdata/zorWindSpecs.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

class DocLists : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(zorInitializeDocumentLists()); }
  void TearDown() override {
    for (zorWindSpecs *d : docs_) zorDestroyDocument(d);
    zorDestroyDocumentLists();
  }
  FILE_SPEC FileOf(const std::string &name) {
    FILE_SPEC fs{};
    wcscpy(fs.dir.path, wxString(dir_.path()).wc_str());
    wcscpy(fs.name, wxString(name).wc_str());
    return fs;
  }
  // A native document of an existing file (or, with exists false, of none).
  zorWindSpecs *Native(const std::string &name, bool exists = true) {
    if (exists) zqtest::WriteFile(dir_.file(name), "x");
    FILE_SPEC fs = FileOf(name);
    auto *d = new zorWindSpecs(&fs, 18, ZOR_WDT_PRINT);
    docs_.push_back(d);
    return d;
  }
  std::vector<std::string> Recent() {
    std::vector<std::string> names;
    for (zorRecentDoc *e = rec_docs_first; e; e = e->next) names.push_back(wxString(e->file.name).utf8_string());
    return names;
  }
  zqtest::TempDir dir_;
  std::vector<zorWindSpecs *> docs_;
};

TEST_F(DocLists, SixFilesLeaveTheFiveNewestNewestFirst) {
  for (const char *n : {"1.zqp", "2.zqp", "3.zqp", "4.zqp", "5.zqp", "6.zqp"}) add_recent_doc(Native(n));
  EXPECT_EQ(Recent(), (std::vector<std::string>{"6.zqp", "5.zqp", "4.zqp", "3.zqp", "2.zqp"}));
  EXPECT_EQ(rec_doc_count, 5);
  add_fs_to_swlist(rec_doc_list);
  EXPECT_EQ(zq_xvtr_slist_count(rec_doc_list), 5);
  EXPECT_STREQ(zq_xvtr_slist_get_elt(rec_doc_list, 0, nullptr), "6.zqp");
}

TEST_F(DocLists, OnlyExistingNativeFilesAreAdded) {
  add_recent_doc(Native("gone.zqp", false));
  auto *untitled = new zorWindSpecs(nullptr, 20, ZOR_WDT_PRINT);
  docs_.push_back(untitled);
  add_recent_doc(untitled);
  FILE_SPEC fs = FileOf("imported.txt");
  zqtest::WriteFile(dir_.file("imported.txt"), "x");
  auto *imported = new zorWindSpecs(&fs, 2, ZOR_WDT_PRINT);
  docs_.push_back(imported);
  add_recent_doc(imported);
  add_recent_doc(nullptr);
  EXPECT_TRUE(Recent().empty());
  EXPECT_EQ(rec_doc_count, 0);
}

TEST_F(DocLists, RemovingAFileListedTwiceRemovesBoth) {
  zorWindSpecs *a = Native("a.zqp");
  add_recent_doc(a);
  add_recent_doc(Native("b.zqp"));
  add_recent_doc(a);
  ASSERT_EQ(rec_doc_count, 3);
  FILE_SPEC fs = FileOf("a.zqp");
  EXPECT_EQ(check_recent_docs(&fs), 1);
  rem_recent_doc(&fs);
  EXPECT_EQ(Recent(), (std::vector<std::string>{"b.zqp"}));
  EXPECT_EQ(rec_doc_count, 1);
  EXPECT_EQ(check_recent_docs(&fs), 0);
  // The freed entries serve again.
  for (const char *n : {"c.zqp", "d.zqp", "e.zqp", "f.zqp"}) add_recent_doc(Native(n));
  EXPECT_EQ(Recent().size(), 5u);
}

TEST_F(DocLists, OpenDocumentsInWindowOrder) {
  zorWindSpecs *a = Native("a.zqp"), *b = Native("b.zqp"), *c = Native("c.zqp");
  add_doc_to_doclist(a);
  add_doc_to_doclist(b);
  add_doc_to_doclist(c);
  EXPECT_EQ(zq_xvtr_slist_count(open_doc_list), 3);
  int64_t data = 0;
  zq_xvtr_swlist_get_elt(open_doc_list, 1, &data);
  EXPECT_EQ(reinterpret_cast<zorWindSpecs *>(data), b);
  rem_doc_from_doclist(b);
  EXPECT_EQ(zq_xvtr_slist_count(open_doc_list), 2);
  zq_xvtr_swlist_get_elt(open_doc_list, 1, &data);
  EXPECT_EQ(reinterpret_cast<zorWindSpecs *>(data), c);
  EXPECT_EQ(open_docs_first, a);
  EXPECT_EQ(a->m_NextDocument, c);
  EXPECT_EQ(c->m_PreviousDocument, a);
  rem_doc_from_doclist(a);
  rem_doc_from_doclist(c);
  EXPECT_EQ(open_docs_first, nullptr);
}

TEST_F(DocLists, CheckOpenDocsSkipsTheExceptedAndTheNonNative) {
  zorWindSpecs *native = Native("same.zqp");
  FILE_SPEC fs = FileOf("same.zqp");
  auto *imported = new zorWindSpecs(&fs, 2, ZOR_WDT_PRINT);
  docs_.push_back(imported);
  add_doc_to_doclist(imported);
  EXPECT_EQ(check_open_docs(&fs, nullptr), 0);   // not backed by its own native file
  add_doc_to_doclist(native);
  EXPECT_EQ(check_open_docs(&fs, nullptr), 1);
  EXPECT_EQ(check_open_docs(&fs, native), 0);
  rem_doc_from_doclist(native);
  rem_doc_from_doclist(imported);
}

}  // namespace
