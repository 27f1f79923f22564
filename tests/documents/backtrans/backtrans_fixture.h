// Documents for the back-translator's tests: records made as the program
// makes them, over a given text, with the shipped English tables; single
// formatted rows built cell by cell; and an iterator that records pieces.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "docdata/zorBackTranslator.h"
#include "docdata/zorWindSpecs.h"
#include "editor/pgi.h"
#include "tests/documents/doc_fixture.h"
#include "tests/documents/open/open_docs_fixture.h"

namespace bttest {

const std::string C = "\x1C", E = "\x1F";
inline std::string Code(const std::string &name) { return C + name + E; }

// Bytes that are not printable ASCII as "{NN}", for messages.
inline std::string Show(const std::string &s) {
  std::string r;
  for (unsigned char c : s) {
    if (c < 32 || c > 126) {
      char b[8];
      std::snprintf(b, sizeof b, "{%02X}", c);
      r += b;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

// Every piece handed on, with its cell.
struct Recorder : zorBackTranslationChunkIterator {
  std::vector<std::pair<std::string, int>> pieces;
  bool Iterate(const char *text, size_t length, int cell) override {
    pieces.emplace_back(std::string(text, length), cell);
    return true;
  }
};

// One formatted row as a page of one row: its characters, and the source
// offset of each (negative: the formatter made the cell).
struct OneRow {
  OneRow(const std::string &chars, std::vector<int64_t> offsets, std::vector<uint32_t> attrs = {})
      : offsets_(std::move(offsets)) {
    for (size_t i = 0; i < chars.size(); ++i)
      cells_.push_back(pgich{static_cast<unsigned char>(chars[i]), i < attrs.size() ? attrs[i] : 0u});
    offsets_.resize(cells_.size(), PGI_NO_SOURCE);
    length_ = static_cast<int>(cells_.size());
    cell_row_ = cells_.data();
    offset_row_ = offsets_.data();
    page_.rows = 1;
    page_.alloc_rows = 1;
    page_.line_len = &length_;
    page_.cells = &cell_row_;
    page_.cell_offsets = &offset_row_;
    page_.alloc_cells = length_;
    page_.cells_per_line = 40;
  }
  const pgih *page() const { return &page_; }

 private:
  std::vector<pgich> cells_;
  std::vector<int64_t> offsets_;
  int length_;
  pgich *cell_row_;
  int64_t *offset_row_;
  pgih page_{};
};

class Documents : public opentest::OpenDocs {
 protected:
  // A document of text with the English tables, as a new document is made.
  zorWindSpecs *Doc(const std::string &text, zor__e_wdt kind = ZOR_WDT_BRAILLE, const char *first = "ueb2") {
    opentest::ReaderHooks reader(text);
    zorWindSpecs *d = nullptr;
    EXPECT_EQ(Make(&d, METHOD_NEW_FROM_TEMPLATE, "", kind), 0) << error_text_;
    if (!d) return nullptr;
    const char *names[] = {first, "ueb2", "ueb2b", "ueb2b"};
    for (int i = 0; i < 4; i++) std::strcpy(d->m_TableNames[i], names[i]);
    return d;
  }
};

}  // namespace bttest
