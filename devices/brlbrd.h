// The braille board: clipboard text into braille through the outside
// translation library, which is never loaded in this system.
#pragma once

#include "engines/zqwxBrlTrn.h"

namespace brlbrd {
extern zqwxBrlTrnLib lib;                       // no library loaded
extern zqwxBrlTrnLanguageCollection languages;  // empty
extern zqwxBrlTrnTranslator rules;              // bound to lib, no engine
}  // namespace brlbrd

void brlbrdInit();
void brlbrdShutdown();
bool brlbrdTranslationNeeded();
// Replaces the clipboard's text with its translation; the clipboard stays
// as it was when nothing was translated.
void brlbrdAutoTranslate();
