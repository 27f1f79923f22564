// zq_mkdcb: compiles a word list (UTF-8, one word a line) into the spelling
// dictionary "english.dcb". Words are stored in the program's 8-bit text
// code, so the character tables are loaded first; a word with a character
// they do not know is left out.
//
//   usage: zq_mkdcb chitab.txt words.txt out.dcb
//
//   OFFSET SIZE CONTENT (numbers little-endian after the header)
//   0      10   generic binary header: 0x4443, 1, 1
//   10     4    position of the index
//   14     4    0
//   18     2    largest node block
//   20     4    0
//   24     2    longest word
//   26     2    version 0
//   28          nodes; then the index: 256 node positions by first byte
//
//   node: block length (2), tails (1), children (1), then the block: the
//   tails, each NUL-terminated, then per child its byte and position (4).
//
// A node holds the rest of every word below it as a tail while there are
// few; otherwise words that share their next byte go to a child.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqgbf.h"
#include "core/zqstr.h"

namespace {

enum { kFewTails = 8, kFewBytes = 160 };

std::vector<unsigned char> out;
int largest_block = 0;

void put16(size_t at, unsigned v) {
  out[at] = v & 0xFF;
  out[at + 1] = (v >> 8) & 0xFF;
}
void put32(size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
}

// Writes the node for the word rests in words (sorted, unique); its position.
uint32_t node(const std::vector<std::string> &words) {
  std::vector<std::string> tails;
  std::map<unsigned char, std::vector<std::string>> groups;
  size_t bytes = 0;
  for (const auto &w : words) bytes += w.size() + 1;
  if (words.size() <= kFewTails && bytes <= kFewBytes) {
    tails = words;
  } else {
    for (const auto &w : words) {
      if (w.empty())
        tails.push_back(w);
      else
        groups[static_cast<unsigned char>(w[0])].push_back(w.substr(1));
    }
    for (auto it = groups.begin(); it != groups.end();) {
      if (it->second.size() == 1 && tails.size() < 255) {
        tails.push_back(std::string(1, static_cast<char>(it->first)) + it->second[0]);
        it = groups.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::vector<std::pair<unsigned char, uint32_t>> children;
  for (const auto &g : groups) children.emplace_back(g.first, node(g.second));
  size_t block = children.size() * 5;
  for (const auto &t : tails) block += t.size() + 1;
  if (block > 0xFFFF || tails.size() > 255 || children.size() > 255) {
    fprintf(stderr, "zq_mkdcb: node too large\n");
    exit(1);
  }
  if (static_cast<int>(block) > largest_block) largest_block = static_cast<int>(block);
  uint32_t at = static_cast<uint32_t>(out.size());
  out.resize(out.size() + 4);
  put16(at, static_cast<unsigned>(block));
  out[at + 2] = static_cast<unsigned char>(tails.size());
  out[at + 3] = static_cast<unsigned char>(children.size());
  for (const auto &t : tails) {
    out.insert(out.end(), t.begin(), t.end());
    out.push_back(0);
  }
  for (const auto &c : children) {
    size_t p = out.size();
    out.resize(p + 5);
    out[p] = c.first;
    put32(p + 1, c.second);
  }
  return at;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: zq_mkdcb chitab.txt words.txt out.dcb\n");
    return 2;
  }
  if (chiini(argv[1]) != 0) {
    fprintf(stderr, "zq_mkdcb: cannot load %s\n", argv[1]);
    return 1;
  }
  FILE *in = fopen(argv[2], "rb");
  if (!in) {
    fprintf(stderr, "zq_mkdcb: cannot open %s\n", argv[2]);
    return 1;
  }
  std::map<unsigned char, std::set<std::string>> by_first;
  int longest = 0, skipped = 0;
  char line[512], word[1024];
  while (fgets(line, sizeof line, in)) {
    line[strcspn(line, "\r\n")] = 0;
    if (!line[0]) continue;
    int n = strutf8ds(line, word, sizeof word, nullptr);
    // A character the tables cannot map would make a word nobody can type.
    unsigned chars[512];
    int count = n > 1 ? strdsdi(word, chars, 512) : 0;
    bool ok = count > 0;
    for (int i = 0; ok && i < count; ++i) ok = chars[i] != ZQCHI_UNMAPPABLE;
    if (!ok) {
      ++skipped;
      continue;
    }
    int len = static_cast<int>(strlen(word));
    if (len > longest) longest = len;
    by_first[static_cast<unsigned char>(word[0])].insert(word + 1);
  }
  fclose(in);

  out.assign(28, 0);
  uint32_t index[256] = {0};
  for (const auto &f : by_first)
    index[f.first] = node(std::vector<std::string>(f.second.begin(), f.second.end()));
  uint32_t index_at = static_cast<uint32_t>(out.size());
  out.resize(out.size() + 1024);
  for (int i = 0; i < 256; ++i) put32(index_at + 4 * i, index[i]);

  zq_gbf header{0x4443, 1, 1, 0};
  zqsgbf(out.data(), &header);
  put32(10, index_at);
  put16(18, static_cast<unsigned>(largest_block));
  put16(24, static_cast<unsigned>(longest));
  put16(26, 0);

  FILE *o = fopen(argv[3], "wb");
  if (!o || fwrite(out.data(), 1, out.size(), o) != out.size() || fclose(o) != 0) {
    fprintf(stderr, "zq_mkdcb: cannot write %s\n", argv[3]);
    remove(argv[3]);
    return 1;
  }
  if (skipped) fprintf(stderr, "zq_mkdcb: %d words without a character left out\n", skipped);
  return 0;
}
