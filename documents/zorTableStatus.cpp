// The table texts of the status line.
#include "documents/zorTableStatus.h"

#include "app/zorResStrings.h"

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
