// The Index family: a parameter setup for the newer firmware generations,
// interline print as counted ink-text blocks, and floating-dot pages on the
// newest generation.
#pragma once

#include <string>
#include <vector>

struct Emb_Job__struct;

extern "C" {
int Emb_Index_OnJobOpening(Emb_Job__struct *job);
int Emb_Index_OnJobOpened(Emb_Job__struct *job);
int Emb_Index_OnJobClosed(Emb_Job__struct *job);
int Emb_Index_OpenPage(Emb_Job__struct *job, int pageKind);
int Emb_Index_SendLine(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                       int justification);
int Emb_Index_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length, int row,
                                 int column);
int Emb_Index_ClosePage(Emb_Job__struct *job);
int Emb_Index_SendImage(Emb_Job__struct *job, const char *data, int length, int justification,
                        int lines, int *out1, int *out2);
}

// Sends the model's InitSequence (or "BT0," and settings) as ESC "D",
// comma-separated tokens and ";": a bare two-letter key takes the last of
// the comma-separated settings that starts with it; "MC" and "MC1" are not
// sent. 0, or the first failed write's result.
int Emb_Job_WriteIndexInit(Emb_Job__struct *job, const char *settings, int force);
// Writes the interline text of the line as one ink block (at most 200 bytes).
int Emb_Index_FlushInterlinePrint(Emb_Job__struct *job);
// One dot of a floating-dot page at (x, y), hundredths of a millimetre.
struct Emb_Floating_Point { int x, y; };
int Emb_Floating_WritePageDot(Emb_Job__struct *job, Emb_Floating_Point point);
// The largest x (hundredths of a millimetre) of the dot texts before the
// first one that does not read; 0 when there is none.
int maxHorizontalPosition(const std::vector<std::string> &dots);
