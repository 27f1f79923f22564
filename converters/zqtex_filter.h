// The front of the TeX parser: owns the grammar and the log, takes the
// source batch by batch and hands each batch to the mathematics translation.
#pragma once

#include <cstdint>
#include <cstdio>

class ByteArray;
class Grammar;
class LogFiler;
class Parser;
struct ZQMAV_STREAM;
struct zqios__s_stream;

// Preferences given to Filter::Reset; the filter takes over data.
struct tagUSERPREFS {
  char reserved[16];   // not read
  int16_t flag;
  void *data;          // malloc'ed; cleared when taken over
};

class Filter {
 public:
  // Reads the grammar from the open file (closed by the caller afterwards).
  explicit Filter(FILE *grammarFile);
  ~Filter();
  Filter(const Filter &) = delete;
  Filter &operator=(const Filter &) = delete;

  void Reset(tagUSERPREFS *prefs, FILE *logFile, FILE *dumpFile);
  // 1 when all went well; 2 when constructs were passed over or the log
  // counted a problem; 3 when a syntax error stopped parsing, the text after
  // it unread. buffer's first byte is cleared.
  int TranslateFile(zqios__s_stream *input, ZQMAV_STREAM *output, char *buffer,
                    const char *unused);
  int TranslateByteArray(ByteArray &input, ByteArray &output, int wholeSource);
  // Appends the source from offset on to buffer (at least 1023 bytes), "&"
  // doubled; 0 when buffer already holds more than 999 bytes.
  int AppendSrcLaTex(uint64_t offset, char *buffer, Parser *parser);

  Grammar *GetGrammar() const { return grammar_; }
  LogFiler *GetLog() const { return log_; }

 private:
  Grammar *grammar_;
  int16_t prefsFlag_ = 0;
  void *prefsData_ = nullptr;
  LogFiler *log_;
};
