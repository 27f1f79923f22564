// A document's screen fonts: release.
#include "documents/zorFont.h"

#include <wx/font.h>

#include <cstring>

void zorFontDestroy(zorFont *font) {
  if (!font) return;
  delete font->font;
  std::memset(font, 0, sizeof *font);
}
