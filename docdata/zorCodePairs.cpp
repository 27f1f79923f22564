// Code pairs: the pair table, the match walk, removing a pair, the break
// classes and the code readers.
#include "docdata/zorCodePairs.h"

#include <cassert>
#include <cstring>
#include <strings.h>

#include "core/zqchi.h"
#include "core/zqebw.h"
#include "core/zqios_ebw.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "editor/doe.h"

namespace {

// An even index opens, the odd one after it closes; partners differ only in
// the lowest bit of their index.
const char *const kPairs[] = {":",    ";",    "es",  "ee",  "hds", "hde", "kps", "kpe",
                              "ptys", "ptye", "tls", "tle", "rfs", "rfe", "fts", "fte"};
constexpr int kPairCount = sizeof kPairs / sizeof kPairs[0];

struct BreakClass {
  const char *name;
  int cls;
};
const BreakClass kBreaks[] = {
    {"p", 4},    {"es", 3},  {"hds", 4}, {"tls", 4}, {"l", 5},   {"ptye", 5}, {"ind", 1},
    {"hl", 1},   {"ptys", 1}, {"<", 9},  {"ee", 7},  {"hde", 9}, {"tle", 9},  {"gd", 9},
};

int PairIndex(const char *name) {
  for (int i = 0; i < kPairCount; ++i)
    if (strcasecmp(name, kPairs[i]) == 0) return i;
  return -1;
}

// Reads the document's text in blocks, without moving the edit buffer's
// position: the match walk steps byte by byte in either direction, often
// over long stretches.
class TextReader {
 public:
  explicit TextReader(ebwh *h) : h_(h), end_(ebwgel(h)) {}
  int64_t End() const { return end_; }
  // The byte at p; 0 outside the text (as the edit buffer's boundary).
  int At(int64_t p) {
    if (p < 0 || p >= end_) return 0;
    if (p < base_ || p >= base_ + n_) Fill(p);
    return n_ > 0 ? buf_[p - base_] : 0;
  }

 private:
  void Fill(int64_t p) {
    // Centred on p so that walks backwards hit the block as often as forwards.
    int64_t from = p - kBlock / 2;
    if (from < 0) from = 0;
    int64_t count = end_ - from < kBlock ? end_ - from : kBlock;
    base_ = from;
    n_ = ebwget(h_, from, buf_, static_cast<size_t>(count)) == 0 ? static_cast<int>(count) : 0;
  }
  static constexpr int kBlock = 1024;
  ebwh *h_;
  int64_t end_;
  int64_t base_ = 0;
  int n_ = 0;
  unsigned char buf_[kBlock];
};

// One code read from its 28: its text (cut to 99 bytes) and its length.
struct CodeAt {
  char text[ZOR_CODE_TEXT_SIZE];
  int64_t length;  // 28 to 31 inclusive; to the end of the text without a 31
};

void ReadCode(TextReader &r, int64_t at, CodeAt *c) {
  int64_t p = at + 1;
  size_t n = 0;
  int b;
  while ((b = r.At(p)) != ZOR_CODE_END && p < r.End()) {
    if (n + 1 < sizeof c->text) c->text[n++] = static_cast<char>(b);
    ++p;
  }
  c->text[n] = 0;
  c->length = (b == ZOR_CODE_END ? p + 1 : p) - at;
}

// The argument of a code: after its first "~", or null when the name is not
// ended by "~".
const char *Argument(const char *code) {
  char name[ZOR_CODE_TEXT_SIZE];
  zorCodeName(code, name, sizeof name);
  size_t n = std::strlen(name);
  return code[n] == '~' ? code + n + 1 : nullptr;
}

// Arguments compare as characters, two-byte ones whole, without case.
bool SameArgument(const char *a, const char *b) {
  const unsigned char *x = reinterpret_cast<const unsigned char *>(a);
  const unsigned char *y = reinterpret_cast<const unsigned char *>(b);
  for (;;) {
    unsigned cx = 0, cy = 0;
    int i = 0;
    while (*x && chdsdi(*x++, i++, &cx)) {}
    i = 0;
    while (*y && chdsdi(*y++, i++, &cy)) {}
    if (chlwc(cx) != chlwc(cy)) return false;
    if (cx == 0) return true;
  }
}

void DeleteUndoable(void *doc, int64_t count) {
  zorUndoDeleteString(static_cast<zorWindSpecs *>(doc), count);
}

// Deletes count bytes at offset with their undo record, through the editor
// model when there is one.
void DeleteAt(zorWindSpecs *doc, int64_t offset, int64_t count) {
  if (doc->m_Editor) {
    doc->m_Editor->cursor.offset = offset;
    doe_delete_char(doc->m_Editor, count, DeleteUndoable, doc);
  } else {
    ebwmca(doc->m_EditBuffer, offset);
    zorUndoDeleteString(doc, count);
    ebwds(doc->m_EditBuffer, count);
  }
}

}  // namespace

void zorCodeName(const char *code, char *out, size_t size) {
  assert(out && size > 0);
  size_t n = 0;
  for (const char *p = code; *p && n + 1 < size && n < ZOR_CODE_TEXT_SIZE - 1; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if ((c >= '0' && c <= '9') || c == '~' || (c == ':' && p != code)) break;
    out[n++] = *p;
  }
  out[n] = 0;
}

void zorGetCodeMatchStatus(zorWindSpecs *doc, int64_t offset, int64_t low, int64_t high,
                           zorCodeMatchStatus *status) {
  if (!status) return;
  std::memset(status, 0, sizeof *status);
  if (!doc || !doc->m_EditBuffer) return;
  TextReader r(doc->m_EditBuffer);
  if (r.At(offset) != ZOR_CODE_START) return;
  CodeAt self;
  ReadCode(r, offset, &self);
  std::memcpy(status->m_Code, self.text, sizeof self.text);
  char name[ZOR_CODE_TEXT_SIZE];
  zorCodeName(self.text, name, sizeof name);
  int index = PairIndex(name);
  if (index < 0) return;
  status->m_IsPair = true;

  const bool forwards = (index & 1) == 0;
  const char *partner = kPairs[index ^ 1];
  const char *own = kPairs[index];
  const char *ownArg = Argument(self.text);
  if (!ownArg) ownArg = "";
  if (high > r.End()) high = r.End();
  int64_t p = offset;
  for (;;) {
    p += forwards ? 1 : -1;
    if (forwards ? p > high : p < low) return;
    int b = r.At(p);
    if (b == 0) return;
    if (b != ZOR_CODE_START) continue;
    CodeAt found;
    ReadCode(r, p, &found);
    char foundName[ZOR_CODE_TEXT_SIZE];
    zorCodeName(found.text, foundName, sizeof foundName);
    bool isPartner = strcasecmp(foundName, partner) == 0;
    bool isOwn = strcasecmp(foundName, own) == 0;
    const char *arg = (isPartner || isOwn) ? Argument(found.text) : nullptr;
    if ((isPartner || isOwn) && (!arg || SameArgument(ownArg, arg))) {
      // Without an argument the first code of the family met is the match; with
      // one, an equal code of the same name means this code is not closed.
      if (!arg || isPartner) {
        status->m_Found = true;
        status->m_PartnerOffset = p;
        status->m_PartnerLength = found.length;
      }
      return;
    }
    // Skipped: backwards the walk goes on before this 28, forwards after it.
    if (forwards) p += found.length - 1;
  }
}

bool zorRemoveMatchingCodes(zorWindSpecs *doc) {
  if (!doc || !doc->m_EditBuffer) return false;
  ebwh *h = doc->m_EditBuffer;
  int64_t caret = zorDocCaret(doc);
  zorCodeMatchStatus status;
  zorGetCodeMatchStatus(doc, caret, 0, ZQIOS_TO_END, &status);
  if (!status.m_Found) return false;

  ebwmca(h, caret);
  int mark = ebwdm(h);  // follows the deletions; none free is no failure
  TextReader r(h);
  CodeAt self;
  ReadCode(r, caret, &self);
  DeleteAt(doc, caret, self.length);
  int64_t partner = status.m_PartnerOffset;
  if (partner > caret) partner -= self.length;
  zorDocSetCaret(doc, partner);
  DeleteAt(doc, partner, status.m_PartnerLength);
  if (mark >= 0) {
    int64_t back = ebwgml(h, mark);
    ebwfm(h, mark);
    zorDocSetCaret(doc, back);
  } else {
    zorDocSetCaret(doc, partner);
  }
  return true;
}

int zorCodeBreakPos(const char *name) {
  if (!name) return 0;
  for (const BreakClass &b : kBreaks)
    if (strcasecmp(name, b.name) == 0) return b.cls;
  return 0;
}

int64_t zorFetchCodeToBuffer(zorWindSpecs *doc, char *out, size_t size) {
  assert(out && size > 0);
  ebwh *h = doc->m_EditBuffer;
  int64_t from = ebwgl(h);
  size_t n = 0;
  int b = ebwmcn(h);
  if (b == ZOR_CODE_START) b = ebwmcr(h);
  while (b != ZOR_CODE_END && b != 0) {
    if (n + 1 < size) out[n++] = b == '~' ? 0 : static_cast<char>(b);
    b = ebwmcr(h);
  }
  out[n] = 0;
  if (b == ZOR_CODE_END) ebwmcr(h);
  return ebwgl(h) - from;
}

int64_t zorFetchCodeToBufferFromBuf(const char **cursor, char *out, size_t size) {
  assert(cursor && *cursor && out && size > 0);
  const char *p = *cursor;
  size_t n = 0;
  if (*p == ZOR_CODE_START) ++p;
  while (*p && *p != ZOR_CODE_END) {
    if (n + 1 < size) out[n++] = *p == '~' ? 0 : *p;
    ++p;
  }
  out[n] = 0;
  if (*p) ++p;  // past the 31
  int64_t read = p - *cursor;
  *cursor = p;
  return read;
}
