// Fuzz target: whole documents of arbitrary coded text through the page
// loop, page after page. Every page must move on, and the document must end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "editor/pgh.h"
#include "editor/pgi.h"
#include "editor/pgict.h"
#include "editor/pgifmt.h"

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
  r->start = "\x1C" "cbc\x1F\x1Cskn~after\x1F";
  r->end = "\x1C" "cbp\x1F";
  r->selected = which ? r->end : r->start;
}

void LoadTables() {
  static bool done = false;
  if (done) return;
  done = true;
  zqcsp(ZQ_RESOURCES);
  pgicti();
  chiini(nullptr);
  g_table = pghini(nullptr, "dashyp.hct");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  LoadTables();
  // The first byte chooses the page size, so that small pages are tried too.
  int rows = 25, cells = 40;
  if (size > 0) {
    rows = 2 + data[0] % 30;
    cells = 5 + (data[0] / 30) % 40;
    ++data;
    --size;
  }
  std::string text(reinterpret_cast<const char *>(data), size);
  g_text = &text;
  pgigh *h = pgigin(ReadChar, nullptr, Lookup, nullptr, nullptr, nullptr, g_table, 0);
  pgigis(h);
  h->end_space_flag = size & 1;
  h->double_sided = (size >> 1) & 1;
  pgih *cur = pgiini(h, rows, cells, 0, 0);
  pgiins(cur);
  // Each page moves on by at least one offset, except a single blank page
  // after a full-page picture.
  const size_t bound = 2 * size + 8;
  for (size_t n = 0;; ++n) {
    if (n == bound) std::abort();  // the page loop does not advance
    pgih *next = pgiini(h, rows, cells, 0, 0);
    cur->next_state = &next->state;
    pgifmt(cur);
    bool last = cur->last_page;
    pgifin(cur);
    cur = next;
    if (last) break;
  }
  pgifin(cur);
  pgixc_g.page = nullptr;
  pgigfi(h);  // gives the table back
  return 0;
}
