// The WordPerfect token reader: header, token tables of the three versions,
// nested sources, skipped regions and the look-ahead.
#include "converters/zqwpf.h"

#include <cstring>

#include "core/zqios.h"

namespace {

// One version's tables, by lead byte.
struct Version {
  uint8_t size[256];        // 1 single byte, 0 variable-length, 255 unassigned, n fixed with n bytes
  uint16_t single[256];     // token of a single byte
  uint16_t fixed[256];      // token of a fixed-length function
  uint16_t var_first[256];  // first token of a variable-length function
  uint8_t var_count[256];   // its number of subfunctions
  uint16_t var_other[256];  // its token for a subfunction out of range
};

// bytes counts what follows the lead byte: a function with 3 occupies 4 bytes in the file.
void Fixed(Version &v, int lead, int bytes, int token) {
  v.size[lead] = static_cast<uint8_t>(bytes);
  v.fixed[lead] = static_cast<uint16_t>(token);
}

// A count of 0 sends all subfunctions to var_other, yet the function still has a length and can be
// passed over whole.
void Variable(Version &v, int lead, int first, int count) {
  v.size[lead] = 0;
  v.var_first[lead] = static_cast<uint16_t>(first);
  v.var_count[lead] = static_cast<uint8_t>(count);
}

Version Make3() {
  Version v{};
  for (int b = 0; b < 256; ++b) v.var_other[b] = WPT_UNASSIGNED;
  v.size[0] = 1;
  for (int b = 0x01; b <= 0x1F; ++b) v.size[b] = 1, v.single[b] = static_cast<uint16_t>(b + 32);
  for (int b = 0x20; b <= 0x7E; ++b) v.size[b] = 1, v.single[b] = 65;
  v.size[0x7F] = 1, v.single[0x7F] = WPT_DAMAGED;
  for (int b = 0x80; b <= 0xBF; ++b) v.size[b] = 1, v.single[b] = static_cast<uint16_t>(b - 61);
  // The whole range starts as unassigned and the known functions then overwrite their entries, so
  // this loop has to come first.
  for (int b = 0xC0; b <= 0xCF; ++b) v.size[b] = 255;
  Fixed(v, 0xC0, 4, 131);
  Fixed(v, 0xC1, 7, 132);
  Fixed(v, 0xC2, 6, 133);
  Fixed(v, 0xC3, 3, 134);
  Fixed(v, 0xC5, 6, 135);
  Fixed(v, 0xC6, 9, 136);
  Fixed(v, 0xCC, 6, 137);
  Fixed(v, 0xCD, 8, 138);
  Fixed(v, 0xCE, 6, 139);
  for (int b = 0xD0; b <= 0xFF; ++b) Variable(v, b, 0, 0);
  // Each row is lead byte, first token and number of subfunctions. For 0xD1 the tokens run from
  // 155, so subfunction 1 is 156, which wpb_font_from_token reads as a font change.
  const int table[][3] = {{0xD0, 140, 15}, {0xD1, 155, 4},  {0xD2, 159, 18}, {0xD3, 177, 19},
                          {0xD4, 196, 6},  {0xD5, 202, 5},  {0xD6, 207, 2},  {0xD7, 209, 12},
                          {0xD8, 221, 9},  {0xD9, 230, 8},  {0xDA, 238, 7},  {0xDB, 245, 5},
                          {0xDC, 250, 27}, {0xDD, 277, 4},  {0xDF, 281, 3},  {0xE2, 284, 12}};
  for (const auto &t : table) Variable(v, t[0], t[1], t[2]);
  return v;
}

Version Make5() {
  Version v{};
  for (int b = 0; b < 256; ++b) v.var_other[b] = WPT_UNASSIGNED;
  v.size[0] = 1;
  // Control bytes keep their value as token, so 0x0A is token 10. The high bytes below are shifted
  // by 168, which makes 0x8C token 308; read_line ends a line on both.
  for (int b = 0x01; b <= 0x1F; ++b) v.size[b] = 1, v.single[b] = static_cast<uint16_t>(b);
  for (int b = 0x20; b <= 0x7E; ++b) v.size[b] = 1, v.single[b] = 64;
  v.size[0x7F] = 1, v.single[0x7F] = WPT_DAMAGED;
  for (int b = 0x80; b <= 0xBF; ++b) v.size[b] = 1, v.single[b] = static_cast<uint16_t>(b + 168);
  const int bytes[8] = {3, 8, 10, 2, 2, 4, 5, 6};
  for (int i = 0; i < 8; ++i) Fixed(v, 0xC0 + i, bytes[i], 360 + i);
  for (int b = 0xC8; b <= 0xCF; ++b) v.size[b] = 255;
  for (int b = 0xD0; b <= 0xFF; ++b) Variable(v, b, 0, 0);
  const int table[][3] = {{0xD0, 368, 12}, {0xD1, 380, 4}, {0xD2, 384, 18}, {0xD3, 402, 19},
                          {0xD4, 421, 6},  {0xD5, 427, 4}, {0xD6, 431, 2},  {0xD7, 433, 12},
                          {0xD8, 445, 4},  {0xD9, 449, 8}, {0xDA, 457, 7},  {0xDB, 464, 4},
                          {0xDC, 468, 4},  {0xDD, 472, 4}, {0xDF, 476, 1}};
  for (const auto &t : table) Variable(v, t[0], t[1], t[2]);
  return v;
}

Version Make6() {
  Version v{};
  for (int b = 0; b < 256; ++b) v.var_other[b] = WPT_UNASSIGNED;
  v.size[0] = 1;
  // All text bytes share token 66, and the byte itself tells which character it is, by way of
  // character_map.
  for (int b = 0x01; b <= 0x7E; ++b) v.size[b] = 1, v.single[b] = 66;
  v.size[0x7F] = 1, v.single[0x7F] = WPT_DAMAGED;
  for (int b = 0x80; b <= 0x97; ++b) v.size[b] = 1, v.single[b] = static_cast<uint16_t>(b + 349);
  for (int b = 0x98; b <= 0xB3; ++b) v.size[b] = 1, v.single[b] = WPT_DAMAGED;
  for (int b = 0xB4; b <= 0xCF; ++b) v.size[b] = 1, v.single[b] = static_cast<uint16_t>(b + 321);
  for (int b = 0xD0; b <= 0xEF; ++b) Variable(v, b, 0, 0);
  const int table[][3] = {{0xD0, 529, 29}, {0xD1, 558, 28},  {0xD2, 586, 4},  {0xD3, 590, 23},
                          {0xD4, 613, 70}, {0xD5, 683, 18},  {0xD6, 701, 6},  {0xD7, 707, 4},
                          {0xD8, 711, 10}, {0xD9, 721, 10},  {0xDA, 731, 20}, {0xDB, 751, 11},
                          {0xDC, 762, 11}, {0xDD, 773, 12},  {0xDE, 785, 134}, {0xDF, 919, 4},
                          {0xE1, 924, 13}};
  for (const auto &t : table) Variable(v, t[0], t[1], t[2]);
  // The count for 0xE0 stays 0, so ReadVariable takes this token whatever the subfunction byte
  // says.
  v.var_other[0xE0] = 923;  // every subfunction of 0xE0 is one function
  const int bytes[15] = {3, 4, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 7, 7};
  // 0xF0 becomes token 937 and 0xF1 becomes 938, the marker that wprdd6 uses for skipped regions.
  for (int i = 0; i < 15; ++i) Fixed(v, 0xF0 + i, bytes[i], 937 + i);
  v.size[0xFF] = 255;
  return v;
}

// The tables are built during static initialization, so the readers must not be called from the
// initializers of other source files, whose order relative to these isn't fixed.
const Version kV3 = Make3();
const Version kV5 = Make5();
const Version kV6 = Make6();

enum Kind { k3, k5, k6 };

// The next byte of the current source: 0, or 1 when it has none.
int NextByte(wpf_context *c, int *byte) {
  // The innermost source supplies the bytes. Kind 1 comes from memory and doesn't touch the
  // stream; kind 2 reads the stream, but no further than left allows.
  if (c->depth > 0) {
    wpf_source &s = c->sources[c->depth - 1];
    if (s.left <= 0) return 1;
    --s.left;
    if (s.kind == 1) {
      *byte = *s.memory++;
      return 0;
    }
  }
  int b = zqios_stream_getc(c->stream);
  if (b < 0) return 1;
  *byte = b;
  return 0;
}

// Reads n bytes into out (null: dropped): 0, or 1 when the source runs out.
int Bytes(wpf_context *c, unsigned char *out, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    int b;
    if (NextByte(c, &b)) return 1;
    if (out) out[i] = static_cast<unsigned char>(b);
  }
  return 0;
}

int ReadVariable(wpf_context *c, const Version &v, Kind kind, int lead, unsigned char *buf, int size, int *count) {
  unsigned char head[3];
  if (Bytes(c, head, 3)) return WPT_DAMAGED;
  const int sub = head[0];
  // 3.x stores the length high byte first, the others low byte first: bytes 01 02 mean 258 in 3.x
  // and 513 in 5.x and 6.x.
  const int64_t n = kind == k3 ? (head[1] << 8 | head[2]) : (head[2] << 8 | head[1]);
  const int token = sub < v.var_count[lead] ? v.var_first[lead] + sub : v.var_other[lead];
  // Data, trailer, where the terminating zero goes and the count, by version.
  int64_t data, trailer, zero_at, counted;
  if (kind == k6) {
    // In 6.x the length covers the whole function, 4 bytes of header and 3 of trailer included. A
    // length of 12 leaves 5 bytes of data, so 9 bytes reach the buffer and the zero goes to index
    // 9.
    if (n < 7) return WPT_DAMAGED;  // shorter than its own header and trailer
    data = n - 7, trailer = 3, zero_at = n - 3, counted = n - 3;
  } else if (kind == k5 || n >= 4) {
    // Here the length covers data and a 4-byte trailer, without the header. A length of 10 gives 6
    // bytes of data and the zero at index 10; the count is then 6 in 5.x, which leaves out the
    // header, and 10 in 3.x.
    if (n < 4) return WPT_DAMAGED;
    data = n - 4, trailer = 4, zero_at = n, counted = kind == k3 ? n : n - 4;
  } else {
    // Very short 3.x functions have a 2-byte trailer: a length of 3 means 1 byte of data, with the
    // zero at index 5.
    if (n < 2) return WPT_DAMAGED;
    data = n - 2, trailer = 2, zero_at = n + 2, counted = n;
  }
  // The size is checked before anything is stored. Skipping data and trailer leaves the reader at
  // the next function, so the caller can carry on after WPT_TOO_LONG.
  if (zero_at + 1 > size) {
    // Longer than the caller's buffer: the rest is skipped.
    return Bytes(c, nullptr, data + trailer) ? WPT_DAMAGED : WPT_TOO_LONG;
  }
  buf[0] = static_cast<unsigned char>(lead);
  buf[1] = head[0];
  buf[2] = head[1];
  buf[3] = head[2];
  if (Bytes(c, buf + 4, data) || Bytes(c, nullptr, trailer)) return WPT_DAMAGED;
  buf[zero_at] = 0;
  *count = static_cast<int>(counted);
  return token;
}

int ReadRaw(wpf_context *c, Kind kind, unsigned char *buf, int size, int *count) {
  const Version &v = kind == k3 ? kV3 : kind == k5 ? kV5 : kV6;
  *count = 0;
  // A used-up source is removed on the next call and reported as a token of its own, so the caller
  // notices where nested text ends. For a packet the stream first returns to the place it was
  // left.
  if (c->depth > 0 && c->sources[c->depth - 1].left <= 0) {
    wpf_source &s = c->sources[--c->depth];
    if (s.kind == 2 && zqios_stream_seek_set(c->stream, s.back) != 0) return WPT_DAMAGED;
    return WPT_NEST_END;
  }
  int lead;
  // Running out of bytes is a normal end in the document itself, but damage inside a nested
  // source, whose exhaustion was dealt with above.
  if (NextByte(c, &lead)) return c->depth == 0 ? WPT_END : WPT_DAMAGED;
  const int n = v.size[lead];
  if (n == 1) {
    buf[0] = static_cast<unsigned char>(lead);
    *count = 1;
    return v.single[lead];
  }
  if (n == 255) return Bytes(c, nullptr, 255) ? WPT_DAMAGED : WPT_DAMAGED;
  if (n == 0) return ReadVariable(c, v, kind, lead, buf, size, count);
  if (n + 1 > size) return Bytes(c, nullptr, n) ? WPT_DAMAGED : WPT_TOO_LONG;
  buf[0] = static_cast<unsigned char>(lead);
  // count leaves out the lead byte, so the valid bytes are buf[0] to buf[count].
  if (Bytes(c, buf + 1, n)) return WPT_DAMAGED;
  *count = n;
  return v.fixed[lead];
}

// Drops the tokens of skipped regions, marked by the function marker.
int Skipping(wpf_context *c, Kind kind, int marker, int *level, unsigned char *buf, int size, int *count) {
  // The level lives in the context, so a region may stretch over many calls. For text, open, text,
  // close, text the caller receives the first and last text and none of the markers.
  for (;;) {
    const int token = ReadRaw(c, kind, buf, size, count);
    if (token == WPT_DAMAGED || token == WPT_END || token == WPT_NEST_END) {
      // Input that ends or breaks inside a region is reported as damage, and the level returns to
      // 0 so that later tokens aren't dropped.
      if (*level == 0) return token;
      *level = 0;  // the dropping ends here
      return WPT_DAMAGED;
    }
    if (token == marker) {
      // The byte after the lead tells what the marker does. Opens are counted, so an inner close
      // doesn't end an outer region.
      switch (buf[1]) {
        case 0: ++*level; continue;
        case 1:
          if (*level > 0) --*level;  // a close without an open drops nothing
          continue;
        case 2:
        case 3: continue;
        default: return *level ? WPT_DAMAGED : token;
      }
    }
    if (*level == 0) return token;
  }
}

int ReadU16(wpf_context *c, unsigned *value) {
  unsigned char b[2];
  // Reads the stream directly and bypasses the nested sources, which suits the header, where none
  // is open.
  if (zqios_stream_read(b, 1, 2, c->stream) != 2) return 1;
  *value = static_cast<unsigned>(b[0] | b[1] << 8);
  return 0;
}

}  // namespace

// Text bytes of 6.x: 0x01..0x20 stand for the commonest letters of the
// multinational set 1, 0x21..0x7E for ASCII.
const unsigned char wp6_chr_map[128][2] = {
    {0, 0},
    {1, 35}, {1, 34}, {1, 37}, {1, 36}, {1, 31}, {1, 30}, {1, 27}, {1, 33},  // å Å æ Æ ä Ä á à
    {1, 29}, {1, 77}, {1, 76}, {1, 39}, {1, 38}, {1, 45}, {1, 41}, {1, 40},  // â ã Ã ç Ç ë é É
    {1, 47}, {1, 43}, {1, 49}, {1, 57}, {1, 56}, {1, 81}, {1, 80}, {1, 83},  // è ê í ñ Ñ ø Ø õ
    {1, 82}, {1, 63}, {1, 62}, {1, 71}, {1, 70}, {1, 67}, {1, 73}, {1, 23},  // Õ ö Ö ü Ü ú ù ß
    {0, 0x21}, {0, 0x22}, {0, 0x23}, {0, 0x24}, {0, 0x25}, {0, 0x26}, {0, 0x27}, {0, 0x28}, {0, 0x29},
    {0, 0x2A}, {0, 0x2B}, {0, 0x2C}, {0, 0x2D}, {0, 0x2E}, {0, 0x2F}, {0, 0x30}, {0, 0x31}, {0, 0x32},
    {0, 0x33}, {0, 0x34}, {0, 0x35}, {0, 0x36}, {0, 0x37}, {0, 0x38}, {0, 0x39}, {0, 0x3A}, {0, 0x3B},
    {0, 0x3C}, {0, 0x3D}, {0, 0x3E}, {0, 0x3F}, {0, 0x40}, {0, 0x41}, {0, 0x42}, {0, 0x43}, {0, 0x44},
    {0, 0x45}, {0, 0x46}, {0, 0x47}, {0, 0x48}, {0, 0x49}, {0, 0x4A}, {0, 0x4B}, {0, 0x4C}, {0, 0x4D},
    {0, 0x4E}, {0, 0x4F}, {0, 0x50}, {0, 0x51}, {0, 0x52}, {0, 0x53}, {0, 0x54}, {0, 0x55}, {0, 0x56},
    {0, 0x57}, {0, 0x58}, {0, 0x59}, {0, 0x5A}, {0, 0x5B}, {0, 0x5C}, {0, 0x5D}, {0, 0x5E}, {0, 0x5F},
    {0, 0x60}, {0, 0x61}, {0, 0x62}, {0, 0x63}, {0, 0x64}, {0, 0x65}, {0, 0x66}, {0, 0x67}, {0, 0x68},
    {0, 0x69}, {0, 0x6A}, {0, 0x6B}, {0, 0x6C}, {0, 0x6D}, {0, 0x6E}, {0, 0x6F}, {0, 0x70}, {0, 0x71},
    {0, 0x72}, {0, 0x73}, {0, 0x74}, {0, 0x75}, {0, 0x76}, {0, 0x77}, {0, 0x78}, {0, 0x79}, {0, 0x7A},
    {0, 0x7B}, {0, 0x7C}, {0, 0x7D}, {0, 0x7E}, {0, 0x7F},
};

// OFFSET SIZE CONTENT of the header
//      0    4 FF 57 50 43
//      4    4 document area offset
//      8    1 product type (1)
//      9    1 file type (10 5.x/6.x document, 44 3.x document)
//     10    1 major version (0 5.x, 2 6.x)
//     11    1 minor version
//     12    2 encryption key
//     14    2 index pointer (6.x: the index area)
int wpinit(wpf_context *c, zqios__s_stream *stream) {
  // Releases what an earlier document left in the context. The context must therefore be zeroed
  // before its first use, as wprlrs does with its own.
  wppkfn(c);
  c->stream = stream;
  c->depth = 0;
  c->skip_level3 = c->skip_level6 = 0;  // a region left open by the last document ends with it
  c->size_warned = 0;
  c->index_count = 0;
  c->character_map = wp6_chr_map;
  c->index_offset = 16;
  unsigned char h[16];
  if (zqios_stream_seek_set(stream, 0) != 0 || zqios_stream_read(h, 1, 16, stream) != 16) return 0;
  if (h[0] != 0xFF || h[1] != 0x57 || h[2] != 0x50 || h[3] != 0x43) return 0;
  // The top byte is widened to unsigned before the shift, because shifting a value of 0x80 or more
  // by 24 would overflow an int.
  c->document_offset = static_cast<uint32_t>(h[4] | h[5] << 8 | h[6] << 16 | static_cast<uint32_t>(h[7]) << 24);
  c->product_type = h[8];
  c->file_type = h[9];
  c->major_version = h[10];
  c->minor_version = h[11];
  c->encryption_key = static_cast<unsigned>(h[12] | h[13] << 8);
  const unsigned pointer = static_cast<unsigned>(h[14] | h[15] << 8);
  if (c->file_type == 10) {
    // A pointer below 16 would lie inside the header itself, so the index is then taken to follow
    // right after it.
    c->index_offset = c->major_version != 0 && pointer >= 16 ? pointer : 16;
    if (c->major_version == 2) {
      unsigned char mark[2];
      unsigned count;
      // A 6.x document is accepted only if its index area opens with bytes 2 and 0 and a count can
      // be read; the count is kept for packet look-ups.
      if (zqios_stream_seek_set(stream, c->index_offset) != 0 || zqios_stream_read(mark, 1, 2, stream) != 2 ||
          mark[0] != 2 || mark[1] != 0 || ReadU16(c, &count))
        return 0;
      c->index_count = count;
    }
  }
  return 1;
}

// The variants ending in "u" hand over the skip markers and the text inside the regions. 5.x has
// no such marker here, so its reader has just one form.
int wprdd3u(wpf_context *c, unsigned char *buf, int size, int *count) { return ReadRaw(c, k3, buf, size, count); }
int wprdd5(wpf_context *c, unsigned char *buf, int size, int *count) { return ReadRaw(c, k5, buf, size, count); }
int wprdd6u(wpf_context *c, unsigned char *buf, int size, int *count) { return ReadRaw(c, k6, buf, size, count); }

int wprdd3(wpf_context *c, unsigned char *buf, int size, int *count) {
  // 138 is the fixed function 0xCD of the 3.x table. The two versions keep separate levels in the
  // context.
  return Skipping(c, k3, 138, &c->skip_level3, buf, size, count);
}

int wprdd6(wpf_context *c, unsigned char *buf, int size, int *count) {
  return Skipping(c, k6, 938, &c->skip_level6, buf, size, count);
}

// Returns the next token with its bytes and then puts the position, sources and skip levels back,
// so the same token is read again. The result is -1 without a known reader version.
int wppdd(wpf_context *c, unsigned char *buf, int size, int *scratch) {
  int (*reader)(wpf_context *, unsigned char *, int, int *) =
      c->reader_version == 1 ? wprdd5 : c->reader_version == 2 ? wprdd6 : c->reader_version == 3 ? wprdd3 : nullptr;
  if (!reader) return -1;
  int64_t position = 0;
  const bool told = zqios_stream_tell(c->stream, &position) == 0;
  // The whole array is saved, not just the depth: reading lowers left and advances memory in the
  // innermost source, and may remove it.
  wpf_source sources[WPF_MAX_NEST];
  std::memcpy(sources, c->sources, sizeof sources);
  const int depth = c->depth, level3 = c->skip_level3, level6 = c->skip_level6;
  const int token = reader(c, buf, size, scratch);
  std::memcpy(c->sources, sources, sizeof sources);
  c->depth = depth;
  c->skip_level3 = level3;
  c->skip_level6 = level6;
  if (told) zqios_stream_seek_set(c->stream, position);
  return token;
}

// Makes the readers continue in memory until length bytes are used, then fall back to the previous
// source. The bytes aren't copied and must stay valid until then. A negative length acts as empty,
// so the next token is WPT_NEST_END.
int wptitk(wpf_context *c, const unsigned char *bytes, int length) {
  if (c->depth >= WPF_MAX_NEST) return 1;
  wpf_source &s = c->sources[c->depth++];
  s.kind = 1;
  s.memory = bytes;
  s.back = 0;
  s.left = length < 0 ? 0 : length;
  return 0;
}

// Makes the text of a 6.x packet the next source. It returns 1 when the nesting is full or the
// packet can't be read, and no source has been added then.
int wptipk(wpf_context *c, int packet) {
  if (c->depth >= WPF_MAX_NEST) return 1;
  int64_t back = 0;
  wpf_packet entry;
  if (zqios_stream_tell(c->stream, &back) != 0 || !wp6lpd(c, packet, &entry)) return 1;
  unsigned char head[6];
  if (zqios_stream_seek_set(c->stream, entry.offset) != 0 || zqios_stream_read(head, 1, 6, c->stream) != 6) {
    zqios_stream_seek_set(c->stream, back);
    return 1;
  }
  // The packet starts with a block count and the text's offset from the packet start, followed by
  // one 4-byte length per block. Two blocks of 100 and 50 bytes are read as one run of 150.
  const unsigned blocks = static_cast<unsigned>(head[0] | head[1] << 8);
  const uint32_t text = static_cast<uint32_t>(head[2] | head[3] << 8 | head[4] << 16 |
                                              static_cast<uint32_t>(head[5]) << 24);
  int64_t length = 0;
  for (unsigned i = 0; i < blocks; ++i) {
    unsigned char b[4];
    if (zqios_stream_read(b, 1, 4, c->stream) != 4) {
      zqios_stream_seek_set(c->stream, back);
      return 1;
    }
    length += static_cast<int64_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  }
  if (zqios_stream_seek_set(c->stream, static_cast<int64_t>(entry.offset) + text) != 0) {
    zqios_stream_seek_set(c->stream, back);
    return 1;
  }
  // Added only after all reads have succeeded and the stream stands at the text. back is where
  // ReadRaw returns once left reaches 0.
  wpf_source &s = c->sources[c->depth++];
  s.kind = 2;
  s.memory = nullptr;
  s.back = back;
  s.left = length;
  return 0;
}
