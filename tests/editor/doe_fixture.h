// An editor model over a text in a temporary paged file, and a stand-in for
// the page loop: it lays the text out one byte a cell, codes hidden, an "l"
// code ending the row, so that the page array and the moves can be checked
// against pages whose layout is known.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/zqcini.h"
#include "core/zqchi.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "editor/doe.h"
#include "editor/doepg.h"
#include "tests/support/zqtest.h"

namespace doetest {

// How often the stand-in formatted a page.
inline int &FormatCalls() {
  static int n = 0;
  return n;
}

// One page: rows of cells_per_line cells from state.pos on. A '#' at the
// page's start opens a contents entry for the page; an '@' is a print page
// indicator with the label Label40 (as much as the state holds), the page going on after it.
inline const uint32_t *Label40() {
  static uint32_t l[41];
  for (int i = 0; i < 40; ++i) l[i] = 'A' + i % 26;
  return l;
}

inline void FakeFormat(pgih *page) {
  FormatCalls()++;
  pgigh *h = page->handle;
  int64_t off = page->state.pos;
  int64_t start = off;
  for (int r = 0; r <= page->rows; ++r) {
    page->line_len[r] = 0;
    for (int c = 0; c < page->alloc_cells; ++c) page->cell_offsets[r][c] = PGI_NO_SOURCE;
  }
  int64_t end = h->get_length(h->read_data);
  int row = 0, col = 0;
  bool toc = false;
  while (off < end && row < page->rows) {
    int64_t next;
    int c = h->read_char(h->read_data, off, &next);
    if (off == start && c == '#') toc = true;
    if (c == 0x1C) {  // a code: hidden; "l" ends the row
      std::string name;
      int64_t p = next;
      int b;
      while (p >= 0 && p < end && (b = h->read_char(h->read_data, p, &next)) != 0x1F) {
        name += static_cast<char>(b);
        p = next;
      }
      off = p < end && p >= 0 ? p + 1 : end;
      if (name == "l") {
        row++, col = 0;
      }
      continue;
    }
    if (c == '@' && h->ref_page_fcn) {
      pgixfs_g.pnum_len = PGI_PNUM_MAX;  // as much of the label as the state holds
      for (int i = 0; i < PGI_PNUM_MAX; ++i) pgixfs_g.pnum_text[i] = Label40()[i];
      pgixc_g.pos = off + 1;
      h->ref_page_fcn(h->ref_page_data, page->state.page_index, row);
    }
    if (col == page->cells_per_line) {
      row++, col = 0;
      if (row == page->rows) break;
    }
    page->cells[row][col].ch = static_cast<uint32_t>(c);
    page->cell_offsets[row][col] = off;
    page->line_len[row] = ++col;
    off = next < 0 ? end : next;
  }
  bool last = off >= end;
  page->formatted = 1;
  page->last_page = last;
  page->end_offset = last ? -1 : off;
  if (page->next_state) {
    *page->next_state = page->state;
    pgixfs &n = *page->next_state;
    n.page_index = page->state.page_index + 1;
    n.pos = last ? -1 : off;
    n.end_pos = off;
    if (toc && h->toc_par) {  // as the page loop does: counted while collecting
      pgitoc *t = static_cast<pgitoc *>(h->toc_par);
      if (t->entries && n.toc_index < t->capacity) {
        pgitoc_entry &e = t->entries[n.toc_index];
        e.start = start + 1;
        e.end = off;
        e.level = 1;
      }
      n.toc_index++;
    }
  }
  h->cursor_state = 0;
}

// The stand-in installed for one test's lifetime.
struct FakePageLoop {
  FakePageLoop() {
    doe_page_loop.format = FakeFormat;
    FormatCalls() = 0;
  }
  ~FakePageLoop() { doe_page_loop.format = pgifmt; }
};

// A text in a paged file with an edit buffer and a model over it.
struct Doc {
  FILE *file = nullptr;
  edch *pf = nullptr;
  std::vector<unsigned char> buffer;
  std::vector<int64_t> marks;
  ebwh *h = nullptr;
  doeh *m = nullptr;
  zqerr__s_report rep;

  explicit Doc(const std::string &text, int codes_width = 40, int rows = 25, int cells = 40,
               int start_in_codes = 1, int buffer_size = 4096)
      : buffer(static_cast<size_t>(buffer_size)), marks(DOE_MARK_SLOTS) {
    Setup();
    zqerr_report_create(&rep);
    file = std::tmpfile();
    pf = edcopn(file, 0, nullptr);
    edcwr(pf, 0, text.data(), text.size());
    int64_t n = static_cast<int64_t>(text.size());
    h = ebwini(pf, n, 0, n, buffer.data(), buffer_size, 0, marks.data(), DOE_MARK_SLOTS, 0, 64);
    m = doedci(20, codes_width, 0, 100, 40, 0, 160, 160, &rep, h, 0, rows, cells, start_in_codes,
               nullptr, nullptr, nullptr, nullptr, "none.hct", 0, 0);
  }
  ~Doc() {
    doedcf(m);
    if (h) ebwfin(h, 0);
    edccla(pf);
    std::fclose(file);
  }
  Doc(const Doc &) = delete;
  Doc &operator=(const Doc &) = delete;

  static void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    ASSERT_EQ(0, zqcsp(zqtest::ResourcesDir().c_str()));
    ASSERT_EQ(0, chiini(nullptr));
  }
  std::string Text() {
    std::string s(static_cast<size_t>(ebwgel(h)), '\0');
    EXPECT_EQ(0, ebwget(h, 0, s.data(), s.size()));
    return s;
  }
};

}  // namespace doetest
