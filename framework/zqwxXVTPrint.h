// The print record of the window layer.
#pragma once

#include "framework/zqwxXVT.h"

#include <cstdint>

class wxDC;

// The user's print settings.
struct zqwxPrintData {
  unsigned char collate;     // bool
  unsigned char color;       // bool: colour printing
  int32_t duplex;            // the toolkit's duplex mode
  int32_t copies;
  int32_t orientation;       // the toolkit's orientation code
  int32_t paper_id;          // the toolkit's paper identifier
  char printer_name[200];    // C-library multibyte text, cut to 199 bytes
  int32_t quality;           // the toolkit's print quality
};

enum { PRINT_RCD_MARK = 328 };

struct PRINT_RCD {
  int32_t mark;              // PRINT_RCD_MARK in every valid record
  int32_t ppi[2];            // horizontal, vertical resolution; 0 until a print window exists
  RCT page;                  // with a print window: (0, 0, paper width, paper height) in printer pixels
  RCT band;                  // the band last handed out
  int32_t band_count;        // bands asked for since the page was opened
  zqwxPrintData print_data;
  wchar_t *title;            // document title of the current job
  wxDC *printer_dc;          // the printer context; belongs to the print window
};

// The program's print record; null until one is needed.
extern PRINT_RCD *g_print_rcd;
