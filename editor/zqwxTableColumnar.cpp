// Columnar and two-page tables: how each cell is broken, how wide each
// column becomes, which rows fit on a grid page, and placing the cells.
#include <algorithm>
#include <climits>
#include <cstring>

#include "editor/zqwxTableFormatter.h"

bool zqwxTableFormatter::isNumber(const std::vector<uint32_t> &t) const {
  size_t i = 0, n = t.size();
  if (i < n && t[i] == '-') ++i;
  if (i < n && t[i] == '#') ++i;
  for (; i < n; ++i) {
    uint32_t c = t[i];
    if (c > 255) return false;
    if (c == ' ') {
      if (i == 0 || i + 1 == n) continue;
      return false;
    }
    bool ok = braille ? ((c >= 'a' && c <= 'j') || c == '.' || c == '1')
                      : ((c >= '0' && c <= '9') || c == ',' || c == '.');
    if (!ok) return false;
  }
  return true;
}

int zqwxTableFormatter::countStringColumns(std::vector<uint32_t> &text, int length, int indent, int start,
                                           int lines_avail, int *lines_out, int depth) {
  if (depth > 10 && type == TYPE_NONE)
    throw zqwxFormatHelperException("countStringColumns: table too complex for analysis");
  if (lines_avail <= 0) throw zqwxFormatHelperException("countStringColumns: linesAvail <= 0 (invalid value)");
  if (length == 0) {
    *lines_out = 1;
    return static_cast<int>(std::strlen(opts->empty_mark));
  }
  int target = start + (length - start) / lines_avail;
  int line_start = start, widest = 0, best = INT_MAX, lines = 1, best_lines = 1;
  std::vector<uint32_t> best_copy;
  bool stopped = false;
  for (int i = start; i < length; ++i) {
    if (i - line_start >= best) {
      stopped = true;
      break;
    }
    uint32_t c = text[i];
    if (c == 10) {
      widest = std::max(widest, i - line_start);
      line_start = i + 1;
      ++lines;
      continue;
    }
    if (c != ' ' || lines_avail <= 1) continue;
    int cand = i;
    for (int j = i + 1; j <= target - 1 && j < length; ++j)
      if (text[j] == ' ' || text[j] == 10) cand = j;
    std::vector<uint32_t> copy = text;
    copy[cand] = 10;
    int rest_lines = 0;
    int rest = countStringColumns(copy, length, indent, cand + 1, lines_avail - 1, &rest_lines, depth + 1);
    if (static_cast<int>(copy.size()) != length)
      throw zqwxFormatHelperException("try_str.GetCount() != totLen (%d != %d)", static_cast<int>(copy.size()),
                                      length);
    int width = std::max(std::max(widest, cand - line_start), rest + (start == 0 ? indent : 0));
    if (width < best) {
      best = width;
      best_copy = copy;
      best_lines = lines + rest_lines;
    }
    // Go on after the candidate; a line break taken as the candidate still
    // ends its line.
    i = text[cand] == 10 ? cand - 1 : cand;
  }
  if (!stopped) widest = std::max(widest, length - line_start);
  if (stopped || best < widest) {
    if (static_cast<int>(best_copy.size()) != length)
      throw zqwxFormatHelperException("s.GetCount() != totLen (%d != %d)", static_cast<int>(best_copy.size()),
                                      length);
    text = best_copy;
    *lines_out = best_lines;
    return best;
  }
  *lines_out = lines;
  return widest;
}

int zqwxTableFormatter::FenceWidth(int col) const {
  int w = 0;
  if (col == 0 && left_fence) w += left_fence->count();
  if (col == colCount() - 1 && right_fence) w += right_fence->count();
  return w;
}

int zqwxTableFormatter::cellWidth(int row, int col, int *lines) const {
  const zqwxTableCell &c = cell(row, col);
  if (lines) *lines = c.lines;
  return c.width;
}

int zqwxTableFormatter::formatColumnarTableCell(int row, int col, int lines_avail, int *lines_out) {
  zqwxTableCell &c = cell(row, col);
  std::vector<uint32_t> copy = c.chars;
  int h = headRows();
  bool heading = row < h;
  if (!heading) {
    if (!isNumber(copy)) numeric[col] = 0;
    heading = row == 0;
  }
  int indent = heading ? (h > 0 ? head_runover : body_runover) : body_runover;
  int lines = 1;
  int w = countStringColumns(copy, static_cast<int>(copy.size()), indent, 0, lines_avail, &lines, 0);
  if (lines_out && *lines_out < lines) *lines_out = lines;
  c.broken = copy;
  c.lines = lines;
  c.width = w + FenceWidth(col);
  return w;
}

bool zqwxTableFormatter::divideCell(int row, int col) {
  zqwxTableCell &c = cell(row, col);
  int old_lines = c.lines, old_width = c.width, dummy = 0;
  formatColumnarTableCell(row, col, old_lines + 1, &dummy);
  if (c.width != old_width) return true;
  formatColumnarTableCell(row, col, old_lines, &dummy);
  return false;
}

void zqwxTableFormatter::rowHeightOf(int row, int *height) {
  int v = headCols(), h = headRows(), cols = colCount();
  int most = 1;
  if (row >= h && v > 0) {
    int hv = 1, ho = 1;
    for (int c = 0; c < cols; ++c) {
      if (c < v) hv = std::max(hv, cell(row, c).lines);
      else ho = std::max(ho, cell(row, c).lines);
    }
    most = (hv - 1) + ho;
  } else {
    for (int c = 0; c < cols; ++c) most = std::max(most, cell(row, c).lines);
  }
  if (h > 0 && row == h - 1) ++most;
  *height = most;
}

int zqwxTableFormatter::tableRecalculate(int first_row, int parts[2]) {
  int rows = rowCount(), cols = colCount(), h = headRows();
  std::fill(col_width.begin(), col_width.end(), 0);
  int total = 0, result = rows;
  for (int r = 0; r < rows; ++r) {
    if (r == h && first_row > r) r = first_row;
    if (r >= rows) break;
    std::vector<int> saved = col_width;
    for (int c = 0; c < cols; ++c) col_width[c] = std::max(col_width[c], cell(r, c).width);
    int height = 1;
    rowHeightOf(r, &height);
    row_height[r] = height;
    total += height;
    if (total > gridRows()) col_width = saved;
    if (total >= gridRows()) {
      result = r;
      break;
    }
  }
  parts[0] = parts[1] = 0;
  if (cols == 0) return result;
  bool two = twoPage();
  int part = 0;
  split_col = 0;
  split_done = false;
  if (two && col_width[0] >= W()) {
    split_col = 0;
    split_done = true;
    part = 1;
  }
  col_start[0] = parts[part];
  parts[part] += col_width[0];
  if (cols > 1) parts[part] += mode == 2 ? opts->matrix_gap : opts->col_gap;
  for (int k = 1; k < cols; ++k) {
    bool switched = false;
    if (two && !split_done && (k == prev_split_col || col_width[k] + parts[0] >= W())) {
      split_col = k;
      split_done = true;
      part = 1;
      switched = true;
    }
    col_start[k] = parts[part];
    parts[part] += col_width[k];
    if (k < cols - 1) {
      int before = switched ? 0 : k - 1;
      parts[part] += mode == 2 ? opts->matrix_gap
                   : (numeric[k] && numeric[before]) ? opts->num_col_gap
                                                     : opts->col_gap;
    }
  }
  return result;
}

int zqwxTableFormatter::getMaxLen(int rows, int limit, int from_row, int from_col, int *row_out, int *col_out) {
  int h = headRows(), v = headCols(), cols = colCount();
  int best = -1, br = -1, bc = -1;
  bool first_after = true;
  for (int r = 0; r < rows && r < rowCount(); ++r) {
    if (r < from_row && r >= h) continue;
    bool skip_cols = r >= h && first_after;
    if (r >= h) first_after = false;
    for (int c = 0; c < cols; ++c) {
      if (skip_cols && c >= v && c < from_col) continue;
      int w = cell(r, c).width;
      if (limit != -1 && w >= limit) continue;
      if (w > best) best = w, br = r, bc = c;
    }
  }
  *row_out = br;
  *col_out = bc;
  if (br < 0) return -1;
  // Heading rows repeat on every grid page: they may be narrowed on any band.
  if (br >= h && (br < from_row || (br == from_row && bc < from_col))) return -1;
  return best;
}

int zqwxTableFormatter::formatColumnarTablePage(int first_row, int parts[2], bool fit) {
  parts[0] = parts[1] = 0;
  int rows = rowCount(), cols = colCount(), h = headRows();
  if (cols == 0) return 0;
  prev_split_col = split_col;
  std::fill(numeric.begin(), numeric.end(), 1);
  int used = 0;
  for (int r = 0; r < rows && used < gridRows(); ++r) {
    if (r == h && first_row > r) r = first_row;
    if (r >= rows) break;
    int dummy = 0;
    for (int c = 0; c < cols; ++c) formatColumnarTableCell(r, c, 1, &dummy);
    int height = 1;
    rowHeightOf(r, &height);
    used += height;
  }
  if (!fit) return tableRecalculate(first_row, parts);
  int limit = -1;
  for (int iter = 0; iter < 20; ++iter) {
    int res = tableRecalculate(first_row, parts);
    if (parts[0] < W() && parts[1] < W()) break;
    int considered = std::min(res + 1, rows);
    int r = -1, c = -1;
    int w = getMaxLen(considered, limit, first_row, cur_col, &r, &c);
    if (w < 5) break;
    if (divideCell(r, c)) continue;
    bool changed = false;
    for (int rr = 0; rr < considered && !changed; ++rr) {
      if (rr < first_row && rr >= h) continue;
      for (int cc = 0; cc < cols && !changed; ++cc)
        if ((rr != r || cc != c) && cell(rr, cc).width == w) changed = divideCell(rr, cc);
    }
    if (!changed) limit = w;
  }
  return tableRecalculate(first_row, parts);
}

int zqwxTableFormatter::formatColumnarTable(bool analysis) {
  int parts[2] = {0, 0};
  int rows = rowCount(), h = headRows();
  if (static_cast<int>(col_width.size()) != colCount() || static_cast<int>(row_height.size()) != rows)
    resetArrays();
  if (analysis) {
    grid_rows_ = later_rows;
    int row = 0;
    type = TYPE_NONE;
    bool two = false;
    while (row < rows) {
      int res = formatColumnarTablePage(row, parts, true);
      if (parts[0] > W() || parts[1] > W())
        throw zqwxFormatHelperException("pageWidth (%d) exceeded (%d/%d)", W(), parts[0], parts[1]);
      if (h >= res) throw zqwxFormatHelperException("No data rows (tr=%d; rowHeadings=%d)", res, h);
      // A band that does not move on would never end.
      if (res <= row) throw zqwxFormatHelperException("rowFmt - row = %d", row);
      if (parts[1] > 0) two = true;
      row = res;
    }
    type = two ? TYPE_TWO_PAGE : TYPE_COLUMNAR;
    return rows;
  }
  int res = formatColumnarTablePage(cur_row, parts, false);
  if (parts[0] > W() || parts[1] > W()) res = formatColumnarTablePage(cur_row, parts, true);
  if (parts[0] > W() || parts[1] > W())
    throw zqwxFormatHelperException("pageWidth (%d) exceeded (%d/%d)", W(), parts[0], parts[1]);
  if (h >= res) throw zqwxFormatHelperException("No data rows (tr=%d; rowHeadings=%d)", res, h);
  if (res <= cur_row) throw zqwxFormatHelperException("rowFmt - row = %d", cur_row);
  return res;
}

bool zqwxTableFormatter::populateColumnarTable() {
  zqwxTablePage *p = static_cast<zqwxTablePage *>(last_page);
  int rows = rowCount(), cols = colCount(), h = headRows();
  int from_col = 0, to_col = cols;
  bool right = right_half_;
  if (right) {
    from_col = band_split_;
  } else {
    band_end = formatColumnarTable(false);
    band_split_ = split_done ? split_col : 0;
    if (split_done && split_col > 0) to_col = split_col;
    // The first grid page is short: a table that does not fit on it whole
    // starts on the next one.
    if (cur_row == 0 && band_end < rows && page_count == 1 && first_rows < later_rows && page_line == 0) {
      return true;
    }
  }
  std::vector<int> order;
  for (int r = 0; r < h && r < rows; ++r) order.push_back(r);
  for (int r = std::max(cur_row, h); r < band_end; ++r) order.push_back(r);
  int placed_body = 0;
  for (int r : order) {
    int height = row_height[r];
    if (page_line + height > p->rows) {
      if (right) throw zqwxFormatHelperException("Two-Page format irregularity");
      // Rows left over go to the next grid page rather than being lost.
      if (r < h || placed_body == 0) throw zqwxFormatHelperException("rowFmt - row = %d", r);
      cur_row = r;
      p->col_starts = col_start;
      return true;
    }
    int line = page_line;
    bool offsets_row = r >= cur_row;
    for (int c = from_col; c < to_col; ++c) putTableCell(r, c, &line, offsets_row && c >= cur_col);
    page_line += height;
    if (r >= h) ++placed_body;
  }
  p->col_starts = col_start;
  if (!right && to_col < cols) {
    right_half_ = true;
    cur_col = band_split_;
    return true;
  }
  right_half_ = false;
  cur_row = band_end;
  cur_col = 0;
  return cur_row < rows;
}

void zqwxTableFormatter::putTableCell(int row, int col, int *row_line, bool offsets) {
  zqwxFormatHelperPage *p = last_page;
  const zqwxTableCell &c = cell(row, col);
  const std::vector<uint32_t> &t = c.text();
  int h = headRows(), v = headCols(), cols = colCount();
  int start = col_start[col], width = col_width[col];
  int line = *row_line;
  bool empty = t.empty();
  if (h > 0 && row == h - 1) {
    int rule_line = *row_line + row_height[row] - 1;
    int n = std::min(width, p->width - start);
    p->putchrs(rule_line, start, empty ? ' ' : opts->rule_char, n);
    if (braille && !empty && n > 0) p->putchrs(rule_line, start, '"', 1);
    int breaks = 0;
    for (uint32_t ch : t)
      if (ch == 10) ++breaks;
    line = rule_line - 1 - breaks;
    if (line < *row_line) line = *row_line;
  }
  int x = start;
  if (col == 0 && left_fence) {
    for (int i = 0; i < left_fence->count(); ++i, ++x)
      p->putchr(line, x, left_fence->chars[i], row == 0 && offsets ? left_fence->offsets[i] : -1,
                left_fence->attrs[i]);
  }
  int indent = (row == 0 && h > 0) ? head_runover : body_runover;
  int text_line = line;
  if (empty) {
    p->putchr(line, start, ' ', offsets ? c.start_offset : -1, 0);
  } else {
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == 10) {
        if (offsets) p->mark(line, x, c.offsets[i]);
        ++line;
        x = start + indent;
        continue;
      }
      p->putchr(line, x, t[i], offsets ? c.offsets[i] : -1, c.attrs[i]);
      ++x;
    }
    if (offsets) p->mark(line, x, c.end());
  }
  if (col == cols - 1 && right_fence) {
    int rfw = right_fence->count();
    int to = start + width - rfw;
    if (to > x) p->putchrs(line, x, ' ', to - x), x = to;
    for (int i = 0; i < rfw; ++i, ++x)
      p->putchr(line, x, right_fence->chars[i], row == 0 && offsets ? right_fence->offsets[i] : -1,
                right_fence->attrs[i]);
  }
  if (row >= h && v > 0 && col == v - 1) *row_line = line;
  if (mode != 0 || row < h) return;
  if (empty && col >= v) {
    x = start;
    int n = static_cast<int>(std::strlen(opts->empty_mark));
    if (n > 0 && x + n <= p->width) {
      p->putString(text_line, x, opts->empty_mark);
      x += n;
      int reach = std::min(start + width + opts->guide_adjust, p->width);
      if (opts->empty_fill && reach - x > 1)
        p->putchrs(text_line, x, static_cast<unsigned char>(opts->empty_mark[n - 1]), reach - x);
    }
  }
  bool last_placed = col == cols - 1 || (!right_half_ && split_done && split_col > 0 && col == split_col - 1);
  if (last_placed) return;
  if (empty) return;
  if (c.lines == 1) {
    int from = x + 1;
    int reach = std::min(col_start[col + 1] + opts->guide_adjust - 3, p->width);
    if (reach - from > 1) p->putchrs(line, from, opts->fill_char, reach - from);
  }
}
