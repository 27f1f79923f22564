// The Braillo family: a sheet header for the paper and sides, booklet page
// order on folio forms (in signatures on some models), pages with graphics
// drawn into a dot picture first, and a separator sheet between copies.
#pragma once

struct Emb_Configuration__struct;
struct Emb_Job__struct;

extern "C" {
int Emb_Braillo_OnJobOpening(Emb_Job__struct *job);
int Emb_Braillo_OnJobOpened(Emb_Job__struct *job);
int Emb_Braillo_OnJobClosing(Emb_Job__struct *job);
int Emb_Braillo_OnJobClosed(Emb_Job__struct *job);
int Emb_Braillo_OrderPage(Emb_Job__struct *job, int position, int *page);
int Emb_Braillo_OpenCopy(Emb_Job__struct *job);
int Emb_Braillo_OpenPage(Emb_Job__struct *job, int pageKind);
int Emb_Braillo_SendLine(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                         int justification);
int Emb_Braillo_ClosePage(Emb_Job__struct *job);
int Emb_Braillo_CloseCopy(Emb_Job__struct *job);
}

// The header describing paper length, width and sides; the separator
// sheet's is a little longer on the wide-folio models.
int SendSheetHeader(Emb_Job__struct *job, bool separator);
// The page at a 1-based position of total pages: signatures and booklet
// order on the models that fold, the generic order on the others.
int Emb_Braillo_DoOrderPage(Emb_Job__struct *job, int total, int position, int *page);
// Booklet order of a folio form: the outermost sheet first, or (SubModel 8
// and 9) the innermost with each sheet's pages reversed; 0 a blank page.
int Emb_Braillo440_OrderPage(Emb_Job__struct *job, int total, int position, int *page);

// The signatures of a copy and where one output page falls in them.
struct Emb_Braillo_SigGroup {
  int sheetsPerSignature;
  int signatures;
  int totalSheets;
  int totalPages;
};
struct Emb_Braillo_SigInfo {
  Emb_Braillo_SigGroup groups[3];  // first, second (one sheet less), last
  int group;                       // of the page; -1 beyond every group
  int position;                    // within its signature, 0-based
  int firstPage;                   // the signature's first page index, 0-based
};
Emb_Braillo_SigInfo Emb_Braillo_Compute_SigInfo(Emb_Job__struct *job, int index);

// Capabilities the setup dialog offers: 1 or 0 (0 without a model).
int Emb_Braillo_SupportsSignatures(Emb_Configuration__struct *c);
int Emb_Braillo_SupportsSepSheet(Emb_Configuration__struct *c);
int Emb_Braillo_SupportsCopyCount(Emb_Configuration__struct *c, int copies);
int Emb_Braillo_SupportsSpacing(Emb_Configuration__struct *c);
