// Format helpers: stretches of coded text that the line formatter cannot lay
// out itself (tables) are laid out whole into grid pages, once, and each
// grid page is then copied onto the document page being formatted.
//
// Everything here runs on the main thread inside the page formatter. Inside
// a helper, failures are zqwxFormatHelperException; putPage catches them,
// taints the helper and the page loop formats the stretch as ordinary text.
#pragma once

#include <wx/list.h>
#include <wx/object.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "editor/pgi.h"

class zqwxFormatHelper;

// A failure inside a helper: a printf-style message of at most 199 bytes.
class zqwxFormatHelperException : public std::exception {
 public:
  explicit zqwxFormatHelperException(const char *format, ...)
      __attribute__((format(printf, 2, 3)));
  const char *what() const noexcept override { return message_; }

 private:
  char message_[200];
};

// One grid page: rows x width cells with, for every cell, its source offset.
class zqwxFormatHelperPage {
 public:
  // A grid whose memory cannot be had has 0 rows.
  zqwxFormatHelperPage(int number, int top_line, int rows, int width);
  virtual ~zqwxFormatHelperPage();
  zqwxFormatHelperPage(const zqwxFormatHelperPage &) = delete;
  zqwxFormatHelperPage &operator=(const zqwxFormatHelperPage &) = delete;

  zqwxFormatHelperPage *next = nullptr;  // following grid page of the helper
  int number;                            // within the helper, from 1
  int top_line;                          // line of the document page where the grid starts
  int rows;                              // grid rows (0 when the grid could not be made)
  int width;                             // cells per row
  std::vector<pgich> cells;              // rows x width, spaces with attribute 0
  std::vector<int64_t> offsets;          // rows x width source offsets, -1 none
  std::vector<int> row_len;              // per row, one past the rightmost written cell

  pgich &cell(int row, int col) { return cells[static_cast<size_t>(row) * width + col]; }
  int64_t offset(int row, int col) const { return offsets[static_cast<size_t>(row) * width + col]; }

  // Writes outside the grid are refused with an exception, never made.
  void putchr(int row, int col, uint32_t ch, int64_t offset, uint32_t attr);
  void putchrs(int row, int col, uint32_t ch, int n);
  void putString(int row, int col, const char *text);
  // A column equal to the width stores nothing: the offset just past a
  // line's end has no cell to carry it.
  void mark(int row, int col, int64_t offset);
  void truncate(int first_row);
  int64_t getFirstOffset() const;
  // Copies the grid onto the document page of the format context: 0 it was
  // the helper's last, 1 more grids follow.
  int put();
};

// A columnar grid page keeps the column starts it was laid out with.
class zqwxTablePage : public zqwxFormatHelperPage {
 public:
  using zqwxFormatHelperPage::zqwxFormatHelperPage;
  std::vector<int> col_starts;
};

class zqwxFormatHelper : public wxObject {
 public:
  // Takes its page sizes from the page and state being formatted.
  explicit zqwxFormatHelper(int64_t start_offset);
  ~zqwxFormatHelper() override;
  zqwxFormatHelper(const zqwxFormatHelper &) = delete;
  zqwxFormatHelper &operator=(const zqwxFormatHelper &) = delete;

  // True while the stretch goes on.
  bool store(const wordata *item, int64_t offset, int64_t next_offset);
  // 0 the stretch is complete on this page, 1 more pages follow, 2 the
  // helper failed and is now tainted.
  int putPage();
  bool newPage();
  void DeletePages();
  int getchr(int row, int col);
  int64_t NextOffset(int64_t offset) const;
  void SetTimeout(long milliseconds, const std::wstring &step = std::wstring());
  void Taint(const std::wstring &message);

  // Parameters of the code word that made the helper.
  bool getBoolParm(int k, bool fallback) const;
  int getCharParm(int k, int fallback) const;
  int getMnemonicParm(int k, const char *letters, int fallback) const;

  virtual bool do_store(const wordata *item, int64_t offset, int64_t next_offset) = 0;
  virtual void close_store(int64_t end_offset);
  virtual void finalize_format();
  virtual void LocateCursor(int64_t offset, int *page, int *row, int *col);
  virtual long DataLen(int page_index) const;
  virtual bool populate() = 0;
  virtual bool isTable() const { return false; }

  bool tainted = false;
  std::chrono::steady_clock::time_point started;  // the stopwatch
  long budget_ms = 0;
  bool budget_set = false;
  bool finalized = false;
  zqwxFormatHelperPage *first_page = nullptr;
  zqwxFormatHelperPage *last_page = nullptr;
  pgigh *handle = nullptr;
  int first_page_index = 0;
  int page_count = 0;
  int64_t start_offset;
  int64_t end_offset = 0;  // 0 while items are being stored
  bool braille = true;
  int first_line = 0;
  int first_rows = 0;      // rows on the first page
  int later_top = 1;       // top line of later pages
  int later_rows = 0;      // rows on later pages
  int line_width = 0;
  int last_rows = 0;       // rows of the last page made
  int64_t items_stored = 0;
  std::wstring taint_message;
  std::wstring step_name;

 protected:
  virtual zqwxFormatHelperPage *makePage(int number, int top, int rows, int width);
  wordata code_;  // the code word that made the helper
};

WX_DECLARE_LIST(zqwxFormatHelper, zqwxFormatHelperList);

