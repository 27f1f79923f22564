
#include "base/zorres_ids.h"
// Braille-ready files read back as structured contracted English: the pages
// of a transcriber's finished file are analysed and written as braille text
// with style and formatting codes ("|" code text "`"), and the braille code
// the file is written in decides the back-translation tables.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class zorWindSpecs;
struct FILE_SPEC;

// The refusal of a file whose lines are too wide for braille pages.
using zorres::ERRSTR_BRF_LINES_TOO_LONG;

// Results of UEBImporter::import: the braille code the file is written in.
enum {
  ZOR_UEB_RESULT_UNIFIED = 0,
  ZOR_UEB_RESULT_AMERICAN = 1,  // American English braille before the unified code
  ZOR_UEB_RESULT_BRITISH = 2,   // British English braille before the unified code
};

// The page buffer: lines are numbered from 1; a page holds at most
// ZOR_UEB_LINES lines of at most ZOR_UEB_CHARS characters (the widest page a
// file of at most ZOR_UEB_WIDTH cells can need, with room for the blanks at
// a line's end, which are stripped).
enum {
  ZOR_UEB_LINES = 29,
  ZOR_UEB_CHARS = 49,
  ZOR_UEB_WIDTH = 45,     // a wider file is no braille page layout
  ZOR_UEB_HEAD = 50,      // the part of a running head compared
};

// One import. The four virtual operations after import are where the bytes
// come from and go to: by default the FILE streams import was given; a
// subclass can feed the importer from memory and collect what it writes.
class UEBImporter {
 public:
  UEBImporter();
  virtual ~UEBImporter();
  UEBImporter(const UEBImporter &) = delete;
  UEBImporter &operator=(const UEBImporter &) = delete;

  // Reads the whole input twice (statistics, then pages) and writes the
  // coded text; the result is ZOR_UEB_RESULT_*. A file wider than
  // ZOR_UEB_WIDTH cells writes only the final line feed (LinesTooLong()).
  virtual int import(FILE *input, FILE *output);
  // A formatted write. Callers pass literal formats only: the file's text
  // goes through "%s" (or write()), since "%" is a braille sign.
  virtual void print(const char *format, ...);
  // The input's position, remembered and restored (running heads read two
  // pages ahead and come back).
  virtual void setpos(int64_t position);
  virtual void getpos(int64_t *position);
  // The next input byte, or EOF.
  virtual int getc();

  // Whether the last import refused the file as too wide for braille pages.
  bool LinesTooLong() const { return m_Width > ZOR_UEB_WIDTH; }
  // The scores of the last import (evidence for American layout, British
  // layout, the unified code's "to", "into", "by" as words, mathematics).
  int ScoreA() const { return m_A; }
  int ScoreB() const { return m_B; }
  int ScoreU() const { return m_U; }
  int ScoreM() const { return m_M; }
  int Width() const { return m_Width; }
  int LineCount() const { return m_Lines; }

  // The braille-digit form of a page number: "#" and the digits, 1 to 9 as
  // A to I and 0 as J ('#AB' for 12); buffer holds at least 16 bytes.
  static void brlpg(int number, char *buffer);

 protected:
  // Text goes out through print("%s") in blocks, never as a format.
  void write(const char *text);
  void Flush();

 private:
  void Clear();
  void phase1(int c);
  bool readbrl();
  int readbyte();
  void lookbrl();
  void LineValues(int line);
  int offpg(int line, char *text, int *range);
  int sppg(int line, int *range);
  void checkrh();
  void dobrl();
  void dobrlline(int line);
  void stylename(int style);
  void para_name_start(int style);
  void para_name_finish(int style);
  void CloseCurrentStyle();
  void lineout(int line);
  int emphasis_all(const char *text, int at, int end);
  void PrintPageNumber(int number, int range, bool embed);
  void TopOfPage();
  void EndFrontMatter(int bottom, bool writeBraillePage);
  void HeadOf(const char *line, char *head);
  bool Contains(int line, const char *what) const;
  int Indent(int line) const;
  // True when the line held text and ended short of the margin (class 0), not
  // in a hyphen: its block ended there.
  bool EndedShort(int line) const;
  int Gap(int line) const;

  FILE *m_In = nullptr;    // the input of import(); not owned
  FILE *m_Out = nullptr;   // the output of import(); not owned

  // File-wide values from the first pass.
  int m_Width;             // W: the largest end column (commas count as text)
  int m_Lines;             // lines of the file
  int m_Commas;            // "," bytes (capital signs)
  int m_HyphenLines;       // lines whose last byte is "-"
  int m_CR, m_LF, m_FF;    // carriage returns, line feeds, form feeds
  int m_FFAfterLF;         // form feeds that follow a line feed directly
  bool m_SawEOFMark;       // byte 26 seen
  int m_Column;            // first pass: column of the line so far
  int m_LineEnd;           // first pass: end column of the line so far
  int m_LastByte;          // first pass: the previous byte handed on
  int m_Raw;               // first pass: the previous raw byte

  // Reading.
  int m_PageMode;          // 1, 2 or 3 (no form feeds: 25 lines a page)
  bool m_CROnly;           // carriage returns end lines
  int m_PrevRaw;           // second pass: the previous raw byte
  int m_Pushback;          // a byte read ahead, or -2
  bool m_Ended;            // the input is at its end
  bool m_LastPageLeft;     // a page with text remains at the end
  int m_PageNumber;        // pages read, for the first-two-pages rule
  int64_t m_PagePos;       // where the current page begins
  int m_PageStartRaw;      // the raw byte before it

  // The page buffer and its per-line values (index = line number).
  int m_Count;                                   // lines on the page
  char m_Line[ZOR_UEB_LINES + 1][ZOR_UEB_CHARS + 1];
  int m_Indent[ZOR_UEB_LINES + 2];
  int m_End[ZOR_UEB_LINES + 2];
  int m_Gap[ZOR_UEB_LINES + 2];
  int m_FirstWord[ZOR_UEB_LINES + 2];
  int m_Class[ZOR_UEB_LINES + 2];
  bool m_NumberOnly[ZOR_UEB_LINES + 2];          // the line held only its page number
  int m_PrintPage[ZOR_UEB_LINES + 2];
  int m_PrintRange[ZOR_UEB_LINES + 2];
  int m_LastValue;                               // page-number value of the last line
  char m_TopText[ZOR_UEB_HEAD + 1];              // page-number texts: top and bottom line
  char m_BottomText[ZOR_UEB_HEAD + 1];
  int m_TopValue, m_TopRange, m_BottomValue;

  // Running heads: this page's line 1 and the first lines of the next two.
  char m_Head[3][ZOR_UEB_HEAD + 1];
  bool m_HasRunningHeads;
  int m_RunningHeadState;  // 1 the next two pages agree, 2 a new head starts
  bool m_LineOneIsText;    // the first head starts on the next page

  // Scores.
  int m_A, m_B, m_U, m_M;

  // Writing state.
  int m_Style;             // the current style, 0 none
  int m_Items;             // items written since the style began
  bool m_InParagraph;
  int m_Expect;            // expected runover indent; -1 none, 500 contents
  int m_Italic, m_Bold;    // 0 off, 1 word, 2 passage
  bool m_Math;
  bool m_Code;             // computer braille code passage
  bool m_Space;            // a space before the next line's text
  bool m_TopPending;
  bool m_NoteStart;        // the next line may start a contents entry
  int m_PendingPage, m_PendingRange;
  int m_FrontMatter;       // 0 none, 1 with numbered pages, 2 pages not numbered
  bool m_NumberedPages;
  bool m_LeftFlushPage;    // the previous page was a left-flush block
  int m_Written;           // bytes written for the current line
  std::string m_Buffer;    // written, not yet printed
};
