// Six-key entry modes.
#include "documents/zorSixKey.h"

#include "documents/zorWindSpecs.h"
#include "framework/zqwxXVTdwin.h"

#include <cwchar>

void zorSixKeySetMode(zorWindSpecs *doc) {
  if (!doc) return;
  if (auto *w = dynamic_cast<zqwxXVTdwin *>(doc->m_DrawingWindow))
    w->SetKeyMode(doc->m_SixKeyEntry ? ZQWX_CHORD_UNSHIFTED
                  : doc->m_Kind == ZOR_WDT_BRAILLE ? ZQWX_CHORD_SHIFTED : ZQWX_CHORD_OFF);
}

bool zorKeyHandlerGetKeys(wchar_t *out, size_t size) {
  if (!out || size == 0) return true;
  std::wcsncpy(out, L"" ZOR_SIX_KEYS, size - 1);
  out[size - 1] = L'\0';
  return true;
}

// The view preferences show the keys read-only, so nothing typed is lost here.
bool zorKeyHandlerSetKeys(const wchar_t *) { return true; }

void zorKeyHandlerSetMode(zorKeyHandlerMode, zorKeyHandlerOneKeyMode, zorKeyHandlerSixKeyMode) {}
