// Stair-step, listed and linear tables, which place one cell after another,
// and the lookups between text offsets and cells.
#include <algorithm>
#include <cstring>

#include "editor/zqwxTableFormatter.h"

namespace {

struct Line {
  int begin, end;  // characters [begin, end)
  int brk;         // character at which the line broke, -1 none
};

}  // namespace

bool zqwxTableFormatter::putCell(const zqwxPgiWord &c, int64_t end_offset, int first_col, int runover_col,
                                 int room_at_end, bool offsets, bool *has_text) {
  zqwxFormatHelperPage *p = last_page;
  int n = c.count();
  if (n == 0) {
    if (has_text) *has_text = false;
    return page_line < p->rows;
  }
  int w = W();
  std::vector<Line> lines;
  int pos = 0;
  while (pos < n) {
    bool first = lines.empty();
    int room = first ? w - first_col : w - runover_col;
    int rest = n - pos;
    if (rest + room_at_end > room && rest < room) room = std::max(0, room - room_at_end);
    if (room <= 0) throw zqwxFormatHelperException("putCell: cell line count cannot be calculated");
    int ctl = -1;
    for (int i = pos; i < n && i < pos + room; ++i)
      if (c.chars[i] < 32) {
        ctl = i;
        break;
      }
    if (ctl >= 0) {
      lines.push_back({pos, ctl, ctl});
      pos = ctl + 1;
      continue;
    }
    if (rest + room_at_end <= room) {
      lines.push_back({pos, n, -1});
      break;
    }
    int b = -1;
    for (int i = pos + 1; i <= pos + room && i < n; ++i)
      if (c.chars[i] < 33) b = i;
    if (b >= 0) {
      lines.push_back({pos, b, b});
      pos = b + 1;
    } else if (first && runover_col < first_col) {
      lines.push_back({pos, pos, pos});
    } else {
      lines.push_back({pos, pos + room, pos + room});
      pos += room;
    }
  }
  int count = static_cast<int>(lines.size());
  if (page_line + count >= p->rows) return false;
  int x = first_col;
  for (int k = 0; k < count; ++k) {
    int line = page_line + k;
    x = k == 0 ? first_col : runover_col;
    for (int i = lines[k].begin; i < lines[k].end; ++i, ++x)
      p->putchr(line, x, c.chars[i], offsets ? c.offsets[i] : -1, c.attrs[i]);
    if (!offsets || x >= w) continue;
    if (k + 1 < count) {
      if (lines[k].brk >= 0 && lines[k].brk < n) p->mark(line, x, c.offsets[lines[k].brk]);
    } else {
      p->mark(line, x, end_offset);
    }
  }
  page_line += count - 1;
  page_col = x;
  if (has_text) *has_text = true;
  return true;
}

bool zqwxTableFormatter::putCell(int row, int col, int first_col, int runover_col, int room_at_end, bool offsets,
                                 bool *has_text) {
  const zqwxTableCell &c = cell(row, col);
  return putCell(c, c.end(), first_col, runover_col, room_at_end, offsets, has_text);
}

// ---- Stair-step ----

void zqwxTableFormatter::setupStairStep() {
  int n = colCount(), w = W();
  int step = 3 * n > 2 * w ? 0 : 3 * n > w ? 1 : 2;
  col_start.assign(n, 0);
  for (int k = 0; k < n; ++k) col_start[k] = k * step;
  type = TYPE_STAIR;
}

bool zqwxTableFormatter::putStairStepCell() {
  int s = col_start[cur_col];
  bool text = false;
  if (!putCell(cur_row, cur_col, s, s + opts->step_runover, 0, true, &text)) return false;
  ++page_line;
  return true;
}

bool zqwxTableFormatter::populateStairStep() {
  int rows = rowCount(), cols = colCount();
  if (static_cast<int>(col_start.size()) != cols) setupStairStep();
  if (page_line > 0 && page_line + rows * cols >= last_page->rows) return true;
  for (; cur_row < rows; ++cur_row, cur_col = 0) {
    int row_first = page_line;
    for (; cur_col < cols; ++cur_col) {
      if (putStairStepCell()) continue;
      if (row_first > 0) {
        last_page->truncate(row_first);
        cur_col = 0;
      }
      return true;
    }
  }
  return false;
}

// ---- Listed ----

bool zqwxTableFormatter::populateListed() {
  if (headRows() != 1 || headCols() != 1)
    throw zqwxFormatHelperException("Listed format requires 1 header row and 1 header column");
  int rows = rowCount(), cols = colCount();
  if (page_line > 0 && page_line + rows * cols >= last_page->rows) return true;
  if (cur_row < 1) cur_row = 1;
  for (; cur_row < rows; ++cur_row, cur_col = 0) {
    int row_first = page_line;
    bool first_data = cur_row == 1;
    for (; cur_col < cols; ++cur_col) {
      const zqwxTableCell &head = cell(0, cur_col);
      const zqwxTableCell &data = cell(cur_row, cur_col);
      zqwxPgiWord entry;
      for (int i = 0; i < head.count(); ++i)
        entry.Append(head.chars[i], first_data ? head.offsets[i] : -1, head.attrs[i]);
      if (head.count() > 0) entry.AddText(opts->listed_sep, first_data ? head.end() : -1);
      if (data.count() == 0) entry.AddText(opts->listed_empty, data.start_offset);
      else entry.AddWord(data);
      int first = cur_col == 0 ? opts->listed_pos[2] : opts->listed_pos[0];
      int runover = cur_col == 0 ? opts->listed_pos[3] : opts->listed_pos[1];
      bool text = false;
      if (!putCell(entry, data.end(), first, runover, 0, true, &text)) {
        if (row_first > 0) {
          last_page->truncate(row_first);
          cur_col = 0;
        }
        return true;
      }
      ++page_line;
    }
    ++page_line;
  }
  return false;
}

// ---- Linear ----

unsigned char zqwxTableFormatter::GetParaSepChar(int col) const {
  if (col == colCount() - 1) return opts->para_sep[2];
  if (col == 0) return opts->para_sep[0];
  return opts->para_sep[1];
}

bool zqwxTableFormatter::putParagraphCell() {
  zqwxFormatHelperPage *p = last_page;
  const zqwxTableCell &c = cell(cur_row, cur_col);
  int w = W();
  bool last = cur_col == colCount() - 1;
  if (cur_col == 0) page_col = opts->linear_first;
  bool text = false;
  if (c.count() > 0) {
    if (!putCell(c, c.end(), page_col, opts->linear_runover, 1, true, &text)) return false;
  } else {
    const char *e = opts->linear_empty;
    int n = static_cast<int>(std::strlen(e));
    if (page_col >= (last ? w - 3 : w - 4) || page_col + n > w) {
      if (page_line + 1 >= p->rows) return false;
      ++page_line;
      page_col = opts->linear_runover;
    }
    p->putString(page_line, page_col, e);
    if (n > 0) p->mark(page_line, page_col, c.end());
    page_col += n;
  }
  if (page_col > 0 && page_col < w) {
    unsigned char sep = GetParaSepChar(cur_col);
    if (sep && static_cast<int>(sep) != getchr(page_line, page_col - 1)) {
      p->putchr(page_line, page_col, sep, text ? c.end() : -1, 0);
      ++page_col;
    }
    if (page_col < w) {
      p->putchr(page_line, page_col, ' ', -1, 0);
      ++page_col;
    }
  }
  if (last) {
    ++page_line;
    page_col = opts->linear_first;
  }
  return true;
}

bool zqwxTableFormatter::populateParagraph() {
  int rows = rowCount(), cols = colCount();
  int first_row = cur_row;
  bool first_cell = true;
  for (; cur_row < rows; ++cur_row, cur_col = 0) {
    int row_first = page_line;
    for (; cur_col < cols; ++cur_col) {
      if (putParagraphCell()) {
        first_cell = false;
        continue;
      }
      if (first_cell) throw zqwxFormatHelperException("Cannot fit cell on page");
      if (cur_row != first_row) {
        last_page->truncate(row_first);
        cur_col = 0;
        page_col = opts->linear_first;
      } else {
        page_col = opts->linear_runover;
      }
      return true;
    }
  }
  return false;
}

// ---- Cells by offset ----

int64_t zqwxTableFormatter::getFirstCellOffset(bool use_fence, bool want_start) const {
  if (use_fence && left_fence) return left_fence->GetStartOffset(want_start);
  if (grid.empty() || column_count == 0 || grid[0].empty()) return -1;
  return grid[0][0]->GetStartOffset(want_start);
}

int64_t zqwxTableFormatter::getOffsetFromRowCol(int row, int col, bool placed, bool want_start) const {
  int rows = placed ? rowCount() : static_cast<int>(grid.size());
  int cols = placed ? colCount() : column_count;
  if (row < 0 || col < 0 || row >= rows || col >= cols) return -1;
  const zqwxTableCell &c = placed ? cell(row, col) : *grid[row][col];
  return c.GetStartOffset(want_start);
}

bool zqwxTableFormatter::getRowColFromOffset(int64_t offset, region_t *region, int *row, int *col,
                                             bool placed) const {
  if (offset < start_offset || (end_offset > 0 && offset > end_offset)) return false;
  if (left_fence && offset >= left_fence->start_offset && offset <= left_fence->end()) {
    *region = REGION_LEFT_FENCE, *row = -1, *col = 0;
    return true;
  }
  if (right_fence && offset >= right_fence->start_offset && offset <= right_fence->end()) {
    *region = REGION_RIGHT_FENCE, *row = -1, *col = 0;
    return true;
  }
  *region = REGION_BODY;
  *row = -1, *col = 0;
  int rows = placed ? rowCount() : static_cast<int>(grid.size());
  int cols = placed ? colCount() : column_count;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const zqwxTableCell &k = placed ? cell(r, c) : *grid[r][c];
      if (k.start_offset == PGI_NO_SOURCE || k.start_offset > offset) break;
      *row = r, *col = c;
    }
  return true;
}

int zqwxTableFormatter::getCellColumn(int64_t, int x) const {
  if (type != TYPE_COLUMNAR) return -1;
  if (colCount() < 2) return 0;
  const zqwxTablePage *p = static_cast<const zqwxTablePage *>(last_page);
  const std::vector<int> &starts = p && !p->col_starts.empty() ? p->col_starts : col_start;
  int found = 0;
  for (size_t k = 0; k < starts.size(); ++k)
    if (starts[k] <= x) found = static_cast<int>(k);
  return found;
}

int zqwxTableFormatter::rowColumnCount(int row) const {
  if (row < 0 || row >= rowCount()) return 0;
  int n = 0;
  for (int c = 0; c < colCount(); ++c)
    if (cell(row, c).start_offset != PGI_NO_SOURCE) n = c + 1;
  return n;
}

void zqwxTableFormatter::LocateCursor(int64_t offset, int *page, int *row, int *col) {
  if (right_fence && right_fence->count() == 0 && offset >= right_fence->start_offset &&
      offset <= right_fence->end() && !grid.empty() && !grid[0].empty()) {
    offset = grid[0].back()->end();
  } else if (offset == start_offset) {
    if (left_fence && left_fence->count() > 0) offset = left_fence->start_offset;
    else if (!grid.empty() && !grid[0].empty()) offset = grid[0][0]->start_offset;
  } else if (type == TYPE_LISTED && rowCount() > 1) {
    for (int c = 0; c < colCount(); ++c) {
      const zqwxTableCell &h = cell(0, c);
      if (h.count() == 0 && h.start_offset != PGI_NO_SOURCE && offset >= h.start_offset && offset <= h.end()) {
        offset = cell(1, c).start_offset;
        break;
      }
    }
  }
  zqwxFormatHelper::LocateCursor(offset, page, row, col);
}
