// Edit-buffer primitives and the insertions built on them.
#include "docdata/zorEditBuffer.h"

#include <cassert>
#include <cstring>
#include <cwchar>
#include <string>

#include "docdata/zorDocUtil.h"
#include "base/zorAppUtil.h"
#include "base/zorMessages.h"
#include "base/zorres_ids.h"
#include "core/zqchi.h"
#include "core/zqebw.h"
#include "docdata/zorDocObserver.h"
#include "docdata/zorClipboard.h"
#include "docdata/zorCodePairs.h"
#include "docdata/zorStyles.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "editor/doe.h"

using zorres::ASK_PROMPT_REPLACE_TEXT_CODE;
using zorres::ASK_RESPONSE_NEGATIVE;
using zorres::ASK_RESPONSE_POSITIVE;

namespace {

ebwh *Buffer(zorWindSpecs *doc) { return doc->m_EditBuffer; }

// The selection as editing sees it: active, and not empty.
bool HasSelection(zorWindSpecs *doc) {
  return doc->m_SelectionActive && zorDocAnchor(doc) != zorDocCaret(doc);
}

// Puts the caret at offset and locates it in the view.
void SetCaret(zorWindSpecs *doc, int64_t offset) { zorDocSetCaret(doc, offset); }

// Inserts a menu's text at offset, the layout invalid from there first.
void InsertAt(zorWindSpecs *doc, int64_t offset, const char *text, size_t length, bool substitute) {
  zorInvalidateAtOffset(doc, static_cast<long>(offset));
  ebwmca(Buffer(doc), offset);
  if (substitute) {
    zorEBWInsertSubstitutedText(doc, text, length);
  } else {
    zorInsertString(doc, text);
  }
}

// Deletes the selection that a menu's text takes the place of. A selection
// that is one whole code goes alone: a pair code's partner stays, to be
// opened or closed by what comes instead, as when a style code is renamed.
void ClearForReplacement(zorWindSpecs *doc, int64_t low, int64_t high) {
  std::string bytes(static_cast<size_t>(high - low), '\0');
  bool oneCode = bytes.size() >= 2 && ebwget(Buffer(doc), low, &bytes[0], bytes.size()) == 0 &&
                 static_cast<unsigned char>(bytes.front()) == ZOR_CODE_START &&
                 bytes.find(static_cast<char>(ZOR_CODE_END)) == bytes.size() - 1;
  if (!oneCode) {
    zorDoClear(doc);
    return;
  }
  SetCaret(doc, low);
  zorInvalidateAtOffset(doc, static_cast<long>(low));
  ebwmca(Buffer(doc), low);
  zorDeleteString(doc, high - low);
  doc->m_Observer->leave_highlight(doc);
  doc->m_Observer->selection(doc, false);
  SetCaret(doc, low);
}

}  // namespace

// ---- Primitives ----

void zorInsertChar(zorWindSpecs *doc, int byte) {
  zorUndoInsertChar(doc);
  ebwic(Buffer(doc), byte);
}

void zorInsertString(zorWindSpecs *doc, const char *text) {
  zorUndoInsertString(doc, text);
  ebwis(Buffer(doc), text);
}

void zorDeleteChar(zorWindSpecs *doc) {
  zorUndoDeleteString(doc, 1);
  ebwdc(Buffer(doc));
}

void zorDeleteString(zorWindSpecs *doc, int64_t count) {
  if (count <= 0) return;
  zorUndoDeleteString(doc, count);
  ebwds(Buffer(doc), count);
}

void zorReplaceString(zorWindSpecs *doc, int64_t count, const char *text) {
  ebwh *h = Buffer(doc);
  int64_t at = ebwgl(h);
  if (count > 0) zorUndoDeleteString(doc, count);
  zorUndoInsertString(doc, text);
  if (doc->m_Editor) doeInvalidatePGIInfo(doc->m_Editor, at);
  ebwdis(h, count, text);
}

void zorReplaceString(zorWindSpecs *doc, int64_t offset, size_t count, const char *text,
                      size_t length, int64_t *adjust) {
  ebwh *h = Buffer(doc);
  ebwmca(h, offset);
  if (count > 0) zorUndoDeleteString(doc, static_cast<int64_t>(count));
  if (length > 0) zorUndoInsertStringByLen(doc, static_cast<int64_t>(length));
  if (doc->m_Editor) doeInvalidatePGIInfo(doc->m_Editor, offset);
  if (count > 0) ebwds(h, static_cast<int64_t>(count));
  for (size_t i = 0; i < length; ++i) {
    ebwic(h, static_cast<unsigned char>(text[i]));
    ebwmcr(h);
  }
  if (adjust) *adjust += static_cast<int64_t>(length) - static_cast<int64_t>(count);
}

bool zorUpdateAndMove(zorWindSpecs *doc, int direction, int count, bool skip_hyphens) {
  doeh *m = doc->m_Editor;
  if (!m) return false;
  while (count > 0) {
    if (!doe_locate_cursor(m)) return false;
    if (!doe_move(m, direction)) break;  // at an end of the text
    if (skip_hyphens && doe_byte(m, m->cursor.offset) == ZOR_ASSISTED_HYPHEN) continue;
    --count;
  }
  return true;
}

void zorGotoNextCodeBeg(zorWindSpecs *doc) {
  ebwh *h = Buffer(doc);
  ebwfcr(h, ZOR_CODE_START);
  SetCaret(doc, ebwgl(h));
}

void zorInsertStringAsCode(zorWindSpecs *doc, const char *text, int step_over) {
  ebwh *h = Buffer(doc);
  int64_t at = ebwgl(h);
  zorInvalidateAtOffset(doc, static_cast<long>(at));
  ebwmca(h, at);
  zorInsertChar(doc, ZOR_CODE_END);
  zorInsertChar(doc, ZOR_CODE_START);
  ebwmcr(h);  // onto the 31
  zorInsertString(doc, text);
  int64_t length = static_cast<int64_t>(std::strlen(text));
  ebwmca(h, step_over ? at + length + 2 : at);
}

// ---- Insertions ----

bool zorInsertCodeIntoDoc(zorWindSpecs *doc, char *codes) {
  int64_t caret = zorDocCaret(doc);
  ebwmca(Buffer(doc), caret);
  zorInvalidateAtOffset(doc, static_cast<long>(caret));
  int inserted = 0;
  for (char *save = nullptr, *code = strtok_r(codes, " ", &save); code;
       code = strtok_r(nullptr, " ", &save)) {
    ebwmca(Buffer(doc), caret);
    zorInsertStringAsCode(doc, code, 0);
    ++inserted;
  }
  if (inserted == 0) return true;
  SetCaret(doc, caret);
  zorUpdateAndMove(doc, DOE_RIGHT, inserted, false);
  return true;
}

bool zorHandleInsertCodes(zorWindSpecs *doc, char *codes) {
  if (!zorSetChangeFlag(doc, ZOR_CHANGE_STRUCTURE)) return true;
  zorDoClear(doc);
  zorInvalidateAtOffset(doc, static_cast<long>(zorDocCaret(doc)));
  return zorInsertCodeIntoDoc(doc, codes);
}

bool zorHandleInsertString(zorWindSpecs *doc, const char *text) {
  if (!zorSetChangeFlag(doc, ZOR_CHANGE_STRUCTURE)) return true;
  zorDoClear(doc);
  int64_t caret = zorDocCaret(doc);
  zorInvalidateAtOffset(doc, static_cast<long>(caret));
  ebwmca(Buffer(doc), caret);
  zorInsertString(doc, text);
  int units = static_cast<int>(std::strlen(text));
  if (units > 0 && (_vemsi[static_cast<unsigned char>(text[0])].flags & ZQCHI_LEAD)) --units;
  SetCaret(doc, caret);
  zorUpdateAndMove(doc, DOE_RIGHT, units, false);
  return true;
}

void zorMenuInsertText(zorWindSpecs *doc, const char *text, int mode) {
  if (!doc || !doc->m_EditBuffer || !text) return;
  const bool substitute = (mode & ZOR_INSERT_SUBSTITUTE) != 0;
  const size_t length = std::strlen(text);
  const int64_t n = static_cast<int64_t>(length);
  int64_t caret = zorDocCaret(doc);
  if (HasSelection(doc)) {
    int64_t anchor = zorDocAnchor(doc);
    int64_t low = caret < anchor ? caret : anchor;
    int64_t high = caret < anchor ? anchor : caret;
    const bool caretIsLater = caret == high;
    auto growLaterEnd = [&] {
      if (caretIsLater) caret += n;
      else doc->m_SelectionMark.start.offset += n;
    };
    switch (((mode & ~ZOR_INSERT_SUBSTITUTE) >> 4) & 0xFFF) {
      case ZOR_INSERT_SEL_BEFORE:
        InsertAt(doc, low, text, length, substitute);
        caret += n;
        doc->m_SelectionMark.start.offset += n;
        doc->m_SelectionMark.end.offset = doc->m_SelectionMark.start.offset;
        SetCaret(doc, caret);
        return;
      case ZOR_INSERT_SEL_AFTER:
        InsertAt(doc, high, text, length, substitute);
        SetCaret(doc, caret);
        return;
      case ZOR_INSERT_SEL_EACH_WORD: {
        // From the end backwards, so that the offsets still to come stay valid.
        for (int64_t f = high - 1; f > low; --f) {
          unsigned char before;
          if (ebwget(Buffer(doc), f - 1, &before, 1) != 0 || before != ' ') continue;
          InsertAt(doc, f, text, length, substitute);
          growLaterEnd();
        }
        InsertAt(doc, low, text, length, substitute);
        growLaterEnd();
        SetCaret(doc, caret);
        return;
      }
      case ZOR_INSERT_SEL_ASK_REPLACE:
        if (zorAskQuestion(ASK_RESPONSE_NEGATIVE, ASK_RESPONSE_POSITIVE, 0,
                           ASK_PROMPT_REPLACE_TEXT_CODE) != ASK_RESPONSE_POSITIVE)
          return;
        [[fallthrough]];
      case ZOR_INSERT_SEL_REPLACE:
        ClearForReplacement(doc, low, high);
        caret = zorDocCaret(doc);
        zorDropMark(doc, &doc->m_SelectionMark, ZOR_MARK_CODED);
        InsertAt(doc, caret, text, length, substitute);
        SetCaret(doc, caret);
        return;
      default:
        return;
    }
  }
  switch (mode & 0x000F) {
    case ZOR_INSERT_STEP_PAST:
      InsertAt(doc, caret, text, length, substitute);
      SetCaret(doc, caret + n);
      return;
    case ZOR_INSERT_KEEP_CARET:
      InsertAt(doc, caret, text, length, substitute);
      SetCaret(doc, caret);
      return;
    default:
      return;
  }
}

void zorEBWInsertSubstitutedText(zorWindSpecs *doc, const char *text, size_t length) {
  char piece[ZOR_SUBSTITUTE_PIECE + 1];
  auto insert = [&](size_t from, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      char c = text[from + i];
      piece[i] = c == '[' ? static_cast<char>(ZOR_CODE_START) : c == ']' ? static_cast<char>(ZOR_CODE_END) : c;
    }
    piece[count] = 0;
    zorInsertString(doc, piece);
  };
  // Each piece goes in front of the one after it, at the same position.
  size_t end = length;
  while (end > ZOR_SUBSTITUTE_PIECE) {
    end -= ZOR_SUBSTITUTE_PIECE;
    insert(end, ZOR_SUBSTITUTE_PIECE);
  }
  insert(0, end);  // the head; an empty text still records its (empty) entry
}

void zorMenuInsertParagraphBreak(zorWindSpecs *doc) {
  if (!zorSetChangeFlag(doc, ZOR_CHANGE_STRUCTURE)) return;
  if (HasSelection(doc)) {
    int64_t caret = zorDocCaret(doc), anchor = zorDocAnchor(doc);
    int64_t low = caret < anchor ? caret : anchor;
    int64_t high = caret < anchor ? anchor : caret;
    zorInvalidateAtOffset(doc, static_cast<long>(high));
    zorInsertNewParagraph(doc, high);
    zorInvalidateAtOffset(doc, static_cast<long>(low));
    zorInsertNewParagraph(doc, low);
  } else {
    int64_t caret = zorDocCaret(doc);
    zorInvalidateAtOffset(doc, static_cast<long>(caret));
    zorInsertNewParagraph(doc, caret);
  }
  doc->m_SelectionActive = false;
}

void zorInsertNewParagraph(zorWindSpecs *doc, int64_t offset) {
  SetCaret(doc, offset);
  int level = 0;
  const char *name = zorGetStyleName(doc, &level, 0);
  if (name) {
    char end[ZOR_STYLE_TEXT_SIZE], start[ZOR_STYLE_TEXT_SIZE];
    zorGetStyleString(end, name, STYLE_PREFIX_END);
    zorGetStyleString(start, name, STYLE_PREFIX_START);
    zorInsertCodeIntoDoc(doc, end);
    zorInsertCodeIntoDoc(doc, start);
  } else {
    char p[] = "p";
    zorInsertCodeIntoDoc(doc, p);
  }
}

namespace {
template <class Char>
void FromDisplay(Char *text) {
  if (!text) return;
  Char *out = text;
  for (const Char *in = text; *in;) {
    if (in[0] == ZOR_CODE_START && (in[1] == '\'' || in[1] == '-') && in[2] == ZOR_CODE_END) {
      *out++ = in[1] == '\'' ? ZOR_HARD_SPACE : ZOR_ASSISTED_HYPHEN;
      in += 3;
    } else {
      *out++ = *in++;
    }
  }
  *out = 0;
}
}  // namespace

void zorConvertSpecialCodesFromDisplay(char *text) { FromDisplay(text); }
void zorConvertSpecialCodesFromDisplayW(wchar_t *text) { FromDisplay(text); }

bool zorInsertShortcut(zorWindSpecs *doc, const char *name) {
  char text[100];
  if (!doc || !zorShortcutText(name, text, sizeof text)) return false;
  zorMenuInsertText(doc, text, ZOR_INSERT_SUBSTITUTE | (ZOR_INSERT_SEL_ASK_REPLACE << 4) | ZOR_INSERT_STEP_PAST);
  return true;
}
