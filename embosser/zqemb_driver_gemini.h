// The Gemini family: embossers with an ink printer beside the braille
// engine. Each page is collected in memory and sent at its close as counted
// blocks, ink as text lines or as a printed bitmap.
#pragma once

#include <cwchar>

struct Emb_Job__struct;

// The page the family collects: rows of cells and the ink text at each cell.
enum { EMB_GEMINI_ROWS = 30, EMB_GEMINI_CELLS = 32 };

extern "C" {
int Emb_Gemini_OnJobOpening(Emb_Job__struct *job);
int Emb_Gemini_OnJobOpened(Emb_Job__struct *job);
int Emb_Gemini_OnJobClosing(Emb_Job__struct *job);
int Emb_Gemini_OnJobClosed(Emb_Job__struct *job);
int Emb_Gemini_OrderPage(Emb_Job__struct *job, int position, int *page);
int Emb_Gemini_OpenPage(Emb_Job__struct *job, int pageKind);
int Emb_Gemini_SendLine(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                        int justification);
int Emb_Gemini_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length, int row,
                                  int column);
int Emb_Gemini_ClosePage(Emb_Job__struct *job);
int Emb_Gemini_CloseCopy(Emb_Job__struct *job);
int Emb_Gemini_PassEnd(Emb_Job__struct *job);
}

// The ink of one braille line drawn into a bitmap 1280 dots wide and
// 8 x bytesPerColumn high and sent in bands of 24 dot rows; the row's ink
// strings are freed.
int Emb_Job_Bitmap_Write_Gemini(Emb_Job__struct *job, int row, wchar_t **ink,
                                const unsigned char *braille, int bytesPerColumn, int force);

// Compression is never used: no job holds the handles it would need.
bool Emb_Gemini_Load_Compression(Emb_Job__struct *job);
bool Emb_Gemini_Using_Compression(Emb_Job__struct *job);
void Emb_Gemini_Unload_Compression(Emb_Job__struct *job);
