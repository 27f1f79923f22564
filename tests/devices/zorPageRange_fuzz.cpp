// Fuzz target of the page-range reader: the first byte picks the kind, the
// rest is the range text; the raw range built is walked whole.
#include "devices/zorPageRange.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "editor/pgi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const int kind = (data[0] & 1) ? ZOR_PAGE_RANGE_PRINTED : ZOR_PAGE_RANGE_POSITIONS;
  std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  text = text.c_str();   // the reader takes a terminated text
  // Twelve pages: plain, Roman, prefixed and repeated numbers.
  static const struct { int number; char prefix; int roman; } kPages[] = {
      {1, ' ', 1}, {2, ' ', 1}, {1, ' ', 0}, {2, ' ', 0}, {3, ' ', 0}, {5, ' ', 0},
      {3, 'p', 0}, {4, 'p', 0}, {5, ' ', 0}, {9, ' ', 0}, {100, ' ', 1}, {0, 'a', 0}};
  PGI_INT_PAGE_MAP map[12] = {};
  for (int i = 0; i < 12; i++) {
    map[i].page_number = kPages[i].number;
    map[i].num_suffix = kPages[i].prefix;
    map[i].roman = kPages[i].roman;
  }
  zorPageRangeRaw raw;
  int warning = 0;
  zorPageRangeSet(raw, text.c_str(), map, 12, kind, &warning);
  if (strlen(raw) >= sizeof raw) __builtin_trap();
  int count = zorPageRangeGetDocPageCount(raw);
  for (int n = 1; n <= count && n <= 4096; n++) {
    int page = zorPageRangeGetDocPageIndex(raw, n);
    if (page < 0 || page > 12) __builtin_trap();   // every page listed is a page or blank
  }
  zorDocHasDuplicateInternalPages(map, 12);
  return 0;
}
