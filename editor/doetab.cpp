// The editor model's moves and questions about the table under the cursor,
// answered by the table formatter that covers the cursor's offset.
#include "editor/doe.h"

#include "editor/pgifmt.h"
#include "editor/zqwxTableFormatter.h"

namespace {

// A table formatted as ordinary text (its layout failed) has no cells.
zqwxTableFormatter *TableAt(doeh *m, int64_t offset) {
  if (!m || !m->formatter) return nullptr;
  zqwxFormatHelper *h = pgifhgt(m->formatter, offset);
  if (!h || h->tainted || !h->isTable()) return nullptr;
  return static_cast<zqwxTableFormatter *>(h);
}

}  // namespace

int doeLocateOffsetInTable(doeh *m, int64_t offset, s__doeLocator *loc) {
  zqwxTableFormatter *t = TableAt(m, offset);
  if (!t || !t->first_page || !loc) return 0;
  int page = -1, row = -1, col = -1;
  t->LocateCursor(offset, &page, &row, &col);
  if (page < 0 || row < 0 || col < 0) return 0;
  loc->offset = offset;
  loc->page = page;
  loc->row = row;
  loc->column = col;
  return 1;
}

int doeCursorInTable(doeh *m, int anywhere) {
  zqwxTableFormatter *t = TableAt(m, m ? m->cursor.offset : 0);
  if (!t) return 0;
  if (anywhere) return 1;
  int64_t first = t->getFirstCellOffset(false, true);
  return first >= 0 && m->cursor.offset >= first ? 1 : 0;
}

int doeGetTableBounds(doeh *m, int *rows, int *cols) {
  zqwxTableFormatter *t = TableAt(m, m ? m->cursor.offset : 0);
  if (!t) return 0;
  if (rows) *rows = static_cast<int>(t->grid.size());
  if (cols) *cols = t->column_count;
  return 1;
}

int doeGetTableRange(doeh *m, int64_t *first, int64_t *end) {
  zqwxTableFormatter *t = TableAt(m, m ? m->cursor.offset : 0);
  if (!t) return 0;
  if (first) *first = t->start_offset;
  if (end) *end = t->end_offset;
  return 1;
}

int doeGetTableCell(doeh *m, int64_t offset, int *row, int *col) {
  zqwxTableFormatter *t = TableAt(m, m ? m->cursor.offset : 0);
  if (!t) return 0;
  zqwxTableFormatter::region_t region;
  int r = -1, c = 0;
  if (!t->getRowColFromOffset(offset, &region, &r, &c, false) || region != zqwxTableFormatter::REGION_BODY)
    return 0;
  if (row) *row = r;
  if (col) *col = c;
  return 1;
}

int doeGetTableCellColumn(doeh *m, int64_t offset, int x) {
  zqwxTableFormatter *t = TableAt(m, m ? m->cursor.offset : 0);
  return t ? t->getCellColumn(offset, x) : -1;
}

int doe_move_in_table(doeh *m, int direction, int stay) {
  zqwxTableFormatter *t = TableAt(m, m ? m->cursor.offset : 0);
  if (!t) return 0;
  zqwxTableFormatter::region_t region;
  int row = -1, col = 0;
  if (!t->getRowColFromOffset(m->cursor.offset, &region, &row, &col, false) ||
      region != zqwxTableFormatter::REGION_BODY)
    return 0;
  s__doeLocator saved = m->cursor;
  bool placed = direction == 2 || direction == 3;
  int limit = placed ? t->rowCount() : static_cast<int>(t->grid.size());
  switch (direction) {
    case 0:
      if (++col >= t->rowColumnCount(row)) {
        if (stay) return 0;
        ++row;
        col = 0;
      }
      break;
    case 1: {
      // First back to the start of the current cell, when the cursor is
      // inside it.
      int64_t off = t->getOffsetFromRowCol(row, col, false, false);
      while (off >= 0 && off < saved.offset) {
        m->cursor.offset = off;
        if (doe_locate_cursor(m)) return 1;
        off = t->NextOffset(off);
      }
      m->cursor = saved;
      if (--col < 0) {
        if (stay) return 0;
        --row;
        col = row >= 0 ? t->rowColumnCount(row) - 1 : 0;
        if (col < 0) col = 0;
      }
      break;
    }
    case 2:
      if (--row < 0 && stay) return 0;
      break;
    case 3:
      if (++row >= limit && stay) return 0;
      break;
    default:
      return 0;
  }
  if (row < 0) {
    m->cursor.offset = t->start_offset;
    return 1;
  }
  int64_t off = row >= limit ? t->end_offset : t->getOffsetFromRowCol(row, col, placed, false);
  if (off < 0) {
    m->cursor = saved;
    return 0;
  }
  m->cursor.offset = off;
  if (!doe_locate_cursor(m)) doe_move(m, direction);
  return 1;
}
