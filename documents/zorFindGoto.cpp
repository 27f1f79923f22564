// Go To: a page, line and cell of the formatted view, or a print page label.
#include <cstdio>
#include <cstring>

#include "docdata/zorDocUtil.h"
#include "base/zorMessages.h"
#include "documents/zorChangeFlags.h"
#include "documents/zorFind.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "framework/zqwxXVTWin.h"

namespace {
enum { kAskResponseInvalid = 1038 };  // ASK_RESPONSE_INVALID
}  // namespace

void zorGotoRefPageLabel(const zorWindSpecs *doc, int number, char *out, int size) {
  if (doc->m_Kind != ZOR_WDT_BRAILLE) {
    std::snprintf(out, size, "%d", number);
    return;
  }
  // A braille page number: the number sign, then the digits as the letters
  // of the first decade ("j" for 0).
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", number);
  int n = 0;
  if (n < size - 1) out[n++] = '#';
  for (const char *d = digits; *d && n < size - 1; ++d)
    if (*d >= '0' && *d <= '9') out[n++] = *d == '0' ? 'j' : static_cast<char>('a' + (*d - '1'));
  out[n] = '\0';
}

void zorGotoPage(zorWindSpecs *doc, int page, int line, int cell) {
  doeh *m = doc ? doc->m_Editor : nullptr;
  if (!m) return;
  xvt_scr_set_busy_cursor();
  if (!doeGotoPosition(m, page, line, cell)) {
    int answer = zorAskQuestion(ASK_RESPONSE_POSITIVE, ASK_RESPONSE_NEGATIVE, 0, ASK_GOTO_CLOSEST);
    if (answer == ASK_RESPONSE_NEGATIVE) return;
    if (answer != ASK_RESPONSE_POSITIVE) {
      zorFindShowError(kAskResponseInvalid);
      return;
    }
    if (!doeGotoClosestChar(m, page, line, cell)) {
      zorFindShowError(ERRSTR_GOTO_CLOSEST_FAILED);
      return;
    }
  }
  zorSetChangeFlag(doc, ZOR_CHANGE_CARET);
}

void zorGotoDialog(zorWindSpecs *doc) {
  doeh *m = doc ? doc->m_Editor : nullptr;
  if (!m) return;
  doe_locate_cursor(m);
  zorGotoData data{};
  data.document = doc;
  data.page = m->cursor.page + 1;
  data.line = m->cursor.row + 1;
  data.column = m->cursor.column + 1;
  data.maxPage = 2147483647;
  data.maxLine = zorDocLinesPerPage(doc);
  data.maxColumn = zorDocCharsPerLine(doc);
  if (!zorRunFindDialog(doc, DLG_GOTO, &data) || data.result != 1) return;
  if (!data.useRefPage) {
    zorGotoPage(doc, data.page, data.line, data.column);
    return;
  }
  char label[DOE_REF_LABEL + 1];
  zorGotoRefPageLabel(doc, data.page, label, sizeof label);
  uint32_t wanted[DOE_REF_LABEL + 1] = {};
  for (size_t i = 0; label[i] && i < DOE_REF_LABEL; ++i) wanted[i] = static_cast<unsigned char>(label[i]);
  if (doeGotoRefPage(m, wanted)) zorSetChangeFlag(doc, ZOR_CHANGE_CARET);
  else zorFindShowErrorNumber(ERRSTR_GOTO_REF_PAGE, data.page);
}
