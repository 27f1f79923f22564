// Document creation: defaults, numbering, frame place and status fields.
#include "documents/zorDocCreate.h"

#include "app/zorSettings.h"
#include "documents/zorWindSpecs.h"

int cnt_ubd = 0;
int cnt_upd = 0;

void zorApplyDisplayDefaults(zorWindSpecs *document, bool hide) {
  const zorDisplaySettings &d = globalSettings.display;
  bool print = document->m_Kind == ZOR_WDT_PRINT;
  document->m_FullPage = (print ? d.PrintShowFullPage : d.BrailleShowFullPage) != 0;
  if (document->m_ScreenFont != 0) return;
  document->m_ScreenFont = static_cast<int16_t>(print ? ZOR_FONT_PRINT : d.dfbraille);
  document->m_CodesView = (print ? d.PrintDisplayCodes : d.BrailleDisplayCodes) != 0;
  document->m_ShowTranslatedLine = !hide && (print ? d.PrintShowTranslationLine : d.BrailleShowTranslationLine) != 0;
  document->m_SixKeyEntry = !print && d.SixKeyBraille != 0;
}

int zorTakeUntitledNumber(zorWindSpecs *document) {
  if (document->m_FileSpec.name[0] != L'\0') return document->m_UntitledNumber = 0;
  int &counter = document->m_Kind == ZOR_WDT_PRINT ? cnt_upd : cnt_ubd;
  return document->m_UntitledNumber = ++counter;
}

RCT zorDocFrameRect(int index) {
  int shift = 20 * index;
  return RCT{72 + shift, 30 + shift, 825 + shift, 550 + shift};
}

int zorDocStatusFields(bool showOffset, bool sixKey, zorStatusField fields[6]) {
  int n = 0;
  if (showOffset) fields[n++] = {0, 110, 1, 1};
  fields[n++] = {ZOR_STATUS_CURSOR_PAGE, 90, 1, 1};
  fields[n++] = {ZOR_STATUS_CURSOR_LINE, 70, 1, 1};
  fields[n++] = {ZOR_STATUS_CURSOR_COLUMN, 90, 1, 1};
  fields[n++] = {-1, 90, 1, 1};
  fields[n++] = {ZOR_STATUS_KEYMODE, 90, 1, sixKey ? 6 : 1};
  return n;
}

void zorDestroyDocument(zorWindSpecs *document) {
  if (!document) return;
  document->RemoveFromDocList();
  zorWindSpecs::DeleteIfSafe(document);
}
