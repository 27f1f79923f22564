// The TeX filter.
#include "converters/zqtex_filter.h"

#include "converters/zqmavis.h"
#include "converters/zqtex_grammar.h"
#include "converters/zqtex_log.h"
#include "converters/zqtex_parser.h"

#include <cstdlib>
#include <cstring>

Filter::Filter(FILE *grammarFile)
    : grammar_(new Grammar(grammarFile, Grammar::kByName)), log_(new LogFiler(nullptr)) {}

Filter::~Filter() {
  CheckTNODETallies();
  free(prefsData_);
  delete log_;
  delete grammar_;
}

void Filter::Reset(tagUSERPREFS *prefs, FILE *logFile, FILE *dumpFile) {
  if (prefs) {
    prefsFlag_ = prefs->flag;
    free(prefsData_);
    prefsData_ = prefs->data;
    prefs->data = nullptr;
  }
  delete log_;
  log_ = new LogFiler(logFile);
  if (dumpFile) FUSetDumpFile(dumpFile);
}

static void DumpBatch(const tagTNODE *nodes, const Grammar &g) {
  if (!FUGetDumpFile()) return;
  DumpLine("\nDumping Source Parse Tree\n\n");
  DumpList(nodes, g.SrcBuffer(), g.SrcBase(), g.SrcEnd(), 0);
  DumpLine("\n\n");
}

int Filter::TranslateFile(zqios__s_stream *input, ZQMAV_STREAM *output, char *buffer,
                          const char *) {
  if (buffer) buffer[0] = '\0';
  uint64_t offset = 0;
  int result = 1;
  {
    Parser parser(grammar_, input, log_, &offset);
    // A document reads on past what it cannot read, as TeX itself would.
    parser.SetRecovery(true);
    for (;;) {
      int status = Parser::kError;
      tagTNODE *nodes = parser.ParseBatch(&offset, &status);
      if (nodes) {
        DumpBatch(nodes, *grammar_);
        ZQMAV_STATUS fresh = {};
        QuorTranslateTree(output, nodes, fresh);
        DisposeTList(nodes);
      }
      if (status == Parser::kBatch) continue;
      if (status == Parser::kError) result = 3;
      break;
    }
    if (result == 1 && parser.Recovered()) result = 2;
  }
  if (result == 1 && log_->GetLogMsgCount()) result = 2;
  return result;
}

int Filter::TranslateByteArray(ByteArray &input, ByteArray &, int wholeSource) {
  Parser parser(grammar_, nullptr, log_, nullptr);
  tagTNODE *nodes = parser.Parse(input, wholeSource);
  DumpBatch(nodes, *grammar_);
  DisposeTList(nodes);
  return log_->GetLogMsgCount() ? 2 : 1;
}

int Filter::AppendSrcLaTex(uint64_t offset, char *buffer, Parser *) {
  size_t n = strlen(buffer);
  if (n > 999) return 0;
  if (n) buffer[n++] = '\n';
  const char *p = grammar_->GetSrcPtr(offset);
  uint64_t end = grammar_->SrcEnd();
  for (uint64_t at = offset; at < end && n < 1022 && *p; at++, p++) {
    buffer[n++] = *p;
    if (*p == '&' && n < 1022) buffer[n++] = '&';
  }
  buffer[n] = '\0';
  return 1;
}
