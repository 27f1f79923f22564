// Braille-ready files read back as structured contracted English: the first
// pass with its counts, the reading and analysis of pages, and the writing
// of each page as braille text with codes.
//
// The input is ASCII braille laid out in pages:
//   bytes         lines of at most about 40 cells, ended by LF, CR LF or CR
//   form feed     between pages (none: a page every 25 lines)
//   26            the end of the file (what follows is ignored)
//   line ends     page numbers: the braille page at the bottom right, the
//                 print page at the top right ('#' and the letters A to J)
#include "import/zorUEBImporter.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

const char kTopOfPage[] = "|es~leftflush.`|top`|ee~leftflush.`\n";

bool StartsWith(const char *s, const char *prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

int CountOf(const char *s, const char *what) {
  int n = 0;
  size_t len = std::strlen(what);
  for (const char *p = std::strstr(s, what); p; p = std::strstr(p + len, what)) ++n;
  return n;
}

// The digits of a page number: A to I (a to i) are 1 to 9, J (j) is 0; a
// "-" ends the start of a range and begins the number. Long runs of digits
// stop growing rather than overflow.
int PageValue(const char *s, int *range) {
  int value = 0;
  *range = 0;
  for (; *s; ++s) {
    char c = *s;
    int digit = -1;
    if (c >= 'A' && c <= 'I') digit = c - 'A' + 1;
    else if (c >= 'a' && c <= 'i') digit = c - 'a' + 1;
    else if (c == 'J' || c == 'j') digit = 0;
    else if (c == '-') {
      *range = value;
      value = 0;
    }
    if (digit >= 0 && value < 100000000) value = value * 10 + digit;
  }
  return value;
}

const char *StartCode(int style) {
  switch (style) {
    case 1:
    case 99: return "|es~h1-headingcentered.`";
    case 2: return "|es~h2-headingcell5.`";
    case 3: return "|es~b-bodytext.`";
    case 4: return "|es~l-list.`";
    case 8: return "|es~h3-headingcell7.`";
    case 9: return "|es~c-caption.`";
    case 10: return "|l |es~c-contents.`";
    case 11: return "|l |es~c-contents.`|hl2`";
    case 12: return "|l |es~c-contents.`|hl3`";
    case 13: return "|l |es~c-contents.`|hl4`";
    case 14: return "|l |es~c-contents.`|hl5`";
    case 15: return "|l |es~c-contents.`|hl6`";
    case 19: return "|es~attribution.`";
    case 25: return "|es~centered.`";
    case 29: return "|es~quote.`";
    case 31: return "|es~9-5.`|'|'";
    case 32: return "|es~footnote.`";
    case 40: return "|es~runninghead.`";
    case 72: return "|es~7-5.`";
    case 73: return " |es~leftflush.`";
  }
  return nullptr;
}

const char *EndCode(int style) {
  switch (style) {
    case 1:
    case 99: return "|ee~h1-headingcentered.`";
    case 2: return "|ee~h2-headingcell5.`";
    case 3: return "|ee~b-bodytext.`";
    case 4: return "|ee~l-list.`";
    case 8: return "|ee~h3-headingcell7.`";
    case 9: return "|ee~c-caption.`";
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return "|ee~c-contents.`";
    case 19: return "|ee~attribution.`";
    case 25: return "|ee~centered.`|l`";
    case 29: return "|ee~quote.`";
    case 31: return "|ee~9-5.`";
    case 32: return "|ee~footnote.`";
    case 40: return "|ee~runninghead.`";
    case 72: return "|ee~7-5.`";
    case 73: return " |ee~leftflush.`";
  }
  return nullptr;
}

}  // namespace

UEBImporter::UEBImporter() { Clear(); }

UEBImporter::~UEBImporter() = default;

void UEBImporter::Clear() {
  m_Width = m_Lines = m_Commas = m_HyphenLines = 0;
  m_CR = m_LF = m_FF = m_FFAfterLF = 0;
  m_SawEOFMark = false;
  m_Column = m_LineEnd = 0;
  m_LastByte = m_Raw = -1;
  m_PageMode = 3;
  m_CROnly = false;
  m_PrevRaw = -1;
  m_Pushback = -2;
  m_Ended = m_LastPageLeft = false;
  m_PageNumber = 0;
  m_PagePos = 0;
  m_PageStartRaw = -1;
  m_Count = 0;
  std::memset(m_Line, 0, sizeof m_Line);
  std::memset(m_Indent, 0, sizeof m_Indent);
  std::memset(m_End, 0, sizeof m_End);
  std::memset(m_Gap, 0, sizeof m_Gap);
  std::memset(m_FirstWord, 0, sizeof m_FirstWord);
  std::memset(m_Class, 0, sizeof m_Class);
  std::memset(m_NumberOnly, 0, sizeof m_NumberOnly);
  std::memset(m_PrintPage, 0, sizeof m_PrintPage);
  std::memset(m_PrintRange, 0, sizeof m_PrintRange);
  m_LastValue = -1;
  m_TopText[0] = m_BottomText[0] = 0;
  m_TopValue = m_BottomValue = -1;
  m_TopRange = 0;
  std::memset(m_Head, 0, sizeof m_Head);
  m_HasRunningHeads = false;
  m_RunningHeadState = 0;
  m_LineOneIsText = false;
  m_A = m_B = m_U = m_M = 0;
  m_Style = m_Items = 0;
  m_InParagraph = false;
  m_Expect = -1;
  m_Italic = m_Bold = 0;
  m_Math = m_Code = m_Space = m_TopPending = m_NoteStart = false;
  m_PendingPage = m_PendingRange = 0;
  m_FrontMatter = 0;
  m_NumberedPages = false;
  m_LeftFlushPage = false;
  m_Written = 0;
  m_Buffer.clear();
}

// ---- the streams ----

void UEBImporter::print(const char *format, ...) {
  if (!m_Out) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(m_Out, format, args);
  va_end(args);
}

void UEBImporter::setpos(int64_t position) {
  if (m_In) fseeko(m_In, static_cast<off_t>(position), SEEK_SET);
}

void UEBImporter::getpos(int64_t *position) {
  *position = m_In ? static_cast<int64_t>(ftello(m_In)) : 0;
}

int UEBImporter::getc() { return m_In ? std::fgetc(m_In) : EOF; }

void UEBImporter::write(const char *text) {
  m_Buffer += text;
  if (m_Buffer.size() >= 8192) Flush();
}

void UEBImporter::Flush() {
  if (m_Buffer.empty()) return;
  print("%s", m_Buffer.c_str());
  m_Buffer.clear();
}

// ---- the import ----

int UEBImporter::import(FILE *input, FILE *output) {
  Clear();
  m_In = input;
  m_Out = output;

  // The first pass. A carriage return right after a line feed is skipped,
  // and a line feed right after a carriage return ends no second line, so
  // that the counts are those of lines whatever their ends.
  for (int c; (c = getc()) != EOF;) {
    int raw = c;
    if (c == 13) ++m_CR;
    if (c == 10) ++m_LF;
    bool skip = (c == 13 && m_Raw == 10) || (c == 10 && m_Raw == 13);
    m_Raw = raw;
    if (!skip) phase1(c);
  }
  if (m_Column > 0) phase1(10);  // a last line without its line end

  setpos(0);
  m_CROnly = m_CR > 0 && m_LF == 0;
  if (m_Width <= ZOR_UEB_WIDTH) {
    if (m_FF == 0) m_PageMode = 3;
    else if (m_FF < 10 * m_FFAfterLF) m_PageMode = 2;
    else m_PageMode = 1;
    while (readbrl()) {
      lookbrl();
      dobrl();
    }
    if (m_LastPageLeft) {
      lookbrl();
      dobrl();
    }
  }
  CloseCurrentStyle();
  write("\n");
  Flush();

  // An empty file has no lines to count commas over: it is unified English
  // and keeps the template's tables.
  if (m_Lines == 0) return ZOR_UEB_RESULT_UNIFIED;
  if (m_Commas * 100 / m_Lines <= 19) m_B += 250;
  if (m_M > 0) return m_U < 1 ? ZOR_UEB_RESULT_AMERICAN : ZOR_UEB_RESULT_UNIFIED;
  if (m_A < m_B) return ZOR_UEB_RESULT_BRITISH;
  return m_U < 1 ? ZOR_UEB_RESULT_AMERICAN : ZOR_UEB_RESULT_UNIFIED;
}

void UEBImporter::phase1(int c) {
  switch (c) {
    case 44:  // a capital sign: counted, and text of the line
      ++m_Commas;
      ++m_Column;
      m_LineEnd = m_Column;
      m_LastByte = c;
      return;
    case 26:
      m_SawEOFMark = true;
      return;
    case 10:
    case 12:
    case 13:
      if (m_LastByte == '-') ++m_HyphenLines;
      if (m_LineEnd > m_Width) m_Width = m_LineEnd;
      if (c == 12) {
        ++m_FF;
        if (m_Column == 0 && m_Lines > 0) ++m_FFAfterLF;
      }
      ++m_Lines;
      m_Column = m_LineEnd = 0;
      m_LastByte = -1;
      return;
    default:
      ++m_Column;
      if (c > 32) {
        m_LineEnd = m_Column;
        m_LastByte = c;
      }
      return;
  }
}

// ---- reading a page ----

int UEBImporter::readbyte() {
  for (;;) {
    int c = getc();
    if (c == EOF) return -1;
    int previous = m_PrevRaw;
    m_PrevRaw = c;
    if (c == 13) {
      if (m_CROnly) return 10;
      if (previous == 10) continue;  // LF CR: the CR belongs to the line end
    }
    return c;
  }
}

// Reads the next page into the buffer: false at the end of the input (with
// m_LastPageLeft when the last page holds text). A page never passes the
// buffer: its further lines are the next page.
bool UEBImporter::readbrl() {
  getpos(&m_PagePos);
  m_PageStartRaw = m_PrevRaw;
  std::memset(m_Line, 0, sizeof m_Line);
  m_Count = 0;
  m_LastPageLeft = false;
  if (m_Ended) return false;
  ++m_PageNumber;
  int line = 1;
  int length = 0;
  for (;;) {
    int c = readbyte();
    bool ends = c == -1 || c == 10 || c == 12 || c == 26;
    if (c == 0) continue;  // not braille, and it would end the line's text
    if (!ends) {
      // Beyond the buffer only blanks can stand in a file of at most
      // ZOR_UEB_WIDTH cells, and those are stripped below.
      if (length < ZOR_UEB_CHARS) m_Line[line][length++] = static_cast<char>(c >= 96 && c <= 126 ? c - 32 : c);
      continue;
    }
    while (length > 0 && static_cast<unsigned char>(m_Line[line][length - 1]) <= 32) --length;
    m_Line[line][length] = 0;
    m_Count = line;
    if (c == -1 || c == 26) {
      // The rest after an end-of-file mark is not braille; the page before
      // it is written like a last page.
      m_Ended = true;
      for (int i = 1; i <= m_Count; ++i)
        if (m_Line[i][0]) m_LastPageLeft = true;
      return false;
    }
    if (c == 12) {
      if (m_PageMode == 2 && length == 0) m_Count = line - 1;
      return true;
    }
    if (m_PageMode == 3 && line == 25) return true;
    if (line == ZOR_UEB_LINES) return true;
    ++line;
    length = 0;
  }
}

// ---- page analysis ----

void UEBImporter::LineValues(int i) {
  char *s = m_Line[i];
  int end = 0;
  for (int k = 0; s[k]; ++k)
    if (static_cast<unsigned char>(s[k]) > 32) end = k + 1;
  s[end] = 0;  // the text after the end is cut off
  m_Class[i] = 0;
  m_NumberOnly[i] = false;
  m_PrintPage[i] = m_PrintRange[i] = 0;
  if (end == 0) {
    m_Indent[i] = m_End[i] = m_Gap[i] = m_FirstWord[i] = 0;
    return;
  }
  int indent = 0;
  while (s[indent] == ' ') ++indent;
  int word = 0;
  while (s[indent + word] && s[indent + word] != ' ') ++word;
  m_Indent[i] = indent;
  m_End[i] = end;
  m_Gap[i] = m_Width - end;
  m_FirstWord[i] = word;
}

bool UEBImporter::EndedShort(int i) const {
  if (i < 1 || i > m_Count || m_Class[i] != 0 || m_End[i] == 0) return false;
  return m_Line[i][m_End[i] - 1] != '-';
}

int UEBImporter::Indent(int i) const { return i >= 1 && i <= m_Count ? m_Indent[i] : 0; }
int UEBImporter::Gap(int i) const { return i >= 1 && i <= m_Count ? m_Gap[i] : 0; }

bool UEBImporter::Contains(int i, const char *what) const { return std::strstr(m_Line[i], what) != nullptr; }

// The page number at the end of line i: its text in text, the value (-1
// none, 0 a word that does not begin with "#"), the range start in *range.
// The word leaves the line.
int UEBImporter::offpg(int i, char *text, int *range) {
  text[0] = 0;
  *range = 0;
  char *s = m_Line[i];
  int end = m_End[i];
  if (end == 0 || end < m_Width - 1) return -1;
  int start = end;  // 0-based index of the last word
  while (start > 0 && s[start - 1] != ' ') --start;
  // The space right before the word is at column start (1-based).
  if (start < 7 || s[start - 2] != ' ' || s[start - 3] != ' ') return -1;
  std::strncpy(text, s + start, ZOR_UEB_HEAD);
  text[ZOR_UEB_HEAD] = 0;
  int value = text[0] == '#' ? PageValue(text, range) : 0;
  if (text[0] != '#') *range = 0;
  int rest = start;
  while (rest > 0 && s[rest - 1] == ' ') --rest;
  s[rest] = 0;
  if (rest == 0) {
    m_Indent[i] = m_End[i] = m_Gap[i] = m_FirstWord[i] = 0;
    m_Class[i] = 240;
    m_NumberOnly[i] = true;
    return value;
  }
  if (m_Indent[i] < 3 || std::abs(m_Indent[i] - m_Gap[i]) > 2) {
    m_Gap[i] = start - rest;
    m_End[i] = rest;
  }
  return value;
}

// The print page number of a print page indicator line, from its last "#".
int UEBImporter::sppg(int i, int *range) {
  *range = 0;
  const char *hash = std::strrchr(m_Line[i], '#');
  return hash ? PageValue(hash, range) : 0;
}

// A running head as compared: from the first non-space character up to the
// end, the first double space or ZOR_UEB_HEAD characters.
void UEBImporter::HeadOf(const char *line, char *head) {
  while (*line == ' ') ++line;
  int n = 0;
  while (n < ZOR_UEB_HEAD && line[n] && !(line[n] == ' ' && line[n + 1] == ' ')) {
    head[n] = line[n];
    ++n;
  }
  head[n] = 0;
}

// Reads the next two pages for their first lines and comes back to this
// page, read again with its page numbers.
void UEBImporter::checkrh() {
  HeadOf(m_Line[1] + m_Indent[1], m_Head[0]);
  int64_t here = m_PagePos;
  bool ended = m_Ended;
  bool left = m_LastPageLeft;
  int previous = m_PageStartRaw;
  int pages = m_PageNumber;
  m_Head[1][0] = m_Head[2][0] = 0;
  for (int k = 1; k <= 2; ++k) {
    if (m_Ended) break;
    readbrl();
    if (m_Count >= 1) HeadOf(m_Line[1], m_Head[k]);
  }
  m_LineOneIsText = false;
  if (m_Head[1][0] && std::strcmp(m_Head[1], m_Head[2]) == 0) {
    bool same = std::strcmp(m_Head[1], m_Head[0]) == 0;
    // The first running head of the document, on a page whose own line 1
    // is another text (a title, a contents heading): that line is text.
    m_LineOneIsText = !m_HasRunningHeads && !same;
    m_RunningHeadState = !m_HasRunningHeads || !same ? 2 : 1;
    m_HasRunningHeads = true;
  }
  setpos(here);
  m_Ended = false;
  m_PrevRaw = previous;
  m_PageNumber = pages - 1;
  readbrl();
  m_Ended = ended;
  m_LastPageLeft = left;
  for (int i = 1; i <= m_Count; ++i) LineValues(i);
  if (m_Count >= 1) m_TopValue = offpg(1, m_TopText, &m_TopRange);
  if (m_Count > 1) {
    int range = 0;
    m_BottomValue = offpg(m_Count, m_BottomText, &range);
  }
  m_LastValue = m_Count > 1 ? m_BottomValue : m_TopValue;
}

void UEBImporter::EndFrontMatter(int bottom, bool writeBraillePage) {
  CloseCurrentStyle();
  write("|es~mainbody.`|ee~mainbody.`");
  if (writeBraillePage && bottom > 1) {
    Flush();
    print("|pv%i`", bottom);
  }
  m_FrontMatter = 0;
  m_HasRunningHeads = false;
  m_TopPending = false;
}

void UEBImporter::TopOfPage() { write(kTopOfPage); }

void UEBImporter::lookbrl() {
  const int n = m_Count;
  if (n == 0) return;
  // 1. Per-line values.
  for (int i = 1; i <= n; ++i) LineValues(i);

  // 2. Page numbers of the top and the bottom line.
  m_TopValue = offpg(1, m_TopText, &m_TopRange);
  m_BottomValue = -1;
  m_BottomText[0] = 0;
  if (n > 1) {
    int range = 0;
    m_BottomValue = offpg(n, m_BottomText, &range);
  }
  m_LastValue = n > 1 ? m_BottomValue : m_TopValue;

  // 3. Numbering.
  m_PendingRange = m_TopValue > 0 ? m_TopRange : 0;
  if (!m_FrontMatter) {
    if (m_NumberedPages) {
      if (m_TopValue > 0) m_PendingPage = m_TopValue;
    } else if (m_PageNumber <= 2 && m_TopValue > 0 && m_BottomValue > 0) {
      m_NumberedPages = true;
      m_PendingPage = m_TopValue;
      m_A += 10;
    }
  } else if (m_BottomValue > 0) {
    // A page with its braille page number ends the front matter; the pages
    // after it are numbered.
    EndFrontMatter(m_BottomValue, true);
    m_NumberedPages = true;
    if (m_TopValue > 0) m_PendingPage = m_TopValue;
  } else if (!m_NumberedPages && m_TopValue >= 1) {
    EndFrontMatter(m_BottomValue, false);
    m_PendingPage = m_TopValue;
  }

  // 4. Running heads.
  checkrh();

  // 5. Front matter.
  if ((m_BottomText[0] == 'P' || m_BottomText[0] == 'p' || m_BottomText[0] == 'T' || m_BottomText[0] == 't') &&
      m_BottomText[1] == '#')
    m_FrontMatter = 1;
  if (m_TopText[0] == ';' && (m_TopText[1] == 'I' || m_TopText[1] == 'i')) m_FrontMatter = 2;

  // 6. Scores and classes.
  int first = m_HasRunningHeads && !m_LineOneIsText ? 2 : 1;
  for (int i = first; i <= n; ++i) {
    const char *s = m_Line[i];
    m_B += 20 * (CountOf(s, "N\\R ") + CountOf(s, "L\\R ") + CountOf(s, "V\\R "));
    m_U += CountOf(s, " TO ") + CountOf(s, " INTO ") + CountOf(s, " BY ");
    m_U -= CountOf(s, " 96") + CountOf(s, " 6");
    if (const char *p = std::strstr(s, ",+"))
      if (std::strstr(p + 2, ",+") || std::strchr(p + 2, '"')) m_B += 50;
    if (const char *p = std::strstr(s, "_+"))
      if (std::strstr(p + 2, "_:")) m_A += 50;

    int indent = m_Indent[i], gap = m_Gap[i];
    int &cls = m_Class[i];
    if (i == 1) {
      if (m_End[1] == 0) cls = 240;
      else if (indent > 3 && std::abs(indent - gap) < 3) cls = 255;
    } else if (m_Class[i - 1] != 0 && indent > 3 && std::abs(indent - gap) < 2) {
      cls = 255;
    }
    if (indent > 10 && s[indent] == '"' && s[indent + 1] == '3') {
      cls = 235;
      m_B += 100;
      m_PrintPage[i] = sppg(i, &m_PrintRange[i]);
    }
    if (indent == 5 && Indent(i + 1) == 5) cls = 0;
    if (cls == 0 && i < n && m_FirstWord[i + 1] >= gap) cls = 1;
    if (m_FirstWord[i] == 0) cls = 240;
    if (std::strstr(s, "\"\"") || (m_A < m_B && (std::strstr(s, "''''") || std::strstr(s, " ---")))) {
      // A note block: this line and those above it up to the block's
      // start; a block already begun above goes on. A line above that ended
      // short of the margin ended its own block (a paragraph before a
      // contents entry with guide dots): the block starts below it.
      cls = 50;
      int top = i;
      int j = i - 1;
      while (j >= 1 && m_Class[j] != 50 && m_Class[j] != 51 && m_Class[j] != 240 && m_Class[j] != 255 &&
             !EndedShort(j)) {
        m_Class[j] = 50;
        top = j--;
      }
      if (!(j >= 1 && (m_Class[j] == 50 || m_Class[j] == 51))) m_Class[top] = 51;
    }
    if (indent == 6 && std::strstr(s, ",'")) cls = 72;
    if (indent == 0 && m_End[i] == m_Width && std::strstr(s, "                    ")) cls = 73;
    if (m_NumberedPages && indent == 0 && m_Width < m_End[i] + 2 && std::strstr(s, "--------")) {
      cls = 235;
      m_PrintPage[i] = sppg(i, &m_PrintRange[i]);
      m_A += 100;
    }
    if (std::strstr(s, "99 99 99")) cls = 231;
    if (std::strstr(s, " 333333333333")) {
      cls = 232;
      m_B += 4;
    }
    if (std::strstr(s, " 111111111111")) {
      cls = 233;
      m_B += 2;
    }
    if (indent == 0) {
      if (std::strstr(s, "777777777777777777777")) cls = 236;
      if (std::strstr(s, "GGGGGGGGGGGGGGGGGGGGG")) cls = 237;
    }
    if (std::strstr(s, "63333333333333333334")) {
      cls = 236;
      m_B += 4;
    }
    if (std::strstr(s, "H333333333333333333J")) {
      cls = 237;
      m_B += 4;
    }
  }

  // 7. The bottom line and the end of the text.
  if (m_Indent[n] > 33 && m_LastValue != 0) m_Class[n] = 240;
  int last = m_FrontMatter == 1 ? n - 1 : n;
  while (last >= 1 && m_Class[last] == 240) --last;
  if (last >= 1 && n - last >= 4) m_Class[last + 1] = 241;

  // 8. A front-matter page after a left-flush block.
  bool topWritten = false;
  if (m_FrontMatter && m_LeftFlushPage) {
    TopOfPage();
    topWritten = true;
  }

  // 9. British pages: line 1 is the running head.
  int from = first;
  if (m_A < m_B) {
    m_Class[1] = 40;
    if (from < 2) from = 2;
  }

  // 10. A left-flush block (a title page).
  m_LeftFlushPage = false;
  bool centred = true, text = false;
  int wide = 0;
  for (int i = from; i <= n - 1; ++i) {
    if (m_Class[i] < 240) {
      if (std::abs(m_Indent[i] - m_Gap[i]) > 2) centred = false;
      if (m_End[i] > 0) text = true;
    }
    if (m_Indent[i] > 5) ++wide;
  }
  if (centred && text && wide >= 2) {
    CloseCurrentStyle();
    if (!topWritten) TopOfPage();
    if (!m_FrontMatter) m_FrontMatter = 2;
    m_HasRunningHeads = false;
    m_LeftFlushPage = true;
    int to = n;
    while (to >= from && m_Class[to] == 240) --to;
    for (int i = from; i <= to; ++i) m_Class[i] = 254;
  }
}

// ---- writing ----

void UEBImporter::brlpg(int number, char *buffer) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", number < 0 ? 0 : number);
  char *out = buffer;
  *out++ = '#';
  for (const char *d = digits; *d; ++d) *out++ = *d == '0' ? 'J' : static_cast<char>('A' + (*d - '1'));
  *out = 0;
}

void UEBImporter::PrintPageNumber(int number, int range, bool embed) {
  char page[16], start[16];
  brlpg(number, page);
  if (range > 0) {
    brlpg(range, start);
    write("|es~refpagenumber.`");
    write(start);
    write("|lec`");
    write(page);
    write("|ee~refpagenumber.`");
  } else if (embed) {
    write("|es~refpagenumberembed`");
    write(page);
    write("|ee~refpagenumberembed`");
  } else {
    write("|es~refpagenumber.`");
    write(page);
    write("|ee~refpagenumber.`");
  }
}

void UEBImporter::para_name_start(int style) {
  if (const char *code = StartCode(style)) write(code);
}

void UEBImporter::para_name_finish(int style) {
  if (m_Italic) write("|fte~i`");
  if (m_Bold) write("|fte~b`");
  m_Italic = m_Bold = 0;
  if (const char *code = EndCode(style)) write(code);
}

void UEBImporter::CloseCurrentStyle() {
  para_name_finish(m_Style);
  m_Style = 0;
  m_Items = 0;
}

void UEBImporter::stylename(int style) {
  if (m_TopPending) {
    CloseCurrentStyle();
    TopOfPage();
    m_TopPending = false;
  }
  m_Space = false;
  if (m_A > m_B && m_RunningHeadState == 2 && style != 1 && style != 40 && style != 99) {
    char head[ZOR_UEB_HEAD + 1];
    std::memcpy(head, m_Head[1], sizeof head);
    write("|es~runninghead.`");
    write(head);
    write("|ee~runninghead.`\n");
    m_RunningHeadState = 0;
  }
  if (m_Italic) write("|fte~i`");
  if (m_Bold) write("|fte~b`");
  m_Italic = m_Bold = 0;
  if (style == 4 && m_Style == 4) {
    write("|<");
    return;
  }
  CloseCurrentStyle();
  if (style != 0) {
    para_name_start(style);
    m_Style = style;
  }
}

void UEBImporter::dobrl() {
  const int n = m_Count;
  if (n == 0) return;
  bool lineOne = false;
  if (m_RunningHeadState == 2 && m_A >= m_B) {
    stylename(40);
    if (m_LineOneIsText) {
      // The head begins on the next page; this page's line 1 is its text.
      write(m_Head[1]);
      write("\n");
      lineOne = true;
    } else {
      lineout(1);
    }
    m_HasRunningHeads = true;
    m_RunningHeadState = 0;
    m_A += 10;
  }
  int from = m_HasRunningHeads && !lineOne ? 2 : 1;
  const char *first = m_Line[1];
  while (*first == ' ') ++first;
  if (m_A < m_B && *first == '#') {
    from = 2;
    m_Class[1] = 40;
  }
  for (int i = from; i <= n; ++i) dobrlline(i);
}

void UEBImporter::dobrlline(int i) {
  const int cls = m_Class[i];
  const int i0 = m_Indent[i], i1 = Indent(i + 1), i2 = Indent(i + 2);
  const int g0 = m_Gap[i], g1 = Gap(i + 1);
  const bool british = m_A < m_B;
  const bool noteStart = m_NoteStart;
  m_NoteStart = false;
  auto style = [&](int s, int expect) {
    stylename(s);
    lineout(i);
    m_InParagraph = true;
    m_Expect = expect;
  };
  auto go_on = [&]() { lineout(i); };

  // 1.
  if (m_FrontMatter == 1 && i >= m_Count - 1 && i0 > 34) return;
  // 2.
  if (cls == 0 && m_End[i] == 0) {
    if (m_Style >= 10 && m_Style <= 15) {
      m_Class[i] = 240;
      m_InParagraph = true;
      m_Expect = 500;
    } else {
      m_InParagraph = false;
    }
    return;
  }
  // 3.
  if (noteStart && i0 < 13 && m_End[i] > 0) return style(i0 / 2 + 10, -1);
  // 4.
  if (cls == 235) {
    char page[16];
    brlpg(m_PrintPage[i], page);
    if (m_Items > 0) {
      write("|es~refpagenumberembed`");
      write(page);
      // The space between the lines stays after the number: without it the
      // words on either side of the page turn run together.
      write("|ee~refpagenumberembed`");
    } else {
      CloseCurrentStyle();
      write("\n|es~refpagenumber.`");
      write(page);
      write("|ee~refpagenumber.`");
    }
    m_PendingPage = m_PendingRange = 0;
    return;
  }
  // 5.
  if (cls == 73) {
    style(73, m_Expect);
    m_InParagraph = false;
    return;
  }
  if (cls == 72) return style(72, 4);
  // 6.
  if (m_A > m_B && (cls == 236 || cls == 237)) {
    CloseCurrentStyle();
    write("\n|es~leftflush.`|es~brlinline`");
    write(cls == 237 ? "gggggggggggggggggggggggggggggggggggggggg" : "7777777777777777777777777777777777777777");
    write("|ee~brlinline`|ee~leftflush.`\n");
    m_InParagraph = false;
    return;
  }
  // 7.
  switch (cls) {
    case 231:
      write("|es~leftflush.`7,text ,box7|ee~leftflush.`\n");
      m_InParagraph = false;
      return;
    case 232:
    case 233:
      CloseCurrentStyle();
      write("\n|es~centered.`|es~brlinline`");
      write(cls == 232 ? "333333333333" : "111111111111");
      write("|ee~brlinline`|ee~centered.`\n");
      m_InParagraph = false;
      return;
    case 236:
    case 237:
      if (british) {
        CloseCurrentStyle();
        write("\n|es~centered.`|es~brlinline`");
        write(cls == 236 ? "63333333333333333334" : "h333333333333333333j");
        write("|ee~brlinline`|ee~centered.`\n");
        m_InParagraph = false;
        return;
      }
      break;  // A = B: an ordinary line
    case 240:
      // A line that held only the page number is the page's furniture: a
      // paragraph runs on over it into the next page.
      if (m_NumberOnly[i]) return;
      CloseCurrentStyle();
      m_InParagraph = false;
      return;
    case 241:
      m_TopPending = true;
      m_InParagraph = false;
      return;
  }
  // 8.
  if (m_InParagraph) {
    if (m_Expect == 500) return go_on();
    if (british && i0 == 2 && i1 == 0 && i2 == 0) return style(3, 0);
    // A line that ended short of the margin (its next word would have fitted)
    // ended its block: the next line at the margin is no runover but a list
    // item, or the next of them.
    if (!british && (cls == 0 || cls == 1) && i0 == 0 && m_Expect == 0 && EndedShort(i - 1)) return style(4, 2);
    // The first line of a block of contents entries (or notes) starts it,
    // even where it stands at the paragraph's runover indent.
    if (cls == 51) return style(i0 / 2 + 10, -1);
    if (m_Expect == i0) return go_on();
    if (i0 == 4) {
      if (british && m_Style == 4) return style(4, 0);
      if (i1 == 6) return style(9, 6);
      if (british && (i1 == 0 || (i1 == 4 && i2 == 0))) return style(4, 0);
      if (!british && i1 == 0 && i2 == 0) return style(3, 0);
    }
    if (i0 == 0 && i1 == 2) return style(4, 2);
    if (british && i0 == 8 && (m_Expect == 4 || i1 == 4)) return style(31, 4);
    if (british && i0 == 6 && (m_Expect == 4 || i1 == 4)) return style(29, 4);
    if (i0 == 6 && (i1 == 4 || Contains(i, "      77 "))) return style(32, 4);
    if (i0 == 4) {
      if (m_A > m_B) {
        if (m_Style == 19) {
          go_on();
          m_Expect = 4;
          return;
        }
        if (i1 == 4) return style(19, 4);
        if (m_Expect == 4) return go_on();
      } else if (m_Expect == 4) {
        return go_on();
      }
    }
    if (cls == 50) return go_on();
    if (cls == 51) return style(i0 / 2 + 10, -1);
    if (cls == 254) {
      write("|l`");
      go_on();
      m_Expect = -1;
      return;
    }
    if (cls == 255) return style(1, -1);
    if (i0 == 0 && i1 == 2) return style(4, 2);
    if (i0 == 2) return style(3, 0);
    if (i0 == 4) return style(9, 6);
    if (i0 == 0 && i1 == 0) return style(4, 2);
    return style(99, 0);
  }
  // 9.
  if (i0 == 4 && i1 == 6) return style(9, 6);
  if (i0 == 0 && i1 == 0 && i2 == 0 && g0 <= 7 && g1 <= 7) return style(3, 0);
  if (cls == 50) return go_on();
  if (cls == 51) return style(i0 / 2 + 10, -1);
  if (cls == 254) return style(25, -1);
  if (cls == 255) return style(1, -1);
  if (cls == 0 && i0 == 0) return i1 == 2 ? style(4, 2) : style(3, 0);
  switch (i0) {
    case 2: return style(3, 0);
    case 4: return style(2, 4);
    case 6: return style(8, 6);
    case 8:
      if (i1 == 4 && british) return style(31, 0);
      break;
    case 0:
      if (i1 == 0 || i1 == 2) return style(4, 2);
      break;
  }
  style(99, 0);
}

// Emphasis at a word start: at is the start of the run of spaces or the
// single hyphen before the word (or the word itself at a line's start).
// The position after what was written is returned; at when the text is
// left to lineout.
int UEBImporter::emphasis_all(const char *s, int at, int end) {
  int q = at;
  if (q < end && s[q] == '-') ++q;
  else
    while (q < end && s[q] == ' ') ++q;
  for (const char *open : {"7", ",7", "8", "08"})
    if (StartsWith(s + q, open)) {
      q += static_cast<int>(std::strlen(open));
      break;
    }
  for (const char *joined : {"6", "96", "0"})
    if (StartsWith(s + q, joined)) {
      q += static_cast<int>(std::strlen(joined));
      break;
    }
  // 1 italic word, 2 italic passage, 3 bold word, 4 bold passage
  int kind = 0, length = 0;
  if (StartsWith(s + q, "_..")) kind = 4, length = 3;
  else if (StartsWith(s + q, "_.")) kind = 3, length = 2;
  else if (StartsWith(s + q, "..")) kind = 2, length = 2;
  else if (StartsWith(s + q, ".")) kind = 1, length = 1;
  const bool italic = kind == 1 || kind == 2, bold = kind == 3 || kind == 4;
  const bool word = kind == 1 || kind == 3;
  const int after = q + length;
  auto before = [&]() {
    char text[ZOR_UEB_CHARS + 1];
    int n = q - at;
    std::memcpy(text, s + at, static_cast<size_t>(n));
    text[n] = 0;
    write(text);
    m_Written += n;
  };

  if (!m_Italic && italic) {
    before();
    write("|fts~i`");
    m_Italic = word ? 1 : 2;
    return after;
  }
  if (!m_Bold && bold) {
    before();
    write("|fts~b`");
    m_Bold = word ? 1 : 2;
    return after;
  }
  if (m_Italic == 1) {
    if (kind == 1) {
      before();
      return after;
    }
    if (kind == 2) {
      write("|fte~i`");
      before();
      write("|fts~i`");
      m_Italic = 2;
      return after;
    }
    write("|fte~i`");
    m_Italic = 0;
    return at;
  }
  if (m_Bold == 1) {
    if (kind == 3) {
      before();
      return after;
    }
    if (kind == 4) {
      write("|fte~b`");
      before();
      write("|fts~b`");
      m_Bold = 2;
      return after;
    }
    write("|fte~b`");
    m_Bold = 0;
    return at;
  }
  if (m_Italic == 2 && kind == 1) {
    before();
    m_Italic = 1;
    return after;
  }
  if (m_Bold == 2 && bold) {
    before();
    m_Bold = 1;
    return after;
  }
  return at;
}

void UEBImporter::lineout(int i) {
  const char *s = m_Line[i];
  const int end = static_cast<int>(std::strlen(s));
  const int cls = m_Class[i];
  m_Written = 0;

  // 1. The pending print page number. While a new running head waits to be
  // written the number waits too, for the first line of text after the head:
  // dropped there, the print page would be lost from the document.
  // (British pages never write their heads that way, so nothing waits there.)
  const bool headWaits = m_RunningHeadState == 2 && m_A >= m_B;
  if (m_PendingPage > 0 && !headWaits) {
    bool embed = m_PendingRange == 0 && m_Items > 0;
    PrintPageNumber(m_PendingPage, m_PendingRange, embed);
    // A space parts the number from the text, also at a new item: without
    // it the words on either side of the page turn run together.
    if (embed) m_Space = true;
    ++m_Written;
  }
  if (!headWaits) m_PendingPage = m_PendingRange = 0;

  // 2.
  if (m_Space) {
    write(" ");
    ++m_Written;
  }
  m_Space = true;

  // 3.
  int p = m_Indent[i] < end ? m_Indent[i] : end;
  if (!m_Math) p = emphasis_all(s, p, end);
  if (StartsWith(s + p, "55 ")) {
    write("--");
    m_Written += 2;
    p += 2;
  } else if (StartsWith(s + p, "77 ")) {
    write("|es~brlinline`77|ee~brlinline`");
    m_Written += 2;
    p += 2;
  }
  if (std::strstr(s, "_%_:")) {
    ++m_M;
    m_B -= 500;
  }

  // 4.
  char one[2] = {0, 0};
  while (p < end) {
    const char c = s[p];
    if (cls == 50 || cls == 51) {
      const char *mark = nullptr;
      int skip = 0;
      if (m_A > m_B && c == ' ' && s[p + 1] == ' ' && s[p + 2] == '#') {
        mark = "\".";
        skip = 1;
      } else if (c == ' ' && s[p + 1] == '"' && s[p + 2] == '"') {
        mark = "\".";
        skip = 1;
        while (s[p + skip] == '"') ++skip;
        m_A += 2;
      } else if (m_A < m_B && c == ' ' && s[p + 1] == '\'' && s[p + 2] == '\'') {
        mark = "''";
        skip = 1;
        while (s[p + skip] == '\'') ++skip;
      } else if (m_A < m_B && c == ' ' && s[p + 1] == '-' && s[p + 2] == '-') {
        mark = "--";
        skip = 1;
        while (s[p + skip] == '-') ++skip;
      }
      if (mark) {
        write(" |fr;p~");
        write(mark);
        write("`");
        m_Written += 1;
        m_NoteStart = true;
        p += skip;
        continue;
      }
    }
    if (cls == 73 && c == ' ' && s[p + 1] == ' ') {
      write(" ");
      ++m_Written;
      while (p < end && s[p] == ' ') ++p;
      continue;
    }
    if (!m_Math) {
      if (c == ' ') {
        int q = emphasis_all(s, p, end);
        if (q != p) {
          p = q;
          continue;
        }
      } else if (c == '-' && p + 1 < end) {
        int q = p;
        if (!m_Italic && !m_Bold) {
          q = emphasis_all(s, p, end);
        } else if (m_Italic && s[p + 1] == '.') {
          bool open = m_Italic != 0;
          q = emphasis_all(s, p, end);
          if (open && !m_Italic && !m_Bold && q == p) q = emphasis_all(s, p, end);
        }
        if (q != p) {
          p = q;
          continue;
        }
      }
      if (m_Italic == 2 && c == '.' && s[p + 1] == '\'') {
        write("|fte~i`");
        m_Italic = 0;
        m_B += 10;
        p += 2;
        continue;
      }
      if (m_Italic && c == '.' && p > 0 && s[p - 1] == '6') {
        ++p;
        continue;
      }
    }
    if (m_M > 0) {
      if (StartsWith(s + p, " _:")) {
        write("|ee~math`");
        m_Math = false;
        p += 3;
        continue;
      }
      if (StartsWith(s + p, "_%_:")) {
        p += 4;
        continue;
      }
      if (StartsWith(s + p, "_% ")) {
        write("|es~math`");
        m_Math = true;
        p += 3;
        continue;
      }
    }
    if (!m_Math && !m_Code && c == '_' && (s[p + 1] == '>' || s[p + 1] == '+' || s[p + 1] == '*')) {
      write("|es~cbcinline`");
      m_Code = true;
    }
    if (m_Code) {
      if (c == ':' && p >= 2 && s[p - 2] == '_') {
        write(":|ee~cbcinline`");
        ++m_Written;
        m_Code = false;
        ++p;
        continue;
      }
      if (c == '_' && s[p + 1] == '&' && p + 2 == end) {
        p += 2;
        continue;
      }
    }
    if (c == '-' && p == end - 1) {
      write("-");
      ++m_Written;
      m_Space = false;
      if ((p == 0 || s[p - 1] != '-') && static_cast<long>(m_HyphenLines) * 1000 <= 5L * m_Lines) write("-");
      ++p;
      continue;
    }
    if (c == ',' && s[p + 1] == '\'' && (cls == 72 || cls == 0)) {
      write("|es~brlinline`,'|ee~brlinline`");
      m_Written += 2;
      p += 2;
      continue;
    }
    unsigned char u = static_cast<unsigned char>(c);
    one[0] = static_cast<char>(u >= 96 && u <= 125 ? u - 32 : u);
    write(one);
    ++m_Written;
    ++p;
  }

  // 5.
  if (m_Written > 0) {
    write("\n");
    ++m_Items;
  }
}
