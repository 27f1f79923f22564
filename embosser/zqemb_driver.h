// The driver contract: one record of slots per embosser family, the table of
// the sixteen families, the generic family's slots, the template string of
// setup sequences and the debug capture file.
#pragma once

#include <wx/string.h>

#include <cstdio>
#include <cwchar>

#include "embosser/zqemb_api.h"

struct Emb_Configuration__struct;
struct Emb_Job__struct;
struct s__zqemb_braille_dim;
struct structZOR_DEVICE_THREAD_DATA;

// Slot forms. Every slot answers 0, or a non-zero failure that the job
// engine hands to its caller unchanged.
typedef int (*Emb_JobSlot_fn)(Emb_Job__struct *job);
typedef int (*Emb_OrderPage_fn)(Emb_Job__struct *job, int position, int *page);
typedef int (*Emb_OpenPage_fn)(Emb_Job__struct *job, int pageKind);
typedef int (*Emb_SendLine_fn)(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                               int justification);
typedef int (*Emb_SendInterlinePrint_fn)(Emb_Job__struct *job, const wchar_t *text, int length,
                                         int row, int column);
typedef int (*Emb_FormValidateSettings_fn)(Emb_Configuration__struct *c,
                                           const s__zqemb_braille_dim *dim, int *dimFlags,
                                           int *lineFlags, int *cellFlags, int *formLines,
                                           int *formCells);
typedef int (*Emb_SendImage_fn)(Emb_Job__struct *job, const char *data, int length,
                                int justification, int lines, int *out1, int *out2);
typedef int (*Emb_SendLabel_fn)(Emb_Job__struct *job, int x, int y, int kind,
                                const wchar_t *text);
typedef int (*Emb_PortHook_fn)(structZOR_DEVICE_THREAD_DATA *port);

// Kinds of page and line the slots receive.
enum { EMB_PAGE_BLANK_BACK = 0, EMB_PAGE_TEXT = 1 };       // 2 or more: graphics on the page
enum { EMB_LINE_TEXT = 1, EMB_LINE_GRAPHICS_25 = 2, EMB_LINE_GRAPHICS_20 = 4,
       EMB_LINE_GRAPHICS_16 = 8, EMB_LINE_LETTERS = 16 };  // 2 or more: graphics
enum { EMB_JUSTIFY_LEFT = 0, EMB_JUSTIFY_CENTRE = 1, EMB_JUSTIFY_RIGHT = 2 };

// One family. A null slot means the family does not support the operation
// (the job engine answers for it).
struct Emb_Driver__struct {
  const char *name;                 // matched exactly against the model's Driver
  Emb_JobSlot_fn OnJobOpening;      // before the port opens
  Emb_JobSlot_fn OnJobOpened;       // port open, first braille pass: setup sequences
  Emb_JobSlot_fn OnJobClosing;      // last pass ends: closing sequences
  Emb_JobSlot_fn OnJobClosed;       // after the port closed: free driver data
  Emb_OrderPage_fn OrderPage;       // which page goes out at a position
  Emb_JobSlot_fn OpenCopy;
  Emb_OpenPage_fn OpenPage;
  Emb_SendLine_fn SendLine;
  Emb_SendInterlinePrint_fn SendInterlinePrint;
  Emb_JobSlot_fn ClosePage;
  Emb_JobSlot_fn CloseCopy;
  Emb_JobSlot_fn PassStart;
  Emb_JobSlot_fn PassEnd;
  Emb_FormValidateSettings_fn FormValidateSettings;  // outside a job
  Emb_SendImage_fn SendImage;
  Emb_SendLabel_fn SendLabel;
  int UseDC;                        // the family draws pages through a printer context
  Emb_PortHook_fn PreSend;          // before a device write
  Emb_PortHook_fn PostSend;         // after a device write
};

// The sixteen families in table order.
enum { EMB_DRIVER_COUNT = 16 };
extern const Emb_Driver__struct emb_driver_table[EMB_DRIVER_COUNT];

// The record for a configuration: the model's Driver named exactly, the
// generic record for a Tiger in legacy mode; null without a model or for a
// name outside the table.
const Emb_Driver__struct *find_driver_map(const Emb_Configuration__struct *c);
// Whether a driver family of exactly that name is in the table.
bool Emb_Driver_Known(const char *name);
// 1 when the configuration's record draws through a printer context, else 0.
int Emb_Driver_Get_UseDC(const Emb_Configuration__struct *c);
// The record's paper-form check, or null.
Emb_FormValidateSettings_fn Emb_Driver_Get_FormValidateSettings(const Emb_Configuration__struct *c);

// The slots the engine calls, by configuration (null without a record or
// slot) and by job: during the ink pre-pass the page slots are the ink
// pre-pass set, and PreSend and PostSend are null.
Emb_JobSlot_fn Emb_Driver_Get_OnJobOpening(const Emb_Configuration__struct *c);
Emb_JobSlot_fn Emb_Driver_Get_OnJobOpened(const Emb_Configuration__struct *c);
Emb_JobSlot_fn Emb_Driver_Get_OnJobClosing(const Emb_Configuration__struct *c);
Emb_JobSlot_fn Emb_Driver_Get_OnJobClosed(const Emb_Configuration__struct *c);
Emb_OrderPage_fn Emb_Driver_Get_OrderPage(const Emb_Configuration__struct *c);
Emb_JobSlot_fn Emb_Driver_Get_PassStart(const Emb_Configuration__struct *c);
Emb_JobSlot_fn Emb_Driver_Get_PassEnd(const Emb_Configuration__struct *c);
Emb_SendImage_fn Emb_Driver_Get_SendImage(const Emb_Job__struct *job);
Emb_SendLabel_fn Emb_Driver_Get_SendLabel(const Emb_Job__struct *job);
Emb_JobSlot_fn Emb_Driver_Get_OpenCopy(const Emb_Job__struct *job);
Emb_OpenPage_fn Emb_Driver_Get_OpenPage(const Emb_Job__struct *job);
Emb_SendLine_fn Emb_Driver_Get_SendLine(const Emb_Job__struct *job);
Emb_SendInterlinePrint_fn Emb_Driver_Get_SendInterlinePrint(const Emb_Job__struct *job);
Emb_JobSlot_fn Emb_Driver_Get_ClosePage(const Emb_Job__struct *job);
Emb_JobSlot_fn Emb_Driver_Get_CloseCopy(const Emb_Job__struct *job);
Emb_PortHook_fn Emb_Driver_Get_PreSend(const Emb_Job__struct *job);
Emb_PortHook_fn Emb_Driver_Get_PostSend(const Emb_Job__struct *job);

// The ink pre-pass set: every slot takes its call, writes nothing and answers 0.
int Emb_InkPrePass_OnJobOpening(Emb_Job__struct *job);
int Emb_InkPrePass_OnJobClosed(Emb_Job__struct *job);
int Emb_InkPrePass_OpenCopy(Emb_Job__struct *job);
int Emb_InkPrePass_CloseCopy(Emb_Job__struct *job);
int Emb_InkPrePass_OpenPage(Emb_Job__struct *job, int pageKind);
int Emb_InkPrePass_SendLine(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                            int justification);
int Emb_InkPrePass_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length,
                                      int row, int column);
int Emb_InkPrePass_ClosePage(Emb_Job__struct *job);

extern "C" {
// The generic family (C linkage for the driver table; not exported).
int Emb_Generic_OnJobOpening(Emb_Job__struct *job);
int Emb_Generic_OnJobOpened(Emb_Job__struct *job);
int Emb_Generic_OnJobClosing(Emb_Job__struct *job);
int Emb_Generic_OrderPage(Emb_Job__struct *job, int position, int *page);
int Emb_Generic_OpenCopy(Emb_Job__struct *job);
int Emb_Generic_OpenPage(Emb_Job__struct *job, int pageKind);
int Emb_Generic_SendLine(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                         int justification);
int Emb_Generic_ClosePage(Emb_Job__struct *job);
int Emb_Generic_CloseCopy(Emb_Job__struct *job);
int Emb_Generic_PassStart(Emb_Job__struct *job);
int Emb_Generic_PassEnd(Emb_Job__struct *job);
int Emb_Generic_FormValidateSettings(Emb_Configuration__struct *c, const s__zqemb_braille_dim *dim,
                                     int *dimFlags, int *lineFlags, int *cellFlags,
                                     int *formLines, int *formCells);
}

// The dummy dot-8 byte the Enabling family sends before the line end of an
// empty 1.6 mm graphics line, by the configuration's code page (the
// Enabling unit).
int Emb_Job_Write_DummyDot8(Emb_Job__struct *job);

// The next free "dbg%04d.<extension>" of the "DebugCapturePath" folder,
// created (never over an existing file) and opened for writing; its ".brf"
// name in path[size]. Null when capture is off or nothing can be created.
FILE *Emb_DebugCaptureFile(const char *tag, const char *extension, char *path, size_t size);

// Raises boost so that margin + boost reaches the paper's unprintable edge
// (edge: the negated left or top of the printer's paper rectangle); returns
// margin plus the boost as it came in.
int Emb_Util_Adjust_MarginBoost(int edge, int margin, int &boost);

// A setup sequence built from a template with "{...}" placeholders.
class embJobString : public wxString {
 public:
  embJobString() = default;
  explicit embJobString(const char *text) { *this = text; }
  embJobString &operator=(const char *text);
  // Every key becomes the value clamped to [minimum, maximum]; nothing when
  // maximum < minimum.
  void Replace(const char *key, int value, int minimum, int maximum);
  // The first key, or every one with all, becomes text.
  void Replace(const char *key, const char *text, bool all);
};
