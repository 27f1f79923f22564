// The TeX parser's log of syntax errors and translation messages, the store
// of macros a LaTeX preamble defines, and the store of theorem-like
// environments with the template each is read with.
#pragma once

#include <cstdint>
#include <cstdio>

class Grammar;

// One log message record; text owned (null when its message was unknown).
struct tagLOG_MSG_REC {
  tagLOG_MSG_REC *next;
  uint64_t srcLine;     // source line number
  uint64_t reserved;    // 0
  char srcToken[32];    // the source token, zero-terminated
  char *text;           // prefix + message + suffix, or null
};

class LogFiler {
 public:
  explicit LogFiler(FILE *logFile) : file_(logFile) {}
  ~LogFiler() {}

  // Writes the message of code 1..12 with the offending line; codes outside
  // that range write nothing. Goes to the log file, else to the dump file.
  void LogSrcError(int code, const char *detail, const char *srcLine, uint16_t column,
                   uint64_t lineNum);
  static const char *IDtoSrcMsg(int code);
  // Items written to the log file; 0 for a null log.
  static uint16_t GetLogMsgCount(const LogFiler *log);
  uint16_t GetLogMsgCount() const { return GetLogMsgCount(this); }
  static const char *GetMsgStr(int number);     // 1..43, else null
  static const char *GetSuffixStr(int type);    // 1, 2, else null
  tagLOG_MSG_REC *MakeLogMsg(const char *prefix, const char *message, const char *suffix,
                             const char *srcToken, uint64_t srcLine);
  tagLOG_MSG_REC *AppendLogMsg(tagLOG_MSG_REC *list, int number, int suffixType,
                               const char *srcToken, uint64_t srcLine);
  static tagLOG_MSG_REC *AppendMsgs(tagLOG_MSG_REC *a, tagLOG_MSG_REC *b);
  // Writes the record's text with its fields filled in; counts every call.
  void MsgToLog(const tagLOG_MSG_REC *record, uint64_t outputLine);
  static void DisposeLogMsgs(tagLOG_MSG_REC *list);

  uint16_t SrcErrorsWritten() const { return srcErrors_; }
  uint16_t MessagesWritten() const { return messages_; }
  int16_t MessagesMade() const { return made_; }
  int16_t MessagesHandled() const { return handled_; }

 private:
  void Write(const char *text, bool srcError);
  FILE *file_;             // not owned; may be null
  uint16_t srcErrors_ = 0; // syntax errors written to the file
  uint16_t messages_ = 0;  // log messages written to the file
  int16_t made_ = 0;       // records made
  int16_t handled_ = 0;    // records passed to MsgToLog
};

// User macros of a LaTeX preamble; the newest of a name wins.
class MacroStore {
 public:
  MacroStore() {}
  ~MacroStore();
  MacroStore(const MacroStore &) = delete;
  MacroStore &operator=(const MacroStore &) = delete;

  // The count becomes the highest k of an unbroken run "#1".."#k" in body.
  void AddMacro(const char *name, const char *body, int16_t paramCount, uint16_t scope);
  const char *GetMacroDef(const char *name, int16_t *paramCount) const;
  uint16_t GetNewScope() { return ++scope_; }
  // Scope 0 empties the store; other scopes do nothing.
  void ClearScope(uint16_t scope);

 private:
  struct Macro {
    Macro *next;
    char *name;
    char *body;
    int16_t params;
    uint16_t scope;
  };
  Macro *first_ = nullptr;
  uint16_t scope_ = 0;
};

// Theorem-like environments: those the grammar predefines (scope 0) and
// those of a preamble (scope 1).
class NewTheoremStore {
 public:
  // Loads the grammar's predefined environments and registers with it; the
  // destructor unregisters, so the store goes before its grammar.
  explicit NewTheoremStore(Grammar &grammar);
  ~NewTheoremStore();
  NewTheoremStore(const NewTheoremStore &) = delete;
  NewTheoremStore &operator=(const NewTheoremStore &) = delete;

  // Refused (nothing added) without a name or caption, or for a name over
  // 62 characters, whose template would not fit its 255 bytes.
  void AddNewTheorem(uint16_t scope, const char *name, const char *caption,
                     const char *sharedCounter, const char *withinCounter);
  // Item 1 caption, 2 shared counter, 3 numbered-within counter, 4 template.
  const char *GetTheoremInfo(const char *name, int item) const;
  void ClearScope(uint16_t scope);
  // A new copy (free with free()) of the template for name, or null.
  char *MakeTemplate(const char *name) const;

  enum { kNameMax = 62 };

 private:
  struct Theorem {
    Theorem *next;
    uint16_t scope;
    char *name, *caption, *shared, *within, *tmpl;
  };
  const Theorem *Find(const char *name) const;
  Grammar *grammar_;
  Theorem *first_ = nullptr;
};
