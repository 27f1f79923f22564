// Drawing records of the window layer: colours, pens, brushes, modes.
#pragma once

#include <cstdint>

// 0x00BBGGRR: red in the low byte; the upper bits zero.
typedef uint64_t COLOR;

// The toolkit's raster-operation code; 5 is copy, every drawing window's default.
typedef int DRAW_MODE;
enum { M_COPY = 5 };

// Pattern numbers of pens and brushes; other numbers count as solid.
enum { PAT_NONE = 0, PAT_HOLLOW = 1, PAT_SOLID = 2, PAT_RUBBER = 9 };

struct CPEN {
  int16_t width;     // line width in pixels
  int32_t pattern;   // pattern number; hollow draws no line
  int32_t style;     // 0 solid, 1 dotted, 2 dashed
  COLOR color;       // line colour
};

struct CBRUSH {
  int32_t pattern;   // only solid filling is drawn
  COLOR color;
};

struct DRAW_CTOOLS {
  CPEN pen;
  CBRUSH brush;
  DRAW_MODE mode;
  COLOR fore_color;
  COLOR back_color;
  int32_t opaque_text;   // carried, not applied
};
