// The TeX tokenizer, which cuts source into tokens as TeX reads it and
// writes tokens back with the separators TeX needs, and the iterator over
// the elements of a grammar template.
#pragma once

#include <cstdint>

class ByteArray;
class Grammar;
class LogFiler;

class Tokenizer {
 public:
  virtual ~Tokenizer() {}
  // Finds the next token in [start, end); offsets out are relative to start.
  virtual int LocateToken(const char *context, uint64_t offset, const char *start,
                          const char *end, uint64_t *tokStart, uint64_t *tokEnd, int *isWord,
                          int *isSpace) = 0;
  virtual const char *GetTokenSep(const char *text, uint16_t len) = 0;
  virtual void OutputBytes(ByteArray &out, const char *text, uint16_t len) = 0;
  virtual void OutputToken(ByteArray &out, const char *text) = 0;
  virtual void OutputAtom(ByteArray &out, const char *text) = 0;
  virtual void SetPrevTokenOwnsSpace(uint64_t offset, int flag) = 0;
  virtual void Reset() = 0;
};

class TeXtokenizer : public Tokenizer {
 public:
  explicit TeXtokenizer(Grammar *grammar) : grammar_(grammar) { Reset(); }

  int LocateToken(const char *context, uint64_t offset, const char *start, const char *end,
                  uint64_t *tokStart, uint64_t *tokEnd, int *isWord, int *isSpace) override;
  const char *GetTokenSep(const char *text, uint16_t len) override;
  // Texts of any length are written whole.
  void OutputBytes(ByteArray &out, const char *text, uint16_t len) override;
  void OutputToken(ByteArray &out, const char *text) override;
  void OutputAtom(ByteArray &out, const char *text) override;
  void SetPrevTokenOwnsSpace(uint64_t offset, int flag) override;
  void Reset() override;

  int IsOwnedSpace(uint64_t offset) const;
  // Length of the token at p, reading no further than end; 0 when it would.
  static uint64_t GetTokenLen(const char *p, const char *end);

 private:
  char prevToken_[64];        // the text last given to GetTokenSep, at most 31
  uint64_t owned_[8];         // offsets whose white space belongs to a control word
  uint16_t writeIndex_ = 0;   // ring slot written next
  Grammar *grammar_;          // owns this tokenizer
};

// Walks a template element by element; grammar macros are iterated in place
// by a child iterator.
class TmplIterater {
 public:
  enum Kind {
    kEnd = 0, kUnknown = 1, kLiteral = 2, kRequired = 3, kOptional = 4, kList = 5,
    kBucket = 6, kVariable = 7, kAltStart = 8, kAltNext = 9, kAltDefault = 10,
    kAltEnd = 11, kTokenRun = 12, kMathElement = 13, kBadSyntax = 9999,
  };
  // Grammar macros referring to themselves stop expanding at this depth, and
  // a template's walk expands at most kMacroExpansions of them in all: a
  // macro that names itself twice would otherwise make 2^32 of them.
  enum { kMacroDepth = 32, kMacroExpansions = 1024 };

  TmplIterater(Grammar *grammar, const char *tmpl, uint16_t len, LogFiler *log,
               int depth = 0);
  ~TmplIterater();
  TmplIterater(const TmplIterater &) = delete;
  TmplIterater &operator=(const TmplIterater &) = delete;

  int GetNextElement();
  const char *GetField(int number) const;
  const char *GetField(int number, uint16_t *len) const;
  // A token list (names each zero-terminated, an empty name last) of a field
  // or text; null when empty. Free with free().
  char *MakeTokenList(int number) const;
  static char *MakeTokenList(const char *text, uint16_t len);
  static uint16_t GetTmplLen(const char *text);
  int EndAlternation();
  int Kind() const;
  const char *Template() const { return tmpl_; }

 private:
  struct Arg {
    const char *p;
    uint16_t len;
  };
  const TmplIterater *Inner() const;
  int Fail(int code);
  int SplitArgs(uint16_t at, int count, bool listItem, Arg *args, uint16_t *after) const;

  Grammar *grammar_;
  char *tmpl_;                // owned copy
  uint16_t len_;
  uint16_t elemStart_ = 0;
  uint16_t next_ = 0;
  int kind_ = kEnd;
  char field1_[24] = "";      // the uID argument
  char field2_[58] = "";      // the context argument
  Arg whole_ = {};            // the element's text
  Arg item_ = {}, b_ = {}, c_ = {}, d_ = {}, e_ = {};
  Arg literal_ = {};          // literal of I and e, template of E
  Arg kindLetter_ = {};
  TmplIterater *child_ = nullptr;
  LogFiler *log_;
  int depth_;
  int expanded_ = 0;                 // macros expanded in the walk (the outermost's count)
  int *expansions_ = &expanded_;     // the count shared by the walk
};
