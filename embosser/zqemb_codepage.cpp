// Code-page files.
//
// Format (8-bit text, lines of at most 99 characters, any line-end
// convention; a UTF-8 byte-order mark on the first line is dropped):
//   "| " to the end of a line     comment
//   a line of numbers only        data line: decimal numbers and "U+hex";
//                                 the first is the code of the next cell
//   any other line                the name of the table that follows
// Each table has exactly 64 data lines, in order of dot pattern (dot 1 is
// bit 0 ... dot 6 is bit 5).
#include "embosser/zqemb_codepage.h"

#include <wx/string.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/zqios.h"
#include "core/zqtxt.h"
#include "embosser/zqemb_model.h"

namespace {

enum { kLineSize = 100 };  // 99 characters and the terminator

// Reads one line into line[kLineSize], the line end mapped; the rest of a line
// longer than 99 characters is dropped. False at the end of the stream.
bool read_line(zqios__s_stream *s, char *line) {
  int c = zqios_stream_getc(s);
  if (c == -1) return false;
  size_t n = 0;
  while (c != -1 && c != '\r' && c != '\n') {
    if (n + 1 < kLineSize) line[n++] = static_cast<char>(c);
    c = zqios_stream_getc(s);
  }
  if (c == '\r' || c == '\n') {
    int d = zqios_stream_getc(s);
    if (!((c == '\r' && d == '\n') || (c == '\n' && d == '\r')) && d != -1)
      zqios_stream_ungetc(d, s);
  }
  line[n] = '\0';
  return true;
}

// Cuts the comment and the white space at the end.
void trim(char *line) {
  if (char *bar = strstr(line, "| ")) *bar = '\0';
  size_t n = strlen(line);
  while (n > 0 && isspace(static_cast<unsigned char>(line[n - 1]))) line[--n] = '\0';
}

// When the line holds only white space and numbers, stores the low byte of
// its first number and answers true.
bool parse_data_line(const char *p, unsigned char *first) {
  bool any = false;
  while (*p) {
    if (isspace(static_cast<unsigned char>(*p))) {
      p++;
      continue;
    }
    uint32_t v = 0;  // only the low 8 bits matter; wrapping keeps them
    if (isdigit(static_cast<unsigned char>(*p))) {
      while (isdigit(static_cast<unsigned char>(*p))) v = v * 10 + uint32_t(*p++ - '0');
    } else if ((p[0] == 'U' || p[0] == 'u') && p[1] == '+' && isxdigit(static_cast<unsigned char>(p[2]))) {
      p += 2;
      while (isxdigit(static_cast<unsigned char>(*p))) {
        int c = tolower(static_cast<unsigned char>(*p++));
        v = v * 16 + uint32_t(c <= '9' ? c - '0' : c - 'a' + 10);
      }
    } else {
      return false;
    }
    if (*p && !isspace(static_cast<unsigned char>(*p))) return false;  // "12ab"
    if (!any) *first = static_cast<unsigned char>(v & 0xFF);
    any = true;
  }
  return any;
}

// Reads the wanted table of an open stream into record; 0 or -1.
int read_table(zqios__s_stream *s, const char *wanted_name, Emb_CodePage__struct *record) {
  char line[kLineSize];
  int headers = 0;     // header lines so far
  int wanted = 0;      // number of the wanted table's header, 0 until met
  int data = 0;        // data lines of the current table
  bool first = true;
  while (read_line(s, line)) {
    char *text = line;
    if (first && memcmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
    first = false;
    trim(text);
    if (!*text) continue;
    unsigned char code = 0;
    if (!parse_data_line(text, &code)) {
      if (headers > 0 && data < EMB_CODEPAGE_CELLS) return -1;
      headers++;
      if (wanted == 0 && wxString(text, wxConvLibc).CmpNoCase(wxString(wanted_name, wxConvLibc)) == 0)
        wanted = headers;
      data = 0;
      continue;
    }
    if (data == EMB_CODEPAGE_CELLS) return -1;  // a 65th line
    if (headers == wanted) record->codes[data] = code;
    data++;
  }
  if (headers > 0 && data < EMB_CODEPAGE_CELLS) return -1;
  return wanted ? 0 : -1;
}

// The tables already read from a file named by its full path, while the
// file stays as it was: the definitions name the same few tables of one
// file for most of their models.
struct ReadTable {
  std::string path, table;
  struct stat file;
  unsigned char codes[64];
};

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::vector<ReadTable> &ReadTables() {
  static std::vector<ReadTable> tables;
  return tables;
}

}  // namespace

int load_new_encoding_file(Emb_Model__struct *model, const char *folder, const char *file,
                           const char *table) {
  if (!model || !file || !table) return -1;
  zqios__s_stream *s = nullptr;
  std::string path;
  struct stat now {};
  bool known = false;
  if (folder && *folder) {
    path = folder;
    if (path.back() != '/') path += '/';
    path += file;
    if (path.size() > 255) return -1;
    known = path[0] == '/' && stat(path.c_str(), &now) == 0;
  }
  const ReadTable *read = nullptr;
  if (known)
    for (const ReadTable &t : ReadTables())
      if (t.path == path && t.table == table && SameFile(t.file, now)) read = &t;
  if (!read) {
    if (!path.empty()) s = zqios_search_open(path.c_str(), nullptr, 0, 0, 0x100);
    else s = zqios_search_open(file, nullptr, 0, 0, 0x200);
    if (!s) return -1;
  }
  auto *record = static_cast<Emb_CodePage__struct *>(calloc(1, sizeof(Emb_CodePage__struct)));
  if (!record) {
    if (s) zqios_close(s);
    return -1;
  }
  strcpx(record->file, file, sizeof record->file);
  strcpx(record->table, table, sizeof record->table);
  if (read) {
    memcpy(record->codes, read->codes, sizeof record->codes);
  } else {
    int rc = read_table(s, table, record);
    zqios_close(s);
    if (rc != 0) {
      free(record);
      return -1;
    }
    if (known) {
      ReadTable t{path, table, now, {}};
      memcpy(t.codes, record->codes, sizeof t.codes);
      ReadTables().push_back(std::move(t));
    }
  }
  Emb_CodePage__struct **tail = &model->codePages;
  while (*tail) tail = &(*tail)->next;
  *tail = record;
  return 0;
}

extern "C" void ZQEMB_get_encoding_description(char *out, const char *file, const char *table,
                                               unsigned size, ...) {
  if (!out || size == 0) return;
  std::string text = std::string(table ? table : "") + " (" + (file ? file : "") + ")";
  strcpx(out, text.c_str(), size);
}
