// The embossing job record that the driver slots share, and the output
// primitives they write through: bytes, line and page ends, user escape
// texts, graphics switching, the character map and page buffers.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

#include "core/zqpid.h"
#include "embosser/zqemb_api.h"

struct Emb_Configuration__struct;
struct Emb_Form_Paper__struct;
struct Emb_Job__struct;
class embStoredEscapeSequences;
class embWritingThread;
struct ftdi_context;
struct s__zqemb_braille_dim;
struct structZOR_DEVICE_THREAD_DATA;

typedef int (*Emb_PortHook_fn)(structZOR_DEVICE_THREAD_DATA *port);

// States of a job's port.
enum {
  EMB_PORT_NONE = 0,
  EMB_PORT_SERIAL = 2,    // a terminal set up as a serial line
  EMB_PORT_SPOOL = 3,     // the spooled file of a print-queue pass
  EMB_PORT_DC = 4,        // a printer drawing context: the family draws, no thread
  EMB_PORT_FILE = 6,      // a plain file (or a device written as one)
  EMB_PORT_FTDI = 7,      // an FTDI USB device opened directly
  EMB_PORT_TYPEWRITER = 8 // the registered typewriter connection
};

// The port of the current pass. Set by the caller's thread while no
// request of the pass is pending; read by the writing thread.
struct structZOR_DEVICE_THREAD_DATA {
  FILE *capture;             // debug capture file, or null
  int32_t state;             // EMB_PORT_
  Emb_PortHook_fn PreSend;   // the family's hook around an FTDI write, or null
  Emb_PortHook_fn PostSend;
  int fd;                    // descriptor of states 2 and 6; -1 when closed
  void *dc;                  // state 4: the print server's drawing context (a wxDC), owned
  bool documentStarted;      // the drawing context's document was started
  FILE *spool;               // state 3, until the pass's port is closed
  ftdi_context *ftdi;        // state 7
  void *typewriter;          // state 8, not owned
  std::string *temporary;    // state 6: the temporary file written in place of target; owned
  std::string *target;       // state 6: the file it becomes at the port's close; owned
  // The writing thread's stop request, while one runs: the family's waits
  // on a device end as soon as it is set (a cancel, a failed port).
  const std::atomic<bool> *stop;
};

// The most copies one job embosses: a count beyond it is a slip of the
// keyboard, not a request (nine thousand copies of a braille volume).
enum { EMB_JOB_MAX_COPIES = 9999 };
// The largest page count of lines, cells or margin a job takes: far above
// any paper, far below a count that would write without end.
enum { EMB_JOB_MAX_EXTENT = 1000 };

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

  // The engine's own fields.
  embWritingThread *writer;     // the job's writing thread; null before open and for a DC port
  int32_t fixedValues[5];       // 45, 27, 0, 0, 0 (GetInt 7 to 11)
  int32_t reservedValue;        // 0 (GetInt 16)
  int32_t fixedValue200;        // 200 (GetInt 17)
  int32_t afterInk;             // in a braille pass of a job that had an ink pre-pass
  int32_t pageFlag2;            // driver flag per page
  pidh *namer;                  // temporary names: the caller's, or ownNamer
  pidh ownNamer;
  int32_t spoolNumber;          // number of the spooled file of state 3 in namer; -1 none
  char spoolName[256];          // that file's name; "" when there is none
  char osPrinter[512];          // the print queue a spooled pass went to
  char defaultQueue[512];       // the server's default queue, for a configuration that names none
  char docTitle[256];           // the caller's title
  wchar_t dialogPath[256];      // the path last chosen in the "Emboss To" dialog
  char errorReason[256];        // the port's or the print server's words for the last error; "" none
  int64_t bytesQueued;          // bytes handed to the sink in the job
  int32_t failed;               // sticky: a page operation of the job failed
  structZOR_DEVICE_THREAD_DATA port;  // the port of the current pass (last member)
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
// The stored sequence named by text (up to and including its first '>'),
// one wide character per byte; -1 and an empty result when none is stored.
int Emb_Job_RetrieveEscapeSequence(Emb_Job__struct *job, const char *text, std::wstring *result);
// Switches the embosser between text (1) and graphics lines (2, 4, 8).
int zqemb_graphics_command(Emb_Job__struct *job, int lineKind);
// Announces a count of copies on a model with VPmulti: ESC "(" and the count
// in two digits (more when it is above 99); nothing on another model.
int zqemb_Multi_command_start(Emb_Job__struct *job, int count);
// 1 when the configuration's setup is automated for that kind (EMB_AUTOMATED_).
int Emb_Have_Sent_Escape(Emb_Job__struct *job, int kind);
// Called before a page when the embosser prompts for each sheet; nothing to do.
void Emb_Job_Pause_For_PED(Emb_Job__struct *job);
// Kinds of Emb_Job_IsControlChar: below 32, or above 128.
enum zqEmbCtlCharType { EMB_CTL_BELOW_32 = 0, EMB_CTL_ABOVE_128 = 1 };
bool Emb_Job_IsControlChar(int type, int character);
// The right-most cell a back page's lines end at: the configuration's
// RightMostProg, but never beyond the cells the job's paper holds (a model's
// widest paper sets its RightMostProg).
int Emb_Job_RightEdge(const Emb_Job__struct *job);
// Lines one page of the job's form holds; -1 without a form.
int zqemb_max_lines_per_page(Emb_Job__struct *job);
// The job's character map and line buffer from the configuration's code page;
// -1 when memory fails or the table is not found (the identity map stays).
int Emb_Allocate_and_Populate_codepage(Emb_Job__struct *job);
// Its two halves. An emptied 128-byte map and 256-byte buffer (each left as
// it is when already there); -1 when either cannot be had.
int Emb_Allocate_codepage(unsigned char **map, unsigned char **buffer);
// Fills the job's existing map from the model's code-page table named by the
// configuration; -1 (map unchanged) without a map or such a table.
int EMB_Find_CodePage_Name(Emb_Job__struct *job);
// The port type of the current pass: 0 device, 1 print queue, 2 file.
int Emb_Job_PassPortType(Emb_Job__struct *job);
// Records the error location (file name without folders) and the code; returns the code.
// The reason of an earlier error goes with it. A code other than 0 marks
// the job failed for good.
int Emb_Job_SetError(Emb_Job__struct *job, const char *file, int line, int code);
// Emb_Job_SetError with the reason in words (printf format).
int Emb_Job_SetErrorReason(Emb_Job__struct *job, const char *file, int line, int code,
                           const char *format, ...) __attribute__((format(printf, 5, 6)));
// 1 when the job is cancelled (after a progress poll while it is not), else 0.
int Emb_Job_IsCancelled(Emb_Job__struct *job);
// The title of the current pass's print document in buffer[size]; buffer.
wchar_t *Emb_Job_GetPassTitle(Emb_Job__struct *job, wchar_t *buffer, size_t size);
// 1 when the job has an ink pre-pass, else 0.
int Emb_Job_GetInkPrePassCount(Emb_Job__struct *job);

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
// The job interface of the program. Results: 0 success, -1 the engine's own
// failure, any other value a driver slot's, passed on; a cancelled job
// answers 0 to every page operation.
//
// Opens *job; 1 when the user cancelled the "Emboss To" dialog. On failure
// *job stays null and the outputs (each may be null) hold the location and
// "[code/0xcode]"; a *job that already holds a job is refused and left open.
ZQEMB_EXPORT int Emb_Job_OpenEx(Emb_Job__struct **job, Emb_Configuration__struct *c, int *reserved,
                                pidh *namer, const char *title, Emb_ProgressCallback callback,
                                void *data, const s__zqemb_braille_dim *dim, int pageCount,
                                int copies, int options, int r1, int r2, int r3, int r4,
                                char *errorFile, int errorFileSize, int *errorLine,
                                char *errorText, int errorTextSize);
// Emb_Job_OpenEx with every option.
ZQEMB_EXPORT int Emb_Job_Open(Emb_Job__struct **job, Emb_Configuration__struct *c, int *reserved,
                              pidh *namer, const char *title, Emb_ProgressCallback callback,
                              void *data, const s__zqemb_braille_dim *dim, int pageCount,
                              int copies, char *errorFile, int errorFileSize, int *errorLine,
                              char *errorText, int errorTextSize);
// Writes every queued byte, closes the port, prints a spooled pass and frees
// the job; *job becomes null. The driver's OnJobClosed result, or 0.
ZQEMB_EXPORT int Emb_Job_Close(Emb_Job__struct **job);
// Emb_Job_Close, with the error of a failed close in the outputs (each may
// be null) as at open; the text starts with the reason when one is known.
ZQEMB_EXPORT int Emb_Job_CloseEx(Emb_Job__struct **job, char *errorFile, int errorFileSize,
                                 int *errorLine, char *errorText, int errorTextSize);
// The last recorded error as at open; -1 for a null job.
ZQEMB_EXPORT int Emb_Job_GetError(Emb_Job__struct *job, char *errorFile, int errorFileSize,
                                  int *errorLine, char *errorText, int errorTextSize);
// A job value by id (7 to 17, 20 to 23); -1 for another id or a null output.
ZQEMB_EXPORT int Emb_Job_GetInt(Emb_Job__struct *job, int id, int64_t *value);
ZQEMB_EXPORT int Emb_Job_GetPassCount(Emb_Job__struct *job);
ZQEMB_EXPORT int Emb_Job_PassStart(Emb_Job__struct *job);
ZQEMB_EXPORT int Emb_Job_PassEnd(Emb_Job__struct *job);
ZQEMB_EXPORT int Emb_Job_OpenCopy(Emb_Job__struct *job);
ZQEMB_EXPORT int Emb_Job_CloseCopy(Emb_Job__struct *job);
// *page: the document page at that position, 0 a blank page, -1 none left.
ZQEMB_EXPORT int Emb_Job_OrderPage(Emb_Job__struct *job, int position, int *page);
ZQEMB_EXPORT int Emb_Job_OpenPage(Emb_Job__struct *job, int pageKind);
ZQEMB_EXPORT int Emb_Job_SendLine(Emb_Job__struct *job, const char *cells, int length,
                                  int lineKind, int justification);
// -1 for a length of 0 or less.
ZQEMB_EXPORT int Emb_Job_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length,
                                            int row, int column);
ZQEMB_EXPORT int Emb_Job_ClosePage(Emb_Job__struct *job);
ZQEMB_EXPORT int Emb_Job_SendImage(Emb_Job__struct *job, const char *data, int size, int value,
                                   int lines, int *x, int *y);
ZQEMB_EXPORT int Emb_Job_SendLabel(Emb_Job__struct *job, int x, int y, int braille,
                                   const wchar_t *text);
// Does nothing; 0.
ZQEMB_EXPORT int Emb_Job_Flush(Emb_Job__struct *job);

// The form of the job's model named exactly like the job's form; null when none.
ZQEMB_EXPORT Emb_Form_Paper__struct *zqemb_get_right_form(Emb_Job__struct *job);
}
