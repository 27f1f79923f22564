// The table texts of the status line.
#include "documents/zorTableStatus.h"

#include "base/zorResStrings.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "editor/pgifmt.h"
#include "editor/zqwxTableFormatter.h"

#include <wx/string.h>

#include <cwchar>

wchar_t szUnrelated[ZOR_TABLE_TEXT_CHARS] = L"Unrelated Columns";
wchar_t szMatrix[ZOR_TABLE_TEXT_CHARS] = L"Matrix";
wchar_t szTableColumnar[ZOR_TABLE_TEXT_CHARS] = L"Columnar Table";
wchar_t szTableTwoPage[ZOR_TABLE_TEXT_CHARS] = L"Two-Page Table";
wchar_t szTableStairstep[ZOR_TABLE_TEXT_CHARS] = L"Stairstep Table";
wchar_t szTableListed[ZOR_TABLE_TEXT_CHARS] = L"Listed Table";
wchar_t szTableLinear[ZOR_TABLE_TEXT_CHARS] = L"Linear Table";
wchar_t szAuto[ZOR_TABLE_TEXT_CHARS] = L"%s (Auto)";
wchar_t szRow[ZOR_TABLE_TEXT_CHARS] = L"Row %d/%d";
wchar_t szCol[ZOR_TABLE_TEXT_CHARS] = L"Col %d/%d";
wchar_t szLeftFence[ZOR_TABLE_TEXT_CHARS] = L"Left Fence";
wchar_t szRightFence[ZOR_TABLE_TEXT_CHARS] = L"Right Fence";
wchar_t szSwapped[ZOR_TABLE_TEXT_CHARS] = L"Swapped %s";
wchar_t szFailsafe[ZOR_TABLE_TEXT_CHARS] = L"Failsafe %s [%s]";

bool zorTableReadResStrings() {
  static const struct {
    int number;
    wchar_t *text;
  } kTexts[] = {
      {1766, szUnrelated},   {1756, szMatrix},      {1744, szTableColumnar}, {1764, szTableTwoPage},
      {1760, szTableStairstep}, {1754, szTableListed}, {1752, szTableLinear}, {1740, szAuto},
      {1758, szRow},         {1742, szCol},         {1748, szLeftFence},     {1750, szRightFence},
      {1762, szSwapped},     {1746, szFailsafe},
  };
  for (const auto &t : kTexts) {
    wxString text;
    if (!zorResText(t.number, &text)) return false;
    text.Truncate(ZOR_TABLE_TEXT_CHARS - 1);
    wcsncpy(t.text, text.wc_str(), ZOR_TABLE_TEXT_CHARS - 1);
    t.text[ZOR_TABLE_TEXT_CHARS - 1] = L'\0';
  }
  return true;
}

namespace {

wxString Printf(const wchar_t *format, const wxString &a) { return wxString::Format(wxString(format), a); }

}  // namespace

bool zorTableUpdateStatusLine(doeh *model, wchar_t *buffer, size_t size) {
  if (!model || !model->formatter || !buffer || size == 0) return false;
  int64_t caret = model->cursor.offset;
  zqwxFormatHelper *helper = pgifhgt(model->formatter, caret);
  if (!helper || !helper->isTable() || caret <= helper->start_offset) return false;
  auto *t = static_cast<zqwxTableFormatter *>(helper);
  zqwxTableFormatter::region_t region = zqwxTableFormatter::REGION_BODY;
  int row = 0, col = 0;
  if (!t->getRowColFromOffset(caret, &region, &row, &col, false)) row = col = 0;
  wxString text;
  bool place = true;
  if (t->mode == 1) {
    text = szUnrelated;
  } else if (t->mode == 2) {
    text = szMatrix;
    if (region == zqwxTableFormatter::REGION_LEFT_FENCE || region == zqwxTableFormatter::REGION_RIGHT_FENCE) {
      text << L" " << (region == zqwxTableFormatter::REGION_LEFT_FENCE ? szLeftFence : szRightFence);
      place = false;
    }
  } else {
    bool isAuto = false;
    switch (t->getType(&isAuto)) {
      case zqwxTableFormatter::TYPE_COLUMNAR: text = szTableColumnar; break;
      case zqwxTableFormatter::TYPE_TWO_PAGE: text = szTableTwoPage; break;
      case zqwxTableFormatter::TYPE_STAIR: text = szTableStairstep; break;
      case zqwxTableFormatter::TYPE_LISTED: text = szTableListed; break;
      case zqwxTableFormatter::TYPE_LINEAR: text = szTableLinear; break;
      default: text = wxString::Format("TableType%d", t->getType(nullptr)); break;
    }
    if (isAuto && t->getType(nullptr) != zqwxTableFormatter::TYPE_NONE) text = Printf(szAuto, text);
  }
  if (place) {
    text << L" " << wxString::Format(wxString(szRow), row + 1, t->rowCount());
    text << L" " << wxString::Format(wxString(szCol), col + 1, t->colCount());
  }
  if (t->swapped) text = Printf(szSwapped, text);
  if (t->tainted) text = wxString::Format(wxString(szFailsafe), text, wxString(t->taint_message));
  wxWCharBuffer wide = text.wc_str();
  wcsncpy(buffer, wide.data(), size - 1);
  buffer[size - 1] = L'\0';
  return true;
}

bool zorTableStatusLineOf(zorWindSpecs *document, wchar_t *buffer, size_t size) {
  return document && zorTableUpdateStatusLine(document->m_Editor, buffer, size);
}
