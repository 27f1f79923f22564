// WordPerfect packets: the 5.x prefix blocks and the 6.x index, font names
// and classes, style-map numbers and the 5.x document summary.
#include "converters/zqwpf.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqios_text.h"
#include "core/zqtxt.h"

namespace {

// A packet larger than this is taken as damage, not allocated.
constexpr uint32_t kMaxPacket = 16u << 20;
// Sizes the stack buffer in wppkin as well: a font packet above it is reported through Warn and
// skipped, never read.
constexpr uint32_t kFontPacketMax = 102;

uint32_t U16(const unsigned char *b) { return static_cast<uint32_t>(b[0] | b[1] << 8); }
// The top byte is widened to unsigned before its shift, so a byte of 0x80 or more does not reach
// the sign bit of an int.
uint32_t U32(const unsigned char *b) {
  return static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16) | static_cast<uint32_t>(b[3]) << 24;
}

// n bytes at offset, the stream's position kept.
bool At(wpf_context *c, int64_t offset, unsigned char *out, size_t n) {
  return zqios_stream_gpbw(out, 1, n, c->stream, offset) == n;
}

// File type 10 is shared by 5.x and 6.x documents; only the major version tells the two prefix
// layouts apart.
bool Is6(const wpf_context *c) { return c->file_type == 10 && c->major_version == 2; }

// The packet's bytes, newly allocated (free), or null.
unsigned char *Load(wpf_context *c, const wpf_packet &p, int *why) {
  // On failure why gets -1 for damage or a failed read and 2 for no memory, the numbers wppkin
  // hands straight on. It is not touched on success.
  if (p.size > kMaxPacket) {
    *why = -1;
    return nullptr;
  }
  // The extra byte holds a closing zero, and an empty packet still asks for one byte, so null here
  // means no memory.
  unsigned char *bytes = static_cast<unsigned char *>(std::malloc(p.size + 1));
  if (!bytes) {
    *why = 2;
    return nullptr;
  }
  if (!At(c, p.offset, bytes, p.size)) {
    std::free(bytes);
    *why = -1;
    return nullptr;
  }
  bytes[p.size] = 0;
  return bytes;
}

void Warn(wpf_context *c, int number, uint32_t size) {
  // Only the first oversized or short packet is reported; later ones leave its message in place.
  if (c->size_warned) return;
  c->size_warned = 1;
  zqcmpa_set("%d (size = %u, max_size = %u)", number, size, kFontPacketMax);
}

// A WordPerfect text of at most limit bytes up to its zero byte, functions
// stepped over: 0, or 1 when it does not end in time or holds a bad byte.
int read_var(const unsigned char *&p, const unsigned char *end, char *out, int limit) {
  // p moves with the reading and ends behind the zero byte, so calls in a row take consecutive
  // texts. After a failure it stands somewhere inside the text.
  int n = 0;
  while (p < end) {
    const unsigned char b = *p;
    if (b == 0) {
      ++p;
      out[n] = '\0';
      return 0;
    }
    int skip = 0;
    if (b >= 0xC0 && b <= 0xC7) {
      // Whole lengths with the code byte itself counted: for 0xC3, three bytes are passed over and
      // nothing is copied.
      static const int kSizes[8] = {4, 9, 11, 3, 3, 5, 6, 7};
      skip = kSizes[b - 0xC0];
    } else if (b >= 0xC8 && b <= 0xCF) {
      return 1;
    } else if (b >= 0xD0) {
      if (end - p < 4) return 1;
      // Four bytes of head (code, subfunction, two of length) come on top of the stored length: a
      // length of 6 skips 10 bytes.
      skip = 4 + static_cast<int>(U16(p + 2));
    }
    if (skip) {
      if (end - p < skip) return 1;
      p += skip;
      continue;
    }
    // One place is kept for the zero: a limit of 25 takes 24 characters, and a 25th is an error,
    // not a cut.
    if (n >= limit - 1) return 1;
    out[n++] = static_cast<char>(b);
    ++p;
  }
  return 1;
}

}  // namespace

int wp6lpd(wpf_context *c, int number, wpf_packet *entry) {
  if (number < 0 || static_cast<unsigned>(number) > c->index_count) return 0;
  unsigned char b[14];
  if (!At(c, c->index_offset + 14 * static_cast<int64_t>(number), b, sizeof b)) return 0;
  entry->flags = b[0];
  entry->type = b[1];
  entry->size = U32(b + 6);
  entry->offset = U32(b + 10);
  return 1;
}

// OFFSET SIZE CONTENT of a 5.x prefix block (the first at 16)
//      0    2 -5 (FB FF)
//      2    2 entries, this head counted
//      4    2 used bytes
//      6    4 offset of the next block, 0 at the last
//  10*i    10 entry i: 2 type (0 ends), 4 size, 4 offset
int wpfdp(wpf_context *c, int start, int type, wpf_packet *entry) {
  // The returned number can be passed back as start to find the next packet of the same type; a
  // start of 0 finds the first.
  if (c->file_type != 10) return 0;
  if (Is6(c)) {
    unsigned char h[14];
    if (!At(c, c->index_offset, h, sizeof h)) return -1;
    // Entry 0 is the head of the index: it must begin 02 00 and end in four zero bytes, otherwise
    // the index counts as empty. Its count includes itself, so packets start at 1.
    if (h[0] != 2 || h[1] != 0 || U32(h + 10) != 0) return 0;
    const unsigned count = U16(h + 2);
    for (unsigned i = 1; i < count; ++i) {
      unsigned char b[14];
      if (!At(c, c->index_offset + 14 * static_cast<int64_t>(i), b, sizeof b)) return 1;
      if (static_cast<int>(i) > start && b[1] == type) {
        entry->flags = b[0];
        entry->type = b[1];
        entry->size = U32(b + 6);
        entry->offset = U32(b + 10);
        return static_cast<int>(i);
      }
    }
    return 0;
  }
  std::set<uint32_t> passed;  // a chain leading back ends the search
  uint32_t block = 16;
  int number = 0;
  while (block != 0 && passed.insert(block).second) {
    unsigned char h[10];
    if (!At(c, block, h, sizeof h)) return -1;
    if (h[0] != 0xFB || h[1] != 0xFF) return 0;
    const unsigned count = U16(h + 2);
    for (unsigned i = 1; i < count; ++i) {
      unsigned char b[10];
      if (!At(c, block + 10 * static_cast<int64_t>(i), b, sizeof b)) return -1;
      const int t = static_cast<int>(U16(b));
      // Type 0 ends the whole search, not just this block: a chained block behind it is not
      // visited.
      if (t == 0) return 0;
      // Numbers run on over chained blocks: if the first head counts 5 entries, its packets are 1
      // to 4 and the next block starts at 5.
      ++number;
      if (number > start && t == type) {
        entry->flags = 0;
        entry->type = t;
        entry->size = U32(b + 2);
        entry->offset = U32(b + 6);
        return number;
      }
    }
    block = U32(h + 6);
  }
  return 0;
}

int wpldp(wpf_context *c, int number, wpf_packet *entry) {
  if (!Is6(c)) return 0;
  if (number < 0 || static_cast<unsigned>(number) >= c->index_count) return -1;
  return wp6lpd(c, number, entry) ? 1 : -1;
}

int wppkin(wpf_context *c, const wp_stylemap *maps, int map_count, const char *pool, uint32_t pool_size) {
  // Tables of an earlier load are freed first. A failure further down leaves what was already
  // loaded in the context, for wppkfn to free.
  wppkfn(c);
  if (c->reader_version == 1) {
    wpf_packet fonts;
    const int found = wpfdp(c, 0, 7, &fonts);
    if (found < 0) return -1;
    if (found == 0) return 1;
    int why = 0;
    c->font_pool = Load(c, fonts, &why);
    if (!c->font_pool) return why;
    c->font_pool_size = fonts.size;
    if (c->minor_version == 1) {
      wpf_packet descriptors;
      const int d = wpfdp(c, 0, 15, &descriptors);
      if (d < 0) return -1;
      if (d > 0) {
        unsigned char *bytes = Load(c, descriptors, &why);
        if (!bytes) return why;
        // Each descriptor takes 86 bytes with the name's pool offset at byte 18: 172 bytes give
        // two fonts, read at 18 and 104. A shorter rest is ignored.
        const int count = static_cast<int>(descriptors.size / 86);
        c->font_offsets = static_cast<uint32_t *>(std::calloc(count ? count : 1, sizeof(uint32_t)));
        if (!c->font_offsets) {
          std::free(bytes);
          return 2;
        }
        for (int i = 0; i < count; ++i) c->font_offsets[i] = U16(bytes + 86 * i + 18);
        c->font_count = count;
        std::free(bytes);
      }
    }
    return 0;
  }
  if (c->reader_version != 2) return 0;
  const unsigned count = c->index_count;
  c->packet_values = static_cast<uint32_t *>(std::calloc(count ? count : 1, sizeof(uint32_t)));
  if (!c->packet_values) return 2;
  c->packet_value_count = static_cast<int>(count);
  for (unsigned i = 1; i < count; ++i) {
    wpf_packet p;
    if (wpldp(c, static_cast<int>(i), &p) != 1) return -1;
    if (p.type == 85) {
      if (p.size > kFontPacketMax) {
        Warn(c, static_cast<int>(i), p.size);
        continue;
      }
      unsigned char b[kFontPacketMax];
      if (!At(c, p.offset, b, p.size)) return -1;
      // One byte of each two-byte character, up to the length byte and never past the packet.
      std::string name;
      const unsigned limit = p.size > 21 ? b[21] : 0;
      // With 30 in byte 21 and a packet of 40 bytes, the characters at 24, 26 and 28 are taken.
      for (unsigned k = 24; k < limit && k < p.size && b[k]; k += 2) name += static_cast<char>(b[k]);
      // Braille is tested before courier, so a name that passes both gets 1. Entries that were
      // skipped keep the 0 from calloc.
      c->packet_values[i] = sisic(name.c_str(), "braille") ? 1 : sisic(name.c_str(), "courier") ? 2 : 4;
    } else if (p.type == 48 && maps && map_count > 0) {
      unsigned char b[80];
      if (p.size < sizeof b || !At(c, p.offset, b, sizeof b)) {
        Warn(c, static_cast<int>(i), p.size);
        continue;
      }
      std::string name;
      // Starts at 54 and stops at 78, so at most 13 characters take part in the comparison.
      for (unsigned k = 54; k < sizeof b && b[k]; k += 2) name += static_cast<char>(b[k]);
      for (int m = 0; m < map_count; ++m) {
        const int32_t at = maps[m].name;
        if (at < 0 || static_cast<uint32_t>(at) >= pool_size) continue;
        const char *style = pool + at;
        // The map's name must end inside the pool before it is compared as a string.
        if (!std::memchr(style, 0, pool_size - static_cast<uint32_t>(at))) continue;
        // The map number is stored plus one because 0 means no map. The loop runs on, so the last
        // of several equal names wins.
        if (strcic(style, name.c_str()) == 0) c->packet_values[i] = static_cast<uint32_t>(m + 1);
      }
    }
  }
  return 0;
}

void wppkfn(wpf_context *c) {
  std::free(c->font_pool);
  std::free(c->font_offsets);
  // Pointers and counts are reset below, so a second call frees nothing and wpfnlu finds no fonts.
  std::free(c->packet_values);
  c->font_pool = nullptr;
  c->font_offsets = nullptr;
  c->packet_values = nullptr;
  c->font_pool_size = 0;
  c->font_count = 0;
  c->packet_value_count = 0;
}

// The result points into font_pool and lasts until wppkfn. Minor version 1 goes through the offset
// table; other versions count texts from the pool's start.
const char *wpfnlu(wpf_context *c, int number) {
  if (!c->font_pool || number < 0) return nullptr;
  const char *pool = reinterpret_cast<const char *>(c->font_pool);
  const uint32_t size = c->font_pool_size;
  // A name must start and end inside the pool.
  auto inside = [&](uint32_t at) { return at < size && std::memchr(pool + at, 0, size - at); };
  if (c->minor_version == 1) {
    if (number >= c->font_count || !inside(c->font_offsets[number])) return nullptr;
    return pool + c->font_offsets[number];
  }
  uint32_t at = 0;
  for (int i = 0; i < number; ++i) {
    if (!inside(at)) return nullptr;
    // In a pool holding "A" and "BC", each with its zero, font 1 starts at 0 + 1 + 1 = 2.
    at += static_cast<uint32_t>(std::strlen(pool + at)) + 1;
  }
  return inside(at) ? pool + at : nullptr;
}

int wpds(wpf_context *c, wp_summary *summary) {
  // Texts that are missing or not reached stay empty.
  std::memset(summary, 0, sizeof *summary);
  wpf_packet p;
  const int found = wpfdp(c, 0, 1, &p);
  if (found < 0) return -1;
  if (found == 0) return 1;
  int why = 0;
  unsigned char *bytes = Load(c, p, &why);
  if (!bytes) return why == 2 ? 2 : -1;
  const unsigned char *at = bytes, *end = bytes + p.size;
  char *s = summary->bytes;
  int rc = 0;
  struct Field {
    int offset, size;
  };
  if (c->minor_version == 1) {
    // The fixed part is 26 + 68 + 21 = 115 bytes; the variable texts follow it directly.
    if (p.size < 115) {
      rc = 3;
    } else {
      std::memcpy(s, at, 26);
      std::memcpy(s + 26, at + 26, 68);
      std::memcpy(s + WP_SUMMARY_TYPE, at + 94, 21);
      // The copied fields may fill their room without a zero, so their last bytes are forced to
      // one.
      s[25] = s[26 + 67] = s[WP_SUMMARY_TYPE + 20] = '\0';
      at += 115;
      // The order is that of the texts in the packet, not of the offsets in the summary, because
      // read_var takes them one after another.
      const Field fields[] = {{238, 160}, {116, 61}, {177, 61}, {718, 781}, {398, 160}, {558, 160}};
      for (const Field &f : fields)
        if (!rc && read_var(at, end, s + f.offset, f.size)) rc = 3;
    }
  } else {
    const Field fields[] = {{0, 25}, {26, 40}, {238, 40}, {116, 40}, {177, 40}, {718, 780}};
    for (const Field &f : fields)
      if (!rc && read_var(at, end, s + f.offset, f.size)) rc = 3;
  }
  std::free(bytes);
  return rc;
}
