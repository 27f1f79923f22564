// The grammar file, its tables and their lookups.
#include "converters/zqtex_grammar.h"

#include "converters/zqtex_token.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {
// One entry line of the file, kept until the tables have their sizes.
struct Entry {
  tagHASH_TABLE *table;
  std::string key;
  std::string uid;
  bool hasDef;
  std::string def;
};

char *Dup(const char *bytes, size_t n) {
  char *copy = static_cast<char *>(malloc(n + 1));
  if (!copy) throw std::bad_alloc();
  memcpy(copy, bytes, n);
  copy[n] = '\0';
  return copy;
}

// Bytes of a context list: the names with their zeros, not the final empty name.
size_t ListBytes(const char *list) {
  size_t n = 0;
  while (list && list[n]) n += strlen(list + n) + 1;
  return n;
}

bool InList(const char *name, const char *list) {
  for (const char *p = list; p && *p; p += strlen(p) + 1)
    if (strcmp(p, name) == 0) return true;
  return false;
}

// A table's slots are counted from its lines as floor(4n/3) + 1 in 16 bits;
// more lines than this would wrap the count.
const uint32_t kMaxTableLines = 49151;
}  // namespace

Grammar::Grammar(FILE *file, int lookupMode) : mode_(lookupMode) {
  tables_ = static_cast<tagHASH_TABLE *>(calloc(1, sizeof(tagHASH_TABLE)));
  if (!tables_) throw std::bad_alloc();
  MakeNextHNode();
  if (file) ReadFile(file);
  lastHit_ = nullptr;
}

Grammar::~Grammar() {
  for (tagHASH_TABLE *t = tables_; t;) {
    tagHASH_TABLE *next = t->next;
    for (uint16_t i = 0; t->slots && i < t->slotCount; i++) {
      free(t->slots[i].key);
      free(t->slots[i].def);
    }
    free(t->slots);
    free(t->contexts);
    free(t);
    t = next;
  }
  delete tokenizer_;
  FreeSource();
}

tagHASH_TABLE *Grammar::Table(int index) const {
  tagHASH_TABLE *t = tables_;
  for (int i = 1; t && i < index; i++) t = t->next;
  return t;
}

tagHASH_TABLE *Grammar::MakeNextHNode() {
  tagHASH_TABLE *t = static_cast<tagHASH_TABLE *>(calloc(1, sizeof(tagHASH_TABLE)));
  if (!t) throw std::bad_alloc();
  tagHASH_TABLE *last = tables_;
  while (last->next) last = last->next;
  last->next = t;
  return t;
}

int Grammar::GetContextNom(const char *text, char *name, uint16_t *u1, uint16_t *u2) {
  size_t n = 0;
  const char *p = text;
  while (*p && *p != ',' && *p != '>') {
    if (n < kNameMax) name[n++] = *p;   // a longer name is cut
    p++;
  }
  name[n] = '\0';
  if (*p != ',') return 0;
  uint16_t x = 0;
  GetUids(p + 1, &x, u1, u2);   // x.u1.u2: the first number is not used
  return 1;
}

void Grammar::AddContext(const char *name, char *openList, uint16_t u1, uint16_t u2) {
  if (!*name || InList(name, openList)) return;
  size_t used = ListBytes(openList), n = strlen(name) + 1;
  if (used + n > kOpenListMax) return;   // the excess is ignored
  memcpy(openList + used, name, n);
  openList[used + n] = '\0';
  for (ContextSlot &s : contexts_)
    if (s.u1 == 0 && s.u2 == 0) {
      snprintf(s.name, sizeof s.name, "%s", name);
      s.u1 = u1;
      s.u2 = u2;
      return;
    }
  // A 21st context has no slot.
}

void Grammar::RemoveContextName(const char *name, char *openList) {
  for (char *p = openList; *p; p += strlen(p) + 1)
    if (strcmp(p, name) == 0) {
      size_t n = strlen(p) + 1;
      char *rest = p + n;
      size_t restLen = ListBytes(rest) + 1;
      memmove(p, rest, restLen);
      return;
    }
}

int Grammar::IsSubset(const char *a, const char *b) {
  for (const char *p = a; p && *p; p += strlen(p) + 1)
    if (!InList(p, b)) return 0;
  return 1;
}

int Grammar::EnvOK(const char *context, const tagHASH_TABLE *table) {
  if (!table || !table->contexts) return 0;
  if (context && strcmp(context, "GENERIC") == 0) return 1;
  return context && InList(context, table->contexts) ? 1 : 0;
}

tagHASH_TABLE *Grammar::FindTableForEnv(const char *openList) {
  if (!openList || !*openList) return Table(2);
  for (tagHASH_TABLE *t = tables_; t; t = t->next)
    if (t->contexts && IsSubset(openList, t->contexts) && IsSubset(t->contexts, openList))
      return t;
  tagHASH_TABLE *t = MakeNextHNode();
  size_t n = ListBytes(openList);
  t->contexts = static_cast<char *>(calloc(1, n + 1));
  if (!t->contexts) throw std::bad_alloc();
  memcpy(t->contexts, openList, n);
  return t;
}

uint16_t Grammar::LocateOffsets(const char *line, uint16_t *uidAt, uint16_t *uidText,
                                uint16_t *afterUid) {
  const char *at = strstr(line, "<uID");
  if (!at) return 0;
  const char *close = strchr(at + 4, '>');
  uint16_t a = uint16_t(at - line);
  uint16_t c = close ? uint16_t(close - line + 1) : uint16_t(strlen(line));
  if (uidAt) *uidAt = a;
  if (uidText) *uidText = uint16_t(a + 4);
  if (afterUid) *afterUid = c;
  return c;
}

uint16_t Grammar::HashzNom(const char *name, size_t len) {
  uint32_t h = 0;
  for (size_t i = 0; name && i < len; i++) h += static_cast<unsigned char>(name[i]);
  return uint16_t(h & 0xFFFF);
}

uint16_t Grammar::HashzuID(const char *uID) {
  uint32_t h = 0;
  unsigned index = 0;
  int points = 0;
  for (const char *p = uID; p && *p; p++) {
    if (*p >= '0' && *p <= '9') {
      if (index < 16) h += uint32_t(static_cast<unsigned char>(*p)) << index;
      index++;
    } else if (*p == '.' && points < 2) {
      points++;
    } else {
      break;
    }
  }
  return uint16_t(h & 0xFFFF);
}

void Grammar::ReadFile(FILE *file) {
  std::vector<Entry> entries;
  char open[kOpenListMax + 2] = "";   // names of the open contexts
  uint16_t remembered1 = 0, remembered2 = 0;
  tagHASH_TABLE *current = Table(2);
  char line[256];
  while (fgets(line, sizeof line, file)) {
    size_t n = strlen(line);
    while (n > 0 && static_cast<signed char>(line[n - 1]) <= 32) n--;
    line[n] = '\0';
    if (n == 0) continue;
    if (line[0] == ';' && !(line[1] == '<' && line[2] == 'u')) continue;
    char name[kNameMax + 1];
    uint16_t u1 = 0, u2 = 0;
    if (strstr(line, "<TOKENIZER_TEX>")) {
      texTokenizer_ = 1;
      continue;
    }
    if (const char *p = strstr(line, "<DEFAULT_CONTEXT_")) {
      if (GetContextNom(p + 17, name, &u1, &u2)) {
        remembered1 = u1;
        remembered2 = u2;
      }
      snprintf(defaultContext_, sizeof defaultContext_, "%s", name);
      continue;
    }
    if (const char *p = strstr(line, "<START_CONTEXT_")) {
      if (GetContextNom(p + 15, name, &u1, &u2)) {
        remembered1 = u1;
        remembered2 = u2;
      }
      AddContext(name, open, remembered1, remembered2);
      current = FindTableForEnv(open);
      continue;
    }
    if (const char *p = strstr(line, "<END_CONTEXT_")) {
      if (GetContextNom(p + 13, name, &u1, &u2)) {
        remembered1 = u1;
        remembered2 = u2;
      }
      RemoveContextName(name, open);
      current = FindTableForEnv(open);
      continue;
    }
    Entry e;
    uint16_t at = 0, text = 0, after = 0;
    if (line[0] == '_' && !strstr(line, "<uID")) {
      // A grammar macro: "_name_" and its definition.
      const char *close = strchr(line + 1, '_');
      size_t keyLen = close ? size_t(close - line + 1) : n;
      e = {Table(1), std::string(line, keyLen), std::string(), keyLen < n,
           std::string(line + keyLen)};
    } else if (LocateOffsets(line, &at, &text, &after)) {
      const char *close = strchr(line + text, '>');
      size_t uidLen = close ? size_t(close - (line + text)) : n - text;
      if (uidLen > kNameMax) uidLen = kNameMax;   // the rest of a long uID is ignored
      const char *def = line + after;
      bool hasDef = close && *def && static_cast<signed char>(*def) >= 32;
      e = {current, std::string(line, at), std::string(line + text, uidLen), hasDef,
           hasDef ? std::string(def) : std::string()};
    } else {
      continue;   // an entry without "<uID" could never be found
    }
    if (e.table->slotCount >= kMaxTableLines) continue;
    e.table->slotCount++;
    entries.push_back(std::move(e));
  }
  if (texTokenizer_) tokenizer_ = new TeXtokenizer(this);
  for (tagHASH_TABLE *t = tables_; t; t = t->next) {
    uint32_t lineCount = t->slotCount;
    t->slotCount = 0;
    if (lineCount == 0) continue;
    t->slotCount = uint16_t(lineCount * 4 / 3 + 1);
    t->slots = static_cast<tagHASH_SLOT *>(calloc(t->slotCount, sizeof(tagHASH_SLOT)));
    if (!t->slots) throw std::bad_alloc();
  }
  for (const Entry &e : entries)
    EnterLine(e.table, e.key.data(), e.key.size(), e.uid.c_str(),
              e.hasDef ? e.def.c_str() : nullptr);
}

void Grammar::EnterLine(tagHASH_TABLE *table, const char *key, size_t keyLen,
                        const char *uid, const char *def) {
  uint16_t h = (mode_ == kByUID && table != tables_) ? HashzuID(uid) : HashzNom(key, keyLen);
  uint16_t i = uint16_t(h % table->slotCount);
  for (uint32_t k = 0; k < table->slotCount; k++) {
    tagHASH_SLOT &s = table->slots[i];
    if (!s.key) {
      s.key = Dup(key, keyLen);
      snprintf(s.uID, sizeof s.uID, "%s", uid);
      s.def = def ? Dup(def, strlen(def)) : nullptr;
      return;
    }
    i = uint16_t((i + 1) % table->slotCount);
  }
}

template <class Match>
tagHASH_SLOT *Grammar::Search(uint16_t hash, const char *context, Match match) {
  tagHASH_TABLE *second = Table(2);
  tagHASH_TABLE *from = lastHit_ ? lastHit_ : second;
  tagHASH_TABLE *t = from;
  do {
    if (t != tables_ && t->slotCount && EnvOK(context, t)) {
      uint16_t i = uint16_t(hash % t->slotCount);
      for (uint32_t k = 0; k < t->slotCount && t->slots[i].key; k++) {
        if (match(t->slots[i])) {
          lastHit_ = t;
          return &t->slots[i];
        }
        i = uint16_t((i + 1) % t->slotCount);
      }
    }
    t = t->next ? t->next : second;
  } while (t != from);
  return nullptr;
}

int Grammar::GetGrammarDataFromName(const char *name, uint16_t len, const char *context,
                                    const char **uID, const char **def) {
  if (mode_ != kByName || !name) return 0;
  tagHASH_SLOT *s = Search(HashzNom(name, len), context, [&](const tagHASH_SLOT &slot) {
    return strlen(slot.key) == len && memcmp(slot.key, name, len) == 0;
  });
  if (s) {
    if (uID) *uID = s->uID;
    if (def) *def = s->def;
    return 1;
  }
  return GetTheoremDataFromName(name, len, uID, def);
}

int Grammar::GetGrammarDataFromUID(const char *uID, const char *context, const char **key,
                                   const char **def) {
  if (mode_ != kByUID || !uID) return 0;
  tagHASH_SLOT *s = Search(HashzuID(uID), context, [&](const tagHASH_SLOT &slot) {
    return strcmp(slot.uID, uID) == 0;
  });
  if (!s) return 0;
  if (key) *key = s->key;
  if (def) *def = s->def;
  return 1;
}

int Grammar::GetMacroDef(const char *name, uint16_t len, const char **def) {
  tagHASH_TABLE *t = tables_;
  if (!name || !t->slotCount) return 0;
  uint16_t i = uint16_t(HashzNom(name, len) % t->slotCount);
  for (uint32_t k = 0; k < t->slotCount && t->slots[i].key; k++) {
    const tagHASH_SLOT &s = t->slots[i];
    if (strlen(s.key) == len && memcmp(s.key, name, len) == 0) {
      if (def) *def = s.def;
      return 1;
    }
    i = uint16_t((i + 1) % t->slotCount);
  }
  return 0;
}

int Grammar::GetQualifiersDef(const char *uID, const char **def) {
  if (def) *def = nullptr;
  if (!uID) return 0;
  const char *first = strchr(uID, '.');
  const char *second = first ? strchr(first + 1, '.') : nullptr;
  if (!second) return 0;
  std::string key = "_Q(";
  key.append(uID, size_t(second - uID));
  key += ")_";
  if (key.size() > 0xFFFF) return 0;
  return GetMacroDef(key.c_str(), uint16_t(key.size()), def);
}

void Grammar::GetDefaultContext(char *out) const { strcpy(out, defaultContext_); }

tagTNODE *Grammar::GetContextNode(const char *context, int begin) const {
  if (!context) return nullptr;
  for (const ContextSlot &s : contexts_) {
    if (s.u1 == 0 && s.u2 == 0) continue;   // a free slot
    if (strcmp(s.name, context) != 0) continue;
    char uid[24];
    UidsTozuID(begin ? 1 : 2, s.u1, s.u2, uid);
    return MakeTNode(0, 0, 0, uid);
  }
  return nullptr;
}

const char *Grammar::GetContextName(const char *uID) const {
  uint16_t c = 0, g = 0, i = 0;
  GetUids(uID, &c, &g, &i);
  for (const ContextSlot &s : contexts_)
    if (!(s.u1 == 0 && s.u2 == 0) && s.u1 == g) return s.name;
  return nullptr;
}

int Grammar::GetLitOptionLen(const char *literal, uint16_t len, uint16_t pos) {
  if (!literal || pos >= len) return -1;
  const char delimiter = literal[0];
  if (literal[pos] == '|' || literal[pos] == delimiter) return 0;
  uint16_t p = pos;
  while (p < len && literal[p] != '|' && literal[p] != delimiter) {
    if (literal[p] == '\\' && p + 1 < len) p++;   // the character after it is the option's
    p++;
  }
  return p - pos;
}

int Grammar::GetTheoremDataFromName(const char *name, uint16_t len, const char **uID,
                                    const char **def) {
  if (!theorems_ || !name) return 0;
  const char *brace = nullptr;
  bool begin = false;
  if (len >= 9 && memcmp(name, "\\begin{", 7) == 0) {
    brace = name + 7;
    begin = true;
  } else if (len >= 7 && memcmp(name, "\\end{", 5) == 0) {
    brace = name + 5;
  } else {
    return 0;
  }
  const char *close =
      static_cast<const char *>(memchr(brace, '}', size_t(name + len - brace)));
  std::string env(brace, close ? size_t(close - brace) : size_t(name + len - brace));
  const char *tmpl = theorems_->GetTheoremInfo(env.c_str(), 4);
  if (!tmpl) return 0;
  if (uID) *uID = begin ? "5.329.0" : "5.329.1";
  if (def) *def = begin ? tmpl : nullptr;
  return 1;
}

void Grammar::AddMacro(const char *name, const char *body, int16_t paramCount,
                       uint16_t scope) {
  macros_.AddMacro(name, body, paramCount, scope);
}

void Grammar::AddNewTheorem(uint16_t scope, const char *name, const char *caption,
                            const char *shared, const char *within) {
  if (theorems_) theorems_->AddNewTheorem(scope, name, caption, shared, within);
}

const char *Grammar::GetTokenSep(const char *text, uint16_t len) {
  if (!tokenizer_ || !text || len == 0) return nullptr;
  return tokenizer_->GetTokenSep(text, len);
}

void Grammar::OutputBytes(ByteArray &out, const char *text, uint16_t len) {
  if (tokenizer_)
    tokenizer_->OutputBytes(out, text, len);
  else if (text)
    out += RURString(text, len);
}

void Grammar::OutputToken(ByteArray &out, const char *text) {
  if (text) OutputBytes(out, text, uint16_t(strnlen(text, 0xFFFF)));
}

void Grammar::OutputAtom(ByteArray &out, const char *text) { OutputToken(out, text); }

void Grammar::Dump(FILE *file) const {
  auto put = [file](const std::string &s) {
    if (file)
      fputs(s.c_str(), file);
    else
      DumpLine(s.c_str());
  };
  put("\nDumping Grammar hash tables:\n");
  int id = 0;
  char head[80];
  for (const tagHASH_TABLE *t = tables_; t; t = t->next, id++) {
    snprintf(head, sizeof head, "\nTable id = %d,Item count = %d\n", id, int(t->slotCount));
    put(head);
    if (!t->slotCount) continue;
    put("Contexts(s):\n");
    if (!t->contexts) put("Context: Default\n");
    for (const char *p = t->contexts; p && *p; p += strlen(p) + 1)
      put(std::string("Context=") + p + "\n");
    for (uint16_t i = 0; i < t->slotCount; i++) {
      const tagHASH_SLOT &s = t->slots[i];
      if (!s.key)
        put("0\n");
      else
        put(std::string(s.key) + "," + s.uID + "," + (s.def ? s.def : "") + "\n");
    }
  }
  if (file) fflush(file);
}

tagATTRIB *Grammar::GetNextATTRIB(const char *text, uint16_t len, uint16_t *used) {
  if (used) *used = 0;
  if (!text) return nullptr;
  uint16_t p = 0;
  while (p < len && static_cast<unsigned char>(text[p]) < 33) p++;
  uint16_t nameAt = p;
  while (p < len && text[p] >= 'a' && text[p] <= 'z') p++;
  uint16_t nameLen = uint16_t(p - nameAt);
  if (nameLen == 0) return nullptr;
  while (p < len && (text[p] == ' ' || text[p] == '\t')) p++;
  if (p >= len || text[p] != '=') return nullptr;
  p++;
  while (p < len && (text[p] == ' ' || text[p] == '\t')) p++;
  if (p >= len || (text[p] != '"' && text[p] != '\'')) return nullptr;
  const char quote = text[p++];
  uint16_t valueAt = p;
  while (p < len && text[p] != quote) p++;
  if (p >= len) return nullptr;
  tagATTRIB *a = MakeATTRIBNode(text + nameAt, nameLen, text + valueAt, uint16_t(p - valueAt));
  if (used) *used = uint16_t(p + 1);
  return a;
}

tagATTRIB *Grammar::MakeATTRIBList(const char *text, uint16_t len) {
  tagATTRIB *first = nullptr, *last = nullptr;
  uint16_t pos = 0, used = 0;
  while (pos < len) {
    tagATTRIB *a = GetNextATTRIB(text + pos, uint16_t(len - pos), &used);
    if (!a) break;
    if (last) {
      last->next = a;
      a->prev = last;
    } else {
      first = a;
    }
    last = a;
    pos = uint16_t(pos + used);
  }
  return first;
}
