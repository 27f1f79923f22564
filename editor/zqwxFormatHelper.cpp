// Format helpers and their grid pages.
#include "editor/zqwxFormatHelper.h"

#include <wx/listimpl.cpp>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "editor/pgilo.h"

WX_DEFINE_LIST(zqwxFormatHelperList);

zqwxFormatHelperException::zqwxFormatHelperException(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(message_, sizeof message_, format, ap);
  va_end(ap);
}

// ---- Grid pages ----

zqwxFormatHelperPage::zqwxFormatHelperPage(int number_, int top, int rows_, int width_)
    : number(number_), top_line(top), rows(rows_ > 0 ? rows_ : 0), width(width_ > 0 ? width_ : 0) {
  try {
    size_t n = static_cast<size_t>(rows) * width;
    cells.assign(n, pgich{32, 0});
    offsets.assign(n, -1);
    row_len.assign(rows, 0);
  } catch (const std::bad_alloc &) {
    cells.clear();
    offsets.clear();
    row_len.clear();
    rows = 0;
  }
  if (width == 0) rows = 0;
}

zqwxFormatHelperPage::~zqwxFormatHelperPage() = default;

void zqwxFormatHelperPage::mark(int row, int col, int64_t off) {
  if (row < 0) throw zqwxFormatHelperException("row (%d) < 0", row);
  if (row >= rows) throw zqwxFormatHelperException("row >= lineCount");
  if (col < 0) throw zqwxFormatHelperException("col (%d) < 0)", col);
  if (col > width) throw zqwxFormatHelperException("col > pgixc.ph");
  if (col == width) return;
  offsets[static_cast<size_t>(row) * width + col] = off;
}

void zqwxFormatHelperPage::putchr(int row, int col, uint32_t ch, int64_t off, uint32_t attr) {
  if (row < 0 || row >= rows)
    throw zqwxFormatHelperException("zqxwxFormatHelperPage::putchr() -- row out-of-bounds");
  if (col < 0 || col >= width)
    throw zqwxFormatHelperException("zqwxFormatHelperPage::putchr() -- col out-of-bounds");
  cell(row, col) = pgich{ch, attr};
  mark(row, col, off);
  if (row_len[row] < col + 1) row_len[row] = col + 1;
}

// These two once left the bounds to their callers; a write past the grid
// would run into the next row or past the end of the cells.
void zqwxFormatHelperPage::putchrs(int row, int col, uint32_t ch, int n) {
  if (n <= 0) return;
  if (row < 0 || row >= rows || col < 0 || n > width - col)
    throw zqwxFormatHelperException("zqwxFormatHelperPage::putchrs() -- out-of-bounds");
  for (int i = 0; i < n; ++i) cell(row, col + i) = pgich{ch, 0};
  if (row_len[row] < col + n) row_len[row] = col + n;
}

void zqwxFormatHelperPage::putString(int row, int col, const char *text) {
  int n = text ? static_cast<int>(std::strlen(text)) : 0;
  if (n == 0) return;
  if (row < 0 || row >= rows || col < 0 || n > width - col)
    throw zqwxFormatHelperException("zqwxFormatHelperPage::putString() -- out-of-bounds");
  for (int i = 0; i < n; ++i) cell(row, col + i) = pgich{static_cast<unsigned char>(text[i]), 0};
  if (row_len[row] < col + n) row_len[row] = col + n;
}

void zqwxFormatHelperPage::truncate(int first_row) {
  for (int r = std::max(first_row, 0); r < rows; ++r) {
    row_len[r] = 0;
    for (int c = 0; c < width; ++c) offsets[static_cast<size_t>(r) * width + c] = -1;
  }
}

int64_t zqwxFormatHelperPage::getFirstOffset() const {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < row_len[r]; ++c)
      if (offset(r, c) != -1) return offset(r, c);
  return -1;
}

int zqwxFormatHelperPage::put() {
  pgixc &x = pgixc_g;
  pgih *p = x.page;
  if (!p || top_line < 0 || top_line + rows > p->rows)
    throw zqwxFormatHelperException("zqwxFormatHelperPage::put() -- topLine + lineCount out-of-bounds!");
  int last_used = -1;
  for (int i = 0; i < rows; ++i) {
    int line = top_line + i;
    int n = std::min(row_len[i], std::min(width, p->alloc_cells));
    if (p->line_len[line] < n) p->line_len[line] = n;
    for (int c = 0; c < n; ++c) {
      p->cells[line][c] = cell(i, c);
      if (p->cell_offsets && p->cell_offsets[line]) {
        int64_t o = offset(i, c);
        p->cell_offsets[line][c] = o == -1 ? PGI_NO_SOURCE : o;
      }
    }
    if (n > 0) last_used = line;
  }
  if (!next) {
    x.line = last_used >= 0 ? last_used + 1 : top_line;
    pgislw();
    return 0;
  }
  x.pos = next->getFirstOffset();
  return 1;
}

// ---- Helpers ----

zqwxFormatHelper::zqwxFormatHelper(int64_t start)
    : started(std::chrono::steady_clock::now()), start_offset(start) {
  const pgixc &x = pgixc_g;
  const pgixfs &s = pgixfs_g;
  code_ = x.word;
  const pgih *p = x.page;
  first_page_index = s.page_index;
  first_line = x.line;
  if (p) {
    handle = p->handle;
    braille = !handle || handle->print_kind == 0;
    first_rows = p->rows - s.foot_reserve - p->bottom_rows - x.line;
    later_top = std::max(std::max(s.title_count, s.line_spacing + p->title_rows), 1);
    int b = std::max(std::max(s.bottom_count, s.line_spacing + p->bottom_rows), 1);
    later_rows = p->rows - s.foot_reserve - later_top - s.bottom_count - b;
    line_width = p->cells_per_line;
  }
}

zqwxFormatHelper::~zqwxFormatHelper() { DeletePages(); }

bool zqwxFormatHelper::store(const wordata *item, int64_t offset, int64_t next_offset) {
  ++items_stored;
  if (end_offset > 0) return next_offset >= 0 && next_offset < end_offset;
  bool more = do_store(item, offset, next_offset);
  if (next_offset > 0 && more) return true;
  end_offset = next_offset;
  if (end_offset <= 0 && handle && handle->get_length)
    end_offset = handle->get_length(handle->read_data) + 1;
  close_store(end_offset);
  return false;
}

void zqwxFormatHelper::close_store(int64_t) {}
void zqwxFormatHelper::finalize_format() {}

zqwxFormatHelperPage *zqwxFormatHelper::makePage(int number, int top, int rows, int width) {
  return new (std::nothrow) zqwxTablePage(number, top, rows, width);
}

bool zqwxFormatHelper::newPage() {
  bool first = first_page == nullptr;
  int rows = first ? first_rows : later_rows;
  int top = first ? first_line : later_top;
  zqwxFormatHelperPage *pg = rows > 0 ? makePage(last_page ? last_page->number + 1 : 1, top, rows, line_width) : nullptr;
  if (!pg) return false;
  if (pg->rows == 0) {
    delete pg;
    return false;
  }
  if (last_page) last_page->next = pg;
  else first_page = pg;
  last_page = pg;
  last_rows = pg->rows;
  ++page_count;
  return true;
}

void zqwxFormatHelper::DeletePages() {
  while (first_page) {
    zqwxFormatHelperPage *n = first_page->next;
    delete first_page;
    first_page = n;
  }
  last_page = nullptr;
  page_count = 0;
}

int zqwxFormatHelper::getchr(int row, int col) {
  zqwxFormatHelperPage *p = last_page;
  if (!p || row < 0 || row >= p->rows || col < 0 || col >= p->width) return 32;
  return static_cast<int>(p->cell(row, col).ch);
}

int64_t zqwxFormatHelper::NextOffset(int64_t offset) const {
  if (!handle || !handle->read_char) return -1;
  int64_t next = -1;
  handle->read_char(handle->read_data, offset, &next);
  return next;
}

long zqwxFormatHelper::DataLen(int page_index) const {
  if (page_count <= 0) return 0;
  return static_cast<long>((end_offset - start_offset) * (page_index - first_page_index) / page_count);
}

void zqwxFormatHelper::SetTimeout(long milliseconds, const std::wstring &step) {
  budget_ms = milliseconds;
  step_name = step;
  budget_set = true;
  started = std::chrono::steady_clock::now();
}

void zqwxFormatHelper::Taint(const std::wstring &message) {
  tainted = true;
  if (taint_message.empty() || taint_message == message) taint_message = message;
  else taint_message = L"Multiple Exceptions!";
}

bool zqwxFormatHelper::getBoolParm(int k, bool fallback) const {
  if (k < 1 || k > PGI_MAX_PARAMS || !code_.present[k - 1]) return fallback;
  int v = code_.params[k - 1];
  if (v == 0 || v == 'N' || v == 'n') return false;
  if (v == 1 || v == 'Y' || v == 'y') return true;
  return fallback;
}

int zqwxFormatHelper::getCharParm(int k, int fallback) const {
  if (k < 1 || k > PGI_MAX_PARAMS || !code_.present[k - 1]) return fallback;
  return code_.params[k - 1] & 0xFF;
}

int zqwxFormatHelper::getMnemonicParm(int k, const char *letters, int fallback) const {
  if (k < 1 || k > PGI_MAX_PARAMS || !code_.present[k - 1] || !letters) return fallback;
  int v = code_.params[k - 1];
  for (int i = 0; letters[i]; ++i) {
    int l = static_cast<unsigned char>(letters[i]);
    if (l >= '0' && l <= '9') {
      if (v == l - '0') return i;
    } else if (v >= 0 && v < 256 && std::isalpha(v) && std::tolower(v) == std::tolower(l)) {
      return i;
    }
  }
  return fallback;
}

void zqwxFormatHelper::LocateCursor(int64_t offset, int *page, int *row, int *col) {
  bool have_before = false, have_after = false;
  int64_t before = 0, after = 0;
  int bp = 0, br = 0, bc = 0, ap = 0, ar = 0, ac = 0;
  int index = first_page_index;
  for (zqwxFormatHelperPage *p = first_page; p; p = p->next, ++index) {
    for (int r = 0; r < p->rows; ++r)
      for (int c = 0; c < p->width; ++c) {
        int64_t o = p->offset(r, c);
        if (o == -1) continue;
        if (o == offset) {
          *page = index;
          *row = p->top_line + r;
          *col = c;
          return;
        }
        if (o < offset && o >= start_offset && (!have_before || o >= before)) {
          have_before = true;
          before = o;
          bp = index, br = p->top_line + r, bc = c;
        }
        if (o > offset && o <= end_offset && (!have_after || o <= after)) {
          have_after = true;
          after = o;
          ap = index, ar = p->top_line + r, ac = c;
        }
      }
  }
  if (have_before && before == offset) {
    *page = bp, *row = br, *col = bc;
    return;
  }
  if (have_before && NextOffset(before) == offset) {
    *page = bp, *row = br, *col = bc + 1;
    return;
  }
  if (have_after && after < end_offset) *page = ap, *row = ar, *col = ac;
}

int zqwxFormatHelper::putPage() {
  try {
    if (!finalized) {
      finalized = true;
      finalize_format();
    }
    if (!first_page && !populate()) return 0;
    if (handle && handle->cursor_offset > start_offset && handle->cursor_offset < end_offset) {
      pgixc &x = pgixc_g;
      LocateCursor(handle->cursor_offset, &x.found_page, &x.found_row, &x.found_col);
      x.found_indent = pgixfs_g.extra_indent;
    }
    int want = pgixfs_g.page_index - first_page_index;
    zqwxFormatHelperPage *p = first_page;
    for (int i = 0; p && i < want; ++i) p = p->next;
    if (want < 0 || !p) return 0;
    return p->put();
  } catch (const std::exception &e) {
    std::mbstate_t st{};
    const char *src = e.what();
    wchar_t buf[200];
    size_t n = std::mbsrtowcs(buf, &src, 199, &st);
    if (n == static_cast<size_t>(-1)) {
      // Not convertible in this locale: keep the bytes one by one.
      n = 0;
      for (const char *c = e.what(); *c && n < 199; ++c) buf[n++] = static_cast<unsigned char>(*c);
    }
    buf[n < 199 ? n : 199] = 0;
    Taint(buf);
    return 2;
  }
}
