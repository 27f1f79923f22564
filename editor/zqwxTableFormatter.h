// The table formatter: files the words of a table into a grid of cells,
// chooses a layout (columnar, two-page, stair-step, listed, linear) and an
// orientation, and lays the table out into grid pages.
#pragma once

#include <wx/list.h>
#include <wx/object.h>

#include <cstdint>
#include <vector>

#include "editor/zqwxFormatHelper.h"

// One option set: the characters, gaps and positions of the layouts.
class zqwxTableFormatOptions : public wxObject {
 public:
  zqwxTableFormatOptions();
  unsigned char rule_char;      // line under the heading cells
  unsigned char para_sep[3];    // linear: after the first cell, between cells, after the last (0 none)
  unsigned char fill_char;      // guide dots after one-line cells
  int col_gap, num_col_gap, matrix_gap;  // blank cells between columns
  char empty_mark[10];          // empty cell, columnar layouts
  bool empty_fill;              // continue the mark's last character across the column
  char linear_empty[10];        // empty cell, linear layout
  char listed_empty[10];        // empty value, listed layout
  char listed_sep[10];          // between a heading and its value, listed layout
  int listed_pos[4];            // first and runover column of columns 1 on, then of column 0
  int step_runover;             // stair-step: runover relative to the step's column
  int linear_first;             // linear: column of a row's first line
  int linear_runover;           // linear: runover column
  int guide_adjust;             // added to the reach of guide dots and of the empty fill

  // The built-in sets, made once per process.
  static void Init();
  // Set 0 or 1 (negative: 0), the print or the braille member.
  static const zqwxTableFormatOptions *GetOptions(int set, bool braille);
};

class zqwxTableFormatOptionsPair : public wxObject {
 public:
  zqwxTableFormatOptions print, braille;
};

// A stored copy of a gathered word, with growing arrays.
class zqwxPgiWord : public wxObject {
 public:
  zqwxPgiWord() = default;
  zqwxPgiWord(const wordata &w, bool flag, bool keep_offsets);
  uint32_t kind = 1, end_reason = 0;
  int64_t start_offset = -1;
  int64_t break_offset = -1;  // a table cell keeps its end offset here
  int64_t next_offset = -1;
  int start_mode = 0, end_mode = 0, locate_index = -1;
  std::vector<uint32_t> flags, attrs;
  std::vector<int64_t> offsets;  // 64-bit: documents may pass 2 GB
  std::vector<uint32_t> chars;
  bool has_text = false;
  int param_count = 0;
  int code[15] = {};  // the code type and its 14 parameters
  bool present[15] = {};

  int count() const { return static_cast<int>(chars.size()); }
  void Append(uint32_t ch, int64_t offset, uint32_t attr);
  void AddText(const char *text, int64_t offset);
  void AddWord(const zqwxPgiWord &w);
  int64_t GetStartOffset(bool flag) const;
};

class zqwxTableCell : public zqwxPgiWord {
 public:
  std::vector<uint32_t> broken;  // chars with line breaks (10) where the analysis put them
  int width = 0;                 // cells, fence included in the first and last columns
  int lines = 1;
  int64_t end() const { return break_offset; }
  const std::vector<uint32_t> &text() const { return broken.size() == chars.size() ? broken : chars; }
};

class zqwxTableFormatter;

// Text placed above the table: words and line breaks between codes 174 and 175.
class zqwxPgiWordGroup : public wxObject {
 public:
  explicit zqwxPgiWordGroup(zqwxTableFormatter *owner) : formatter(owner) {}
  void store(const wordata &item);
  // Places the group on the last grid page from line; false (the page cut
  // back) when it does not fit.
  bool put(int line);
  zqwxTableFormatter *formatter;
  std::vector<zqwxPgiWord> words;
};

class zqwxTableFormatter : public zqwxFormatHelper {
 public:
  enum region_t { REGION_BODY = 0, REGION_LEFT_FENCE = 1, REGION_RIGHT_FENCE = 2 };
  enum { TYPE_NONE = 0, TYPE_COLUMNAR, TYPE_TWO_PAGE, TYPE_STAIR, TYPE_LISTED, TYPE_LINEAR };
  enum { MAX_GRID_PAGES = 50 };

  zqwxTableFormatter(int64_t start_offset, int option_set, const char *letters);
  ~zqwxTableFormatter() override;

  bool do_store(const wordata *item, int64_t offset, int64_t next_offset) override;
  void close_store(int64_t end_offset) override;
  void finalize_format() override;
  bool populate() override;
  void LocateCursor(int64_t offset, int *page, int *row, int *col) override;
  bool isTable() const override { return true; }

  void setType();
  void setTypeAuto();
  void resetSetTypeAutoEffort();
  int getType(bool *is_auto) const;
  bool populatePage();

  // Columnar layouts.
  bool isNumber(const std::vector<uint32_t> &text) const;
  int countStringColumns(std::vector<uint32_t> &text, int length, int indent, int start,
                         int lines_avail, int *lines_out, int depth);
  int formatColumnarTableCell(int row, int col, int lines_avail, int *lines_out);
  bool divideCell(int row, int col);
  int tableRecalculate(int first_row, int parts[2]);
  int getMaxLen(int rows, int limit, int from_row, int from_col, int *row_out, int *col_out);
  int formatColumnarTablePage(int first_row, int parts[2], bool fit);
  int formatColumnarTable(bool analysis);
  bool populateColumnarTable();
  void putTableCell(int row, int col, int *row_line, bool offsets);

  // Stair-step, listed and linear layouts.
  void setupStairStep();
  bool putCell(const zqwxPgiWord &cell, int64_t end_offset, int first_col, int runover_col,
               int room_at_end, bool offsets, bool *has_text);
  bool putCell(int row, int col, int first_col, int runover_col, int room_at_end, bool offsets,
               bool *has_text);
  bool populateStairStep();
  bool putStairStepCell();
  bool populateListed();
  bool putParagraphCell();
  bool populateParagraph();
  unsigned char GetParaSepChar(int col) const;

  // Cells by offset.
  int64_t getFirstCellOffset(bool use_fence, bool want_start) const;
  int64_t getOffsetFromRowCol(int row, int col, bool placed, bool want_start) const;
  bool getRowColFromOffset(int64_t offset, region_t *region, int *row, int *col, bool placed) const;
  int getCellColumn(int64_t offset, int x) const;
  int rowColumnCount(int row) const;
  int cellWidth(int row, int col, int *lines) const;
  int FenceWidth(int col) const;

  // The grid in the placed orientation.
  int rowCount() const { return swapped ? column_count : static_cast<int>(grid.size()); }
  int colCount() const { return swapped ? static_cast<int>(grid.size()) : column_count; }
  zqwxTableCell &cell(int row, int col) { return swapped ? *grid[col][row] : *grid[row][col]; }
  const zqwxTableCell &cell(int row, int col) const { return swapped ? *grid[col][row] : *grid[row][col]; }
  int GetEffectiveRowHeadings();
  int GetEffectiveColHeadings();
  int headRows() { return swapped ? GetEffectiveColHeadings() : GetEffectiveRowHeadings(); }
  int headCols() { return swapped ? GetEffectiveRowHeadings() : GetEffectiveColHeadings(); }
  void swapTable();
  void resetArrays();

  zqwxTableCell *left_fence = nullptr;
  zqwxTableCell *right_fence = nullptr;
  int head_runover = 0;
  int mode = 0;             // 0 r related, 1 u unrelated, 2 m matrix with fences
  int row_heads_parm = -1, col_heads_parm = -1;
  int eff_row_heads = -1, eff_col_heads = -1;
  int p4 = 2;
  int body_runover = 2;
  int swap_mode = 0;        // 0 no, 1 yes, 2 automatic
  int layout_parm = 0;      // 0 a, 1 c, 2 two-page, 3 s, 4 l, 5 p
  zqwxPgiWordGroup group;
  std::vector<std::vector<zqwxTableCell *>> grid;
  bool in_group = false;
  int sequence[8] = {};
  int type = TYPE_NONE;
  bool swapped = false;
  int cur_row = 0, cur_col = 0;
  int column_count = 0;
  std::vector<int> col_start, col_width;
  std::vector<char> numeric;
  int split_col = 0, prev_split_col = 0;
  bool split_done = false;
  int band_end = 0;
  std::vector<int> row_height;
  int page_line = 0, page_col = 0;
  const zqwxTableFormatOptions *opts;

 private:
  zqwxFormatHelperPage *makePage(int number, int top, int rows, int width) override;
  bool newGridPage();
  int gridRows() const { return grid_rows_; }
  bool twoPage() const { return layout_parm == 2 || auto_entry_ == 2 || type == TYPE_TWO_PAGE; }
  int W() const { return line_width; }
  void rowHeightOf(int row, int *height);
  int grid_rows_ = 0;
  int auto_entry_ = 0;
  bool right_half_ = false;    // the left half of the band is placed
  int band_split_ = 0;         // split column of the band being placed
};
