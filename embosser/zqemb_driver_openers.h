// The families that use the generic driver for everything but the start of
// a job (and, for ThielAdvanced, its end): they send the embosser's form and
// margin settings when the first braille pass starts.
#pragma once

struct Emb_Job__struct;

extern "C" {
// Each answers 0, or the first failed write; Versapoint, Thiel and
// ThielAdvanced answer -1 when the job's paper form is not the model's.
int Emb_VP_OnJobOpened(Emb_Job__struct *job);
int Emb_Thiel_OnJobOpened(Emb_Job__struct *job);
int Emb_ThielAdvanced_OnJobOpened(Emb_Job__struct *job);
// -1 when the code-page table or the line buffer was already freed.
int Emb_ThielAdvanced_OnJobClosing(Emb_Job__struct *job);
int Emb_Ohtsuki_OnJobOpened(Emb_Job__struct *job);
// Sends nothing: the machine takes plain text; its graphics switch is the
// generic graphics command's.
int Emb_Mountbatten_OnJobOpened(Emb_Job__struct *job);
}

// The custom start sequence (forced) when the configuration asks for it;
// the openers end with it.
int Emb_Opener_CustomStart(Emb_Job__struct *job);
