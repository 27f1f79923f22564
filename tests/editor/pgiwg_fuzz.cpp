// Fuzz target: the word gatherer over arbitrary coded text, each word then
// offered to the hyphenator. Every token must make progress.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/pgh.h"
#include "editor/pgi.h"
#include "editor/pgict.h"
#include "editor/pgiwg.h"

namespace {

const std::string *g_text;
pghtab *g_table;

int ReadChar(void *, int64_t offset, int64_t *next) {
  if (offset < 0 || offset >= static_cast<int64_t>(g_text->size())) {
    *next = -1;
    return ' ';
  }
  *next = offset + 1;
  return static_cast<unsigned char>((*g_text)[offset]);
}

void Lookup(zqc_style *r, void *, const char *name, int which, char **) {
  std::memset(r, 0, sizeof *r);
  if (std::strcmp(name, "h1.") != 0) return;
  r->name = "h1.";
  r->start = "\x1Chds\x1F";
  r->end = "\x1Chde\x1F";
  r->selected = which ? r->end : r->start;
}

void LoadTables() {
  static bool done = false;
  if (done) return;
  done = true;
  if (FILE *f = std::fopen(ZQ_RESOURCES "dolcn.phb", "rb")) {
    pgicti_file(f);
    std::fclose(f);
  }
  g_table = pghini(nullptr, ZQ_RESOURCES "dashyp.hct");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  LoadTables();
  std::string text(reinterpret_cast<const char *>(data), size);
  g_text = &text;
  pgigh *h = pgigin(ReadChar, nullptr, Lookup, nullptr, nullptr, nullptr, nullptr, 0);
  pgigis(h);
  h->end_space_flag = size & 1;
  pgih *page = pgiini(h, 25, 40, 0, 0);
  pgiins(page);
  pgixfs_g = page->state;
  std::memset(&pgixc_g, 0, sizeof pgixc_g);
  pgixc_g.page = page;

  int64_t off = 0, pos = -1;
  // Each token consumes input, so the text is through in at most this many.
  const size_t bound = 4 * size + 16;
  for (size_t n = 0; (off >= 0 || pos >= 0) && n < bound + 1; ++n) {
    if (n == bound) std::abort();  // a token that read nothing: the gatherer hangs
    int64_t noff, npos;
    pgiwgw(off, pos, &noff, &npos, &pgixfs_g.style, true, &pgixc_g.word);
    if (pgixc_g.word.kind == 1 && pgixc_g.word.count > 1) pghyp(g_table, 0, 10, 20);
    if (pgixc_g.word.kind == 2 && pgixc_g.word.code_type == 0 && noff < 0 && npos < 0) break;
    off = noff;
    pos = npos;
  }
  pgixc_g.page = nullptr;
  pgifin(page);
  pgigfi(h);
  return 0;
}
