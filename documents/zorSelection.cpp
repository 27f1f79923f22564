// Selections, words and screen rows of a document.
#include "documents/zorSelection.h"

#include "documents/zorMenus.h"
#include "core/zqebw.h"
#include "documents/zorChangeFlags.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "framework/zqwxXVTWin.h"

namespace {

void EnableSelectionItems(zorWindSpecs *doc, bool enable) {
  zorEnableMenuRun(doc, enable, EDITING_MB_EDIT_CUT, EDITING_MB_EDIT_COPY, EDITING_MB_EDIT_CLEAR,
                   EDITING_MB_LAYOUT_JOIN_LINES, EDITING_MB_LAYOUT_JOIN_STYLES, 0);
}

int RowHeight(const zorWindSpecs *doc) { return doc->m_LineHeight > 0 ? doc->m_LineHeight : 1; }

bool Blank(int byte) { return byte == ' '; }

}  // namespace

void zorEndSel(zorWindSpecs *doc) {
  if (!doc) return;
  zorSetChangeFlag(doc, ZOR_CHANGE_CARET);
  doc->m_SelectionActive = false;
  EnableSelectionItems(doc, false);
}

void zorStartSel(zorWindSpecs *doc) {
  if (!doc) return;
  if (doc->m_SelectionActive) zorEndSel(doc);
  zorDropMark(doc, &doc->m_SelectionMark, ZOR_MARK_CODED);
  zorDropMark(doc, &doc->m_SecondMark, ZOR_MARK_FORMATTED);
  doc->m_SelectionActive = true;
  EnableSelectionItems(doc, true);
}

void zorSelectAll(zorWindSpecs *doc) {
  if (!doc || !doc->m_Editor || !zorSetChangeFlag(doc, ZOR_CHANGE_CARET)) return;
  xvt_scr_set_busy_cursor();
  doe_select_all_start(doc->m_Editor);
  doe_locate_cursor(doc->m_Editor);
  zorStartSel(doc);
  doeGotoEndOfDoc(doc->m_Editor);
  zorEnableMenus(doc);
}

void zorSelectWord(zorWindSpecs *doc) {
  if (!doc || !doc->m_Editor) return;
  doeh *model = doc->m_Editor;
  const int64_t start = model->ebw->window_start;
  const int64_t end = ebwgel(model->ebw);
  int64_t at = model->cursor.offset;
  while (at < end && Blank(doe_byte(model, at))) ++at;
  while (at > start && !Blank(doe_byte(model, at - 1)) && doe_byte(model, at - 1) != 31 &&
         doe_byte(model, at) != 28)
    --at;
  doeUpdateToLoc(model, at);
  zorStartSel(doc);
  // At least one step, so that a word that follows a code is not left empty.
  while (model->cursor.offset < end) {
    if (!doe_move(model, DOE_RIGHT_KEEP)) break;
    int64_t c = model->cursor.offset;
    if (c >= end || Blank(doe_byte(model, c)) || doe_byte(model, c) == 28 || doe_byte(model, c - 1) == 31)
      break;
  }
  doe_locate_cursor(model);
}

long zorScreenRowFromCoord(const zorWindSpecs *doc, int y, int *remainder) {
  int h = RowHeight(doc);
  if (remainder) *remainder = y % h;
  return y / h;
}

long zorScreenRowFromPNT(const zorWindSpecs *doc, PNT point, int *remainder) {
  return zorScreenRowFromCoord(doc, point.v, remainder);
}

int zorScreenYTop(const zorWindSpecs *doc, long row) {
  return static_cast<int>((row - doc->m_ScreenRows.m_Position) * doc->m_LineHeight);
}

int zorScreenY(const zorWindSpecs *doc, long row) {
  return static_cast<int>(doc->m_LineHeight * (row - doc->m_ScreenRows.m_Position + 1)) - doc->m_TextFont.descent;
}
