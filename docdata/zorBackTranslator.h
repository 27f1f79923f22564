// The back-translator: the other form of one line of a document (the print
// reading of a braille line, the braille of a print line), translated with
// an engine of its own loaded with the document's tables. The screen makes
// a fresh one on a worker thread for every update of the translated line;
// its result comes back as a thread event (identifier 0) queued on the task
// window. The print and emboss loops drive one on their own thread, row by
// row, and receive its pieces through a chunk iterator.
//
// The worker touches the document only under its lock, one read at a time;
// the main thread holds that lock for the whole of every event of the
// document, so the worker always sees a consistent text.
#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "docdata/zorCriticalSection.h"
#include "editor/doe.h"
#include "editor/doecm.h"
#include "editor/pgi.h"
#include "engines/zqbte.h"

class wxThreadEvent;
class zorWindSpecs;
class zorBackTranslationChunkIterator;

enum {
  ZOR_BT_OUTPUT = 2048,       // the translated line: 2,047 bytes and a NUL
  ZOR_BT_LAST_RESULT = 400,   // the result last delivered: 399 bytes and a NUL
  ZOR_BT_ROW_CELLS = 500,     // cells of a formatted row that are copied
  ZOR_BT_CELL_BUFFER = 2037,  // bytes of cells gathered for one translation
  ZOR_BT_WORKER_PRIORITY = 30,
};

// The line shown when a translation fails.
extern const char ZOR_BACKTRANS_ERROR[];

class zorBackTranslator : public wxObject, public zorThreadHelper {
 public:
  // 0: the caller drives the translator on its own thread; 1: every GoTo
  // starts a worker.
  typedef int32_t ThreadModel;
  enum { kCallerThread = 0, kWorkerThread = 1 };

  zorBackTranslator(zorCriticalSection &section, zorWindSpecs *document, doeh *model, ThreadModel threadModel);
  // Waits until the worker has let go of this translator.
  ~zorBackTranslator() override;
  zorBackTranslator(const zorBackTranslator &) = delete;
  zorBackTranslator &operator=(const zorBackTranslator &) = delete;

  // Selects a line and starts work; false when the view has no such line.
  virtual bool GoTo(const s__doeLocator &locator, bool force) = 0;
  wxThread::ExitCode Entry() override;
  // Translates the selected line into m_Output; false when a step failed.
  virtual bool GetLine() = 0;

  // The engine state after the start codes of the style "initial".
  zqbte__s_state Init(const zorWindSpecs *document);
  // Init once: at construction for the caller's thread, first thing on the
  // worker for the screen.
  void Prepare();
  // 0, or the engine's error; no rule-table name loads nothing and is 0.
  int LoadTables(const char *ruleTable, const char *inputTable);
  // The engine's result of translating the bound input into the bound
  // output; both streams are deactivated whatever happens.
  int Translate(zqbte__s_state &state, long end, long *produced);
  zqbte__s_state StateAt(long offset);
  // Binds the input stream to [from, max(from, to)) of the text through the
  // monitored read; the stream layer's result.
  int ActivateStreamIn(long from, long to);
  static int zqios_ebwread_monitored(void *buffer, zqerr__s_report *report, size_t count, size_t *got,
                                     void *record);
  // 0, or the thread error (nothing started then).
  int StartWorkerThread(bool unused);
  // The line into text[size] synchronously; true when text changed.
  bool Generate(char *text, size_t size);
  void Abandon();
  void Invalidate(long offset);
  // The main thread's completion of a screen translator.
  void CompleteAsynchronousBackTrans(bool delivered);

  static int VemsiLength(unsigned ch);
  static int ConvertToVemsi(char *out, unsigned ch);
  static void StripExtraSpaceInOutput(const char *text, long &length);
  static wxString DebugOutputStream(zqios__s_stream &stream, bool dropTrailingBlank);
  static wxString DebugInputStream(zqios__s_stream &stream);

  // Copies text into out[size] whole characters only: a two-byte character
  // that does not fit is left out rather than cut after its lead byte.
  static void CopyWhole(char *out, const char *text, size_t size);
  // The thread event of a screen translator: its completion on the main
  // thread (the document's context held), then its deletion.
  static void HandleEvent(wxThreadEvent &event);

  bool WorkerStarted() const { return m_WorkerStarted; }
  bool Abandoned() const { return m_Abandoned.load(); }
  int64_t ValidUpTo() const { return m_ValidUpTo.load(); }
  const char *LastResult() const { return m_LastResult; }
  const char *Output() const { return m_Output; }
  long CheckpointOffset() const { return m_CheckpointOffset; }
  // Bytes of the text the engine has read through the monitored read.
  int64_t TextBytesRead() const { return m_TextBytesRead; }
  // Translators alive in the process.
  static int Live() { return liveCount.load(); }

 protected:
  // Holds the document's lock around one access from the worker; on the
  // main thread, which holds the lock already for its event, it does
  // nothing (a second holder there would undo the event's own hold).
  // Holds the document's lock around one access from the worker; on the
  // main thread, which holds the lock already for its event, it takes
  // nothing (a second holder there would undo the event's own hold).
  class TextLock {
   public:
    explicit TextLock(const zorBackTranslator &translator);

   private:
    zorCriticalSectionLocker m_Locker;
  };

  // The byte of the text at offset, or -1 beyond it; read under the lock.
  int CharAt(long offset) const;
  long TextEnd() const;
  // Moves the checkpoint after a successful translation to end.
  void MoveCheckpoint(long end, const zqbte__s_state &state);
  // A screen translator that started no worker still completes, through
  // the one path of a queued event (with nothing delivered).
  void CompleteWithoutWorker();
  // Queues the completion event; false when there is nowhere to queue it.
  bool QueueCompletion(bool delivered);
  void DeactivateStreams();

  // The engine callbacks, with this translator as their data: they reach
  // the document's styles and catalogue under its lock.
  static zqc_style LockedStyle(const char *data, const char *name, int kind, char **found);
  static char LockedTable(void *data, const char *designator, char *btb, int btbSize, char *sct, int sctSize);

 public:
  s__doeLocator m_Locator;           // the line last selected; all parts -1 at first
  bool m_Debugging;                  // a debugger was attached at construction
  zorWindSpecs *m_Document;
  doeh *m_Model;                     // the one given, else the document's
  ThreadModel m_ThreadModel;
  int64_t m_Row;                     // the selected row of a formatted page; -1 none
  zqbte__s_state m_InitialState;
  char m_Output[ZOR_BT_OUTPUT];      // the translated line, 8-bit braille code
  zqerr__s_report m_Report;          // shared by the streams and the engine
  zqios__s_stream m_StreamIn, m_StreamOut;
  zqbte__s_engine m_Engine;
  char m_LastResult[ZOR_BT_LAST_RESULT];
  long m_CheckpointOffset;
  zqbte__s_state m_CheckpointState;
  zorCriticalSection *m_Section;
  // Written by the main thread and read by the worker outside its locked
  // reads too, hence atomic.
  std::atomic<int64_t> m_ValidUpTo;  // the worker reads only below it; 0 stops any read
  std::atomic<bool> m_Abandoned;

  bool m_Braille;                    // a braille document
  bool m_Prepared = false;           // Init has run
  bool m_TablesLoaded;
  bool m_WorkerStarted;              // a worker was started (at most one per translator)
  bool m_CompletionQueued;           // its completion event is on its way

 protected:
  // A style as the engine last asked for it, kept for the translator's life.
  struct StyleCopy {
    bool known = false, hasStart = false, hasEnd = false;
    std::string name, start, end;
  };
  std::string m_InitialCodes;                 // start codes of the style "initial"
  std::map<std::string, StyleCopy> m_Styles;  // by lower-case name
  int64_t m_TextBytesRead = 0;
  // Takes the document's saved checkpoint when the text before it is
  // unchanged; saves this translator's last one.
  void AdoptSavedCheckpoint();
  void SaveCheckpoint();
  std::string m_TablesKey;          // tables and start codes of this translator
  uint64_t m_CheckpointHash = 0;    // of the text before the checkpoint
  bool m_CheckpointHashKnown = false;
  // The current text run: where it began, the bytes handed to the engine
  // and their hash continued from the checkpoint's.
  int64_t m_RunFrom = -1, m_RunBytes = 0;
  uint64_t m_RunHash = 0;
  bool m_RunHashKnown = false;
  // The block of the text read last and what of it the engine has taken.
  char m_Ahead[16384];
  size_t m_AheadAt = 0, m_AheadLength = 0;

 private:
  static std::atomic<int> liveCount;
};

// A translator of the coded view: one codes-view row, translated whole,
// its codes kept.
class zorCodedViewBackTranslator : public zorBackTranslator {
 public:
  zorCodedViewBackTranslator(zorCriticalSection &section, zorWindSpecs *document, doeh *model,
                             ThreadModel threadModel);
  bool GoTo(const s__doeLocator &locator, bool force) override;
  bool GetLine() override;
  // Hard spaces and assisted hyphens of the first length output bytes as
  // the codes "'" and "-" (a print document drops the hyphen).
  void ExpandHardSpacesAndAssistedHyphens(size_t length);
  // Replaces the byte at p by the text when room allows; the bytes added.
  static size_t ExpandInOutbuf2(char *&p, size_t &room, const char *text, size_t length);

  s__doeCodesLine m_Line;
};

// A translator of the formatted view: one row of a formatted page, cut
// into fragments, each traced back to the text it came from.
class zorFormattedViewBackTranslator : public zorBackTranslator {
 public:
  zorFormattedViewBackTranslator(zorCriticalSection &section, zorWindSpecs *document, doeh *model,
                                 ThreadModel threadModel);
  bool GoTo(const s__doeLocator &locator, bool force) override;
  bool GoTo(const pgih *page, long row, bool unused);
  bool GetLine() override;
  // Hands the selected row's pieces to iterator; true unless it stopped.
  bool IterateChunks(zorBackTranslationChunkIterator &iterator);

  size_t RowLength() const;
  size_t FindFragmentStart(size_t cell) const;
  size_t FindFragmentLen(size_t cell) const;
  bool IsPlainText(size_t &cell) const;
  bool IsNonTranslatableMarkup(int cell) const;
  bool ChunkIsLeaderDots(size_t first, size_t count) const;
  bool ChunkIsSameChar(size_t first, size_t end, unsigned ch) const;
  size_t FindHPos(long offset, size_t fallback) const;
  long FindCodeEnd(long offset, long limit) const;
  long FindTextEnd(long offset, long limit) const;
  long FindDirectCodesBefore(long offset, long floor) const;

  bool CallIterator(zorBackTranslationChunkIterator &iterator, size_t firstCell, size_t count);
  bool CallIterator(zorBackTranslationChunkIterator &iterator, size_t cell, long &offset, long end, bool strip);
  bool TranslateChunkInDocumentContext(zorBackTranslationChunkIterator &iterator, size_t cell, long &offset,
                                       long end);

  static size_t StripCodes(char *text, size_t length, bool codes);
  static bool IsTabCode(const char *code, size_t length);
  static bool IsDirectBrailleCode(int letter, int next, size_t &withBlank);

  bool m_Piecewise;                       // each code and text stretch translated alone
  int32_t m_PageRows;
  int32_t m_CellsPerLine;
  int64_t m_CellOffsets[ZOR_BT_ROW_CELLS];  // negative: the formatter made the cell
  pgich m_Cells[ZOR_BT_ROW_CELLS];
  int32_t m_RowLength;
  bool m_MarkupRule;  // trailing "_" and ":" without source are left out

 private:
  bool HasSource(size_t cell) const { return m_CellOffsets[cell] >= 0; }
  bool IsBlank(size_t cell) const { return m_Cells[cell].ch == ' '; }
  bool Separates(size_t cell) const { return (m_Cells[cell].attr & PGI_ATTR_BOX) != 0; }
};

// Receives the pieces of a formatted row with the cell each begins under.
class zorBackTranslationChunkIterator : public wxObject {
 public:
  // False stops the walk.
  virtual bool Iterate(const char *text, size_t length, int cell) = 0;
};

// Gathers the pieces into a caller's buffer; a piece that does not fit
// whole is refused.
class zorVemsiBufferAppender : public zorBackTranslationChunkIterator {
 public:
  zorVemsiBufferAppender(char *buffer, size_t capacity) : m_Buffer(buffer), m_Capacity(capacity), m_Length(0) {}
  bool Iterate(const char *text, size_t length, int cell) override;

  char *m_Buffer;
  size_t m_Capacity;
  size_t m_Length;
};

// Hands each piece on as Unicode text.
class zorBackTranslationStringIterator : public zorBackTranslationChunkIterator {
 public:
  bool Iterate(const char *text, size_t length, int cell) override;
  virtual bool Iterate(const wxString &text, int cell) = 0;
};

// A new current screen translator of the document (the older one is
// abandoned); the caller calls GoTo.
zorBackTranslator *zorGetBackTranslator(zorWindSpecs *document);
// Abandons the document's current translator and forgets it.
void zorResetBackTranslator(zorWindSpecs *document);
// The update of the translated line: a new translator sent to the caret's
// line, forced when the text or settings changed.
void zorBackTranslateCaretLine(zorWindSpecs *document, int force);
