// The TeX tokenizer and the template iterator.
#include "converters/zqtex_token.h"

#include "converters/zqtex_grammar.h"
#include "converters/zqtex_log.h"
#include "converters/zqtex_node.h"

#include <cstdlib>
#include <cstring>
#include <new>

static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- TeXtokenizer ----

void TeXtokenizer::Reset() {
  prevToken_[0] = '\0';
  for (uint64_t &o : owned_) o = UINT64_MAX;   // no offset is owned
  writeIndex_ = 0;
}

int TeXtokenizer::IsOwnedSpace(uint64_t offset) const {
  // The seven slots before the write index, nearest first; the slot at the
  // index is the oldest, next to be replaced, and is not looked at.
  for (int k = 1; k <= 7; k++)
    if (owned_[(writeIndex_ + 8 - k) & 7] == offset) return 1;
  return 0;
}

void TeXtokenizer::SetPrevTokenOwnsSpace(uint64_t offset, int) {
  if (IsOwnedSpace(offset)) return;
  owned_[writeIndex_] = offset;
  writeIndex_ = uint16_t((writeIndex_ + 1) & 7);
}

uint64_t TeXtokenizer::GetTokenLen(const char *p, const char *end) {
  if (p >= end) return 0;
  if (*p == '{') return p + 1 < end && p[1] == '}' ? 2 : 1;
  if (*p != '\\') return 1;
  if (p + 1 >= end) return 0;
  if (!IsLetter(p[1])) return 2;
  const char *q = p + 1;
  while (q < end && IsLetter(*q)) q++;
  uint64_t n = uint64_t(q - p);
  if (n == 4 && memcmp(p, "\\tag", 4) == 0 && q < end && *q == '*') return 5;
  if (n == 5 && memcmp(p, "\\char", 5) == 0) {
    while (q < end && IsDigit(*q)) q++;
    return uint64_t(q - p);
  }
  return n;
}

int TeXtokenizer::LocateToken(const char *context, uint64_t offset, const char *start,
                              const char *end, uint64_t *tokStart, uint64_t *tokEnd,
                              int *isWord, int *isSpace) {
  *isWord = 0;
  *isSpace = 0;
  const char *q = start;
  bool white = false;
  for (;;) {
    while (q < end && static_cast<unsigned char>(*q) >= 1 && static_cast<unsigned char>(*q) <= 32) {
      q++;
      white = true;
    }
    if (q < end && *q == '%') {   // a comment is skipped, but is no white space
      while (q < end && *q != '\n') q++;
      if (q < end) q++;
      continue;
    }
    break;
  }
  const bool text = context && strcmp(context, "TEXT") == 0;
  uint64_t len = 0;
  if (!text) {
    if (q >= end) return 0;
    unsigned char c = static_cast<unsigned char>(*q);
    if (c < 33 || c > 126) return 0;
    len = GetTokenLen(q, end);
  } else {
    if (white && !IsOwnedSpace(offset)) {
      *tokStart = 0;
      *tokEnd = uint64_t(q - start);
      *isSpace = 1;
      return 1;
    }
    if (q >= end || *q == '\0') return 0;
    if (strchr("${}[]~&\\", *q)) {
      len = GetTokenLen(q, end);
    } else if (IsLetter(*q)) {
      const char *r = q;
      while (r < end && IsLetter(*r)) r++;
      len = uint64_t(r - q);
      *isWord = 1;
    } else {
      len = 1;
    }
  }
  if (len == 0) return 0;
  *tokStart = uint64_t(q - start);
  *tokEnd = *tokStart + len;
  if (text && len >= 2 && q[0] == '\\' &&
      ((q[1] >= 'a' && q[1] <= 'z') || q[1] == '[' || q[1] == ']')) {
    const char *after = q + len;
    unsigned char b = after < end ? static_cast<unsigned char>(*after) : 0;
    // Control words starting with a capital do not swallow the space after them.
    if (b <= 32 || b >= 128) SetPrevTokenOwnsSpace(offset + *tokEnd, 0);
  }
  return 1;
}

const char *TeXtokenizer::GetTokenSep(const char *text, uint16_t len) {
  const char *sep = nullptr;
  size_t pl = strlen(prevToken_);
  if (pl >= 2 && prevToken_[0] == '\\' && text && len > 0 &&
      (IsLetter(text[0]) || IsDigit(text[0])) && !strchr(" !,/;", prevToken_[pl - 1]))
    sep = " ";
  size_t n = text ? len : 0;
  if (n > 31) n = 31;
  if (n) memcpy(prevToken_, text, n);
  prevToken_[n] = '\0';
  return sep;
}

void TeXtokenizer::OutputBytes(ByteArray &out, const char *text, uint16_t len) {
  if (!text) return;
  const char *sep = grammar_ ? grammar_->GetTokenSep(text, len) : GetTokenSep(text, len);
  if (sep) out += sep;
  out += RURString(text, len);
}

void TeXtokenizer::OutputToken(ByteArray &out, const char *text) {
  if (text) OutputBytes(out, text, uint16_t(strnlen(text, 0xFFFF)));
}

void TeXtokenizer::OutputAtom(ByteArray &out, const char *text) { OutputToken(out, text); }

// ---- TmplIterater ----

TmplIterater::TmplIterater(Grammar *grammar, const char *tmpl, uint16_t len, LogFiler *log,
                           int depth)
    : grammar_(grammar), len_(0), log_(log), depth_(depth) {
  if (tmpl) len = uint16_t(strnlen(tmpl, len));
  else len = 0;
  tmpl_ = static_cast<char *>(malloc(size_t(len) + 1));
  if (!tmpl_) throw std::bad_alloc();
  if (len) memcpy(tmpl_, tmpl, len);
  tmpl_[len] = '\0';
  len_ = len;
}

TmplIterater::~TmplIterater() {
  delete child_;
  free(tmpl_);
}

const TmplIterater *TmplIterater::Inner() const {
  const TmplIterater *it = this;
  while (it->child_) it = it->child_;
  return it;
}

int TmplIterater::Kind() const { return Inner()->kind_; }

int TmplIterater::Fail(int code) {
  next_ = elemStart_;   // the position does not move
  kind_ = code;
  if (log_)
    log_->LogSrcError(code == kBadSyntax ? 1 : 2, nullptr, tmpl_, elemStart_, 0);
  return code;
}

uint16_t TmplIterater::GetTmplLen(const char *text) {
  if (!text) return 0;
  if (text[0] == '_') {
    const char *close = strchr(text + 1, '_');
    return close ? uint16_t(close - text + 1) : 0;
  }
  const char *open = strchr(text, '(');
  if (!open) return 0;
  int depth = 0;
  for (const char *p = open; *p; p++) {
    if (*p == '(') depth++;
    if (*p == ')' && --depth == 0) return uint16_t(p - text + 1);
  }
  return 0;
}

// Cuts count arguments from the "(" after the element's letters; the list's
// item argument (the second) may hold parentheses and commas.
int TmplIterater::SplitArgs(uint16_t at, int count, bool listItem, Arg *args,
                            uint16_t *after) const {
  uint16_t p = uint16_t(at + 1);
  while (p < len_ && IsLetter(tmpl_[p])) p++;
  if (p >= len_ || tmpl_[p] != '(') return 0;
  p++;
  for (int k = 0; k < count; k++) {
    const bool last = k == count - 1;
    uint16_t from = p;
    if (listItem && k == 1) {
      uint16_t n = GetTmplLen(tmpl_ + p);
      if (n == 0) return 0;
      p = uint16_t(p + n);
    } else {
      while (p < len_ && tmpl_[p] != ',' && tmpl_[p] != ')') p++;
    }
    if (p >= len_) return 0;
    // A missing "," or ")" (or one argument too many) is bad syntax.
    if (tmpl_[p] != (last ? ')' : ',')) return 0;
    args[k] = {tmpl_ + from, uint16_t(p - from)};
    p++;
  }
  *after = p;
  return 1;
}

static void SetField(char *field, size_t size, const char *p, uint16_t len) {
  size_t n = len < size - 1 ? len : size - 1;   // longer arguments are cut
  if (n) memcpy(field, p, n);
  field[n] = '\0';
}

int TmplIterater::GetNextElement() {
  for (;;) {
    if (child_) {
      int k = child_->GetNextElement();
      if (k != kEnd) return k;
      delete child_;
      child_ = nullptr;
    }
    // Blanks between elements let a grammar write its templates readably.
    while (next_ < len_ && static_cast<unsigned char>(tmpl_[next_]) <= 32) next_++;
    if (next_ >= len_) {
      kind_ = kEnd;
      return kEnd;
    }
    elemStart_ = next_;
    item_ = b_ = c_ = d_ = e_ = literal_ = kindLetter_ = Arg{};
    const char first = tmpl_[next_];
    Arg a[6] = {};
    uint16_t after = next_;
    switch (first) {
      case '!': {
        const char *close = static_cast<const char *>(
            memchr(tmpl_ + next_ + 1, '!', size_t(len_ - next_ - 1)));
        if (!close) return Fail(kBadSyntax);
        literal_ = {tmpl_ + next_, uint16_t(close - (tmpl_ + next_) + 1)};
        field1_[0] = field2_[0] = '\0';
        whole_ = literal_;
        next_ = uint16_t(next_ + literal_.len);
        kind_ = kLiteral;
        return kind_;
      }
      case '_': {
        const char *close = static_cast<const char *>(
            memchr(tmpl_ + next_ + 1, '_', size_t(len_ - next_ - 1)));
        if (!close) return Fail(kBadSyntax);
        uint16_t n = uint16_t(close - (tmpl_ + next_) + 1);
        const char *def = nullptr;
        const char *name = tmpl_ + next_;
        next_ = uint16_t(next_ + n);
        // An undefined or empty macro, or one nested too deep or past the
        // walk's count, is skipped.
        if (grammar_ && depth_ < kMacroDepth && *expansions_ < kMacroExpansions &&
            grammar_->GetMacroDef(name, n, &def) && def && *def) {
          ++*expansions_;
          child_ = new TmplIterater(grammar_, def, uint16_t(strnlen(def, 0xFFFF)), log_,
                                    depth_ + 1);
          child_->expansions_ = expansions_;
        }
        continue;
      }
      case 'R':
      case 'O':
        if (!SplitArgs(next_, 2, false, a, &after)) return Fail(kBadSyntax);
        SetField(field1_, sizeof field1_, a[0].p, a[0].len);
        SetField(field2_, sizeof field2_, a[1].p, a[1].len);
        kind_ = first == 'R' ? kRequired : kOptional;
        break;
      case 'L':
        if (!SplitArgs(next_, 6, true, a, &after)) return Fail(kBadSyntax);
        SetField(field1_, sizeof field1_, a[0].p, a[0].len);
        field2_[0] = '\0';
        item_ = a[1];
        b_ = a[2];
        c_ = a[3];
        d_ = a[4];
        e_ = a[5];
        kind_ = kList;
        break;
      case 'B':
        if (!SplitArgs(next_, 5, false, a, &after)) return Fail(kBadSyntax);
        SetField(field1_, sizeof field1_, a[0].p, a[0].len);
        SetField(field2_, sizeof field2_, a[1].p, a[1].len);
        c_ = a[2];
        d_ = a[3];
        e_ = a[4];
        kind_ = kBucket;
        break;
      case 'V':
        if (!SplitArgs(next_, 5, false, a, &after)) return Fail(kBadSyntax);
        SetField(field1_, sizeof field1_, a[0].p, a[0].len);
        SetField(field2_, sizeof field2_, a[1].p, a[1].len);
        kindLetter_ = {a[2].p, uint16_t(a[2].len ? 1 : 0)};
        d_ = a[3];
        e_ = a[4];
        kind_ = kVariable;
        break;
      case 'I':
        if (!SplitArgs(next_, 3, false, a, &after)) return Fail(kBadSyntax);
        SetField(field2_, sizeof field2_, a[0].p, a[0].len);
        literal_ = a[1];
        SetField(field1_, sizeof field1_, a[2].p, a[2].len);
        kind_ = kAltStart;
        break;
      case 'e':
        if (!SplitArgs(next_, 2, false, a, &after)) return Fail(kBadSyntax);
        literal_ = a[0];
        SetField(field1_, sizeof field1_, a[1].p, a[1].len);
        kind_ = kAltNext;
        break;
      case 'E':
        if (!SplitArgs(next_, 1, false, a, &after)) return Fail(kBadSyntax);
        literal_ = a[0];
        field1_[0] = '\0';
        kind_ = kAltDefault;
        break;
      case 'i':
        if (len_ - next_ < 5) return Fail(kBadSyntax);
        after = uint16_t(next_ + 5);
        field1_[0] = field2_[0] = '\0';
        kind_ = kAltEnd;
        break;
      case 'T':
        if (!SplitArgs(next_, 4, false, a, &after)) return Fail(kBadSyntax);
        SetField(field1_, sizeof field1_, a[0].p, a[0].len);
        SetField(field2_, sizeof field2_, a[1].p, a[1].len);
        c_ = a[2];
        d_ = a[3];
        kind_ = kTokenRun;
        break;
      case 'r':
        if (!SplitArgs(next_, 1, false, a, &after)) return Fail(kBadSyntax);
        SetField(field1_, sizeof field1_, a[0].p, a[0].len);
        strcpy(field2_, "MATH");
        kind_ = kMathElement;
        break;
      default:
        return Fail(kUnknown);
    }
    whole_ = {tmpl_ + elemStart_, uint16_t(after - elemStart_)};
    next_ = after;
    return kind_;
  }
}

const char *TmplIterater::GetField(int number) const {
  const TmplIterater *it = Inner();
  if (number == 1) return it->field1_;
  if (number == 2) return it->field2_;
  return nullptr;
}

const char *TmplIterater::GetField(int number, uint16_t *len) const {
  const TmplIterater *it = Inner();
  const Arg *a = nullptr;
  const int k = it->kind_;
  switch (number) {
    case 3: a = &it->whole_; break;
    case 4: if (k == kList) a = &it->item_; break;
    case 5: if (k == kList || k == kBucket) a = &it->c_; break;
    case 6: if (k == kBucket) a = &it->d_; break;
    case 7:
      if (k == kBucket || k == kVariable) a = &it->e_;
      else if (k == kTokenRun) a = &it->d_;
      break;
    case 8:
      if (k == kTokenRun) a = &it->c_;
      else if (k == kList) a = &it->e_;
      break;
    case 9: if (k == kList) a = &it->d_; break;
    case 10: if (k == kList) a = &it->b_; break;
    case 11:
    case 14:
      if (k == kAltStart || k == kAltNext || k == kAltDefault) a = &it->literal_;
      break;
    case 12: if (k == kVariable) a = &it->kindLetter_; break;
    case 13: if (k == kVariable) a = &it->d_; break;
    default: break;
  }
  if (!a || !a->p) {
    if (len) *len = 0;
    return nullptr;
  }
  if (len) *len = a->len;
  return a->p;
}

char *TmplIterater::MakeTokenList(const char *text, uint16_t len) {
  if (!text || len == 0) return nullptr;
  char *list = static_cast<char *>(malloc(size_t(len) + 2));
  if (!list) throw std::bad_alloc();
  for (uint16_t i = 0; i < len; i++) list[i] = text[i] == '|' ? '\0' : text[i];
  list[len] = list[len + 1] = '\0';
  return list;
}

char *TmplIterater::MakeTokenList(int number) const {
  uint16_t len = 0;
  const char *p = GetField(number, &len);
  return MakeTokenList(p, len);
}

int TmplIterater::EndAlternation() {
  int depth = 1;
  for (;;) {
    int k = GetNextElement();
    if (k == kAltNext) continue;
    if (k == kAltStart) {
      depth++;
      continue;
    }
    if (k == kAltEnd) {
      if (--depth == 0) return 1;
      continue;
    }
    return 0;
  }
}
