// The embossing job record that the driver slots share, and the output
// primitives they write through: bytes, line and page ends, user escape
// texts, graphics switching, the character map and page buffers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "embosser/zqemb_api.h"

struct Emb_Configuration__struct;
struct Emb_Form_Paper__struct;
struct Emb_Job__struct;
class embStoredEscapeSequences;

// Contexts of the progress callback.
enum {
  EMB_PROGRESS_POLL = 0,       // before every page operation
  EMB_PROGRESS_FLIP = 1,       // before a later braille pass: turn the paper stack
  EMB_PROGRESS_NEW_SHEET = 2,  // before a page, when the embosser prompts for each sheet
  EMB_PROGRESS_TO_EMBOSSER = 3 // after the ink pre-pass: move the paper to the embosser
};

// Option bits of a job.
enum {
  EMB_JOB_INK_PREPASS = 1,
  EMB_JOB_EXTRA_PASS = 4,
  EMB_JOB_MANUAL_INTERPOINT = 8,
};

// The caller's callback: 0 cancels the job.
typedef int (*Emb_ProgressCallback)(Emb_Job__struct *job, void *data, int context);

// Where the job's bytes go: the port's queue for the writing thread, or a
// test's collector. Answers 0, or non-zero when the bytes could not be taken.
typedef int (*Emb_Job_Sink)(Emb_Job__struct *job, void *data, const unsigned char *bytes,
                            int length);

// One job. Allocated zero-filled by the job engine; the program holds it as
// an opaque pointer, the drivers read and write the fields below. Fields
// not named in a comment as a driver's are the engine's, which may add its
// own (writing thread, spool file, title) behind them.
//
// What the engine sets at open for the drivers: configuration, formName and
// the page geometry, interpointRequested, interlineMode, interpoint,
// pageCount, copies and copiesToSend (equal), graphicsMode 1, options, and
// sink/sinkData to the port's queue (capture to the debug capture file, when
// there is one); then it calls the slots of find_driver_map's record.
struct Emb_Job__struct {
  Emb_Configuration__struct *configuration;  // not owned; outlives the job
  Emb_ProgressCallback progressCallback;     // may be null
  void *callbackData;                        // handed back to the callback
  char captureBrfPath[256];   // ".brf" companion of the debug capture; "" without capture
  void *driverData;           // owned by the driver family (page buffers, picture)
  void *driverData2;          // owned by the driver family
  int32_t driverPosition;     // owned by the driver family; 0 at open
  int32_t dotCount;           // owned by the driver family; 0 at open
  unsigned char *codePage;    // 128 entries: byte sent for each 7-bit character
  unsigned char *lineBuffer;  // 256 bytes of line work space
  char formName[10];          // the paper form, from the page dimensions
  embStoredEscapeSequences *storedEscapes;  // named sequences for the start text
  int32_t interpointRequested;  // the page dimensions' Interpoint
  int32_t interlineMode;        // the page dimensions' InterlinePrint: 0 none, 1 or 2
  int32_t linesOnPage;          // lines sent on the current page
  int32_t pagesInCopy;          // pages opened in the current copy; odd: a front side
  int32_t pageHeaderSent;       // driver flag, cleared at each pass start
  int32_t pageKind;             // the kind of the page last opened
  int32_t graphicsPageFlag;     // set by the generic OpenPage, read by its ClosePage
  int32_t linesPerPage;         // from the page dimensions
  int32_t charsPerLine;         // from the page dimensions
  int32_t leftMargin;           // cells: the form's binding offset plus BindingMargin
  int32_t topMargin;            // lines: the page dimensions' TopMargin
  int32_t interpoint;           // interpointRequested when the stored Interpoint is on
  int32_t cancelled;            // sticky: once set, no more page slots run
  int32_t graphicsMode;         // the line kind the embosser is switched to; 1 at open
  int32_t graphicsHeaderKind;   // the graphics kind whose set-up was sent; 0 at open
  int32_t options;              // EMB_JOB_ option bits
  int32_t passNumber;           // 1-based; 0 before the first pass
  int32_t suppressOutput;       // the page of this pass is not written (manual interpoint)
  int32_t pageCount;            // pages of the document
  int32_t copies;               // copies asked for
  int32_t copyIndex;            // copies finished
  int32_t copiesToSend;         // copies whose bytes reach the port
  int32_t pendingLineEnd;       // 0, 1 a line end owed, 2 a dummy dot-8 byte and a line end owed
  char errorFile[50];           // source of the last recorded error, without folders
  int32_t errorLine;
  int32_t errorCode;
  Emb_Job_Sink sink;            // where written bytes go; null drops them
  void *sinkData;
  FILE *capture;                // debug capture: a copy of every byte sent; may be null
};

// Job-level primitives shared by the driver families. All answer 0 unless
// stated; a non-zero answer is the sink's refusal or an invalid text.

// Queues the bytes when length > 0 and force is set or (copyIndex <
// copiesToSend and suppressOutput clear); otherwise drops them.
int Emb_Job_Write(Emb_Job__struct *job, const void *bytes, int length, int force);
// The configuration's line end (CR LF, CR, LF; 0x81 for a "pumavi" code page).
int Emb_Job_Write_EOL(Emb_Job__struct *job);
// The configuration's page end by EndofPage, after two blanks and a line end
// on a page without lines.
int Emb_Job_Write_EOP(Emb_Job__struct *job);
// Converts a user escape text and queues it; -1 (nothing written) when the
// text holds an unknown tag or memory fails.
int Emb_JobWriteSequence(Emb_Job__struct *job, const char *text, int force);
// The bytes of a user escape text in out (terminated); false for an invalid text.
// out must hold strlen(text) + the longest stored sequence + 1 bytes.
bool Convert_user_escapes(Emb_Job__struct *job, char *out, const char *text);
// Bytes a text converts to, each tag one; 0 for a tag outside the fixed ones.
int count_user_escape(const char *text);
// The numeric tag forms after "<"; false when the text is none of them.
bool get_char(unsigned char *out, const char *tag);
// Formats a code and writes it, or stores it under name when the user's start
// text names it; the store's result, else 0.
int Emb_Job_StartCodes(Emb_Job__struct *job, int write, const char *name, const char *format, ...);
// 0 stored, -1 when the name is already stored (the first stays) or memory fails.
int Emb_Job_StoreEscapeSequence(Emb_Job__struct *job, const char *name, const char *text);
// Frees the job's stored sequences.
void Emb_Job_FreeEscapeSequences(Emb_Job__struct *job);
// Switches the embosser between text (1) and graphics lines (2, 4, 8).
int zqemb_graphics_command(Emb_Job__struct *job, int lineKind);
// Lines one page of the job's form holds; -1 without a form.
int zqemb_max_lines_per_page(Emb_Job__struct *job);
// The job's character map and line buffer from the configuration's code page;
// -1 when memory fails or the table is not found (the identity map stays).
int Emb_Allocate_and_Populate_codepage(Emb_Job__struct *job);
// The port type of the current pass: 0 device, 1 print queue, 2 file.
int Emb_Job_PassPortType(Emb_Job__struct *job);
// Records the error location (file name without folders) and the code; returns the code.
int Emb_Job_SetError(Emb_Job__struct *job, const char *file, int line, int code);

// Page buffers: rows of cells + 1 bytes, or rows x cells string pointers.
int Emb_AllocateBraillePage(unsigned char ***page, int rows, int cells);
int Emb_ClearBraillePage(unsigned char **page, int rows, int cells);
int Emb_FreeBraillePage(unsigned char ***page, int rows, int cells);
int Emb_AllocateInterlinePage(wchar_t ****page, int rows, int cells);
int Emb_ClearInterlinePage(wchar_t ***page, int rows, int cells);
int Emb_FreeInterlinePage(wchar_t ****page, int rows, int cells);
// Appends bytes to row linesOnPage of the family's braille page (driverData).
int Emb_Job_Write_2buffer(Emb_Job__struct *job, const void *bytes, int length, int rows,
                          int cells);

extern "C" {
// The form of the job's model named exactly like the job's form; null when none.
ZQEMB_EXPORT Emb_Form_Paper__struct *zqemb_get_right_form(Emb_Job__struct *job);
}
