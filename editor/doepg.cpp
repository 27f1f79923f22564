// The page array of the formatted view, locating offsets on its pages and
// the formatted view's text model.
#include "editor/doepg.h"

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/zqchi.h"
#include "core/zqebw.h"
#include "editor/doe_int.h"

doePage::~doePage() { pgifin(page); }

void doePage::Format(doeh *model) { doeFormatPage(model, page); }

doePageArray::doePageArray(doeh *model)
    : model_(model), formattedCount_(0), pageCount_(-1), numbering_{4, 4, 2, 2} {
  items_.reserve(100);
}

doePageArray::~doePageArray() { DeleteAll(); }

void doePageArray::DeleteAll() {
  for (doePage *p : items_) delete p;
  items_.clear();
  formattedCount_ = 0;
  pageCount_ = -1;
}

void doePageArray::ReportApplicationError(const char *message) { doeReportError(model_, message); }

void doePageArray::InitializeFirstPageStatus(pgih *page) {
  pgiins(page);
  page->state.pos = page->state.end_pos = model_->startOffset;
  page->state.bnum_pos[0] = numbering_[0];
  page->state.bnum_pos[1] = numbering_[1];
  page->state.pnum_pos[0] = numbering_[2];
  page->state.pnum_pos[1] = numbering_[3];
}

bool doePageArray::RequirePageCount(uint64_t n) {
  while (items_.size() < n) {
    int rows = model_->rowsPerPage, cells = model_->cellsPerLine;
    pgih *rec = pgiini(model_->formatter, rows, cells, 0, 0);
    if (!rec) return false;
    rec->line_model_offsets =
        static_cast<int64_t *>(std::calloc(static_cast<size_t>(rec->rows) + 1, sizeof(int64_t)));
    doePage *p = rec->line_model_offsets ? new (std::nothrow) doePage(this, rec) : nullptr;
    if (!p) {
      pgifin(rec);
      return false;
    }
    p->end_offset = DOE_OPEN_END;
    if (items_.empty()) {
      InitializeFirstPageStatus(rec);
    } else {
      // The formatter leaves its state at the end of the last page here.
      pgih *last = items_.back()->page;
      last->next_page = rec;
      rec->prev_page = last;
      last->next_state = &rec->state;
    }
    items_.push_back(p);
  }
  return true;
}

bool doePageArray::FormatItem() {
  if (!RequirePageCount(formattedCount_ + 2)) return false;
  if (model_->suspended || !doe_page_loop.format) return false;
  doePage *p = items_[formattedCount_];
  p->Format(model_);
  pgih *rec = p->page;
  p->end_offset = !rec->last_page && rec->next_state && rec->next_state->end_pos > 0
                      ? rec->next_state->end_pos
                      : DOE_OPEN_END;
  formattedCount_++;
  pageCount_ = rec->last_page ? static_cast<int64_t>(formattedCount_) : -1;
  return true;
}

pgih *doePageArray::GetPageByNumber(int64_t n, bool format) {
  if (n < 0) return nullptr;
  while (static_cast<uint64_t>(n) >= formattedCount_) {
    if ((pageCount_ >= 0 && n >= pageCount_) || !format) return nullptr;
    if (!FormatItem()) return nullptr;
  }
  pgih *rec = items_[static_cast<size_t>(n)]->page;
  return rec->state.pos < 0 ? nullptr : rec;
}

pgih *doePageArray::GetPageAtEnd() {
  while (pageCount_ < 0 && FormatItem()) {
  }
  return formattedCount_ ? items_[formattedCount_ - 1]->page : nullptr;
}

pgih *doePageArray::GetPageAtOffset(int64_t offset, bool format) {
  if (model_->suspended) return nullptr;
  int64_t initial_count = pageCount_, initial_formatted = static_cast<int64_t>(formattedCount_);
  int64_t lo = 0, hi = pageCount_ >= 0 ? pageCount_ - 1 : static_cast<int64_t>(formattedCount_);
  while (lo <= hi) {
    int64_t mid = (lo + hi) / 2;
    pgih *p = GetPageByNumber(mid, format);
    if (!p) return formattedCount_ ? items_[formattedCount_ - 1]->page : nullptr;
    if (offset < p->state.pos) {
      hi = mid - 1;
    } else if (p->last_page || !p->next_page || offset < p->next_page->state.pos) {
      return p;
    } else {
      lo = mid + 1;
      if (lo >= hi && format && pageCount_ < 0) hi = lo;  // walk on into pages not made yet
    }
  }
  if (!format) return nullptr;
  char message[200];
  std::snprintf(message, sizeof message,
                "Binary search failed to find page for offset %" PRId64
                " (initial pageCount=%d, formattedCount=%d)",
                offset, static_cast<int>(initial_count), static_cast<int>(initial_formatted));
  ReportApplicationError(message);
  return GetPageByNumber(0, format);
}

void doePageArray::InvalidateAtOffset(int64_t offset, uint64_t limit) {
  pageCount_ = -1;
  if (formattedCount_ > limit) formattedCount_ = limit;
  while (formattedCount_ > 0 && offset < items_[formattedCount_ - 1]->end_offset)
    formattedCount_--;
}

pgixfs *doePageArray::GetInitialStatus() {
  if (!RequirePageCount(1)) return nullptr;
  InitializeFirstPageStatus(items_[0]->page);
  return &items_[0]->page->state;
}

void doePageArray::SetPageNumbering(int bo, int be, int po, int pe) {
  numbering_[0] = bo, numbering_[1] = be, numbering_[2] = po, numbering_[3] = pe;
}

int64_t doePageArray::GetDocumentPages(int *estimated) {
  if (formattedCount_ == 0) FormatItem();
  if (pageCount_ >= 0) {
    if (estimated) *estimated = 0;
    return pageCount_;
  }
  int64_t tally = static_cast<int64_t>(formattedCount_);
  int64_t reached = formattedCount_ < items_.size() ? items_[formattedCount_]->page->state.pos
                                                    : model_->startOffset;
  int64_t length = doellf(model_), end = ebwgel(model_->ebw);
  int64_t hs, he;
  int first, count;
  if (doe_page_loop.helper_span && end > model_->startOffset &&
      doe_page_loop.helper_span(model_->formatter, end - 1, &hs, &he, &first, &count)) {
    if (first + count + 1 >= tally) tally = first + count + 1;
    if (he > reached) reached = he;
  }
  if (reached < model_->startOffset || reached > end) reached = length;
  else reached -= model_->startOffset;
  int64_t pages = reached <= 0 ? 1 : length * tally / reached;
  if (pages < static_cast<int64_t>(formattedCount_) + 1)
    pages = static_cast<int64_t>(formattedCount_) + 1;
  if (estimated) *estimated = 1;
  return pages;
}

// ---- C operations ----

doePageArray *doePagesCreate(doeh *m) {
  m->pages = new (std::nothrow) doePageArray(m);
  return m->pages;
}

void doePagesDelete(doeh *m) {
  delete m->pages;
  m->pages = nullptr;
}

void doePagesDeleteAll(doeh *m) { m->pages->DeleteAll(); }

pgih *doePagesGetPageByNumber(doeh *m, int64_t n) { return m->pages->GetPageByNumber(n, true); }
pgih *doePagesGetPageAtCursor(doeh *m) { return m->pages->GetPageByNumber(m->cursor.page, true); }
pgih *doePagesGetPageByRow(doeh *m, int64_t row) {
  if (row < 0 || m->rowsPerPage <= 0) return nullptr;
  return m->pages->GetPageByNumber(row / m->rowsPerPage, true);
}
pgih *doePagesGetPageAtOffset(doeh *m, int64_t offset) {
  return m->pages->GetPageAtOffset(offset, true);
}
pgih *doePagesGetPageAtEnd(doeh *m) { return m->pages->GetPageAtEnd(); }
pgixfs *doePagesGetInitialStatus(doeh *m) { return m->pages->GetInitialStatus(); }

void doePagesInvalidateAtOffset(doeh *m, int64_t offset) {
  if (!m->pages) return;
  uint64_t limit = UINT64_MAX;
  if (doe_page_loop.drop_helpers) {
    // A changed table is laid out again from its first page.
    uint32_t first = doe_page_loop.drop_helpers(m->formatter, offset, &offset, 1);
    if (first != UINT32_MAX) limit = first;
  }
  m->pages->InvalidateAtOffset(offset, limit);
}

int64_t doePageGetDocumentRows(doeh *m, int separators, int *estimated) {
  int64_t pages = m->pages->GetDocumentPages(estimated);
  int64_t rows = (pages > 0 ? pages : 1) * m->rowsPerPage;
  if (separators && pages > 0) rows += pages - 1;
  return rows;
}

void doeSetPageNumbering(doeh *m, int bo, int be, int po, int pe, int first) {
  m->formatter->first_numbered_page = first;
  m->pages->SetPageNumbering(bo, be, po, pe);
  doeInvalidateAll(m);
}

void doeFormatPage(doeh *m, pgih *page) {
  {
    doe__ReadAhead reading(m->ebw);
    doe_page_loop.format(page);
  }
  if (page->line_model_offsets) {
    int64_t *v = page->line_model_offsets;
    v[0] = page->prev_page && page->prev_page->line_model_offsets
               ? page->prev_page->line_model_offsets[page->prev_page->rows]
               : 0;
    for (int r = 0; r < page->rows; ++r)
      v[r + 1] = v[r] + (page->line_len[r] > 0 ? page->line_len[r] : 0) + 1;
    // The accessibility text of this page is stale until captured again.
    if (page->rows > 0 && v[0] < m->modelText.capacity) m->modelText.text[v[0]] = 0;
  }
  if (page->first_mapped) {
    for (int r = 0; r < page->rows; ++r) {
      int n = page->line_len[r] < page->cells_per_line ? page->line_len[r] : page->cells_per_line;
      int first = 0;
      for (int c = 0; c < n; ++c)
        if (page->cell_offsets[r][c] != PGI_NO_SOURCE) {
          first = c;
          break;
        }
      page->first_mapped[r] = first;
    }
  }
}

int doeLocateOffsetOnPage(doeh *m, pgih *page, int64_t offset, s__doeLocator *loc) {
  for (int r = page->rows - 1; r >= 0; --r) {
    int len = page->line_len[r];
    if (len > page->alloc_cells) len = page->alloc_cells;
    int64_t *cells = page->cell_offsets[r];
    bool search = page->cells_per_line <= 0 || len <= 0 || r > m->rowsPerPage ||
                  cells[0] == PGI_NO_SOURCE || offset >= cells[0];
    if (!search) continue;
    for (int c = len - 1; c >= 0; --c)
      if (cells[c] == offset) {
        loc->offset = offset;
        loc->page = page->state.page_index;
        loc->row = r;
        loc->column = c;
        return 1;
      }
  }
  return 0;
}

int doe__locate_plain(doeh *m, int64_t offset, s__doeLocator *loc) {
  pgih *page = m->pages->GetPageAtOffset(offset, true);
  if (!page) return 0;
  if (doeLocateOffsetInTable(m, offset, loc) || doeLocateOffsetOnPage(m, page, offset, loc))
    return 1;
  // Ask the formatter where it puts an offset that no cell shows.
  pgigh *f = m->formatter;
  f->cursor_offset = offset;
  f->cursor_state = 0;
  doeFormatPage(m, page);
  if (f->cursor_state != 1) return 0;
  loc->offset = offset;
  loc->page = f->cursor_page;
  loc->row = f->cursor_row;
  loc->column = f->cursor_col;
  return 1;
}

int doeLocateFilePositionInFormattedView(doeh *m, int64_t offset, s__doeLocator *loc) {
  if (m->suspended) return 0;
  const s__doeLocator &c = m->cursor;
  if (offset == c.offset) {
    pgih *p = m->pages->GetPageByNumber(c.page, false);
    if (p && c.row >= 0 && c.row < p->rows && c.column >= 0 && c.column < p->line_len[c.row] &&
        c.column < p->alloc_cells && p->cell_offsets[c.row][c.column] == offset) {
      *loc = c;
      return 1;
    }
  }
  if (doe__locate_plain(m, offset, loc)) return 1;
  if (offset != c.offset || doeIsPrintableCharacterAtOffset(m, offset, 0)) return 0;
  // The end of the text, a code or an assisted hyphen: the place after the
  // nearest unit before it that a page shows.
  for (int64_t u = offset; u > m->startOffset;) {
    u = doe__unit_left(m, u);
    s__doeLocator at;
    if (doe__locate_plain(m, u, &at)) {
      *loc = at;
      loc->offset = offset;
      if (doeIsPrintableCharacterAtOffset(m, u, 1)) loc->column++;
      return 1;
    }
  }
  return 0;
}

int doeGetCursorLeftMarginAdjustment(doeh *m) {
  int page_no = m->cursor.page;
  if (m->view == DOE_VIEW_CODES) {
    s__doeLocator saved = m->cursor;
    if (doe_locate_cursor_mode(m, DOE_VIEW_FORMATTED)) page_no = m->cursor.page;
    m->cursor = saved;
  }
  pgih *page = m->pages->GetPageByNumber(page_no, true);
  if (!page || !doe_page_loop.format) return -1;
  pgigh *f = m->formatter;
  f->cursor_offset = m->cursor.offset;
  f->cursor_state = 0;
  doeFormatPage(m, page);
  return f->cursor_state == 1 ? f->cursor_indent : 0;
}

int64_t doeCapturePageModel(doeh *, pgih *page, uint16_t *out, int first_row, int first_col) {
  int64_t n = 0;
  for (int r = first_row < 0 ? 0 : first_row; r < page->rows; ++r) {
    int c = r == first_row && first_col > 0 ? first_col : 0;
    int len = page->line_len[r] < page->alloc_cells ? page->line_len[r] : page->alloc_cells;
    for (; c < len; ++c) {
      uint32_t ch = page->cells[r][c].ch;
      out[n++] = static_cast<uint16_t>(ch < 0x7F ? ch : static_cast<uint32_t>(chdiu(ch)));
    }
    out[n++] = 10;
  }
  return n;
}

int doeIsPageModelValid(doeh *m, pgih *page) {
  if (!m->modelText.text || !page->line_model_offsets) return 0;
  const int64_t *v = page->line_model_offsets;
  if (v[page->rows] - v[0] <= page->rows) return 1;  // no text: only line feeds
  return m->modelText.capacity >= v[page->rows] && m->modelText.text[v[0]] != 0;
}

int64_t doeCheckModelTextCapacity(doeModelText *t, int64_t wanted) {
  if (wanted <= t->capacity) return t->capacity;
  void *p = std::realloc(t->text, static_cast<size_t>(wanted) * sizeof(uint16_t));
  if (!p) return t->capacity;
  t->text = static_cast<uint16_t *>(p);
  std::memset(t->text + t->capacity, 0,
              static_cast<size_t>(wanted - t->capacity) * sizeof(uint16_t));
  t->capacity = wanted;
  return t->capacity;
}

int64_t doeModelUnicharLen(const uint16_t *text) {
  int64_t n = 0;
  while (text[n]) n++;
  return n;
}
