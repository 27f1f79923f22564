// A generator of small WordPerfect documents for the reader's tests: 5.0 and
// 5.1 files with prefix blocks and their packets, 6.x files with their index
// and packets, 3.x files, and the pieces they are made of.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/zqtest_cfb.h"

namespace zqtest {

inline void WpPut16(std::string &s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void WpPut32(std::string &s, uint32_t v) {
  WpPut16(s, v & 0xFFFF);
  WpPut16(s, v >> 16);
}
inline void WpSet32(std::string &s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The 16-byte header.
inline std::string WpHeader(uint32_t document, int file_type, int major, int minor, uint32_t index_pointer) {
  std::string h("\xFF\x57\x50\x43", 4);
  WpPut32(h, document);
  h += static_cast<char>(1);  // WordPerfect
  h += static_cast<char>(file_type);
  h += static_cast<char>(major);
  h += static_cast<char>(minor);
  WpPut16(h, 0);  // not encrypted
  WpPut16(h, index_pointer);
  return h;
}

// A 5.x variable-length function: lead, sub, length, data, length, sub, lead.
inline std::string Wp5Function(int lead, int sub, const std::string &data) {
  std::string f;
  f += static_cast<char>(lead);
  f += static_cast<char>(sub);
  const uint32_t n = static_cast<uint32_t>(data.size() + 4);
  WpPut16(f, n);
  f += data;
  WpPut16(f, n);
  f += static_cast<char>(sub);
  f += static_cast<char>(lead);
  return f;
}

// A 6.x variable-length function: lead, sub, whole length, data, length, lead.
inline std::string Wp6Function(int lead, int sub, const std::string &data) {
  std::string f;
  f += static_cast<char>(lead);
  f += static_cast<char>(sub);
  const uint32_t n = static_cast<uint32_t>(data.size() + 7);
  WpPut16(f, n);
  f += data;
  WpPut16(f, n);
  f += static_cast<char>(lead);
  return f;
}

// A 3.x variable-length function: the lengths big-endian.
inline std::string Wp3Function(int lead, int sub, const std::string &data) {
  std::string f;
  f += static_cast<char>(lead);
  f += static_cast<char>(sub);
  const uint32_t n = static_cast<uint32_t>(data.size() + 4);
  f += static_cast<char>(n >> 8);
  f += static_cast<char>(n & 0xFF);
  f += data;
  f += static_cast<char>(n >> 8);
  f += static_cast<char>(n & 0xFF);
  f += static_cast<char>(sub);
  f += static_cast<char>(lead);
  return f;
}

struct WpPacket {
  int type;
  std::string data;
};

// A 5.x document: prefix blocks at 16 holding the packets (at most per_block
// entries to a block), then the document text.
inline std::string Wp5Document(int minor, const std::vector<WpPacket> &packets, const std::string &text,
                               size_t per_block = 5) {
  const size_t blocks = packets.empty() ? 1 : (packets.size() + per_block - 1) / per_block;
  std::string prefix;
  size_t data_at = 16 + blocks * 10 * (per_block + 1);
  std::string data;
  for (size_t b = 0; b < blocks; ++b) {
    const size_t first = b * per_block;
    const size_t n = std::min(per_block, packets.size() - std::min(first, packets.size()));
    std::string block;
    WpPut16(block, 0xFFFB);
    WpPut16(block, static_cast<uint32_t>(per_block + 1));
    WpPut16(block, static_cast<uint32_t>(10 * (n + 1)));
    WpPut32(block, b + 1 < blocks ? static_cast<uint32_t>(16 + (b + 1) * 10 * (per_block + 1)) : 0);
    for (size_t i = 0; i < per_block; ++i) {
      if (i < n) {
        const WpPacket &p = packets[first + i];
        WpPut16(block, static_cast<uint32_t>(p.type));
        WpPut32(block, static_cast<uint32_t>(p.data.size()));
        WpPut32(block, static_cast<uint32_t>(data_at + data.size()));
        data += p.data;
      } else {
        WpPut16(block, 0);
        WpPut32(block, 0);
        WpPut32(block, 0);
      }
    }
    prefix += block;
  }
  const uint32_t document = static_cast<uint32_t>(data_at + data.size());
  return WpHeader(document, 10, 0, minor, 0) + prefix + data + text;
}

// A 5.1 font pool and its descriptors (86 bytes each, the name's offset at 18).
inline std::vector<WpPacket> Wp51Fonts(const std::vector<std::string> &names) {
  WpPacket pool{7, ""}, descriptors{15, ""};
  for (const std::string &name : names) {
    std::string d(86, '\0');
    d[18] = static_cast<char>(pool.data.size() & 0xFF);
    d[19] = static_cast<char>(pool.data.size() >> 8);
    descriptors.data += d;
    pool.data += name;
    pool.data += '\0';
  }
  return {pool, descriptors};
}

// A 5.1 document summary with its document type.
inline WpPacket Wp51Summary(const std::string &type) {
  std::string s(26, '\0');              // date
  std::string name = "A summary";
  name.resize(68, '\0');
  std::string t = type;
  t.resize(21, '\0');
  s += name + t;
  for (int i = 0; i < 6; ++i) s += '\0';  // the six variable texts, empty
  return {1, s};
}

// A 6.x document: the index at 16 (its header and one 14-byte entry per
// packet), the packets, then the document text.
inline std::string Wp6Document(const std::vector<WpPacket> &packets, const std::string &text, int minor = 0) {
  const size_t index = 16;
  const size_t entries = packets.size() + 1;
  size_t data_at = index + 14 * entries;
  std::string area, data;
  area += static_cast<char>(2);
  area += static_cast<char>(0);
  WpPut16(area, static_cast<uint32_t>(entries));
  WpPut16(area, 0);
  WpPut32(area, 0);
  WpPut32(area, 0);
  for (const WpPacket &p : packets) {
    area += static_cast<char>(0);
    area += static_cast<char>(p.type);
    WpPut16(area, 0);
    WpPut16(area, 0);
    WpPut32(area, static_cast<uint32_t>(p.data.size()));
    WpPut32(area, static_cast<uint32_t>(data_at + data.size()));
    data += p.data;
  }
  const uint32_t document = static_cast<uint32_t>(data_at + data.size());
  return WpHeader(document, 10, 2, minor, static_cast<uint32_t>(index)) + area + data + text;
}

// A 6.x font typeface packet naming a face (one byte of each two-byte
// character from 24, the length byte at 21).
inline WpPacket Wp6Font(const std::string &face, size_t size = 0) {
  std::string p(24, '\0');
  for (char ch : face) {
    p += ch;
    p += '\0';
  }
  p[21] = static_cast<char>(std::min<size_t>(255, 24 + 2 * face.size()));
  if (size) p.resize(size, '\0');
  return {85, p};
}

// A 6.x style packet naming a style (from 54, one byte of each two).
inline WpPacket Wp6Style(const std::string &name) {
  std::string p(54, '\0');
  for (char ch : name) {
    p += ch;
    p += '\0';
  }
  p.resize(std::max<size_t>(p.size() + 2, 80), '\0');
  return {48, p};
}

// A 6.x text packet: one block holding text.
inline WpPacket Wp6Text(const std::string &text) {
  std::string p;
  WpPut16(p, 1);
  WpPut32(p, 10);  // the text after the block count, offset and one size
  WpPut32(p, static_cast<uint32_t>(text.size()));
  return {1, p + text};
}

// A 3.x document: the header (file type 44) and the text.
inline std::string Wp3Document(const std::string &text) { return WpHeader(16, 44, 1, 0, 0) + text; }

// Whether the independent reader of the format, wpd2text, is installed.
inline bool HaveWpd2Text() { return std::system("command -v wpd2text >/dev/null 2>&1") == 0; }

// The text wpd2text reads out of the document at path.
inline std::string Wpd2Text(const std::string &path) {
  std::string out;
  FILE *p = popen(("wpd2text '" + path + "' 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) out.append(chunk, n);
  pclose(p);
  return out;
}

// A document kept as the stream "PerfectOffice_MAIN" of a compound file.
inline std::string WpInCompound(const std::string &document) {
  CfbBuilder builder;
  builder.Add("PerfectOffice_MAIN", 2, document);
  return builder.Build();
}

}  // namespace zqtest
