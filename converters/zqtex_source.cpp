// The grammar's source side: loading TeX paragraph by paragraph, the line
// map, token reading with composed environment names, and user macros.
#include "converters/zqtex_grammar.h"

#include "converters/zqtex_token.h"
#include "core/zqios.h"
#include "core/zqios_text.h"
#include "core/zqutf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

static bool IsUid(const tagTNODE *node, const char *uid) {
  return node && strcmp(node->zuID, uid) == 0;
}

static uint16_t UidClass(const tagTNODE *node) {
  uint16_t c = 0, g = 0, i = 0;
  GetUids(node->zuID, &c, &g, &i);
  return c;
}

void Grammar::FreeSource() {
  free(src_);
  src_ = nullptr;
  capacity_ = 0;
  while (lines_) {
    tagLINE_REC *next = lines_->next;
    free(lines_);
    lines_ = next;
  }
  lastLine_ = nullptr;
  lineCursor_ = nullptr;
}

void Grammar::SetSrcFile(zqios__s_stream *stream) {
  FreeSource();
  end_ = base_ = 0;
  lineCounter_ = 0;
  preamble_ = 0;
  documentEnded_ = 0;
  inVerbatim_ = 0;
  expansions_ = 0;
  expansionGrowth_ = 0;
  paramTokens_ = 0;
  sourceRead_ = 0;
  stream_ = stream;
  macros_.ClearScope(0);
  if (tokenizer_) tokenizer_->Reset();
  if (stream) latex_ = IsLaTeXFile(stream);
}

void Grammar::SetSrcBA(ByteArray &bytes) {
  FreeSource();
  const uint64_t n = std::min(bytes.GetByteCount(), bytes.Size());
  stream_ = nullptr;
  base_ = 0;
  end_ = 0;
  preamble_ = 0;
  documentEnded_ = 0;
  inVerbatim_ = 0;
  expansions_ = 0;
  expansionGrowth_ = 0;
  paramTokens_ = 0;
  sourceRead_ = n;
  if (tokenizer_) tokenizer_->Reset();
  AppendSource(bytes.Bytes() ? bytes.Bytes() : "", n);
}

void Grammar::AppendSource(const char *bytes, uint64_t n) {
  const uint64_t used = end_ - base_;
  if (!src_ || used + n + 1 > capacity_) {
    uint64_t cap = std::max<uint64_t>(used + n + 1, capacity_ * 2);
    char *grown = static_cast<char *>(realloc(src_, size_t(cap)));
    if (!grown) throw std::bad_alloc();
    src_ = grown;
    capacity_ = cap;
  }
  if (n) memcpy(src_ + used, bytes, size_t(n));
  end_ += n;
  src_[end_ - base_] = '\0';
}

void Grammar::AddLineRecord(uint64_t offset, uint64_t lineNum) {
  tagLINE_REC *r = static_cast<tagLINE_REC *>(calloc(1, sizeof(tagLINE_REC)));
  if (!r) throw std::bad_alloc();
  r->offset = offset;
  r->lineNum = lineNum;
  if (lastLine_)
    lastLine_->next = r;
  else
    lines_ = r;
  lastLine_ = r;
}

// One line of at most size - 1 bytes, its LF not stored. UTF-8 becomes
// "\U{XXXX}"; a byte that is not valid UTF-8, or a sequence cut short,
// becomes "\U{FFFD}" and the bytes after it are read as they are. NUL bytes
// are dropped, as TeX ignores them.
bool Grammar::ReadLine(char *buffer, int size, zqios__s_stream *stream) {
  int n = 0;
  bool any = false;
  unsigned char seq[6];
  int have = 0, need = 0;
  auto emit = [&](uint32_t code) {
    n += snprintf(buffer + n, 9, "\\U{%04X}", unsigned(code));
  };
  for (;;) {
    int c = zqios_stream_gcmt(stream);
    if (c < 0) break;
    any = true;
    if (need) {
      if ((c & 0xC0) == 0x80) {
        seq[have++] = static_cast<unsigned char>(c);
        if (have == need + 1) {
          uint32_t code = 0xFFFD, *out = &code;
          const unsigned char *in = seq;
          ConvertUTF8toUCS2(&in, seq + have, &out, &code + 1);
          if (code == 0xFEFF) {   // the byte-order mark keeps its raw bytes
            memcpy(buffer + n, seq, size_t(have));
            n += have;
          } else {
            emit(code);
          }
          need = have = 0;
        }
        continue;
      }
      emit(0xFFFD);   // the sequence was cut short; c is read anew
      need = have = 0;
    }
    if (c == '\n') break;
    if (c >= 0x80) {
      if (size - 1 - n < 8) {   // no room for "\U{XXXX}": the line ends here
        zqios_stream_ungetc(c, stream);
        break;
      }
      int trailing = zqutf_trailing(static_cast<unsigned char>(c));
      if (c < 0xC0 || c >= 0xFE || trailing > 5) {
        emit(0xFFFD);
        continue;
      }
      seq[0] = static_cast<unsigned char>(c);
      have = 1;
      need = trailing;
      continue;
    }
    if (c == 0) continue;
    if (n >= size - 1) {
      zqios_stream_ungetc(c, stream);
      break;
    }
    buffer[n++] = static_cast<char>(c);
  }
  if (need) emit(0xFFFD);
  buffer[n] = '\0';
  return any;
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void AppendLiteral(std::string &out, unsigned char c) {
  char u[9];
  snprintf(u, sizeof u, "\\U{%04X}", unsigned(c));
  out += u;
}

// Copies the text of [p, end) so that none of its characters can open
// mathematics, a comment or a group: each TeX special becomes its \U{XXXX}
// form, which the grammar reads as the character itself.
void AppendVerbatim(std::string &out, const char *p, const char *end, bool spaces) {
  for (; p < end; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\\' && end - p >= 8 && p[1] == 'U' && p[2] == '{' && p[7] == '}') {
      out.append(p, 8);   // a character the line reader has already coded
      p += 7;
    } else if (strchr("\\$%&#_{}~^", c) || (spaces && c == ' ')) {
      AppendLiteral(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace

// A line as the grammar is to read it: the text of \verb<d>...<d> and the
// lines of a verbatim environment stand as they are typed, so that a dollar,
// a percent sign or a brace inside them neither starts mathematics nor cuts
// the line (which made the whole file fail to parse).
std::string Grammar::LiteralLine(const char *line) {
  std::string out;
  const char *p = line;
  const char *end = line + strlen(line);
  if (inVerbatim_) {
    const char *close = strstr(p, "\\end{verbatim}");
    if (!close) {
      AppendVerbatim(out, p, end, true);
      return out;
    }
    AppendVerbatim(out, p, close, true);
    p = close;
    inVerbatim_ = 0;
  }
  while (p < end) {
    if (*p == '%') {   // the rest is a comment
      out.append(p, size_t(end - p));
      break;
    }
    if (*p != '\\') {
      out += *p++;
      continue;
    }
    if (strncmp(p, "\\begin{verbatim}", 16) == 0) {
      out.append(p, 16);
      p += 16;
      const char *close = strstr(p, "\\end{verbatim}");
      if (!close) {
        inVerbatim_ = 1;
        AppendVerbatim(out, p, end, true);
        break;
      }
      AppendVerbatim(out, p, close, true);
      p = close;
      continue;
    }
    if (strncmp(p, "\\verb", 5) == 0 && !IsAsciiLetter(p[5])) {
      const char *d = p + 5;
      if (*d == '*') d++;
      // LaTeX takes any character but a letter or a space as the delimiter.
      const char *close = *d && *d != ' ' && !IsAsciiLetter(*d) ? strchr(d + 1, *d) : nullptr;
      if (close) {
        AppendVerbatim(out, d + 1, close, d > p + 5);
        p = close + 1;
        continue;
      }
    }
    out += *p++;   // a control sequence's backslash and the character after it
    if (p < end) out += *p++;
  }
  return out;
}

int Grammar::IsLaTeXFile(zqios__s_stream *stream) {
  char line[512];
  uint64_t n = 0;
  bool found = false;
  while (ReadLine(line, sizeof line, stream)) {
    n++;
    if (strncmp(line, "\\begin{document}", 16) == 0) {
      found = true;
      break;
    }
  }
  zqios_stream_seek_set(stream, 0);
  // The look-ahead of the line-end mapping belongs to the old position.
  stream->unget1 = stream->unget2 = -1;
  lineCounter_ = 0;
  if (found) {
    LoadSrcPara(1, n);
    preamble_ = 1;
  } else {
    LoadSrcPara(0, 0);
  }
  return found ? 1 : 0;
}

uint16_t Grammar::LoadSrcPara(int stopAtEndOfDocument, uint64_t lastLine) {
  if (!stream_ || documentEnded_) return 0;
  ByteArray gathered(4096);
  char raw[512];
  uint16_t read = 0;
  bool any = false, prevNeedsSep = false;
  while (ReadLine(raw, sizeof raw, stream_)) {
    lineCounter_++;
    read++;
    std::string line = LiteralLine(raw);
    size_t n = line.size();
    if (stopAtEndOfDocument && strncmp(raw, "\\end{document}", 14) == 0) {
      documentEnded_ = 1;
      break;
    }
    bool cut = false, commentOnly = false;
    for (size_t i = 0; i < n; i++) {
      if (line[i] == '\\') {
        i++;
        continue;
      }
      if (line[i] == '%') {
        // Only blanks before the comment: the line is a comment, and its end
        // is inside the comment as far as TeX is concerned.
        size_t k = 0;
        while (k < i && static_cast<unsigned char>(line[k]) <= 32) k++;
        commentOnly = k == i;
        cut = true;
        n = i;
        break;
      }
    }
    line.resize(n);
    size_t m = n;
    while (m > 0 && static_cast<unsigned char>(line[m - 1]) <= 32) {
      if (line[m - 1] == ' ' && m >= 2 && line[m - 2] == '\\') break;   // "\ " stays
      m--;
    }
    const bool trimmed = m < n;
    n = m;
    line.resize(n);
    const bool needsSep = trimmed || !cut;
    if (!commentOnly) AddLineRecord(end_ + gathered.GetByteCount(), lineCounter_);
    if (n > 0) {
      const char *text = line.c_str();
      if (!any && n >= 12 && strncmp(text, "TCIformat{", 10) == 0) {
        text += 12;
        n -= 12;
      }
      if (any && prevNeedsSep) gathered += ' ';
      gathered.AddBytes(text, n);
      any = true;
      prevNeedsSep = needsSep;
    } else if (lastLine == 0 && any && !commentOnly) {
      gathered += "\\par";   // a blank line ends the paragraph
      break;
    }
    if (lastLine != 0 && lineCounter_ >= lastLine) break;
  }
  if (gathered.GetByteCount() == 0) return 0;
  AppendSource(gathered.Bytes(), gathered.GetByteCount());
  // The limits are not renewed here: a paragraph that expands again what the
  // last one left would otherwise have a whole allowance for itself.
  sourceRead_ += gathered.GetByteCount();
  return read;
}

void Grammar::ClearInputBuffer(uint64_t offset) {
  if (!src_ || offset < base_ || offset > end_ || offset - base_ < 1024) return;
  memmove(src_, src_ + (offset - base_), size_t(end_ - offset + 1));
  base_ = offset;
  // The record of the line holding the offset stays, so that its tokens
  // still get their line number.
  while (lines_ && lines_->next && lines_->next->offset <= offset) {
    tagLINE_REC *next = lines_->next;
    free(lines_);
    lines_ = next;
  }
  lineCursor_ = nullptr;
}

const char *Grammar::GetSrcPtr(uint64_t offset) const {
  if (!src_) return "";
  if (offset < base_ || offset > end_) return src_;
  return src_ + (offset - base_);
}

const tagLINE_REC *Grammar::FindLine(uint64_t offset) const {
  const tagLINE_REC *r = lineCursor_ && lineCursor_->offset <= offset ? lineCursor_ : lines_;
  if (!r || r->offset > offset) return nullptr;
  while (r->next && r->next->offset <= offset) r = r->next;
  lineCursor_ = r;
  return r;
}

uint64_t Grammar::GetLineNum(uint64_t offset) const {
  const tagLINE_REC *r = FindLine(offset);
  return r ? r->lineNum : 0;
}

char *Grammar::GetBufferedLine(uint64_t offset, uint64_t *lineStart, uint64_t *lineNum) const {
  if (!src_ || offset < base_ || offset > end_) return nullptr;
  const tagLINE_REC *r = FindLine(offset);
  if (!r) return nullptr;
  uint64_t from = std::max(r->offset, base_);
  uint64_t to = r->next ? r->next->offset : end_;
  to = std::min(to, end_);
  if (to <= from) return nullptr;
  char *copy = static_cast<char *>(malloc(size_t(to - from) + 1));
  if (!copy) throw std::bad_alloc();
  memcpy(copy, src_ + (from - base_), size_t(to - from));
  copy[to - from] = '\0';
  if (lineStart) *lineStart = r->offset;
  if (lineNum) *lineNum = r->lineNum;
  return copy;
}

tagTNODE *Grammar::GetToken(const char *context, uint64_t offset, const char *at,
                            const char *end, const char **def) {
  if (!tokenizer_) return nullptr;
  uint64_t ts = 0, te = 0;
  int word = 0, space = 0;
  if (!tokenizer_->LocateToken(context, offset, at, end, &ts, &te, &word, &space))
    return nullptr;
  if (word) {
    tagTNODE *n = MakeTNode(ts, te, 0, ZQTEX_UID_WORD);
    n->text = static_cast<char *>(malloc(size_t(te - ts) + 1));
    if (!n->text) throw std::bad_alloc();
    memcpy(n->text, at + ts, size_t(te - ts));
    n->text[te - ts] = '\0';
    n->textLen = uint16_t(std::min<uint64_t>(te - ts, 0xFFFF));
    return n;
  }
  if (space) return MakeTNode(ts, te, 0, ZQTEX_UID_SPACE);
  const char *uid = nullptr, *d = nullptr;
  bool found = te - ts <= 0xFFFF &&
               GetGrammarDataFromName(at + ts, uint16_t(te - ts), context, &uid, &d);
  tagTNODE *n = MakeTNode(ts, te, 0, found ? uid : ZQTEX_UID_UNDEFINED);
  if (found && def) *def = d;
  return n;
}

// The next token from offset, loading the next paragraph when the buffer
// has none; offsets relative to offset.
tagTNODE *Grammar::ReadToken(const char *context, uint64_t offset, const char **def) {
  for (int attempt = 0; attempt < 2; attempt++) {
    if (src_ && offset >= base_ && offset <= end_) {
      tagTNODE *t = GetToken(context, offset, src_ + (offset - base_), src_ + (end_ - base_), def);
      if (t) return t;
    }
    if (attempt == 0 && stream_ && LoadSrcPara(latex_, 0) > 0) continue;
    break;
  }
  return nullptr;
}

tagTNODE *Grammar::GetTNODE(const char *context, uint64_t offset, const char **def) {
  macroParamError_ = 0;
  int expandedHere = 0;
  for (;;) {
    const char *d = nullptr;
    tagTNODE *node = ReadToken(context, offset, &d);
    if (!node) return nullptr;
    std::string token;
    if (UidClass(node) == 20) {
      // "\begin" or "\end" and a braced name: one token with the whole name.
      const uint64_t start = node->start, prefixEnd = node->end;
      const std::string prefix(GetSrcPtr(offset + node->start), size_t(node->end - node->start));
      token = prefix;
      uint64_t at = offset + node->end;
      DisposeTNode(node);
      node = nullptr;
      const char *unused = nullptr;
      tagTNODE *t = ReadToken(context, at, &unused);
      bool composed = IsUid(t, ZQTEX_UID_OPEN_BRACE);
      if (composed) {
        token.append(GetSrcPtr(at + t->start), size_t(t->end - t->start));
        at += t->end;
      }
      DisposeTNode(t);
      while (composed) {
        t = ReadToken(context, at, &unused);
        if (!t) {
          composed = false;
          break;
        }
        const bool close = IsUid(t, ZQTEX_UID_CLOSE_BRACE);
        if (close || UidClass(t) != 9)
          token.append(GetSrcPtr(at + t->start), size_t(t->end - t->start));
        at += t->end;
        DisposeTNode(t);
        if (token.size() > 125) composed = false;
        if (close) break;
      }
      d = nullptr;
      if (composed) {
        const char *uid = nullptr;
        bool found =
            GetGrammarDataFromName(token.data(), uint16_t(token.size()), context, &uid, &d);
        node = MakeTNode(start, at - offset, 0, found ? uid : ZQTEX_UID_UNDEFINED);
        if (!found) d = nullptr;
        if (tokenizer_) tokenizer_->SetPrevTokenOwnsSpace(at, 0);
      } else {
        // A name that cannot be composed leaves the prefix an undefined
        // token, and reading goes on after it: the rest of the source stays.
        node = MakeTNode(start, prefixEnd, 0, ZQTEX_UID_UNDEFINED);
        token = prefix;
      }
    } else {
      token.assign(GetSrcPtr(offset + node->start),
                   size_t(std::min<uint64_t>(node->end - node->start, 31)));
    }
    if (token.size() > 31) token.resize(31);
    if (IsUid(node, ZQTEX_UID_UNDEFINED)) {
      int16_t params = 0;
      const char *body = macros_.GetMacroDef(token.c_str(), &params);
      // A macro whose body starts with its own call, or a flood of calls,
      // stops expanding and stays an undefined token. Parameters are read
      // unexpanded, as TeX collects them: the calls in them expand when the
      // instance is read, and reading one parameter never reads ahead again.
      const bool budget =
          expandedHere < kExpansionsAtOnePlace &&
          expansions_ < kExpansionsPerLoad + uint64_t(kExpansionsPerByte) * sourceRead_ &&
          expansionGrowth_ <
              kExpansionGrowthPerLoad + uint64_t(kExpansionGrowthPerByte) * sourceRead_ &&
          paramTokens_ < kParamTokensPerLoad + uint64_t(kParamTokensPerByte) * sourceRead_ &&
          paramDepth_ == 0;
      if (body && budget) {
        const uint64_t tokStart = offset + node->start, tokEnd = offset + node->end;
        params = std::min<int16_t>(std::max<int16_t>(params, 0), 9);
        if (params > 0) {
          uint64_t pairs[9][2] = {};
          uint64_t length = 0;
          if (LocateMacroParams(context, tokEnd, params, pairs, &length)) {
            char *instance = BuildMacroInstance(body, pairs, params);
            MacroReplace(tokStart, tokEnd - tokStart + length, instance, strlen(instance));
            free(instance);
            DisposeTNode(node);
            expandedHere++;
            expansions_++;
            continue;
          }
        } else {
          uint64_t spaces = 0;
          const char *p = GetSrcPtr(tokEnd);
          while (tokEnd + spaces < end_ && p[spaces] == ' ') spaces++;
          MacroReplace(tokStart, tokEnd - tokStart + spaces, body, strlen(body));
          DisposeTNode(node);
          expandedHere++;
          expansions_++;
          continue;
        }
      } else if (!body) {
        const char *uid = nullptr, *tmpl = nullptr;
        if (GetTheoremDataFromName(token.data(), uint16_t(token.size()), &uid, &tmpl)) {
          snprintf(node->zuID, sizeof node->zuID, "%s", uid);
          d = tmpl;
        }
      }
    }
    node->lineNum = GetLineNum(offset + node->start);
    snprintf(node->atom, sizeof node->atom, "%s", token.c_str());
    if (d && def) *def = d;
    return node;
  }
}

int Grammar::LocateMacroParams(const char *context, uint64_t offset, int16_t count,
                               uint64_t pairs[][2], uint64_t *length) {
  int16_t error = 0;
  uint64_t at = offset;
  paramDepth_++;
  for (int16_t k = 0; k < count && !error; k++) {
    const char *unused = nullptr;
    tagTNODE *t = GetTNODE(context, at, &unused);
    paramTokens_++;
    // TeX passes over spaces before an undelimited parameter.
    while (IsUid(t, ZQTEX_UID_SPACE)) {
      at += t->end;
      DisposeTNode(t);
      t = GetTNODE(context, at, &unused);
      paramTokens_++;
    }
    if (!t) {
      error = 2;
      break;
    }
    if (IsUid(t, ZQTEX_UID_EMPTY_GROUP)) {
      pairs[k][0] = pairs[k][1] = at + t->start + 1;
      at += t->end;
      DisposeTNode(t);
      continue;
    }
    if (!IsUid(t, ZQTEX_UID_OPEN_BRACE)) {
      DisposeTNode(t);
      error = 1;
      break;
    }
    at += t->end;
    pairs[k][0] = at;
    DisposeTNode(t);
    int depth = 1;
    for (;;) {
      t = GetTNODE(context, at, &unused);
      paramTokens_++;
      if (!t) {
        error = 2;
        break;
      }
      if (IsUid(t, ZQTEX_UID_OPEN_BRACE)) {
        depth++;
      } else if (IsUid(t, ZQTEX_UID_CLOSE_BRACE) && --depth == 0) {
        pairs[k][1] = at + t->start;
        at += t->end;
        DisposeTNode(t);
        break;
      }
      at += t->end;
      DisposeTNode(t);
    }
  }
  paramDepth_--;
  macroParamError_ = error;
  if (error) return 0;
  if (length) *length = at - offset;
  return 1;
}

char *Grammar::BuildMacroInstance(const char *body, const uint64_t pairs[][2],
                                  int16_t count) const {
  std::string out;
  for (const char *p = body ? body : ""; *p; p++) {
    if (*p == '\\' && p[1]) {
      out += p[0];
      out += p[1];
      p++;
    } else if (*p == '#' && p[1] >= '1' && p[1] <= '9') {
      int d = p[1] - '1';
      if (d < count && pairs[d][1] > pairs[d][0])
        out.append(GetSrcPtr(pairs[d][0]), size_t(pairs[d][1] - pairs[d][0]));
      p++;
    } else {
      out += *p;
    }
  }
  char *copy = static_cast<char *>(malloc(out.size() + 1));
  if (!copy) throw std::bad_alloc();
  memcpy(copy, out.c_str(), out.size() + 1);
  return copy;
}

void Grammar::MacroReplace(uint64_t offset, uint64_t oldLength, const char *text,
                           uint64_t newLength) {
  if (!src_ || offset < base_ || offset > end_) return;
  oldLength = std::min(oldLength, end_ - offset);
  const uint64_t at = offset - base_, used = end_ - base_;
  if (newLength > oldLength) {
    const uint64_t need = used + (newLength - oldLength) + 1;
    if (need > capacity_) {
      uint64_t cap = std::max(need, capacity_ * 2);
      char *grown = static_cast<char *>(realloc(src_, size_t(cap)));
      if (!grown) throw std::bad_alloc();
      src_ = grown;
      capacity_ = cap;
    }
    expansionGrowth_ += newLength - oldLength;
  }
  memmove(src_ + at + newLength, src_ + at + oldLength, size_t(used - at - oldLength + 1));
  if (newLength) memcpy(src_ + at, text, size_t(newLength));
  if (newLength != oldLength) {
    end_ = end_ - oldLength + newLength;
    for (tagLINE_REC *r = lines_; r; r = r->next)
      if (r->offset > offset) r->offset = r->offset - oldLength + newLength;
  }
}
