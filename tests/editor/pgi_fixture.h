// A small document and a page being formatted, for the formatter's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core/zqcini.h"
#include "editor/pgi.h"
#include "editor/pgict.h"
#include "tests/support/zqtest.h"

namespace pgifmt {

// Coded text held in a string: read as the editor model reads its edit
// buffer (the end gives a space and offset -1).
struct Doc {
  std::string text;
  std::map<std::string, std::pair<std::string, std::string>> styles;  // name -> start, end
};

inline int ReadChar(void *data, int64_t offset, int64_t *next) {
  const Doc *d = static_cast<const Doc *>(data);
  if (offset < 0 || offset >= static_cast<int64_t>(d->text.size())) {
    *next = -1;
    return ' ';
  }
  *next = offset + 1;
  return static_cast<unsigned char>(d->text[offset]);
}

inline void LookupStyle(zqc_style *r, void *data, const char *name, int which, char **) {
  std::memset(r, 0, sizeof *r);
  const Doc *d = static_cast<const Doc *>(data);
  auto it = d->styles.find(name);
  if (it == d->styles.end()) return;
  r->name = it->first.c_str();
  r->start = it->second.first.c_str();
  r->end = it->second.second.c_str();
  r->selected = which ? r->end : r->start;
}

// A handle over doc, one page of rows x cells being formatted, the format
// state set to the start of a document and the code names loaded.
class Formatter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
    ASSERT_EQ(0, pgicti());
    handle = pgigin(ReadChar, &doc, LookupStyle, &doc, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, handle);
    pgigis(handle);
    pgigin_set_cpsic(handle);
    handle->end_space_flag = 1;
    NewPage(25, 40);
  }
  void TearDown() override {
    pgifin(page);
    pgigfi(handle);
    pgixc_g.page = nullptr;
    pgictf();
  }
  // A fresh page; the format state starts as at the top of a document.
  void NewPage(int rows, int cells) {
    pgifin(page);
    page = pgiini(handle, rows, cells, 0, 0);
    ASSERT_NE(nullptr, page);
    pgiins(page);
    pgixfs_g = page->state;
    std::memset(&pgixc_g, 0, sizeof pgixc_g);
    pgixc_g.page = page;
    pgixc_g.title_rows_saved = -1;
    pgixc_g.found_row = -1;
    pgixc_g.break_kind = -1;
    for (int i = 0; i <= page->alloc_rows; ++i) page->line_mark[i] = -1;
  }
  // The text of page line i.
  std::string Line(int i) const {
    std::string s;
    for (int c = 0; c < page->line_len[i]; ++c) s += static_cast<char>(page->cells[i][c].ch);
    return s;
  }

  Doc doc;
  pgigh *handle = nullptr;
  pgih *page = nullptr;
};

}  // namespace pgifmt
