// One screen font of a document, owned by the document record.
#pragma once

class wxFont;

struct zorFont {
  wxFont *font;      // the font, or null
  int styleBits;     // the style bits last applied
  int styleMask;     // style bits the font may show: all ones, or 0 when it ignores text styles
  int size;          // point size as the font reports it
  int ascent;        // pixels, in the window it was measured in
  int descent;       // pixels
  int leading;       // external leading in pixels
  int charWidth[2];  // pixel width of "x", kept twice
};

// Deletes the font and clears the record; a null record is ignored.
void zorFontDestroy(zorFont *font);
