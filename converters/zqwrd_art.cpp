// zqwrd drawn objects: the text-box shapes of the drawing data, picture
// descriptions from the "Data" stream, and equation objects with their
// equation data read here when the equation editor cannot convert them.
#include <cstdlib>
#include <cstring>
#include <string>

#include "converters/zqwrd_convert.h"
#include "converters/zqwrd_equation.h"
#include "converters/zqwrd_style.h"
#include "core/zqebw.h"
#include "core/zqerr.h"
#include "core/zqios_ebw.h"
#include "core/zqutf.h"

namespace {

enum {
  kDgContainer = 0xF002,
  kSpgrContainer = 0xF003,
  kSpContainer = 0xF004,
  kSpgr = 0xF009,
  kSp = 0xF00A,
  kOpt = 0xF00B,
};

// Group containers nest as deep as the file says; deeper ones are not walked.
const int kMaxGroupDepth = 16;
// Nested equation lists are bounded the same way.
const int kMaxListDepth = 32;

struct Record {
  uint16_t ver_inst;
  uint16_t type;
  uint32_t length;
  const uint8_t *data;  // after the 8-byte header
};

// The record at *at (realigned past a stray byte), or false at the end.
bool NextRecord(const uint8_t *&at, const uint8_t *end, Record *r, bool realign) {
  if (realign && end - at >= 5 && at[3] < 0xF0 && at[4] >= 0xF0) at++;
  if (end - at < 8) return false;
  r->ver_inst = zqwrd_ushort(at);
  r->type = zqwrd_ushort(at + 2);
  r->length = zqwrd_ulong(at + 4);
  r->data = at + 8;
  uint64_t available = static_cast<uint64_t>(end - r->data);
  if (r->length > available) r->length = static_cast<uint32_t>(available);
  at = r->data + r->length;
  return true;
}

void WalkGroup(zqwrd__s_document *doc, const uint8_t *start, const uint8_t *end, int depth);

void Append(zqwrd__s_document *doc, uint32_t spid, uint32_t group, int32_t txid) {
  zqwrd__s_art_shape *shape = static_cast<zqwrd__s_art_shape *>(calloc(1, sizeof *shape));
  if (!shape) return;
  shape->spid = spid;
  shape->group_spid = group;
  shape->txid = txid;
  zqwrd__s_art_shape **tail = &doc->conversion->shapes;
  while (*tail) tail = &(*tail)->next;
  *tail = shape;
}

void WalkGroup(zqwrd__s_document *doc, const uint8_t *start, const uint8_t *end, int depth) {
  if (depth > kMaxGroupDepth) return;
  uint32_t group = 0;
  Record r;
  for (const uint8_t *at = start; NextRecord(at, end, &r, false);) {
    if (r.type == kSpgrContainer) WalkGroup(doc, r.data, r.data + r.length, depth + 1);
    else if (r.type == kSpContainer) handle_msofbtSpContainer(doc, r.data, r.data + r.length, &group);
  }
}

std::string Utf8(uint32_t c) {
  unsigned char out[7];
  int n = zqutf_encode(c, out);
  return std::string(reinterpret_cast<char *>(out), static_cast<size_t>(n > 0 ? n : 0));
}

// ---- Equation data ----

struct Mtef {
  zqwrd__s_document *doc;
  int version;
  const uint8_t *p, *end;
  std::string out;
  // The last matrix written: where its start code begins, where its left
  // and right fences go, and the end of its end code (npos: none yet).
  size_t matrix_begin = 0, matrix_left = 0, matrix_right = 0, matrix_end = std::string::npos;

  bool More() const { return p < end; }
  int Byte() { return p < end ? *p++ : 0; }
  void Skip(size_t n) { p = static_cast<size_t>(end - p) > n ? p + n : end; }
  void Code(const char *text) {
    if (doc->codes_as_text) {
      char last = out.empty() ? 0 : out.back();
      if (last != 0 && last != ' ' && strcmp(text, "l") != 0) out += ' ';
      out += '$';
      out += text;
      out += ' ';
    } else {
      out += '\x1C';
      out += text;
      out += '\x1F';
    }
  }
  void Char(uint32_t c) {
    if (c >= 32) out += Utf8(c);
  }
  void Nudge(int options) {
    if (!(options & 0x08)) return;
    int a = Byte(), b = Byte();
    if (a == 128 && b == 128) Skip(4);
  }
  void SkipString() {
    while (More() && *p) p++;
    if (More()) p++;
  }
  // Nibble-coded dimensions: count of them, each ended by the nibble 0xF.
  void SkipDimensions() {
    int count = Byte();
    bool high = true;
    int done = 0;
    while (done < count && More()) {
      int nibble = high ? (*p >> 4) : (*p & 0xF);
      if (!high) p++;
      high = !high;
      if (nibble == 0xF) done++;
    }
    if (!high) p++;
  }
  void SkipPreferences() {
    SkipDimensions();
    SkipDimensions();
    int styles = Byte();
    for (int i = 0; i < styles && More(); i++)
      if (Byte() != 0) Byte();
  }

  // One object list: until the end of the line it opened, or a bare END.
  // bare tells the caller which of the two ended it.
  void List(int depth, bool *bare) {
    if (bare) *bare = false;
    if (depth > kMaxListDepth) {
      p = end;
      return;
    }
    int lines = 0;
    while (More()) {
      int tag = Byte();
      int type, options = 0;
      if (version >= 5 && version != 101) {
        type = tag;
        if ((type >= 1 && type <= 6) || type == 18) options = Byte();
      } else {
        type = tag & 0x0F;
        options = tag >> 4;
      }
      if (type >= 1 && type <= 6) Nudge(options);
      switch (type) {
        case 0:
          if (lines > 0) {
            if (--lines == 0) return;
          } else {
            if (bare) *bare = true;
            return;
          }
          break;
        case 1: lines++; break;
        case 2: {
          int typeface = Byte();
          if (version >= 5 && version != 101) {
            if (!(options & 0x20)) {
              uint32_t c = static_cast<uint32_t>(Byte());
              c |= static_cast<uint32_t>(Byte()) << 8;
              if (typeface != 150 && typeface != 152) Char(c);
            }
            if (options & 0x04) Skip(1);
            if (options & 0x10) Skip(2);
          } else {
            Char(static_cast<uint32_t>(Byte()));
          }
          if (options & 0x02) Embellishments();
          break;
        }
        case 3: Template(depth); break;
        case 5: Matrix(depth); break;
        case 6: Byte(); break;
        case 17:
        case 19: SkipString(); break;
        case 18: SkipPreferences(); break;
        default:
          if (type >= 100) Skip(static_cast<size_t>(Byte()));
          break;
      }
    }
  }

  // Embellishment records after a character, up to their END.
  void Embellishments() {
    while (More() && *p != 0) {
      int tag = Byte();
      int options = version >= 5 && version != 101 ? Byte() : tag >> 4;
      Nudge(options);
      Byte();
    }
    if (More()) p++;
  }

  // The remaining slots of a template or matrix, up to their bare END.
  void Rest(int depth) {
    bool bare = false;
    while (More() && !bare) List(depth + 1, &bare);
  }

  void Sub(int depth) { List(depth + 1, nullptr); }

  void Template(int depth) {
    int selector = Byte();
    int variation = Byte();
    if (variation & 0x80) variation = (variation & 0x7F) | (Byte() << 7);
    Byte();  // the template's own options
    if (version < 5 || version == 101) {
      if (selector == 15) selector = variation == 0 ? 27 : variation == 1 ? 28 : -1;
      else if (selector == 14) selector = 11;
      else if (selector == 13) selector = 10;
    }
    switch (selector) {
      case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: {
        // Fences (angle brackets, parentheses, braces, brackets, bars, double
        // bars, floor, ceiling): the left one, the slot, the right one; one
        // side alone where the variation says so. A matrix alone between
        // them takes them as its own.
        static const uint32_t kFences[8][2] = {{0x27E8, 0x27E9}, {'(', ')'},       {'{', '}'},       {'[', ']'},
                                               {'|', '|'},       {0x2016, 0x2016}, {0x230A, 0x230B}, {0x2308, 0x2309}};
        const int sides = version >= 5 && version != 101 && selector != 1 ? (variation & 3) : 3;
        const std::string left = sides == 2 ? "" : Utf8(kFences[selector][0]);
        const std::string right = sides == 1 ? "" : Utf8(kFences[selector][1]);
        out += left;
        const size_t inside = out.size();
        matrix_end = std::string::npos;
        Sub(depth);
        if (SoleMatrix(inside)) FenceMatrix(inside - left.size(), left.size(), left.c_str(), right.c_str());
        else out += right;
        Sub(depth);
        break;
      }
      case 10:
        if (variation) {
          std::string kept;
          kept.swap(out);
          Sub(depth);
          std::string index;
          index.swap(out);
          out.swap(kept);
          Code("ixrts");
          Sub(depth);
          Code("ixrtd");
          out += index;
          Code("ixrte");
        } else {
          Code("sqrts");
          Sub(depth);
          Code("sqrte");
        }
        break;
      case 11:
      case 41:
        Code("fs");
        Sub(depth);
        Code("fl");
        Sub(depth);
        Code("fe");
        break;
      case 27:
        Code("bs");
        Sub(depth);
        Code("be");
        break;
      case 28:
        Code("ps");
        Sub(depth);
        Code("pe");
        break;
      default: break;
    }
    Rest(depth);
  }

  // The code as Code writes it at offset at of the text.
  std::string CodeAt(const char *text, size_t at) {
    std::string kept(out, 0, at);
    kept.swap(out);
    Code(text);
    std::string code = out.substr(at);
    out.swap(kept);
    return code;
  }

  // Whether the text from offset from holds the last matrix and nothing
  // else but spaces.
  bool SoleMatrix(size_t from) const {
    return matrix_end == out.size() && matrix_begin >= from &&
           out.find_first_not_of(' ', from) >= matrix_begin;
  }

  // The fence pair around the last matrix goes into its first row, as the
  // matrices of every other import carry theirs; the fence's own opening
  // character at offset opening goes.
  void FenceMatrix(size_t opening, size_t width, const char *left, const char *right) {
    if (*right) out.insert(matrix_right, CodeAt("big", matrix_right) + right);
    if (*left) out.insert(matrix_left, CodeAt("big", matrix_left) + left);
    out.erase(opening, width);
    matrix_end = std::string::npos;
  }

  // A matrix of the table formatter, cell by cell: "htbs;m", the cells of
  // a row between ">" codes, "<" before each further row, "htbe"; the
  // first row ends in ">" after its last cell, where a right fence goes.
  void Matrix(int depth) {
    if (!More() || *p != 1) return;
    p++;
    int rows = Byte(), columns = Byte();
    if (rows > 0 && columns > 0) {
      const size_t begin = out.size();
      Code("htbs;m");
      const size_t left = out.size();
      Code(">");
      size_t right = out.size();
      for (int r = 0; r < rows && More(); r++) {
        if (r) Code("<");
        for (int c = 0; c < columns && More(); c++) {
          if (c) Code(">");
          Sub(depth);
        }
        if (r == 0) {
          Code(">");
          right = out.size();
        }
      }
      Code("htbe");
      // Set after the cells, whose own matrices set them too.
      matrix_begin = begin;
      matrix_left = left;
      matrix_right = right;
      matrix_end = out.size();
    }
    Rest(depth);
  }
};

size_t ListStart(const uint8_t *data, size_t length) {
  if (!length) return 0;
  int version = data[0];
  if (version == 1 || version == 101) return 1;
  if (version >= 2 && version <= 4) return 5;
  if (version == 5) {
    size_t at = 5;
    while (at < length && data[at]) at++;
    return at + 2 <= length ? at + 2 : length;
  }
  return length;
}

}  // namespace

// ---- Shapes ----

void handle_msofbtSpgrContainer(zqwrd__s_document *doc, const uint8_t *start, const uint8_t *end) {
  WalkGroup(doc, start, end, 0);
}

void handle_msofbtSpContainer(zqwrd__s_document *doc, const uint8_t *start, const uint8_t *end,
                              uint32_t *group_spid) {
  bool group = false, have_spid = false, have_txid = false;
  uint32_t spid = 0;
  uint16_t ver_inst = 0;
  int32_t txid = 0;
  Record r;
  for (const uint8_t *at = start; NextRecord(at, end, &r, false);) {
    if (r.type == kSpgr) {
      group = true;
    } else if (r.type == kSp && r.length >= 4) {
      spid = zqwrd_ulong(r.data);
      ver_inst = r.ver_inst;
      have_spid = true;
    } else if (r.type == kOpt) {
      uint32_t count = r.ver_inst >> 4;
      for (uint32_t i = 0; i < count && 6 * (i + 1) <= r.length; i++) {
        const uint8_t *e = r.data + 6 * i;
        if ((zqwrd_ushort(e) & 0xFF) == 0x80) {
          txid = zqwrd_long(e + 2);
          have_txid = true;
        }
      }
    }
  }
  if (group && have_spid && group_spid) *group_spid = spid;
  if (have_spid && ver_inst == 0x0CA2 && have_txid) Append(doc, spid, group_spid ? *group_spid : 0, txid);
}

int zqwrd_art_activate(zqwrd__s_document *doc) {
  uint32_t fc, lcb;
  zqwrd_fib_fetch_array_fclcb(doc, ZQWRD_KEY_DGG, &fc, &lcb);
  if (lcb == 0 || !doc->conversion) return 0;
  uint8_t *data = nullptr;
  int rc = zqwrd_generic_activate_fc_lcb_stream(&data, fc, lcb, zqwrd_table_stream(doc));
  if (rc) return rc;
  const uint8_t *end = data + lcb;
  Record r;
  for (const uint8_t *at = data; NextRecord(at, end, &r, true);) {
    if (r.type != kDgContainer) continue;
    uint32_t group = 0;
    Record child;
    for (const uint8_t *in = r.data; NextRecord(in, r.data + r.length, &child, false);) {
      if (child.type == kSpgrContainer) WalkGroup(doc, child.data, child.data + child.length, 0);
      else if (child.type == kSpContainer)
        handle_msofbtSpContainer(doc, child.data, child.data + child.length, &group);
    }
  }
  zqwrd_generic_deactivate(&data);
  return 0;
}

void free_art(zqwrd__s_art_shape *shape) {
  while (shape) {
    zqwrd__s_art_shape *next = shape->next;
    free(shape);
    shape = next;
  }
}

int zqwrd_art_deactivate(zqwrd__s_document *doc) {
  if (!doc->conversion) return 0;
  free_art(doc->conversion->shapes);
  doc->conversion->shapes = nullptr;
  return 0;
}

int32_t zqwrd_art_txid_from_spid(zqwrd__s_document *doc, uint32_t spid) {
  for (zqwrd__s_art_shape *s = doc->conversion ? doc->conversion->shapes : nullptr; s; s = s->next)
    if (s->spid == spid || s->group_spid == spid) return s->txid;
  return -1;
}

// ---- Pictures ----

int zqwrd_insert_picture(zqwrd__s_document *doc) {
  if (!doc->data_open || doc->chp.picture < 0 || doc->chp.picture > 0xFFFFFFFFll) return 0;
  zqios__s_stream *stream = zqwrd_data_stream(doc);
  const uint32_t at = static_cast<uint32_t>(doc->chp.picture);
  uint8_t *head = nullptr;
  if (zqwrd_generic_activate_fc_lcb_stream(&head, at, 4, stream) != 0) return 0;
  uint32_t lcb = zqwrd_ulong(head);
  zqwrd_generic_deactivate(&head);
  if (lcb < 16) return 0;
  uint8_t *pic = nullptr;
  if (zqwrd_generic_activate_fc_lcb_stream(&pic, at, lcb, stream) != 0) return 0;
  std::u16string description;
  const uint32_t header = zqwrd_ushort(pic + 4);
  if (header + 8 <= lcb && header < lcb + 8 && zqwrd_ushort(pic + header + 2) == kSpContainer) {
    uint32_t length = zqwrd_ulong(pic + header + 4);
    if (length > lcb - header) length = lcb - header;
    if (length > 16) {
      const uint32_t children = length < lcb - header - 8 ? length : lcb - header - 8;
      const uint8_t *p = pic + header + 8, *end = p + children;
      while (end - p >= 8) {
        uint16_t ver_inst = zqwrd_ushort(p), type = zqwrd_ushort(p + 2);
        uint32_t size = zqwrd_ushort(p + 4);
        const uint8_t *data = p + 8;
        if (size > static_cast<uint64_t>(end - data)) size = static_cast<uint32_t>(end - data);
        if (type == kOpt) {
          uint32_t count = ver_inst >> 4;
          if (6ull * count > size) count = size / 6;
          const uint8_t *complex = data + 6 * count;
          uint64_t complex_size = size - 6ull * count;
          uint64_t before = 0;
          for (uint32_t i = 0; i < count; i++) {
            const uint8_t *e = data + 6 * i;
            uint16_t id = zqwrd_ushort(e);
            uint32_t value = zqwrd_ulong(e + 2);
            if ((id & 0x3FFF) == 0x381) {
              if (before >= complex_size) break;
              uint64_t n = value < complex_size - before ? value : complex_size - before;
              for (uint64_t k = 0; k + 1 < n; k += 2)
                description += static_cast<char16_t>(zqwrd_ushort(complex + before + k));
              break;
            }
            if (id & 0x8000) before += value;
          }
          break;
        }
        p = data + size;
      }
    }
  }
  zqwrd_generic_deactivate(&pic);
  int64_t start = ebwgl(doc->output);
  int n = 0;
  for (char16_t ch : description)
    if (ch >= 32) n += zqwrd_insert_uni(doc, ch);
  char alt[ZQWRD_STYLE_NAME];
  zqwrd_get_alt_style_name(alt, sizeof alt);
  if (n && alt[0]) {
    int64_t after = ebwgl(doc->output);
    ebwmca(doc->output, start);
    int before = zqwrd_insert_code(doc, "es~%s.", alt);
    ebwmca(doc->output, after + before);
    n += before + zqwrd_insert_code(doc, "ee~%s.", alt);
  }
  return n;
}

// ---- Equations ----

int zqwrd_equation_parse(zqwrd__s_document *doc, int version, const uint8_t **position,
                         const uint8_t *end) {
  Mtef m{doc, version, *position, end, {}};
  m.List(0, nullptr);
  *position = m.p;
  return zqwrd_insert_string(doc, m.out.c_str(), 1);
}

int zqwrd_equation_parse_all(zqwrd__s_document *doc, const uint8_t *data, size_t length) {
  if (!length) return 0;
  const uint8_t *p = data + ListStart(data, length), *end = data + length;
  int n = 0;
  while (p < end) {
    const uint8_t *before = p;
    n += zqwrd_equation_parse(doc, data[0], &p, end);
    if (p == before) break;
  }
  return n;
}

int zqwrd_equation_write_mathml(zqwrd__s_document *doc, zqwrd__s_paragraph *description,
                                const uint8_t *data, size_t length) {
  std::string coded;
  if (!doc->conversion || !zqwrd_mathml_reader || !zqwrd_mathml_reader(data, length, &coded)) return 0;
  // An empty formula says nothing: the editor's own data may say more.
  if (coded.empty()) return 0;
  // The codes as the reader writes all others: typed out as text when the
  // conversion asks for that.
  Mtef m{doc, 0, nullptr, nullptr, {}};
  for (size_t at = 0; at < coded.size();) {
    size_t close = coded[at] == '\x1C' ? coded.find('\x1F', at) : std::string::npos;
    if (close != std::string::npos) {
      m.Code(coded.substr(at + 1, close - at - 1).c_str());
      at = close + 1;
      continue;
    }
    size_t next = coded.find('\x1C', at + 1);
    if (next == std::string::npos) next = coded.size();
    m.out.append(coded, at, next - at);
    at = next;
  }
  int n = zqwrd_insert_code(doc, "ts");
  n += zqwrd_insert_string(doc, m.out.c_str(), 1);
  n += zqwrd_insert_code(doc, "te");
  if (description) {
    description->text_length += n;
    description->content |= 2;
  }
  return n;
}

int zqwrd_equation_write(zqwrd__s_document *doc, zqwrd__s_paragraph *description,
                         const uint8_t *data, size_t length) {
  zqwrd__s_conversion *c = doc->conversion;
  if (!c) return 0;
  int written = 0;
  // The companion's failure is the document's only where nothing else reads
  // the equation: one the reader below reads in its place was converted.
  zqwrd__s_mathtype_failure failure = {};
  if (c->options.mathtype) {
    zqios__s_stream out;
    zqios_stream_create(&out, doc->report);
    int64_t before = ebwgl(doc->output);
    int rc = -1;
    if (zqios_stream_activate_ebw(&out, 3, doc->output) == 0) {
      rc = zqwrd_convert_equation_mathtype(&failure, &out, data, length,
                                           c->options.translator_path, 8);
      zqios_stream_deactivate(&out, nullptr);
    }
    zqios_stream_destroy(&out);
    int n = static_cast<int>(ebwgl(doc->output) - before);
    if (description) {
      description->text_length += n;
      description->content |= 3;
    }
    written += n;
    if (rc == 0) return written;
  }
  if (c->options.eqn_editor) {
    int n = 0;
    if (description && description->text_length) n += zqwrd_insert_code(doc, "%s", zqwrdHardReturn);
    n += zqwrd_insert_code(doc, "ts");
    n += zqwrd_equation_parse_all(doc, data, length);
    n += zqwrd_insert_code(doc, "te");
    if (description) {
      description->text_length += n;
      description->content |= 2;
    }
    written += n;
    return written;
  }
  // Neither way read it: the note stands in its place.
  if (failure.exceptions)
    zqwrd_record_processor_exception(&doc->mathtype, failure.exceptions, failure.source, failure.line);
  if (doc->mathtype.first_failure == 0) doc->mathtype.first_failure = failure.first_failure;
  int n = zqwrd_insert_equation_note(doc);
  if (description) description->text_length += n;
  return written + n;
}

int zqwrd_equation_read(zqwrd__s_document *doc, zqwrd__s_paragraph *description,
                        ZQOCD__s_storage *storage, long object, int old_object) {
  ZQOCD__s_storage pool, item;
  zqocd_storage_create(&pool, doc->report);
  zqocd_storage_create(&item, doc->report);
  int rc = zqocd_storage_activate_substorage(storage, &pool, "ObjectPool", ZQOCD_READ);
  if (rc == 0) {
    char name[32];
    snprintf(name, sizeof name, "_%ld", object);
    rc = zqocd_storage_activate_substorage(&pool, &item, name, ZQOCD_READ);
    if (rc == 0) {
      ZQOCD__s_stream stream;
      zqocd_stream_create(&stream, doc->report);
      rc = zqocd_stream_activate(&stream, &item, old_object ? "Ole10Native" : "Equation Native", ZQOCD_READ);
      if (rc == 0) {
        uint32_t size = 0;
        if (zqocd_stream_seek_end(&stream) == 0 && zqocd_stream_tell(&stream, &size) == 0 &&
            zqocd_stream_seek_set(&stream, 0) == 0) {
          const uint32_t header_size = old_object ? 4 : 28;
          std::string bytes(size, '\0');
          uint32_t got = 0;
          if (size < header_size) {
            rc = 1;
          } else if (zqocd_stream_read(&stream, &bytes[0], size, &got) != 0 || got != size) {
            rc = 470;
          } else {
            const uint8_t *b = reinterpret_cast<const uint8_t *>(bytes.data());
            uint32_t length = old_object ? zqwrd_ulong(b) : zqwrd_ulong(b + 8);
            // The MathML an editor keeps after its own data is read first,
            // whatever the header says of that data.
            const bool mathml = zqwrd_equation_write_mathml(doc, description, b + header_size, size - header_size) > 0;
            if (!mathml && length > size - header_size) {
              rc = 1;
            } else if (!mathml) {
              const uint8_t *data = b + header_size;
              if (old_object)
                while (length && data[length - 1] == 0xFF) length--;
              zqwrd_equation_write(doc, description, data, length);
            }
          }
        } else {
          rc = 470;
        }
        zqocd_stream_deactivate(&stream);
      }
      zqocd_stream_destroy(&stream);
      zqocd_storage_deactivate(&item);
    }
    zqocd_storage_deactivate(&pool);
  }
  zqocd_storage_destroy(&item);
  zqocd_storage_destroy(&pool);
  return rc;
}
