// The table formatter: option sets, storing the table's words, and the
// choice of layout and orientation.
#include "editor/zqwxTableFormatter.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>

// ---- Option sets ----

zqwxTableFormatOptions::zqwxTableFormatOptions()
    : rule_char('X'), para_sep{'X', 'X', 'X'}, fill_char('X'), col_gap(2), num_col_gap(2),
      matrix_gap(1), empty_fill(false), listed_pos{0, 0, 0, 0}, step_runover(4), linear_first(9),
      linear_runover(9), guide_adjust(2) {
  std::strcpy(empty_mark, "XXX");
  std::strcpy(linear_empty, "XXX");
  std::strcpy(listed_empty, "XXX");
  std::strcpy(listed_sep, "XXX");
}

namespace {

std::unique_ptr<zqwxTableFormatOptionsPair[]> g_option_pairs;

void SetOne(zqwxTableFormatOptions &o, unsigned char rule, const char *sep, unsigned char fill,
            const char *mark, bool fill_empty, const char *lin_empty, const char *lst_empty,
            const char *lst_sep, const int pos[4], int step, int first, int runover, int adjust) {
  o.rule_char = rule;
  for (int i = 0; i < 3; ++i) o.para_sep[i] = static_cast<unsigned char>(sep[i]);
  o.fill_char = fill;
  o.col_gap = 2, o.num_col_gap = 2, o.matrix_gap = 1;
  std::strcpy(o.empty_mark, mark);
  o.empty_fill = fill_empty;
  std::strcpy(o.linear_empty, lin_empty);
  std::strcpy(o.listed_empty, lst_empty);
  std::strcpy(o.listed_sep, lst_sep);
  for (int i = 0; i < 4; ++i) o.listed_pos[i] = pos[i];
  o.step_runover = step, o.linear_first = first, o.linear_runover = runover, o.guide_adjust = adjust;
}

}  // namespace

void zqwxTableFormatOptions::Init() {
  if (g_option_pairs) return;
  g_option_pairs.reset(new zqwxTableFormatOptionsPair[2]);
  static const int pos0[4] = {0, 2, 4, 4}, pos1[4] = {0, 4, 4, 2};
  const char sep0p[3] = {':', ';', 0}, sep0b[3] = {'3', '2', 0};
  const char sep1p[3] = {':', ';', '.'}, sep1b[3] = {'3', '2', '4'};
  SetOne(g_option_pairs[0].print, '-', sep0p, '.', "..", true, "---", "---", ": ", pos0, 0, 0, 2, 0);
  SetOne(g_option_pairs[0].braille, '3', sep0b, '"', "\"\"", true, "\"\"\"", "\"\"\"", "3 ", pos0, 0, 0, 2,
         0);
  SetOne(g_option_pairs[1].print, '-', sep1p, '.', "--", false, "--", "--", ": ", pos1, 4, 2, 0, 1);
  SetOne(g_option_pairs[1].braille, '3', sep1b, '\'', "--", false, "--", "--", "3 ", pos1, 4, 2, 0, 1);
}

const zqwxTableFormatOptions *zqwxTableFormatOptions::GetOptions(int set, bool braille) {
  Init();
  if (set < 0 || set > 1) set = 0;
  return braille ? &g_option_pairs[set].braille : &g_option_pairs[set].print;
}

// ---- Words ----

zqwxPgiWord::zqwxPgiWord(const wordata &w, bool, bool keep_offsets)
    : kind(w.kind), end_reason(w.end_reason), start_offset(keep_offsets ? w.start_offset : -1),
      break_offset(keep_offsets ? w.break_offset : -1), next_offset(keep_offsets ? w.next_offset : -1),
      start_mode(w.start_mode), end_mode(w.end_mode), locate_index(w.cursor_index),
      has_text(w.has_text != 0), param_count(w.param_count) {
  int n = std::min(std::max(w.count, 0), static_cast<int32_t>(PGI_MAX_CELLS));
  for (int i = 0; i < n; ++i) {
    flags.push_back(w.flags[i]);
    attrs.push_back(w.cells[i].attr);
    offsets.push_back(keep_offsets ? w.offsets[i] : -1);
    chars.push_back(w.cells[i].ch);
  }
  code[0] = w.code_type;
  for (int i = 0; i < PGI_MAX_PARAMS; ++i) {
    code[i + 1] = w.params[i];
    present[i + 1] = w.present[i] != 0;
  }
  present[0] = true;
}

void zqwxPgiWord::Append(uint32_t ch, int64_t offset, uint32_t attr) {
  flags.push_back(0);
  attrs.push_back(attr);
  offsets.push_back(offset);
  chars.push_back(ch);
}

void zqwxPgiWord::AddText(const char *text, int64_t offset) {
  for (int i = 0; text && text[i]; ++i)
    Append(static_cast<unsigned char>(text[i]), i == 0 ? offset : -1, 0);
}

void zqwxPgiWord::AddWord(const zqwxPgiWord &w) {
  for (int i = 0; i < w.count(); ++i) Append(w.chars[i], w.offsets[i], w.attrs[i]);
}

int64_t zqwxPgiWord::GetStartOffset(bool flag) const {
  return flag || chars.empty() ? start_offset : offsets[0];
}

// ---- Word group ----

void zqwxPgiWordGroup::store(const wordata &item) {
  if (item.kind == 1 || (item.kind == 2 && item.code_type == 65)) words.emplace_back(item, false, true);
}

bool zqwxPgiWordGroup::put(int line) {
  zqwxFormatHelperPage *p = formatter->last_page;
  if (!p) return false;
  int start = line, col = 0, w = p->width;
  bool used = false;
  for (const zqwxPgiWord &word : words) {
    if (word.kind == 2) {
      if (col > 0 && line + 1 >= p->rows) {
        p->truncate(start);
        return false;
      }
      if (col > 0 || used) ++line;
      col = 0;
      continue;
    }
    int n = word.count();
    if (col + n > w && col > 0) {
      if (line + 1 >= p->rows - 1) {
        p->truncate(start);
        return false;
      }
      ++line;
      col = 0;
    }
    if (line >= p->rows) {
      p->truncate(start);
      return false;
    }
    for (int i = 0; i < n && col < w; ++i, ++col) p->putchr(line, col, word.chars[i], word.offsets[i], word.attrs[i]);
    used = true;
    if (word.end_reason == 2 && col < w) {
      p->putchr(line, col, ' ', word.break_offset, 0);
      ++col;
    }
  }
  formatter->page_line = used || col > 0 ? line + 1 : line;
  return true;
}

// ---- The formatter ----

zqwxTableFormatter::zqwxTableFormatter(int64_t start, int option_set, const char *letters)
    : zqwxFormatHelper(start), group(this) {
  mode = getMnemonicParm(1, "rum", 0);
  // Heading rows come from the document alone: a table whose start code
  // names none has none, or its first row of data would head every page.
  row_heads_parm = code_.present[1] ? code_.params[1] : 0;
  col_heads_parm = code_.present[2] ? code_.params[2] : (mode == 0 ? -1 : 0);
  p4 = getMnemonicParm(4, "vhb", 2);
  int sw = getCharParm(5, 0);
  swap_mode = (sw == '1' || sw == 'Y' || sw == 'y' || sw == 1) ? 1 : (sw == 'A' || sw == 'a') ? 2 : 0;
  layout_parm = getMnemonicParm(6, "ac2slp", 0);
  int k = 0;
  for (int i = 0; letters && letters[i] && i < 7; ++i) {
    int c = std::tolower(static_cast<unsigned char>(letters[i]));
    const char *known = "c2slp";
    const char *at = c ? std::strchr(known, c) : nullptr;
    if (at && k < 7) sequence[k++] = static_cast<int>(at - known) + 1;
  }
  if (k == 0) sequence[0] = TYPE_COLUMNAR, sequence[1] = TYPE_LISTED;
  opts = zqwxTableFormatOptions::GetOptions(option_set, braille);
}

zqwxTableFormatter::~zqwxTableFormatter() {
  DeletePages();
  for (auto &row : grid)
    for (zqwxTableCell *c : row) delete c;
  delete left_fence;
  delete right_fence;
}

zqwxFormatHelperPage *zqwxTableFormatter::makePage(int number, int top, int rows, int width) {
  return new (std::nothrow) zqwxTablePage(number, top, rows, width);
}

bool zqwxTableFormatter::newGridPage() {
  if (page_count > MAX_GRID_PAGES) throw zqwxFormatHelperException("Page count for table exceeds 50");
  if (!newPage()) return false;
  grid_rows_ = last_page->rows;
  return true;
}

int zqwxTableFormatter::GetEffectiveRowHeadings() {
  if (eff_row_heads < 0) {
    if (row_heads_parm >= 0) eff_row_heads = row_heads_parm;
    else eff_row_heads = mode == 0 && grid.size() > 1 ? 1 : 0;
  }
  return eff_row_heads;
}

int zqwxTableFormatter::GetEffectiveColHeadings() {
  if (eff_col_heads < 0) {
    if (col_heads_parm >= 0) {
      eff_col_heads = col_heads_parm;
    } else if (mode == 0) {
      bool all = true;
      for (auto &row : grid) {
        int real = 0;
        for (zqwxTableCell *c : row)
          if (c->start_offset != PGI_NO_SOURCE) ++real;
        if (real < 2) all = false;
      }
      eff_col_heads = all ? 1 : 0;
    } else {
      eff_col_heads = 0;
    }
  }
  return eff_col_heads;
}

bool zqwxTableFormatter::do_store(const wordata *item, int64_t offset, int64_t next_offset) {
  if (item->kind == 1) {
    bool blank = true;
    for (int i = 0; i < item->count; ++i)
      if (item->cells[i].ch != ' ') blank = false;
    if (blank) return true;
  }
  while (static_cast<int>(grid.size()) <= cur_row) grid.emplace_back();
  auto &row = grid[cur_row];
  while (static_cast<int>(row.size()) <= cur_col) {
    zqwxTableCell *c = new zqwxTableCell;
    c->start_offset = offset;
    c->break_offset = offset;
    row.push_back(c);
  }
  zqwxTableCell &c = *row[cur_col];
  c.break_offset = next_offset;
  if (item->kind == 1) {
    if (in_group) {
      group.store(*item);
      return true;
    }
    int n = std::min(std::max(item->count, 0), static_cast<int32_t>(PGI_MAX_CELLS));
    for (int i = 0; i < n; ++i) c.Append(item->cells[i].ch, item->offsets[i], item->cells[i].attr);
    if (item->end_reason == 2) c.Append(' ', item->break_offset, 0);
    return true;
  }
  switch (item->code_type) {
    case 65:
      if (in_group) group.store(*item);
      else if (c.count() > 0) c.Append(10, offset, 0);
      return true;
    case 70:
      c.break_offset = offset;
      column_count = std::max(column_count, cur_col + 1);
      ++cur_row;
      cur_col = 0;
      return true;
    case 73:
      c.break_offset = offset;
      ++cur_col;
      return true;
    case 173:
      c.break_offset = offset;
      return false;
    case 174:
      in_group = true;
      return true;
    case 175:
      in_group = false;
      return true;
    default:
      return true;
  }
}

void zqwxTableFormatter::close_store(int64_t end) {
  column_count = std::max(column_count, cur_col + 1);
  if (cur_row < static_cast<int>(grid.size()) && cur_col < static_cast<int>(grid[cur_row].size())) {
    zqwxTableCell *c = grid[cur_row][cur_col];
    if (c->break_offset <= 0) c->break_offset = end;
  }
  // Trailing empty rows (a row end just before the table end) hold no cell.
  while (!grid.empty() && grid.back().empty()) grid.pop_back();
  if (mode == 2) {
    if (grid.empty()) {
      column_count = 0;
    } else {
      auto &first = grid[0];
      if (!first.empty()) {
        left_fence = first.front();
        first.erase(first.begin());
      }
      if (!first.empty()) {
        right_fence = first.back();
        first.pop_back();
      }
      column_count = 0;
      for (auto &row : grid) column_count = std::max(column_count, static_cast<int>(row.size()));
    }
  }
  if (grid.empty()) column_count = 0;
  for (auto &row : grid) {
    int64_t last_end = row.empty() ? -1 : row.back()->break_offset;
    while (static_cast<int>(row.size()) < column_count) {
      zqwxTableCell *f = new zqwxTableCell;
      f->start_offset = PGI_NO_SOURCE;
      f->break_offset = last_end;
      row.push_back(f);
    }
  }
  cur_row = cur_col = 0;
}

void zqwxTableFormatter::resetArrays() {
  int cols = colCount(), rows = rowCount();
  col_start.assign(cols, 0);
  col_width.assign(cols, 0);
  numeric.assign(cols, 0);
  row_height.assign(rows, 0);
}

void zqwxTableFormatter::swapTable() {
  DeletePages();
  swapped = true;
  resetArrays();
  type = TYPE_NONE;
}

void zqwxTableFormatter::resetSetTypeAutoEffort() {
  DeletePages();
  type = TYPE_NONE;
  page_line = 0;
}

int zqwxTableFormatter::getType(bool *is_auto) const {
  if (is_auto) *is_auto = layout_parm == 0;
  return type;
}

void zqwxTableFormatter::setType() {
  cur_row = cur_col = 0;
  if (type != TYPE_NONE) return;
  try {
    switch (layout_parm) {
      case 1:
      case 2:
        formatColumnarTable(true);
        break;
      case 3:
        setupStairStep();
        break;
      case 0:
        setTypeAuto();
        break;
      default:
        type = layout_parm;
        break;
    }
  } catch (const zqwxFormatHelperException &) {
    resetSetTypeAutoEffort();
  }
  cur_row = cur_col = 0;
  if (type == TYPE_NONE) type = layout_parm != 0 ? layout_parm : TYPE_LINEAR;
}

void zqwxTableFormatter::setTypeAuto() {
  if (colCount() == 0) return;
  for (int i = 0; i < 8 && sequence[i]; ++i) {
    cur_row = cur_col = 0;
    int e = sequence[i];
    auto_entry_ = e;
    bool kept = false;
    try {
      if (e == TYPE_COLUMNAR || e == TYPE_TWO_PAGE) {
        formatColumnarTable(true);
        kept = true;
      } else if (e == TYPE_STAIR) {
        setupStairStep();
        kept = true;
      } else {
        type = e;
        kept = populate();
      }
    } catch (const zqwxFormatHelperException &) {
      kept = false;
    }
    auto_entry_ = 0;
    if (kept) {
      cur_row = cur_col = 0;
      return;
    }
    resetSetTypeAutoEffort();
  }
}

void zqwxTableFormatter::finalize_format() {
  if (swap_mode == 1) {
    swapTable();
    setType();
    return;
  }
  swapped = false;
  resetArrays();
  setType();
  long total1 = 0;
  for (int h : row_height) total1 += h;
  if (swap_mode != 2) return;
  int a = type;
  bool failed1 = tainted || total1 == 0;
  swapTable();
  setType();
  int b = type;
  long total2 = 0;
  for (int h : row_height) total2 += h;
  bool failed2 = tainted || total2 == 0;
  if (failed1 && !failed2) return;
  bool columnar_a = a == TYPE_COLUMNAR || a == TYPE_TWO_PAGE;
  bool columnar_b = b == TYPE_COLUMNAR || b == TYPE_TWO_PAGE;
  if (failed2 || (a == b && total2 >= total1) || (a != b && (columnar_a || !columnar_b))) {
    DeletePages();
    swapped = false;
    resetArrays();
    type = TYPE_NONE;
    setType();
  }
}

bool zqwxTableFormatter::populatePage() {
  switch (type) {
    case TYPE_COLUMNAR:
    case TYPE_TWO_PAGE:
      return populateColumnarTable();
    case TYPE_STAIR:
      return populateStairStep();
    case TYPE_LISTED:
      return populateListed();
    case TYPE_LINEAR:
      return populateParagraph();
    default:
      return false;
  }
}

bool zqwxTableFormatter::populate() {
  page_line = 0;
  page_col = opts->linear_first;
  cur_row = cur_col = 0;
  right_half_ = false;
  if (!newGridPage() && !newGridPage()) throw zqwxFormatHelperException("populate: no pages");
  if (!group.words.empty() && !group.put(0) && first_rows < later_rows) {
    if (newGridPage()) group.put(0);
  }
  while (populatePage()) {
    if (!newGridPage()) throw zqwxFormatHelperException("populate: no pages");
    page_line = 0;
    page_col = opts->linear_first;
  }
  cur_row = rowCount();
  return rowCount() > (type == TYPE_LISTED ? 1 : 0);
}
