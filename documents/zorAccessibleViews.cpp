// The accessible text of the coded and the formatted view: offsets of the
// views' model texts turned into document positions and back, the caret
// and the selection set from them, and frames for a screen reader's cursor.
#include <wx/window.h>

#include <algorithm>

#include "docdata/zorDocUtil.h"
#include "core/zqchi.h"
#include "core/zqebw.h"
#include "documents/zorAccessible.h"
#include "documents/zorChangeFlags.h"
#include "documents/zorDocDraw.h"
#include "docdata/zorDocHooks.h"
#include "documents/zorSelection.h"
#include "docdata/zorWindSpecs.h"
#include "documents/zorWindowUpdate.h"
#include "editor/doe.h"
#include "editor/doecm.h"
#include "platform/zqzoom.h"

namespace {

// The reading operations hold the document's lock and put the edit buffer back.
class Section {
 public:
  explicit Section(zorAccessible *a) : a_(a) { a_->EnterCriticalSection(); }
  ~Section() { a_->LeaveCriticalSection(); }
  Section(const Section &) = delete;
  Section &operator=(const Section &) = delete;

 private:
  zorAccessible *a_;
};

bool CaretChangeAccepted(zorWindSpecs *doc) {
  return zorSetChangeFlag(doc, ZOR_CHANGE_CARET) != 0;
}

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// ---- zorContentExplorer ----

int zorContentExplorer::ReadChar() {
  if (!m_Ebw || ebwgl(m_Ebw) >= ebwgel(m_Ebw)) return -1;
  unsigned acc = 0;
  int index = 0;
  while (chdsdi(ebwmcn(m_Ebw), index, &acc)) {
    ebwmcr(m_Ebw);
    ++index;
    if (ebwgl(m_Ebw) >= ebwgel(m_Ebw)) return static_cast<int>(acc);  // a lead byte at the end
  }
  ebwmcr(m_Ebw);
  return static_cast<int>(acc);
}

wxString zorContentExplorer::ReadString(int n) {
  wxString out;
  for (int i = 0; i < n; ++i) {
    if (!m_Ebw || ebwgl(m_Ebw) >= ebwgel(m_Ebw) || ebwmcn(m_Ebw) == 0) break;
    out += static_cast<wchar_t>(chdiu(ReadChar()));
  }
  return out;
}

wxString zorContentExplorer::PeekString(int n) {
  if (!m_Ebw) return wxString();
  const int64_t at = ebwgl(m_Ebw);
  wxString out = ReadString(n);
  ebwmca(m_Ebw, at);
  return out;
}

// ---- The coded view ----

zorCodedViewAccessibility::zorCodedViewAccessibility(zorWindSpecs *document) : zorEditorAccessibility(document) {}

namespace {
bool CodedReady(zorWindSpecs *d) { return d && d->m_Editor && d->m_Editor->codes && d->m_EditBuffer; }
}  // namespace

int64_t zorCodedViewAccessibility::Length() { return doeCodesGetModelLength(m_Document->m_Editor); }

wxString zorCodedViewAccessibility::Text(int64_t start, int64_t length) {
  if (length <= 0 || start < 0) return wxString();
  const uint16_t *text = m_Document->m_Editor->codes->GetModelForRange(start, &length);
  return SpeechText(text, length);
}

int64_t zorCodedViewAccessibility::ModelOffsetOf(int64_t fileOffset) {
  int64_t position = 0;
  if (doeLocateFilePositionInCodedModel(m_Document->m_Editor, fileOffset, nullptr, nullptr, &position) != 0)
    return 0;
  return position;
}

int64_t zorCodedViewAccessibility::RestrictLocToModel(int64_t offset) { return Clamp(offset, 0, Length()); }

bool zorCodedViewAccessibility::GetModelledLoc(int64_t offset, zorCodedLoc &loc) {
  const int64_t length = Length();
  if (offset < 0 || offset > length) return false;
  doeh *m = m_Document->m_Editor;
  const s__doeCodesLine *line = offset < length ? doeCodesGetLineAtModelOffset(m, offset) : nullptr;
  if (!line && offset == length) {
    // The end of the text belongs to the last line.
    const int64_t lines = m->codes->completed_lines();
    line = lines > 0 ? doeCodesGetLineByRow(m, lines - 1) : nullptr;
  }
  if (!line) return false;
  loc = {line, line->row, offset - line->model_start};
  return true;
}

int64_t zorCodedViewAccessibility::FindAModelOffset(const s__doeCodesLine *line, int64_t fileOffset) {
  if (!line || fileOffset < line->first || fileOffset > line->end) return -1;
  return line->model_start + m_Document->m_Editor->codes->FindColumn(line, fileOffset);
}

int64_t zorCodedViewAccessibility::GetRoutableFileOffset(const zorCodedLoc &loc) {
  ebwh *e = m_Document->m_EditBuffer;
  const int64_t saved = ebwgl(e);
  ebwmca(e, loc.line->first);
  int64_t result = loc.line->first;
  bool insideCode = false;
  zorContentExplorer explorer(e);
  for (int64_t i = 0; i < loc.column && ebwgl(e) < loc.line->end; ++i) {
    const int c = explorer.ReadChar();
    if (c < 0) break;
    if (c == 0x1F) {
      result = ebwgl(e);
      insideCode = false;
    } else if (c == 0x1C) {
      // The style codes' names are not part of the accessible text.
      const wxString next = explorer.PeekString(3);
      if (next == "es~" || next == "ee~") explorer.ReadString(3);
      insideCode = true;
    } else if (!insideCode) {
      result = ebwgl(e);
    }
  }
  ebwmca(e, saved);
  return result;
}

zorAccessString zorCodedViewAccessibility::GetValue() {
  if (!CodedReady(m_Document)) return std::nullopt;
  Section s(this);
  wxString value = Text(0, Length());
  Profile("GetValue", value);
  return value;
}

bool zorCodedViewAccessibility::GetNumberOfCharacters(int &n) {
  if (!CodedReady(m_Document)) return false;
  Section s(this);
  n = static_cast<int>(Length());
  return true;
}

bool zorCodedViewAccessibility::GetInsertionPointLineNumber(int &line) {
  if (!CodedReady(m_Document)) return false;
  Section s(this);
  int64_t row = 0;
  if (doeLocateFilePositionInCodedModel(m_Document->m_Editor, m_Document->m_Editor->cursor.offset, &row, nullptr,
                                        nullptr) != 0)
    row = 0;
  line = static_cast<int>(row);
  return true;
}

bool zorCodedViewAccessibility::GetSelectedTextRange(int &start, int &length) {
  if (!CodedReady(m_Document)) return false;
  Section s(this);
  const int64_t a = ModelOffsetOf(GetRawSelStart(m_Document));
  start = static_cast<int>(a);
  length = m_Document->m_SelectionActive ? static_cast<int>(ModelOffsetOf(GetRawSelEnd(m_Document)) - a) : 0;
  return true;
}

bool zorCodedViewAccessibility::GetCaretOffset(int &offset) {
  if (!CodedReady(m_Document)) return false;
  Section s(this);
  offset = static_cast<int>(ModelOffsetOf(m_Document->m_Editor->cursor.offset));
  return true;
}

zorAccessString zorCodedViewAccessibility::GetSelectedText() {
  int start = 0, length = 0;
  if (!GetSelectedTextRange(start, length)) return std::nullopt;
  Section s(this);
  return Text(start, length);
}

void zorCodedViewAccessibility::SetSelectedTextRange(int start, int length) {
  if (!CodedReady(m_Document) || !CaretChangeAccepted(m_Document)) return;
  int64_t from = 0, to = 0;
  {
    Section s(this);
    zorCodedLoc loc{};
    if (!GetModelledLoc(RestrictLocToModel(start), loc)) return;
    from = GetRoutableFileOffset(loc);
    if (length != 0) {
      if (!GetModelledLoc(RestrictLocToModel(static_cast<int64_t>(start) + length), loc)) return;
      to = GetRoutableFileOffset(loc);
    }
  }
  doeh *m = m_Document->m_Editor;
  // A caret placed without a range ends a selection under way: what the
  // screen reader set is all that is selected.
  if (length == 0 && m_Document->m_SelectionActive) zorEndSel(m_Document);
  doeUpdateToLoc(m, from);
  if (length != 0) {
    zorStartSel(m_Document);
    doeUpdateToLoc(m, to);
  }
  zorUpdateDocWindow(m_Document);
}

bool zorCodedViewAccessibility::GetVisibleCharacterRange(int &start, int &length) {
  start = length = 0;
  if (!CodedReady(m_Document)) return false;
  Section s(this);
  int firstRow = 0, rowCount = 0;
  GetVisibleRows(m_Document, VisibleRect(), firstRow, rowCount);
  doeh *m = m_Document->m_Editor;
  // An empty text has no line to show.
  if (Length() == 0) return false;
  const s__doeCodesLine *first = doeCodesGetLineByRow(m, firstRow), *last = nullptr;
  for (int n = std::max(rowCount, 1); n >= 1 && !last; --n) last = doeCodesGetLineByRow(m, firstRow + n - 1);
  if (!first || !last) return false;
  start = static_cast<int>(first->model_start);
  length = static_cast<int>(last->model_end - first->model_start);
  return true;
}

zorAccessString zorCodedViewAccessibility::GetStringForRange(int start, int length) {
  if (!CodedReady(m_Document)) return std::nullopt;
  Section s(this);
  wxString text = Text(start, length);
  Profile("GetStringForRange", text);
  return text;
}

zorAccessString zorCodedViewAccessibility::GetAttributedStringForRange(int start, int length) {
  return GetStringForRange(start, length);
}

bool zorCodedViewAccessibility::GetLinePositionForIndex(int &row, int &column, int index) {
  if (!CodedReady(m_Document)) return false;
  Section s(this);
  zorCodedLoc loc{};
  if (!GetModelledLoc(index, loc)) return false;
  row = static_cast<int>(loc.row);
  column = static_cast<int>(loc.column);
  return true;
}

bool zorCodedViewAccessibility::GetDocPositionForIndex(int &row, int &column, int index) {
  return GetLinePositionForIndex(row, column, index);
}

bool zorCodedViewAccessibility::GetRangeForLine(int &start, int &length, int row) {
  if (!CodedReady(m_Document) || row < 0) return false;
  Section s(this);
  const s__doeCodesLine *line = doeCodesGetLineByRow(m_Document->m_Editor, row);
  if (!line) return false;
  start = static_cast<int>(line->model_start);
  length = static_cast<int>(line->model_end - line->model_start);
  return true;
}

bool zorCodedViewAccessibility::GetFrameForRange(wxRect &rect, long start, long end) {
  int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
  if (!GetLinePositionForIndex(row1, column1, static_cast<int>(start)) ||
      !GetLinePositionForIndex(row2, column2, static_cast<int>(end - 1)))
    return false;
  ++column2;
  zorWindSpecs *d = m_Document;
  const int y1 = zorScreenY(d, row1), y2 = zorScreenY(d, row2 + 1);
  const int w = d->m_TextFont.charWidth[0];
  const int x0 = zorGetEffectiveLeftMargin(d, d->m_DrawingWindow) - static_cast<int>(d->m_ScreenColumns.m_Position);
  rect.x = x0 + w * column1;
  rect.y = d->m_TextFont.descent + y1;
  // A range ending left of where it starts (over lines) still gets a frame
  // a screen reader can show.
  rect.width = w * column2 < w * column1 ? 30 : w * column2 - w * column1;
  rect.height = y2 - y1;
  return true;
}

void zorCodedViewAccessibility::ChangeZoomFocus() {
  if (!CodedReady(m_Document) || !UAZoomEnabled()) return;
  doeh *m = m_Document->m_Editor;
  ZoomTo(zorElementHPos(m_Document, &m->cursor, 1), m->cursor.row);
}

// ---- The formatted view ----

zorFormattedViewAccessibility::zorFormattedViewAccessibility(zorWindSpecs *document)
    : zorEditorAccessibility(document) {}

namespace {

bool FormattedReady(zorWindSpecs *d) { return d && d->m_Editor && d->m_Editor->pages && d->m_EditBuffer; }

const int64_t *Starts(const pgih *p) { return p->line_model_offsets; }
int64_t PageEnd(const pgih *p) { return p->line_model_offsets[p->rows]; }

}  // namespace

pgih *zorFormattedViewAccessibility::Page(int number) {
  pgih *p = number < 0 ? nullptr : doePagesGetPageByNumber(m_Document->m_Editor, number);
  return p && p->line_model_offsets && p->rows > 0 ? p : nullptr;
}

int64_t zorFormattedViewAccessibility::End() {
  pgih *last = doePagesGetPageAtEnd(m_Document->m_Editor);
  return last && last->line_model_offsets ? PageEnd(last) : 0;
}

bool zorFormattedViewAccessibility::Locate(int64_t offset, zorFormattedLoc &loc, bool *pastEnd) {
  if (offset < 0) return false;
  pgih *last = nullptr;
  int lastNumber = -1;
  for (int n = 0;; ++n) {
    pgih *p = Page(n);
    if (!p) break;
    last = p;
    lastNumber = n;
    if (PageEnd(p) <= offset) continue;
    const int64_t *v = Starts(p);
    int k = static_cast<int>(std::upper_bound(v, v + p->rows, offset) - v) - 1;
    if (k < 0) k = 0;
    loc = {p, n, k, static_cast<int>(offset - v[k])};
    if (pastEnd) *pastEnd = false;
    return true;
  }
  if (!last) return false;
  // Past the end: after the last character of the last line.
  const int k = last->rows - 1;
  loc = {last, lastNumber, k, static_cast<int>(offset - Starts(last)[k])};
  if (pastEnd) *pastEnd = true;
  return true;
}

bool zorFormattedViewAccessibility::GetModelledLoc(int64_t offset, zorFormattedLoc &loc) {
  return Locate(offset, loc, nullptr);
}

bool zorFormattedViewAccessibility::GetFormattedLoc(int64_t offset, zorFormattedLoc &loc) {
  bool pastEnd = false;
  if (!Locate(offset, loc, &pastEnd)) return false;
  if (pastEnd) loc = {Page(0), 0, 0, 0};
  return loc.page != nullptr;
}

int64_t zorFormattedViewAccessibility::CheckModelTextCapture(const pgih *page) {
  if (!page || !page->line_model_offsets) return 0;
  doeh *m = m_Document->m_Editor;
  const int64_t *v = Starts(page);
  const int64_t length = v[page->rows] - v[0];
  // A page's first unit is 0 until it is captured (also for a page of
  // empty lines, which the editor model counts as valid throughout).
  if (doeIsPageModelValid(m, const_cast<pgih *>(page)) && m->modelText.capacity >= v[page->rows] &&
      m->modelText.text[v[0]] != 0)
    return length;
  doeCheckModelTextCapacity(&m->modelText, v[page->rows] + 1);
  if (m->modelText.capacity < v[page->rows] + 1) return 0;
  doeCapturePageModel(m, const_cast<pgih *>(page), m->modelText.text + v[0], 0, 0);
  return length;
}

bool zorFormattedViewAccessibility::FindFc(long offset, const pgih *page, zorFormattedLoc &loc) {
  s__doeLocator l{};
  if (!page || !doeLocateOffsetOnPage(m_Document->m_Editor, const_cast<pgih *>(page), offset, &l)) return false;
  loc = {const_cast<pgih *>(page), l.page, l.row, l.column};
  return true;
}

bool zorFormattedViewAccessibility::TextOffsetOf(int64_t fileOffset, int64_t &offset) {
  s__doeLocator l{};
  if (!doeLocateFilePositionInFormattedView(m_Document->m_Editor, fileOffset, &l)) return false;
  pgih *p = Page(l.page);
  if (!p || l.row < 0 || l.row >= p->rows) return false;
  offset = Starts(p)[l.row] + l.column;
  return true;
}

zorAccessString zorFormattedViewAccessibility::GetValue() {
  if (!FormattedReady(m_Document)) return std::nullopt;
  Section s(this);
  const int64_t end = End();
  for (int n = 0;; ++n) {
    pgih *p = Page(n);
    if (!p) break;
    CheckModelTextCapture(p);
  }
  doeh *m = m_Document->m_Editor;
  wxString value = SpeechText(m->modelText.text, std::min(end, m->modelText.capacity));
  Profile("GetValue", value);
  return value;
}

bool zorFormattedViewAccessibility::GetNumberOfCharacters(int &n) {
  if (!FormattedReady(m_Document)) return false;
  Section s(this);
  n = static_cast<int>(End());
  return true;
}

bool zorFormattedViewAccessibility::GetInsertionPointLineNumber(int &line) {
  if (!FormattedReady(m_Document)) return false;
  const s__doeLocator &c = m_Document->m_Editor->cursor;
  line = c.row + zorDocLinesPerPage(m_Document) * c.page;
  return true;
}

bool zorFormattedViewAccessibility::GetSelectedTextRange(int &start, int &length) {
  if (!FormattedReady(m_Document)) return false;
  Section s(this);
  const int64_t a = GetRawSelStart(m_Document);
  const int64_t b = m_Document->m_SelectionActive ? GetRawSelEnd(m_Document) : a;
  int64_t offset = 0;
  start = TextOffsetOf(a, offset) ? static_cast<int>(offset) : 0;
  length = b > a && TextOffsetOf(b, offset) ? static_cast<int>(offset - start) : 0;
  return true;
}

bool zorFormattedViewAccessibility::GetCaretOffset(int &offset) {
  if (!FormattedReady(m_Document)) return false;
  Section s(this);
  int64_t at = 0;
  offset = TextOffsetOf(m_Document->m_Editor->cursor.offset, at) ? static_cast<int>(at) : 0;
  return true;
}

zorAccessString zorFormattedViewAccessibility::GetSelectedText() {
  int start = 0, length = 0;
  if (!GetSelectedTextRange(start, length)) return std::nullopt;
  return GetStringForRange(start, length);
}

void zorFormattedViewAccessibility::SetSelectedTextRange(int start, int length) {
  if (!FormattedReady(m_Document) || !CaretChangeAccepted(m_Document)) return;
  zorFormattedLoc from{}, to{};
  {
    Section s(this);
    if (!GetFormattedLoc(start, from)) return;
    if (length != 0 && !GetFormattedLoc(static_cast<int64_t>(start) + length, to)) return;
  }
  doeh *m = m_Document->m_Editor;
  if (!doeGotoPosition(m, from.pageNumber + 1, from.line + 1, from.column + 1)) return;
  if (length == 0) {
    // What the screen reader set is all that is selected.
    if (m_Document->m_SelectionActive) zorEndSel(m_Document);
  } else {
    zorStartSel(m_Document);
    doeGotoPosition(m, to.pageNumber + 1, to.line + 1, to.column + 1);
  }
  zorUpdateDocWindow(m_Document);
}

bool zorFormattedViewAccessibility::GetVisibleCharacterRange(int &start, int &length) {
  start = length = 0;
  if (!FormattedReady(m_Document)) return false;
  Section s(this);
  int firstRow = 0, rowCount = 0;
  GetVisibleRows(m_Document, VisibleRect(), firstRow, rowCount);
  const int r = m_Document->m_Editor->rowsPerPage > 0 ? m_Document->m_Editor->rowsPerPage : 1;
  pgih *first = Page(firstRow / r), *last = Page((firstRow + rowCount) / r);
  if (!first || firstRow % r >= first->rows) return true;
  start = static_cast<int>(Starts(first)[firstRow % r]);
  const int k = (firstRow + rowCount) % r;
  length = last && k < last->rows ? static_cast<int>(Starts(last)[k] - start) : static_cast<int>(End() - start);
  return true;
}

zorAccessString zorFormattedViewAccessibility::GetStringForRange(int start, int length) {
  if (!FormattedReady(m_Document)) return std::nullopt;
  Section s(this);
  zorFormattedLoc loc{};
  if (!GetModelledLoc(start, loc) || length <= 0) return wxString();
  // Only the pages the range walks are captured.
  int64_t end = start;
  for (int n = loc.pageNumber;; ++n) {
    pgih *p = Page(n);
    if (!p || CheckModelTextCapture(p) == 0) break;
    end = PageEnd(p);
    if (end - start >= length) break;
  }
  const int64_t count = std::min<int64_t>(length, end - start);
  if (count <= 0) return wxString();
  wxString text = SpeechText(m_Document->m_Editor->modelText.text + start, count);
  Profile("GetStringForRange", text);
  return text;
}

zorAccessString zorFormattedViewAccessibility::GetAttributedStringForRange(int start, int length) {
  return GetStringForRange(start, length);
}

bool zorFormattedViewAccessibility::GetLinePositionForIndex(int &line, int &column, int index) {
  if (!FormattedReady(m_Document)) return false;
  Section s(this);
  zorFormattedLoc loc{};
  if (!GetModelledLoc(index, loc)) return false;
  line = m_Document->m_Editor->rowsPerPage * loc.pageNumber + loc.line;
  column = loc.column;
  return true;
}

bool zorFormattedViewAccessibility::GetDocPositionForIndex(int &line, int &column, int index) {
  return GetLinePositionForIndex(line, column, index);
}

bool zorFormattedViewAccessibility::GetRangeForLine(int &start, int &length, int line) {
  if (!FormattedReady(m_Document)) return false;
  Section s(this);
  start = length = 0;
  const int r = m_Document->m_Editor->rowsPerPage > 0 ? m_Document->m_Editor->rowsPerPage : 1;
  pgih *p = line < 0 ? nullptr : Page(line / r);
  const int k = line < 0 ? 0 : line % r;
  if (!p || k >= p->rows) return true;
  start = static_cast<int>(Starts(p)[k]);
  length = static_cast<int>(Starts(p)[k + 1] - Starts(p)[k]);
  return true;
}

bool zorFormattedViewAccessibility::GetFrameForRange(wxRect &rect, long start, long end) {
  if (!FormattedReady(m_Document)) return false;
  zorFormattedLoc a{}, b{};
  {
    Section s(this);
    if (!GetModelledLoc(start, a) || !GetModelledLoc(end, b)) return false;
  }
  zorWindSpecs *d = m_Document;
  const long p = zorDocLinesPerPage(d) + 1;  // a page's rows and its separator
  const int y1 = zorScreenY(d, p * a.pageNumber + a.line), y2 = zorScreenY(d, p * b.pageNumber + b.line + 1);
  rect.x = zorGetEffectiveLeftMargin(d, d->m_DrawingWindow) - static_cast<int>(d->m_ScreenColumns.m_Position);
  rect.y = d->m_TextFont.descent + y1;
  rect.width = 0;
  rect.height = y2 - y1;
  return true;
}

void zorFormattedViewAccessibility::ChangeZoomFocus() {
  if (!FormattedReady(m_Document) || !UAZoomEnabled()) return;
  const s__doeLocator &c = m_Document->m_Editor->cursor;
  ZoomTo(zorElementHPos(m_Document, &c, 0), zorAbsoluteRow(m_Document, c.page, c.row));
}
