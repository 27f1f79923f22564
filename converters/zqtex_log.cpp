// The parse log, the macro store and the theorem store.
#include "converters/zqtex_log.h"

#include "converters/zqtex_grammar.h"
#include "converters/zqtex_node.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Formats parser errors and translation messages, and keeps linked lists of macros and of
// theorem-like environments. A syntax error is formatted and written at once. A translation
// message starts as a record whose text still holds placeholders; records can be chained in order,
// and MsgToLog fills the placeholders in once the output line is known. Both paths end in Write,
// which falls back to the dump file. The two stores push new entries at the head and search from
// there, so a lookup meets the latest definition first. Dup gives records and entries their own
// heap copies, released with free.
static char *Dup(const char *text) {
  if (!text) return nullptr;
  char *copy = strdup(text);
  if (!copy) throw std::bad_alloc();
  return copy;
}

// ---- LogFiler ----

static const char *const kSrcMessages[12] = {
    "Bad syntax for a template element",
    "Unknown template element encountered",
    "Literal expected",
    "Undefined token encountered",
    "Run starting literal expected",
    "Unexpected end of delimited run",
    "Unexpected end of input",
    "Missing bucket object",
    "Missing variable object",
    "Missing list counter object",
    "Parameter expected",
    "Bad parameter list",
};

// The position in this table is the message number less one, so entries may not be reordered or
// removed without changing the numbers callers pass; GetMsgStr holds the matching upper bound of
// 43.
static const char *const kLogMessages[43] = {
    "ERROR:Line overflow in Nemeth output",
    "WARNING:Line break occurred in a spatial layout",
    "ERROR: layout won't fit on Braille page",
    "ERROR: keyed object won't fit on Braille page",
    "Lookup failed, Nemeth.gmr, big operator",
    "Lookup failed, Nemeth.gmr, TEXT object",
    "ERROR: TEXT accent not implemented",
    "ERROR: no Nemeth instructions for TEXT structure",
    "Generic translation of TEXT structure",
    "Lookup failed, Nemeth.gmr, TEXT object",
    "ERROR:Numerator of spatial fraction is too wide",
    "ERROR:Denominator of spatial fraction is too wide",
    "ERROR:Table with \\cline not fully implemented",
    "ERROR:Tables with \\multicolumn{2} not implemented",
    "Stacked right subscript moved to bottom",
    "Stacked right superscript moved to top",
    "ERROR:Lookup failed, Nemeth.gmr, MATH symbol",
    "Lookup failed, Nemeth.gmr, named function",
    "Lookup failed, Nemeth.gmr, spacing object",
    "Stacked script found - no Nemeth",
    "Generic translation of MATH structure",
    "No Nemeth for MATH object",
    "Lookup failed, Nemeth.gmr, fence object",
    "Lookup failed, Nemeth.gmr, decoration",
    "Warning:Decoration, part is missing",
    "Lookup failed, Nemeth.gmr, accent",
    "ERROR:Keyed Eqnarray layout not implemented",
    "ERROR:Eqnarray layout as list not implemented",
    "WARNING:Eqnarray folded a spatial cell",
    "ERROR:Eqnarray too tall for Braille page",
    "ERROR:Eqnarray too wide for Braille page",
    "ERROR:Matrix too wide for keying entries",
    "ERROR:Matrix layout as list not implemented",
    "WARNING:Matrix folded a spatial cell",
    "ERROR:Matrix too tall for Braille page",
    "ERROR:Matrix too wide for Braille page",
    "ERROR:Table too wide for keying entries",
    "ERROR:Table layout as list not implemented",
    "WARNING:Table folded a spatial cell",
    "ERROR:Table too tall for Braille page",
    "ERROR:Table too wide for Braille page",
    "WARNING:Encountered a wide table",
    "Lookup failed, Nemeth.gmr, TEXT symbol",
};

const char *LogFiler::IDtoSrcMsg(int code) {
  return code >= 1 && code <= 12 ? kSrcMessages[code - 1] : nullptr;
}

const char *LogFiler::GetMsgStr(int number) {
  return number >= 1 && number <= 43 ? kLogMessages[number - 1] : nullptr;
}

// The % fields stay in the record's text until MsgToLog replaces them, so their spelling here must
// match the patterns there exactly.
const char *LogFiler::GetSuffixStr(int type) {
  if (type == 1) return " (out~%DST_LINE).";
  if (type == 2) return ": %SRC_TOKN (tex@%SRC_LINE,out~%DST_LINE ).";
  return nullptr;
}

// The sum is cut to 16 bits, so it wraps to 0 after 65535 items.
uint16_t LogFiler::GetLogMsgCount(const LogFiler *log) {
  return log ? uint16_t(log->srcErrors_ + log->messages_) : 0;
}

// Only text that reaches the log file is counted; what goes to the dump file instead leaves both
// counters alone. The flush after each item keeps the log complete up to the last message if the
// program stops abruptly.
void LogFiler::Write(const char *text, bool srcError) {
  if (file_) {
    fputs(text, file_);
    fflush(file_);
    if (srcError)
      srcErrors_++;
    else
      messages_++;
  } else {
    DumpLine(text);
  }
}

void LogFiler::LogSrcError(int code, const char *detail, const char *srcLine,
                           uint16_t column, uint64_t lineNum) {
  const char *message = IDtoSrcMsg(code);
  if (!message) return;
  std::string out;
  char head[160];
  unsigned long line = static_cast<unsigned long>(lineNum);
  // A null detail or a zero line number drops that part of the heading. The detail is appended to
  // the string rather than formatted into head, so its length is not bound by the 160 bytes.
  if (detail && lineNum) {
    snprintf(head, sizeof head, "\nline %lu, %s: ", line, message);
    out = head;
    out += detail;
    out += '\n';
  } else if (detail) {
    out = "\n";
    out += message;
    out += ": ";
    out += detail;
    out += '\n';
  } else if (lineNum) {
    snprintf(head, sizeof head, "\nline %lu, %s\n", line, message);
    out = head;
  } else {
    out = "\n";
    out += message;
    out += '\n';
  }
  if (srcLine) {
    const size_t len = strlen(srcLine);
    // The column may lie past the end of the line; the clamped copy is used wherever characters
    // before the problem are taken.
    const size_t col = std::min<size_t>(column, len);
    std::string first;
    if (column >= 61) {
      first = "...";
      // Keeps just the 40 characters before the problem. For column 100 in a line of 200, from is
      // 60 and first becomes "..." plus characters 60 to 99, 43 in all.
      size_t from = col > 40 ? col - 40 : 0;
      first.append(srcLine + from, col - from);
    } else {
      first.assign(srcLine, col);
    }
    out += first;
    out += '\n';
    if (column < len) {
      // The rest of the line starts under the point where the problem was.
      size_t room = first.size() < 126 ? 126 - first.size() : 0;
      // Pads by the length of what was printed, not by the column, so the two pieces line up after
      // a cut as well. With 43 characters printed, room is 83, and both rows stay within 126
      // characters.
      out.append(first.size(), ' ');
      out.append(srcLine + column, std::min(len - column, room));
      out += '\n';
    }
  }
  Write(out.c_str(), true);
}

// The record is made and counted even when message is null; its text then stays null, prefix and
// suffix are ignored, and MsgToLog writes nothing for it. A token longer than 31 characters is cut
// to fit.
tagLOG_MSG_REC *LogFiler::MakeLogMsg(const char *prefix, const char *message,
                                     const char *suffix, const char *srcToken,
                                     uint64_t srcLine) {
  tagLOG_MSG_REC *r = static_cast<tagLOG_MSG_REC *>(calloc(1, sizeof(tagLOG_MSG_REC)));
  if (!r) throw std::bad_alloc();
  r->srcLine = srcLine;
  if (srcToken) snprintf(r->srcToken, sizeof r->srcToken, "%s", srcToken);
  if (message) {
    std::string t = prefix ? prefix : "";
    t += message;
    if (suffix) t += suffix;
    r->text = Dup(t.c_str());
  }
  made_++;
  return r;
}

// The new record goes to the end of list, and the returned pointer is the head to keep: the old
// head, or the new record when list was null. An unknown number still adds a record, one without
// text.
tagLOG_MSG_REC *LogFiler::AppendLogMsg(tagLOG_MSG_REC *list, int number, int suffixType,
                                       const char *srcToken, uint64_t srcLine) {
  tagLOG_MSG_REC *r =
      MakeLogMsg(nullptr, GetMsgStr(number), GetSuffixStr(suffixType), srcToken, srcLine);
  return AppendMsgs(r, list);
}

// Mind the order of the arguments: a is hung after the last record of b, and b's head is returned.
// The two must be separate lists, since joining a list to itself would close it into a ring.
// Either may be null.
tagLOG_MSG_REC *LogFiler::AppendMsgs(tagLOG_MSG_REC *a, tagLOG_MSG_REC *b) {
  if (!b) return a;
  tagLOG_MSG_REC *last = b;
  while (last->next) last = last->next;
  last->next = a;
  return b;
}

void LogFiler::DisposeLogMsgs(tagLOG_MSG_REC *list) {
  while (list) {
    // The link has to be read before the record holding it is freed.
    tagLOG_MSG_REC *next = list->next;
    free(list->text);
    free(list);
    list = next;
  }
}

// Replaces every occurrence, searching on after each replacement so that a
// replacement holding the pattern (a source token may) cannot loop.
static void ReplaceEach(char *text, const char *pattern, const char *replacement) {
  size_t pos = 0;
  const size_t rl = strlen(replacement);
  while (char *hit = strstr(text + pos, pattern)) {
    size_t at = size_t(hit - text);
    // StrReplace replaces the first occurrence; give it the text from here on.
    char tail[256];
    snprintf(tail, sizeof tail, "%s", hit);
    // Works on a copy from the hit onward, so the text before it counts separately towards the 255
    // bytes. When the result would not fit, text is left as it is from this hit on, with the
    // remaining placeholders in place.
    if (at + strlen(tail) - strlen(pattern) + rl > 255 || !StrReplace(tail, pattern, replacement))
      return;
    memcpy(hit, tail, strlen(tail) + 1);
    // Moves past the inserted text, which is what keeps it from being scanned again.
    pos = at + rl;
  }
}

void LogFiler::MsgToLog(const tagLOG_MSG_REC *record, uint64_t outputLine) {
  handled_++;
  if (!record || !record->text) return;
  char text[256];
  snprintf(text, sizeof text, "%s", record->text);
  char number[24];
  ReplaceEach(text, "%SRC_TOKN", record->srcToken);
  snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(record->srcLine));
  ReplaceEach(text, "%SRC_LINE", number);
  // Output lines are passed counting from 0 and printed counting from 1.
  snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(outputLine + 1));
  ReplaceEach(text, "%DST_LINE", number);
  std::string line = text;
  line += '\n';
  Write(line.c_str(), false);
}

// ---- MacroStore ----

MacroStore::~MacroStore() { ClearScope(0); }

void MacroStore::AddMacro(const char *name, const char *body, int16_t paramCount,
                          uint16_t scope) {
  if (!name) return;
  Macro *m = static_cast<Macro *>(calloc(1, sizeof(Macro)));
  if (!m) throw std::bad_alloc();
  m->name = Dup(name);
  m->body = Dup(body ? body : "");
  m->params = paramCount;
  // The body overrides paramCount as soon as it holds "#1". The run ends at the first missing
  // number, so "#1+#3" gives 1, while a body without "#1" keeps the count passed in.
  for (int k = 1; k <= 9; k++) {
    char ref[3] = {'#', char('0' + k), '\0'};
    if (!strstr(m->body, ref)) break;
    m->params = int16_t(k);
  }
  m->scope = scope;
  m->next = first_;
  first_ = m;
}

// The returned body belongs to the store and is valid until ClearScope(0) or the destructor frees
// it. On a miss paramCount is left unwritten.
const char *MacroStore::GetMacroDef(const char *name, int16_t *paramCount) const {
  if (!name) return nullptr;
  for (const Macro *m = first_; m; m = m->next)
    if (strcmp(m->name, name) == 0) {
      if (paramCount) *paramCount = m->params;
      return m->body;
    }
  return nullptr;
}

void MacroStore::ClearScope(uint16_t scope) {
  if (scope != 0) return;
  while (first_) {
    Macro *next = first_->next;
    free(first_->name);
    free(first_->body);
    free(first_);
    first_ = next;
  }
}

// ---- NewTheoremStore ----

// Splits a predefined entry "name,shared counter,caption,within" (the last
// field is all text after the third comma); blank fields are absent.
static std::string Field(const std::string &text, size_t &pos, bool last) {
  size_t stop = last ? std::string::npos : text.find(',', pos);
  std::string f = pos <= text.size() ? text.substr(pos, stop == std::string::npos
                                                             ? std::string::npos
                                                             : stop - pos)
                                     : std::string();
  // After the last field pos is one past the length, which makes every further call return an
  // empty string. So "lemma,thm" yields two names and then two blanks, without an index out of
  // range.
  pos = stop == std::string::npos ? text.size() + 1 : stop + 1;
  size_t b = f.find_first_not_of(" \t");
  size_t e = f.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : f.substr(b, e - b + 1);
}

NewTheoremStore::NewTheoremStore(Grammar &grammar) : grammar_(&grammar) {
  // Each group number gives a key such as "5.309.0"; groups the grammar has no entry for are
  // skipped, so gaps in the range do no harm.
  for (uint16_t g = 309; g <= 328; g++) {
    char key[24];
    UidsTozuID(5, g, 0, key);
    const char *uid = nullptr, *def = nullptr;
    if (!grammar.GetGrammarDataFromName(key, uint16_t(strlen(key)), "TEXT", &uid, &def) ||
        !def)
      continue;
    // Reads at most 127 bytes of the definition, stopping earlier at a zero.
    std::string text(def, strnlen(def, 127));
    size_t pos = 0;
    std::string name = Field(text, pos, false);
    std::string shared = Field(text, pos, false);
    std::string caption = Field(text, pos, false);
    std::string within = Field(text, pos, true);
    // The entry lists the shared counter before the caption, but AddNewTheorem takes the caption
    // first. Entries with a blank name or caption are refused there.
    AddNewTheorem(0, name.c_str(), caption.c_str(), shared.empty() ? nullptr : shared.c_str(),
                  within.empty() ? nullptr : within.c_str());
  }
  grammar.SetTheoremStore(this);
}

NewTheoremStore::~NewTheoremStore() {
  // Another store may have registered since, and its registration must not be wiped out.
  if (grammar_->GetTheoremStore() == this) grammar_->SetTheoremStore(nullptr);
  ClearScope(0);
}

// The name goes in three times around 69 fixed characters, so the longest name allowed gives 69 +
// 3 * 62 = 255. Changing the fixed text means working out kNameMax again.
char *NewTheoremStore::MakeTemplate(const char *name) const {
  if (!name || !*name || strlen(name) > kNameMax) return nullptr;
  std::string t = "!\\begin{";
  t += name;
  t += "}!OPTPARAM(5.329.2,TEXT)BUCKET(5.329.3,TEXT,,,\\end{";
  t += name;
  t += "})!\\end{";
  t += name;
  t += "}!";
  return Dup(t.c_str());
}

void NewTheoremStore::AddNewTheorem(uint16_t scope, const char *name, const char *caption,
                                    const char *sharedCounter, const char *withinCounter) {
  // A record is never made from missing texts.
  if (!name || !*name || !caption || !*caption || strlen(name) > kNameMax) return;
  Theorem *t = static_cast<Theorem *>(calloc(1, sizeof(Theorem)));
  if (!t) throw std::bad_alloc();
  t->scope = scope;
  t->name = Dup(name);
  t->caption = Dup(caption);
  // An empty counter name is stored as null, so GetTheoremInfo has one way of saying that there is
  // none.
  t->shared = sharedCounter && *sharedCounter ? Dup(sharedCounter) : nullptr;
  t->within = withinCounter && *withinCounter ? Dup(withinCounter) : nullptr;
  t->tmpl = MakeTemplate(name);
  t->next = first_;
  first_ = t;
}

const NewTheoremStore::Theorem *NewTheoremStore::Find(const char *name) const {
  if (!name) return nullptr;
  for (const Theorem *t = first_; t; t = t->next)
    if (strcmp(t->name, name) == 0) return t;
  return nullptr;
}

// Null can mean an unknown name, an absent counter or an unknown item. Other results point into
// the store and last until the entry's scope is cleared.
const char *NewTheoremStore::GetTheoremInfo(const char *name, int item) const {
  const Theorem *t = Find(name);
  if (!t) return nullptr;
  switch (item) {
    case 1: return t->caption;
    case 2: return t->shared;
    case 3: return t->within;
    case 4: return t->tmpl;
    default: return nullptr;
  }
}

// Removes entries of this scope and of higher ones: 0 empties the store, 1 keeps the predefined
// entries. A predefined environment hidden by a newer one of the same name is found again once
// that one is gone.
void NewTheoremStore::ClearScope(uint16_t scope) {
  // link points at the pointer that leads to the current entry, so the head needs no special case.
  // After a removal it stays put, because that pointer already leads to the next entry.
  Theorem **link = &first_;
  while (*link) {
    Theorem *t = *link;
    if (t->scope >= scope) {
      *link = t->next;
      free(t->name);
      free(t->caption);
      free(t->shared);
      free(t->within);
      free(t->tmpl);
      free(t);
    } else {
      link = &t->next;
    }
  }
}
