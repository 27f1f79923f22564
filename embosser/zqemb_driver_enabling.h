// The Enabling Technologies family: the generic page logic with a named
// setup sequence, a paper-form check for embossers that print ink through a
// RizuRedi RA printer, and pictures sent as prepared data.
#pragma once

struct Emb_Configuration__struct;
struct Emb_Job__struct;
struct s__zqemb_braille_dim;

extern "C" {
int Emb_Enable_OnJobOpened(Emb_Job__struct *job);
int Emb_Enable_FormValidateSettings(Emb_Configuration__struct *c, const s__zqemb_braille_dim *dim,
                                    int *dimFlags, int *lineFlags, int *cellFlags, int *formLines,
                                    int *formCells);
int Emb_Enable_SendImage(Emb_Job__struct *job, const char *data, int length, int justification,
                         int lines, int *out1, int *out2);
}

// The start codes: the full setup at the job's start, or the short one that
// restores the form settings after a picture. side is the interpoint byte.
int Emb_Enable_WriteSetupSequence(Emb_Job__struct *job, bool full, char side);
