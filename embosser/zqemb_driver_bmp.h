// The families that print ink text above the braille, BMP and DotnPrint:
// both collect a page in memory (braille rows and the ink text of each cell)
// and write it at ClosePage, the ink first. The ink-page helpers are what
// the two share; each family's unit holds its own slots.
#pragma once

#include <cwchar>
#include <string>

struct Emb_Job__struct;

// The fixed page of a family.
struct embInkPageShape {
  int rows;             // braille rows, and rows of ink
  int cells;            // bytes of a braille row, and ink places of a row
  bool codePageSpaces;  // margin spaces are the code page's space, else 0x20
};

// Longest ink text a cell sends, in bytes; a longer text is cut.
enum { EMB_INK_TEXT_MAX = 199 };

// The braille page (driverData), the ink page (driverData2) and the code
// page; the first failure.
int Emb_InkPage_OnJobOpening(Emb_Job__struct *job, const embInkPageShape &shape);
// Frees both pages; the braille page's failure, else the ink page's.
int Emb_InkPage_OnJobClosed(Emb_Job__struct *job, const embInkPageShape &shape);
// Clears both pages and, with topMargin, writes the top-margin line ends;
// the first failure.
int Emb_InkPage_OpenPage(Emb_Job__struct *job, const embInkPageShape &shape, bool topMargin = true);
// The top-margin line ends of the page (topMargin less TopProg); the first
// failure.
int Emb_InkPage_WriteTopMargin(Emb_Job__struct *job);
// Appends a line to the next braille row; graphics lines the model cannot
// emboss are dropped, bytes beyond the page are dropped.
int Emb_InkPage_SendLine(Emb_Job__struct *job, const embInkPageShape &shape, const char *cells,
                         int length, int lineKind);
// Keeps the text for (row, column); -1 outside the page or without memory.
int Emb_InkPage_SendInterlinePrint(Emb_Job__struct *job, const embInkPageShape &shape,
                                   const wchar_t *text, int length, int row, int column);
// The generic order: one blank page completes the last sheet of an
// interpoint copy, whatever the model says of making up sides.
int Emb_InkPage_OrderPage(Emb_Job__struct *job, int position, int *page);
// Takes the ink text of (row, column) off the page: true and its Windows
// ANSI bytes in *ink when there was one.
bool Emb_InkPage_TakeInk(Emb_Job__struct *job, int row, int column, std::string *ink);
// The braille row's bytes up to its first zero, then a line end.
int Emb_InkPage_WriteBrailleRow(Emb_Job__struct *job, int row);
// n spaces (0x20) of ink.
int Emb_InkPage_WriteSpaces(Emb_Job__struct *job, int n);
// The text in Windows ANSI, cut at EMB_INK_TEXT_MAX bytes.
std::string Emb_InkPage_Ansi(const wchar_t *text, int length);

extern "C" {
int Emb_BMP_OnJobOpening(Emb_Job__struct *job);
// -1 without the form, and for interline print on paper other than 10 and
// 11 inches, before anything is sent.
int Emb_BMP_OnJobOpened(Emb_Job__struct *job);
int Emb_BMP_OnJobClosing(Emb_Job__struct *job);
int Emb_BMP_OnJobClosed(Emb_Job__struct *job);
int Emb_BMP_OrderPage(Emb_Job__struct *job, int position, int *page);
int Emb_BMP_OpenCopy(Emb_Job__struct *job);
int Emb_BMP_OpenPage(Emb_Job__struct *job, int pageKind);
int Emb_BMP_SendLine(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                     int justification);
int Emb_BMP_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length, int row,
                               int column);
// -1 without the form; a failed write's result.
int Emb_BMP_ClosePage(Emb_Job__struct *job);

int Emb_DotnPrint_OnJobOpening(Emb_Job__struct *job);
// -1 without the form; paper or modes the machine has no setting for send
// nothing.
int Emb_DotnPrint_OnJobOpened(Emb_Job__struct *job);
int Emb_DotnPrint_OnJobClosing(Emb_Job__struct *job);
int Emb_DotnPrint_OnJobClosed(Emb_Job__struct *job);
int Emb_DotnPrint_OrderPage(Emb_Job__struct *job, int position, int *page);
int Emb_DotnPrint_OpenCopy(Emb_Job__struct *job);
int Emb_DotnPrint_OpenPage(Emb_Job__struct *job, int pageKind);
int Emb_DotnPrint_SendLine(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                           int justification);
int Emb_DotnPrint_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length,
                                     int row, int column);
// -1 without the form or the page; a failed write's result.
int Emb_DotnPrint_ClosePage(Emb_Job__struct *job);
}
