// Cursor movement in units the user perceives, single-character and word
// edits, and the line scans of the codes view.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/zqebw.h"
#include "editor/doe.h"
#include "editor/doe_int.h"
#include "editor/doecm.h"
#include "editor/doepg.h"

// ---- Units ----

int64_t doe__unit_right(doeh *m, int64_t off) {
  int64_t end = ebwgel(m->ebw);
  if (off >= end) return off;
  if (doe_byte(m, off) == 0x1C)
    while (off < end && doe_byte(m, off) != 0x1F) off++;
  if (off >= end) return end;
  int b = doe_byte(m, off++);
  if (doe__lead(b) && off < end) off++;
  return off;
}

int64_t doe__unit_left(doeh *m, int64_t off) {
  if (off <= m->startOffset) return off;
  int64_t p = off - 1;
  if (p - 1 >= m->startOffset && doe__lead(doe_byte(m, p - 1))) p--;
  if (doe_byte(m, p) == 0x1F)
    while (p > m->startOffset && doe_byte(m, p) != 0x1C) p--;
  return p;
}

int doe_move_unit_right(doeh *m) {
  int64_t to = doe__unit_right(m, m->cursor.offset);
  if (to == m->cursor.offset) return 0;
  m->cursor.offset = to;
  return 1;
}

int doe_move_unit_left(doeh *m) {
  int64_t to = doe__unit_left(m, m->cursor.offset);
  if (to == m->cursor.offset) return 0;
  m->cursor.offset = to;
  return 1;
}

int64_t doe_previous_valid_offset(doeh *m, int64_t offset) { return doe__unit_left(m, offset); }

void doeMoveToFirstNonCodeChar(doeh *m) {
  while (doe_byte(m, m->cursor.offset) == 0x1C && doe_move(m, DOE_RIGHT)) {
  }
}

// ---- Moves ----

static bool SameRow(const s__doeLocator &a, const s__doeLocator &b) {
  return a.page == b.page && a.row == b.row;
}

static int64_t AbsRow(const doeh *m, const s__doeLocator &l) {
  return static_cast<int64_t>(l.page) * m->rowsPerPage + l.row;
}

static int Horizontal(doeh *m, bool right) {
  s__doeLocator saved = m->cursor;
  auto step = [&] { return right ? doe_move_unit_right(m) : doe_move_unit_left(m); };
  for (int i = 0; i <= m->cellsPerLine; ++i) {
    if (!step()) {
      m->cursor = saved;
      doe_locate_cursor(m);
      return 0;
    }
    if (doe_locate_cursor(m)) return 1;
    // Hidden text: pass over it to the next code or assisted hyphen.
    for (;;) {
      int b = doe_byte(m, m->cursor.offset);
      if (b == 0x1C || b == 0x1D || !step()) break;
    }
  }
  m->cursor = saved;
  return 0;
}

// The position on the cursor's row nearest the target column, stepping on
// with move while the row stays the same.
static void ChooseOnRow(doeh *m, int move, int target) {
  auto score = [&](const s__doeLocator &l) {
    return 2 * std::abs(l.column - target) + (doe_byte(m, l.offset) == 0x1C ? 1 : 0);
  };
  int64_t best = m->cursor.offset;
  int best_score = score(m->cursor);
  for (int k = 0; k <= m->cellsPerLine; ++k) {
    s__doeLocator before = m->cursor;
    if (!doe_move(m, move)) break;
    if (!SameRow(before, m->cursor)) {
      m->cursor = before;
      break;
    }
    int s = score(m->cursor);
    if (s < best_score) best_score = s, best = m->cursor.offset;
  }
  m->cursor.offset = best;
  doe_locate_cursor(m);
}

static int Vertical(doeh *m, bool up) {
  s__doeLocator saved = m->cursor;
  if (m->goalColumn == 0) m->goalColumn = m->cursor.column + 1;
  int target = m->goalColumn - 1;
  int move = up ? DOE_LEFT_KEEP : DOE_RIGHT_KEEP;
  if (m->view == DOE_VIEW_CODES) {
    if (!doe_locate_cursor(m)) return 0;
    s__doeLocator start = m->cursor;
    for (;;) {
      if (!doe_move(m, move)) {
        m->cursor = saved;
        return 0;
      }
      if (m->cursor.row != start.row) break;
    }
    ChooseOnRow(m, move, target);
    return 1;
  }
  // Formatted view: the nearest row in the moving direction that shows text.
  int64_t origin = AbsRow(m, m->cursor);
  bool have = false;
  s__doeLocator cand{};
  int64_t cand_row = 0;
  for (int64_t r = origin + (up ? -1 : 1), looked = 1; r >= 0; r += up ? -1 : 1, ++looked) {
    pgih *p = doePagesGetPageByRow(m, r);
    if (!p) break;
    int row = static_cast<int>(r % m->rowsPerPage);
    if (row >= p->rows) continue;
    int len = p->line_len[row] < p->alloc_cells ? p->line_len[row] : p->alloc_cells;
    int best = -1;
    for (int c = 0; c < len; ++c)
      if (p->cell_offsets[row][c] != PGI_NO_SOURCE &&
          (best < 0 || std::abs(c - target) < std::abs(best - target)))
        best = c;
    if (best < 0) continue;
    cand = {p->cell_offsets[row][best], static_cast<int>(r / m->rowsPerPage), row, best};
    if (looked == 1 && best == target) {
      m->cursor = cand;
      return 1;
    }
    have = true;
    cand_row = r;
    break;
  }
  bool reached = false;
  for (;;) {
    if (!doe_move(m, move)) break;
    if (have && (up ? m->cursor.offset < cand.offset : m->cursor.offset >= cand.offset)) break;
    int64_t r = AbsRow(m, m->cursor);
    if (up ? r < origin : r > origin) {
      reached = true;
      break;
    }
  }
  if (have && (!reached || (up ? AbsRow(m, m->cursor) < cand_row
                               : AbsRow(m, m->cursor) > cand_row))) {
    m->cursor = cand;
    return 1;
  }
  if (reached) {
    ChooseOnRow(m, move, target);
    return 1;
  }
  m->cursor = saved;
  return 0;
}

static int AlongRow(doeh *m, bool next) {
  pgih *p = doePagesGetPageByNumber(m, m->cursor.page);
  if (!p || m->cursor.row < 0 || m->cursor.row >= p->rows) return 0;
  int row = m->cursor.row;
  int len = p->line_len[row] < p->alloc_cells ? p->line_len[row] : p->alloc_cells;
  s__doeLocator saved = m->cursor;
  int c = m->cursor.column;
  for (c = next ? c + 1 : (c - 1 < len - 1 ? c - 1 : len - 1); next ? c < len : c >= 0;
       c += next ? 1 : -1) {
    int64_t off = p->cell_offsets[row][c];
    if (off == PGI_NO_SOURCE || off == saved.offset) continue;
    m->cursor.offset = off;
    if (doe_locate_cursor(m)) return 1;
    m->cursor = saved;
    return 0;
  }
  return 0;
}

int doe_move(doeh *m, int type) {
  if (m->view == DOE_VIEW_CODES && (type == DOE_NEXT_CELL || type == DOE_PREV_CELL))
    type = type == DOE_NEXT_CELL ? DOE_RIGHT : DOE_LEFT;
  switch (type) {
    case DOE_RIGHT:
    case DOE_LEFT:
      m->goalColumn = 0;
      return Horizontal(m, type == DOE_RIGHT);
    case DOE_RIGHT_KEEP:
    case DOE_LEFT_KEEP:
      return Horizontal(m, type == DOE_RIGHT_KEEP);
    case DOE_UP:
    case DOE_DOWN:
      return Vertical(m, type == DOE_UP);
    case DOE_NEXT_CELL:
    case DOE_PREV_CELL:
      return AlongRow(m, type == DOE_NEXT_CELL);
    default:
      return 0;
  }
}

static int HomeEnd(doeh *m, bool end) {
  s__doeLocator row = m->cursor;
  int64_t last = m->cursor.offset;
  for (;;) {
    last = m->cursor.offset;
    if (!doe_move(m, end ? DOE_RIGHT_KEEP : DOE_LEFT_KEEP)) break;
    if (m->cursor.row != row.row || (m->view == DOE_VIEW_FORMATTED && m->cursor.page != row.page))
      break;
  }
  m->cursor.offset = last;
  doe_locate_cursor(m);
  m->goalColumn = 0;
  return 1;
}

int doe_home(doeh *m) { return HomeEnd(m, false); }
int doe_end(doeh *m) { return HomeEnd(m, true); }

int doe_move_by_word(doeh *m, int direction) {
  for (;;) {
    if (!doe_move(m, direction ? DOE_LEFT : DOE_RIGHT)) return 0;
    int64_t off = m->cursor.offset;
    int here = doe_byte(m, off);
    int before = off > m->startOffset ? doe_byte(m, off - 1) : 0;
    if (before == ' ') break;
    if (m->view == DOE_VIEW_CODES) {
      if (here == 0x1C || (before == 0x1F && here != ' ')) break;
    } else {
      pgih *p = doePagesGetPageByNumber(m, m->cursor.page);
      if (p && m->cursor.row >= 0 && m->cursor.row < p->rows &&
          m->cursor.column == p->first_mapped[m->cursor.row])
        break;
    }
  }
  while (doe_byte(m, m->cursor.offset) == ' ')
    if (!doe_move_by_word(m, direction)) break;
  return 1;
}

void doe_select_all_start(doeh *m) { m->cursor.offset = m->ebw->window_start; }

int64_t doe_select_all_end(doeh *m) {
  m->cursor.offset = ebwgel(m->ebw);
  return m->cursor.offset;
}

// ---- Going to a displayed place ----

static bool Shown(const pgih *p, int row, int col) {
  return row >= 0 && row < p->rows && col >= 0 && col < p->line_len[row] &&
         col < p->alloc_cells && p->cell_offsets[row][col] != PGI_NO_SOURCE;
}

int doeIsValidPageLoc(doeh *, pgih *page, int row, int column) {
  return page && Shown(page, row, column);
}

int doeGotoPosition(doeh *m, int page, int row, int column) {
  pgih *p = doePagesGetPageByNumber(m, page - 1);
  if (!p || !Shown(p, row - 1, column - 1)) return 0;
  m->cursor = {p->cell_offsets[row - 1][column - 1], page - 1, row - 1, column - 1};
  return 1;
}

// The shown cell of one row nearest column; -1 for none.
static int NearestOnRow(doeh *m, const pgih *p, int row, int column) {
  for (int d = 0;; ++d) {
    int l = column - d, r = column + d;
    if (l < 0 && r >= m->cellsPerLine) return -1;
    if (Shown(p, row, l)) return l;
    if (d && Shown(p, row, r)) return r;
  }
}

int doeGotoClosestCharToPageRowCol(doeh *m, pgih *page, int64_t abs_row, int column) {
  if (!page || m->rowsPerPage <= 0) return 0;
  int row = static_cast<int>(abs_row % m->rowsPerPage);
  int c = NearestOnRow(m, page, row, column);
  if (c < 0) return 0;
  m->cursor = {page->cell_offsets[row][c], static_cast<int>(abs_row / m->rowsPerPage), row, c};
  return 1;
}

int doeGotoClosestChar(doeh *m, int page, int row, int column) {
  int64_t origin = static_cast<int64_t>(page - 1) * m->rowsPerPage + row - 1;
  for (int64_t d = 0;; ++d) {
    bool any = false;
    for (int side = 0; side < (d ? 2 : 1); ++side) {
      int64_t r = side ? origin + d : origin - d;
      pgih *p = r >= 0 ? doePagesGetPageByRow(m, r) : nullptr;
      if (!p) continue;
      any = true;
      if (doeGotoClosestCharToPageRowCol(m, p, r, column - 1)) return 1;
    }
    if (!any) return 0;
  }
}

// ---- Edits ----

static void BeforeEdit(doeh *m, int64_t offset) {
  doeInvalidatePGIInfo(m, offset);
  m->goalColumn = 0;
}

void doe_insert_char(doeh *m, int byte) {
  BeforeEdit(m, m->cursor.offset);
  ebwmca(m->ebw, m->cursor.offset);
  ebwic(m->ebw, byte);
}

// Tells undo, then deletes count bytes at offset.
static void DeleteAt(doeh *m, int64_t offset, int64_t count, doe__undo_fn undo, void *data) {
  ebwmca(m->ebw, offset);
  if (undo) undo(data, count);
  ebwds(m->ebw, count);
}

void doe_delete_char(doeh *m, int64_t count, doe__undo_fn undo, void *data) {
  BeforeEdit(m, m->cursor.offset);
  DeleteAt(m, m->cursor.offset, count, undo, data);
}

void doe_delete_word(doeh *m, int type, doe__undo_fn undo, void *data) {
  int64_t off = m->cursor.offset, end = ebwgel(m->ebw);
  int64_t walked = 0;
  bool space_before = false;
  if (type == DOE_WORD_BACK) {
    bool small_after = off + 1 >= end || doe_byte(m, off + 1) <= 32;
    if (doe_byte(m, off) != ' ') {
      while (off > m->startOffset) {
        off--, walked++;
        int b = doe_byte(m, off);
        if (b == 0x1C || b == ' ' || off <= m->startOffset ||
            doe_byte(m, off - 1) == 0x1F)
          break;
      }
      // Deleting the end of a word keeps the space in front of it.
      if (walked && !small_after && doe_byte(m, off) == ' ') off++, walked--;
    }
  } else {
    space_before = off <= 0 || doe_byte(m, off - 1) == ' ';
  }
  m->cursor.offset = off;
  BeforeEdit(m, off);
  if (doe_byte(m, off) == 0x1C) {  // a code without its partner goes whole
    int64_t len = doe__unit_right(m, off) - off;
    DeleteAt(m, off, len, undo, data);
    return;
  }
  if (off >= ebwgel(m->ebw)) return;
  DeleteAt(m, off, 1, undo, data);
  for (int64_t more = 0; off < ebwgel(m->ebw); ++more) {
    int b = doe_byte(m, off);
    if (b == ' ' || b == 0x1C) break;
    if (type == DOE_WORD_BACK && more >= walked) break;
    DeleteAt(m, off, 1, undo, data);
  }
  if (type == DOE_WORD_FORWARD && space_before && off < ebwgel(m->ebw) &&
      doe_byte(m, off) != 0x1C)
    DeleteAt(m, off, 1, undo, data);
}

// ---- Queries ----

int doeIsPrintableCharacterAtOffset(doeh *m, int64_t offset, int hyphens) {
  if (offset >= ebwgel(m->ebw)) return 0;
  int b = doe_byte(m, offset);
  if (b == 0x1C || b == 0x1F) return 0;
  if (b == 0x1D) return hyphens ? 1 : 0;
  return 1;
}

int doeCharacterAt(doeh *m, int64_t offset) { return doe_byte(m, offset); }

void doeSetCharacterAt(doeh *m, int64_t offset, int byte) {
  if (offset < m->startOffset || offset >= ebwgel(m->ebw)) return;
  doeInvalidatePGIInfo(m, offset);
  int64_t saved = ebwgl(m->ebw);
  char text[2] = {static_cast<char>(byte), 0};
  ebwmca(m->ebw, offset);
  if (byte) ebwdis(m->ebw, 1, text);
  ebwmca(m->ebw, saved);
}

int doeCodeParity(doeh *m, int64_t a, int64_t b) {
  if (a == b) return 0;
  if (a < b) {
    for (int64_t p = b - 1; p >= a; --p) {
      int c = doe_byte(m, p);
      if (c == 0x1C) return 1;
      if (c == 0x1F) return 0;
    }
    return 0;
  }
  for (int64_t p = b; p < a; ++p) {
    int c = doe_byte(m, p);
    if (c == 0x1F) return 1;
    if (c == 0x1C) return 0;
  }
  return 0;
}

// ---- Codes-view line scans ----

// Classes: 4 a line starts with the code, 1 the same when text precedes it
// on the line, 5 the line ends after it when text precedes it, 9 the line
// ends after it, 8 it stands between lines.
struct doeBreakEntry {
  const char *name;
  int cls;
};
static const doeBreakEntry doeCodeBreakList[] = {
    {"p", 4}, {"es", 2}, {"hds", 4}, {"tls", 4}, {"l", 5}, {"ind", 1},
    {"<", 9}, {"ee", 6}, {"hde", 9}, {"pg", 8},  {"sk", 9}, {"tle", 9},
};

int code_type_here(doeh *m, int64_t offset, int *length) {
  int64_t end = ebwgel(m->ebw), p = offset + 1;
  char name[100];
  int n = 0;
  bool cut = false;
  int b = 0;
  while (p < end && (b = doe_byte(m, p)) != 0x1F && b != '~') {
    if (std::isdigit(b)) cut = true;
    if (!cut) {
      if (n >= 98) return 0;
      name[n++] = static_cast<char>(std::tolower(b));
    }
    p++;
  }
  if (b == '~' && n > 0 && name[n - 1] == '-') n--;
  name[n] = 0;
  char last = 0;
  while (p < end && (b = doe_byte(m, p)) != 0x1F) {
    if (b != '~') last = static_cast<char>(b);
    p++;
  }
  *length = static_cast<int>(p - offset + (p < end ? 1 : 0));
  for (const doeBreakEntry &e : doeCodeBreakList) {
    if (std::strcmp(e.name, name) != 0) continue;
    if (e.cls == 2) return last == '.' ? 4 : 0;
    if (e.cls == 6) return last == '.' ? 9 : 0;
    return e.cls;
  }
  return 0;
}

// Text outside codes between the code at offset and the line start before it.
static bool TextBefore(doeh *m, int64_t offset) {
  bool in_code = false;
  for (int64_t p = offset - 1; p >= m->startOffset; --p) {
    int b = doe_byte(m, p);
    if (b == 0x1F) {
      in_code = true;
    } else if (b == 0x1C) {
      in_code = false;
      int len;
      int cls = code_type_here(m, p, &len);
      if (cls == 4 || cls == 8 || cls == 9) return false;
    } else if (!in_code) {
      return true;
    }
  }
  return false;
}

int64_t doe_scan_to_line_start(doeh *m, int64_t offset, int *has_text) {
  *has_text = 0;
  if (offset < m->startOffset) return m->startOffset;
  bool in_code = false;
  for (int64_t p = offset - 1; p >= m->startOffset; --p) {
    int b = doe_byte(m, p);
    if (b == 0x1F) {
      in_code = true;
      continue;
    }
    if (b != 0x1C) {
      if (!in_code) *has_text = 1;
      continue;
    }
    in_code = false;
    int len;
    int cls = code_type_here(m, p, &len);
    if ((cls == 1 || cls == 5) && TextBefore(m, p)) cls = cls == 1 ? 4 : 9;
    if (cls == 4 && p < offset) return p;
    if ((cls == 8 || cls == 9) && p + len <= offset) return p + len;
  }
  return m->startOffset;
}

int64_t doe_scan_to_line_end(doeh *m, int64_t offset, int has_text) {
  int64_t end = ebwgel(m->ebw);
  for (int64_t p = offset; p < end;) {
    if (doe_byte(m, p) != 0x1C) {
      has_text = 1;
      p++;
      continue;
    }
    int len;
    int cls = code_type_here(m, p, &len);
    if (cls == 4 || cls == 8 || (cls == 1 && has_text)) return p;
    if (cls == 9 || (cls == 5 && has_text)) return p + len;
    p += len > 0 ? len : 1;
  }
  return end;
}
