// The Unicode override map and its reader.
//
// A map file is text, one entry a line (at most 511 characters; a UTF-8
// byte-order mark on the first line is dropped):
//
//   U+hhhh: text      exactly four hexadecimal digits, then ':'
//
// Every other line is ignored. The text starts after the blanks that follow
// ':' and ends at "| " (a comment), at the line's end or at any character
// outside 0x20..0x7E; trailing blanks go. In it '[' and ']' stand for the code
// delimiters 0x1C and 0x1F and "{U+hhhh}" for the vemsi bytes of the character
// of that Unicode value. A later line for a value replaces an earlier one.
#include "core/zqstr.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/zqchi.h"
#include "core/zqios.h"

namespace {

enum { kLineMax = 511 };

bool IsHex(unsigned char c) { return isxdigit(c) != 0; }

unsigned Hex4(const unsigned char *p) {
  unsigned v = 0;
  for (int i = 0; i < 4; ++i) v = v * 16 + (isdigit(p[i]) ? p[i] - '0' : (tolower(p[i]) - 'a' + 10));
  return v;
}

// Reads one line without its end into line[kLineMax + 1]; false at the end.
bool ReadLine(zqios__s_stream *stream, unsigned char *line) {
  int n = 0, c;
  bool any = false;
  while ((c = zqios_stream_getc(stream)) >= 0) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') continue;
    if (n < kLineMax) line[n++] = static_cast<unsigned char>(c);
  }
  line[n] = 0;
  return any;
}

void Enter(zqchi__s_unimap *map, unsigned value, const char *text) {
  char **&page = map->page[value >> 8];
  if (!page) {
    page = static_cast<char **>(calloc(256, sizeof(char *)));
    if (!page) return;
  }
  char *copy = strdup(text);
  if (!copy) return;
  free(page[value & 0xFF]);
  page[value & 0xFF] = copy;
}

void EnterLine(zqchi__s_unimap *map, const unsigned char *line) {
  if (line[0] != 'U' || line[1] != '+') return;
  for (int i = 2; i < 6; ++i)
    if (!IsHex(line[i])) return;
  if (line[6] != ':') return;
  unsigned value = Hex4(line + 2);
  const unsigned char *p = line + 7;
  while (*p == ' ' || *p == '\t') ++p;
  size_t len = 0;
  while (p[len] >= 0x20 && p[len] <= 0x7E && !(p[len] == '|' && p[len + 1] == ' ')) ++len;
  while (len > 0 && p[len - 1] == ' ') --len;

  char text[kLineMax * 2 + 1];
  size_t n = 0;
  for (size_t i = 0; i < len; ++i) {
    unsigned char c = p[i];
    if (c == '[') {
      text[n++] = 0x1C;
    } else if (c == ']') {
      text[n++] = 0x1F;
    } else if (c == '{' && i + 7 < len && p[i + 1] == 'U' && p[i + 2] == '+' &&
               IsHex(p[i + 3]) && IsHex(p[i + 4]) && IsHex(p[i + 5]) && IsHex(p[i + 6]) &&
               p[i + 7] == '}') {
      unsigned c16 = static_cast<unsigned>(chudi(static_cast<int>(Hex4(p + i + 3))));
      int k = 0;
      while (chdids(c16, k, &text[n++])) ++k;
      i += 7;
    } else {
      text[n++] = static_cast<char>(c);
    }
  }
  text[n] = 0;
  if (n > 0) Enter(map, value, text);
}

}  // namespace

zqchi__s_unimap *zqchi_unimap_create() {
  return static_cast<zqchi__s_unimap *>(calloc(1, sizeof(zqchi__s_unimap)));
}

int zqchi_unimap_read(zqchi__s_unimap *map, zqios__s_stream *stream) {
  if (!map || !stream) return 0;
  unsigned char line[kLineMax + 1];
  bool first = true;
  while (ReadLine(stream, line)) {
    const unsigned char *p = line;
    if (first && p[0] == 0xEF) {
      if (p[1] != 0xBB || p[2] != 0xBF) {
        first = false;
        continue;
      }
      p += 3;
    }
    first = false;
    EnterLine(map, p);
  }
  return 0;
}

const char *zqchi_unimap_get(const zqchi__s_unimap *map, unsigned value) {
  if (!map || value > 0xFFFF) return nullptr;
  char **page = map->page[value >> 8];
  return page ? page[value & 0xFF] : nullptr;
}

void zqchi_unimap_destroy(zqchi__s_unimap *map) {
  if (!map) return;
  for (char **page : map->page) {
    if (!page) continue;
    for (int i = 0; i < 256; ++i) free(page[i]);
    free(page);
  }
  free(map);
}
