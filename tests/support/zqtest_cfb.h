// A builder of small compound files (version 3) for tests of the readers
// that take them apart.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zqtest {

namespace cfb_detail {
const uint32_t kNone = 0xFFFFFFFF;
const uint32_t kEnd = 0xFFFFFFFE;
inline void Put32(std::string *s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) (*s)[at + i] = static_cast<char>(v >> (8 * i));
}
}  // namespace cfb_detail

// Builds a version 3 compound file: FAT sectors first, then the directory,
// the mini FAT, the mini stream and the large streams. Children of the root
// are linked through right siblings in the order added unless a test links
// them itself.
class CfbBuilder {
 public:
  static constexpr uint32_t kNone = cfb_detail::kNone;
  static constexpr uint32_t kEnd = cfb_detail::kEnd;
  struct Entry {
    std::string name;
    int type;
    std::string data;
    uint32_t left = kNone, right = kNone, child = kNone;
    uint32_t start = kEnd;  // filled by Build
  };

  int Add(const std::string &name, int type, const std::string &data = "") {
    entries_.push_back({name, type, data});
    return static_cast<int>(entries_.size());  // entry number (the root is 0)
  }
  Entry &entry(int n) { return entries_[n - 1]; }
  void LinkTree(uint32_t root_child) { root_child_ = root_child; }

  std::string Build() {
    const size_t kCutoff = 4096;
    std::string mini;  // the mini stream
    for (Entry &e : entries_)
      if (e.type == 2 && !e.data.empty() && e.data.size() < kCutoff) {
        e.start = static_cast<uint32_t>(mini.size() / 64);
        mini += e.data;
        mini.resize((mini.size() + 63) / 64 * 64, '\0');
      }
    uint32_t n_mini = static_cast<uint32_t>(mini.size() / 64);
    uint32_t dir_sectors = static_cast<uint32_t>((entries_.size() + 1 + 3) / 4);
    uint32_t minifat_sectors = (n_mini + 127) / 128;
    uint32_t root_sectors = static_cast<uint32_t>((mini.size() + 511) / 512);
    uint32_t big_sectors = 0;
    for (const Entry &e : entries_)
      if (e.data.size() >= kCutoff) big_sectors += static_cast<uint32_t>((e.data.size() + 511) / 512);
    uint32_t rest = dir_sectors + minifat_sectors + root_sectors + big_sectors;
    uint32_t n_fat = 1;
    while (n_fat * 128 < n_fat + rest) n_fat++;

    std::vector<uint32_t> fat(n_fat * 128, kNone);
    uint32_t next_free = 0;
    auto chain = [&](uint32_t count) {
      uint32_t first = count ? next_free : kEnd;
      for (uint32_t i = 0; i < count; i++, next_free++)
        fat[next_free] = i + 1 < count ? next_free + 1 : kEnd;
      return first;
    };
    for (uint32_t i = 0; i < n_fat; i++) fat[next_free++] = 0xFFFFFFFD;
    dir_first = chain(dir_sectors);
    minifat_first = chain(minifat_sectors);
    root_first = chain(root_sectors);
    for (Entry &e : entries_)
      if (e.data.size() >= kCutoff) e.start = chain(static_cast<uint32_t>((e.data.size() + 511) / 512));

    std::string file(512 * (1 + n_fat + rest), '\0');
    memcpy(&file[0], "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    file[0x18] = 0x3E; file[0x1A] = 3; file[0x1C] = '\xFE'; file[0x1D] = '\xFF';
    file[0x1E] = 9; file[0x20] = 6;
    cfb_detail::Put32(&file, 0x2C, n_fat);
    cfb_detail::Put32(&file, 0x30, dir_first);
    cfb_detail::Put32(&file, 0x38, 4096);
    cfb_detail::Put32(&file, 0x3C, minifat_first);
    cfb_detail::Put32(&file, 0x40, minifat_sectors);
    cfb_detail::Put32(&file, 0x44, kEnd);
    for (int i = 0; i < 109; i++) cfb_detail::Put32(&file, 0x4C + 4 * i, i < static_cast<int>(n_fat) ? i : kNone);
    for (size_t i = 0; i < fat.size(); i++) cfb_detail::Put32(&file, 512 + 4 * i, fat[i]);

    // Directory: the root, then the entries, then unused ones.
    size_t dir_at = Offset(dir_first);
    WriteEntry(&file, dir_at, "Root Entry", 5, kNone, kNone,
               entries_.empty() ? kNone : (root_child_ != kNone ? root_child_ : 1),
               root_first, static_cast<uint32_t>(mini.size()));
    for (size_t i = 0; i < entries_.size(); i++) {
      const Entry &e = entries_[i];
      uint32_t right = e.right;
      if (root_child_ == kNone && i + 1 < entries_.size()) right = static_cast<uint32_t>(i + 2);
      WriteEntry(&file, dir_at + 128 * (i + 1), e.name, e.type, e.left, right, e.child,
                 e.type == 2 ? e.start : kEnd, static_cast<uint32_t>(e.data.size()));
    }
    for (size_t i = entries_.size() + 1; i < dir_sectors * 4; i++)
      WriteEntry(&file, dir_at + 128 * i, "", 0, kNone, kNone, kNone, kEnd, 0);

    std::vector<uint32_t> minifat(minifat_sectors * 128, kNone);
    for (const Entry &e : entries_)
      if (e.type == 2 && !e.data.empty() && e.data.size() < kCutoff) {
        uint32_t n = static_cast<uint32_t>((e.data.size() + 63) / 64);
        for (uint32_t k = 0; k < n; k++) minifat[e.start + k] = k + 1 < n ? e.start + k + 1 : kEnd;
      }
    for (size_t i = 0; i < minifat.size(); i++) cfb_detail::Put32(&file, Offset(minifat_first) + 4 * i, minifat[i]);
    if (!mini.empty()) memcpy(&file[Offset(root_first)], mini.data(), mini.size());
    for (const Entry &e : entries_)
      if (e.data.size() >= kCutoff) memcpy(&file[Offset(e.start)], e.data.data(), e.data.size());
    return file;
  }

  static size_t Offset(uint32_t sector) { return 512 * (static_cast<size_t>(sector) + 1); }
  // Where the FAT (one sector here) keeps the next sector of s.
  static size_t FatEntry(uint32_t s) { return 512 + 4 * s; }
  size_t MiniFatEntry(uint32_t s) const { return Offset(minifat_first) + 4 * s; }
  size_t DirEntry(uint32_t n) const { return Offset(dir_first) + 128 * n; }

  uint32_t dir_first = kEnd, minifat_first = kEnd, root_first = kEnd;

 private:
  static void WriteEntry(std::string *f, size_t at, const std::string &name, int type,
                         uint32_t left, uint32_t right, uint32_t child, uint32_t start,
                         uint32_t size) {
    for (size_t i = 0; i < name.size(); i++) (*f)[at + 2 * i] = name[i];
    (*f)[at + 64] = static_cast<char>(name.empty() ? 0 : 2 * (name.size() + 1));
    (*f)[at + 66] = static_cast<char>(type);
    (*f)[at + 67] = 1;
    cfb_detail::Put32(f, at + 68, left);
    cfb_detail::Put32(f, at + 72, right);
    cfb_detail::Put32(f, at + 76, child);
    cfb_detail::Put32(f, at + 116, start);
    cfb_detail::Put32(f, at + 120, size);
  }

  std::vector<Entry> entries_;
  uint32_t root_child_ = kNone;
};

}  // namespace zqtest
