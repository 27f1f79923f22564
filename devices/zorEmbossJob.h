// Embossing a document: the loop that sends one job record through the
// embosser library's job interface (passes, copies, banner, test sheets,
// pages and their lines, pictures and embedded objects), its cancel
// callback, and the line fetch it shares with printing. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "base/zorres_ids.h"
#include "docdata/zorBackTranslator.h"

struct Emb_Job__struct;
struct pgih;
struct s__zqemb_braille_dim;
struct zorPrintingInfo;

// String numbers of the texts shown here.
using zorres::ERRSTR_EMB_MODULE_CREATE_FILE;
using zorres::ERRSTR_EMB_MODULE_GENERAL;
using zorres::ERRSTR_EMB_MODULE_OPEN_PORT;
using zorres::ERRSTR_EMB_MODULE_UNKNOWN;
using zorres::ERRSTR_PRINTING_FAILED;
using zorres::PRMOPT_EMBOSSER_STACK_FLIP;
using zorres::PROMPT_EMBOSSER_MOVE_TO_EMB;
using zorres::PROMPT_EMBOSSER_SHEET_FEED;
using zorres::WARNING_EMBOSS_REQUIRES_TV;
using zorres::WARNING_EMBOSS_REQUIRING_TV_DISABLED_TEMP;
enum {
  ZOR_BANNER_STR_COPIES = 1058,
  ZOR_BANNER_STR_DATE = 1060,
  ZOR_BANNER_STR_TITLE = 1068,
  ZOR_BANNER_STR_USERNAME = 1070,
  ZOR_ERRSTR_DLG_FAILED = 2297,
  ZOR_PROGRESS_STARTING = 28000,
  ZOR_PROGRESS_PAGE = 28002,
  ZOR_PROGRESS_CANCELLED = 28004,
};

// Line kinds and page flags handed to the library.
enum {
  ZOR_EMB_LINE_TEXT = 1,
  ZOR_EMB_LINE_PICTURE_OTHER = 2,
  ZOR_EMB_LINE_PICTURE_1 = 4,
  ZOR_EMB_LINE_PICTURE_2 = 8,
  ZOR_EMB_LINE_LETTERS = 16,
  ZOR_EMB_PAGE_BANNER_BACK = 0,
  ZOR_EMB_PAGE_BLANK = 1,
  ZOR_EMB_PAGE_BANNER = 2,
};

enum {
  ZOR_BANNER_LINE = 111,     // characters of a banner line
  ZOR_PICTURE_ROW = 119,     // characters of a picture row sent
  ZOR_TEST_SHEET_LINE = 200, // bytes of a test-sheet line read
  ZOR_USERNAME_SIZE = 20,
};

// Sends each piece of a line's interline print to the open job at its cell;
// false (the line's walk ends) when the library refused it.
class zorEmbossingInterlineIterator : public zorBackTranslationStringIterator {
 public:
  zorEmbossingInterlineIterator(Emb_Job__struct *job, int line) : m_Job(job), m_Line(line) {}
  using zorBackTranslationStringIterator::Iterate;
  bool Iterate(const wxString &text, int cell) override;

  Emb_Job__struct *m_Job;
  int m_Line;  // of the page
};

// Runs the loop with the busy cursor and puts the caret back where it was.
// True when the job ended normally or was cancelled (also in the "Emboss
// To" dialog); false when it failed. A failure the library reported was
// shown in its words and sets the job's failureShown; for another the
// caller shows ERRSTR_PRINTING_FAILED.
bool zorEmbossDocument(zorPrintingInfo *job);
// Runs loop(job) as the window layer runs print jobs, with the busy cursor,
// and puts the document's caret back where it was; the loop's result.
bool zorRunJobLoop(zorPrintingInfo *job, bool (*loop)(long));
bool zorEmbossDocumentLoop(zorPrintingInfo *job);
// The library's progress callback; data is the job record. 0 cancels.
int zorEmbossJobCancelled(Emb_Job__struct *job, void *data, int context);
// Sends the test sheet "embtest1.brf" fitted to the page; false on a failed call.
bool zorEmbossTestSheet(zorPrintingInfo *job, const s__zqemb_braille_dim *dim);
// The banner lines; false when a line could not be sent.
bool do_header(zorPrintingInfo *job, time_t now);
// One banner line from the format of that string number and its argument
// (an int for the copies, else a text); true when sent or when the number
// has no text. A line is cut at ZOR_BANNER_LINE characters.
bool banner_string(zorPrintingInfo *job, int stringId, ...);
// The account's login name, cut to size - 1 bytes; "" when it has none.
char *zorGetUsername(char *buffer, size_t size);

// The message of a failed job opening (result -3, -2 or another).
void zorEmbossShowOpenError(int result, const char *file, int line, const char *text);
// The message of a job that failed after it was open, in the library's words.
void zorEmbossShowJobError(const char *file, int line, const char *text);

// The text of a formatted line as 8-bit characters (code 30 a space,
// 0xEC41 "-"), trailing spaces removed; codes (may be null) gets every code
// of the line. Both hold at least cells_per_line + 1 entries. An object line
// gives 0 and its reference (offset of its code) in *object; else *object is
// 0. Returns the text's length.
int zorFetchLineForPrinting(uint32_t *codes, char *text, const pgih *page, int line,
                            int64_t *object);
