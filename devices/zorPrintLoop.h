// Printing a document on the job record's printer: print documents as text
// in the printer font with their styles and line numbers, braille documents
// in a braille printer font with room for interline print above each line.
// Main thread only, synchronous.
#pragma once

#include "docdata/zorBackTranslator.h"

class wxWindow;
class zorWindSpecs;
struct PRINT_RCD;
struct RCT;
struct zorPrintingInfo;

enum {
  ZOR_PRINT_INTERLINE_FONT = 1000,   // always 9 points
  ZOR_PRINT_TEXT_FONT = 1201,
  ZOR_PRINT_BRAILLE_FONT = 1302,
  ZOR_PRINT_SIMBRAILLE_FONT = 1303,
  ZOR_PRINT_INTERLINE_POINTS = 9,
  ZOR_PRINT_MAX_AUTOSIZE = 47,
};

// Draws each piece of a line's interline print at its cell: x = left +
// cell x cell width, on the baseline given.
class zorSimulatedBrailleInterlineIterator : public zorBackTranslationStringIterator {
 public:
  zorSimulatedBrailleInterlineIterator(zorPrintingInfo *job, int left, int cellWidth, int baseline)
      : m_Job(job), m_Left(left), m_CellWidth(cellWidth), m_Baseline(baseline) {}
  using zorBackTranslationStringIterator::Iterate;
  bool Iterate(const wxString &text, int cell) override;

  zorPrintingInfo *m_Job;
  int m_Left, m_CellWidth, m_Baseline;
};

// The loop with the busy cursor, the caret put back afterwards. True unless
// a page failed to finish.
bool zorPrintDocument(zorPrintingInfo *job);
bool zorPrintDocumentLoop(zorPrintingInfo *job);

// Puts the printer font of the id on window: family "PrintFont" and the low
// three style bits (bold, italic, underline) for 1201, and its size.
void zorGetPrinterFontAndSet(wxWindow *window, int fontId, const zorWindSpecs *document,
                             const PRINT_RCD *record, bool interlineRoom, int styleBits);
// The size zorGetPrinterFontAndSet sets.
int zorGetPrinterFontSize(int fontId, const zorWindSpecs *document, wxWindow *window,
                          const PRINT_RCD *record, bool interlineRoom);
// The largest size up to 47 at which the lines and cells fit the printable
// area (1 when none does; 6 when the id has no font).
int zorGetFontSizeForAutosizePrint(const zorWindSpecs *document, wxWindow *window,
                                   const PRINT_RCD *record, int fontId, int cellsPerLine,
                                   int linesPerPage, bool interlineRoom);
// The full height of the interline font on window, at least 1.
int zorPrintComputeInterlineExtraHeight(const zorWindSpecs *document, wxWindow *window,
                                        const PRINT_RCD *record);
// The printable rectangle of the record: an edge of 0 moves in by half the
// paper's margin, and the opposite edge with it.
void zorGetPrintableArea(const PRINT_RCD *record, RCT *area);
// The line spacing of the window's font with extra room above each line;
// the outs (any may be null): the room, a tenth of it, that tenth plus the
// ascent, and the ascent.
int zorPrintComputeSpacing(const zorWindSpecs *document, wxWindow *window, const PRINT_RCD *record,
                           int extraHeight, int fontId, int *extraOut, int *tenthOut,
                           int *tenthAscentOut, int *ascentOut);
