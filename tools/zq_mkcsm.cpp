// zq_mkcsm LISTING CHITAB OUTDIR: writes the WordPerfect character-set line
// tables OUTDIR/wpset001.csm .. wpset012.csm from the listing of each code's
// Unicode text (data/wpsets.txt). Each code becomes its Quoricode from
// CHITAB in vemsi bytes; a character the tables lack, or a code with no
// known character, becomes the unmappable character, as every other
// conversion into Quoricode writes it.
//
// A table: the line "-for csm 1", one line per code from 0 to the set's
// highest code (bytes outside '!'..'~', and '|', as "|" and three digits),
// then "***".
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/zqchi.h"

namespace {

const int kHighest[12] = {233, 27, 87, 84, 34, 234, 228, 206, 43, 101, 184, 255};

std::string Vemsi(const std::vector<int> &unicode) {
  std::string bytes;
  std::vector<int> values = unicode;
  if (values.empty()) values.push_back(-1);  // no known character
  for (int u : values) {
    const int q = u < 0 ? static_cast<int>(ZQCHI_UNMAPPABLE) : chudi(u);
    char b;
    for (int i = 0, more = 1; more; ++i) {
      more = chdids(static_cast<unsigned>(q), i, &b);
      bytes += b;
    }
  }
  return bytes;
}

std::string Escaped(const std::string &bytes) {
  std::string line;
  for (unsigned char c : bytes) {
    if (c > 0x20 && c < 0x7F && c != '|') {
      line += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "|%03u", c);
      line += escape;
    }
  }
  return line;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zq_mkcsm LISTING CHITAB OUTDIR\n");
    return 2;
  }
  if (chiini(argv[2]) != 0) {
    std::fprintf(stderr, "zq_mkcsm: cannot load the character tables %s\n", argv[2]);
    return 1;
  }
  std::vector<std::vector<std::vector<int>>> sets(12);
  for (int s = 0; s < 12; ++s) sets[s].resize(kHighest[s] + 1);
  std::vector<std::vector<bool>> seen(12);
  for (int s = 0; s < 12; ++s) seen[s].assign(kHighest[s] + 1, false);
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "zq_mkcsm: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int set = 0, code = -1;
    if (!(words >> set >> code) || set < 1 || set > 12 || code < 0 || code > kHighest[set - 1] ||
        seen[set - 1][code]) {
      std::fprintf(stderr, "%s:%d: a set and code out of range or given twice\n", argv[1], number);
      return 1;
    }
    seen[set - 1][code] = true;
    std::string hex;
    while (words >> hex) {
      char *end = nullptr;
      long u = std::strtol(hex.c_str(), &end, 16);
      if (*end || u <= 0 || u > 0xFFFF) {
        std::fprintf(stderr, "%s:%d: %s is no Unicode value of the tables' range\n", argv[1], number, hex.c_str());
        return 1;
      }
      sets[set - 1][code].push_back(static_cast<int>(u));
    }
  }
  for (int s = 0; s < 12; ++s) {
    std::string table = "-for csm 1\n";
    for (int c = 0; c <= kHighest[s]; ++c) {
      if (!seen[s][c]) {
        std::fprintf(stderr, "%s: set %d lacks code %d\n", argv[1], s + 1, c);
        return 1;
      }
      std::string bytes = Vemsi(sets[s][c]);
      if (bytes.size() > 31) {
        std::fprintf(stderr, "%s: set %d code %d is longer than 31 bytes\n", argv[1], s + 1, c);
        return 1;
      }
      table += Escaped(bytes) + "\n";
    }
    table += "***\n";
    char name[32];
    std::snprintf(name, sizeof name, "/wpset%03d.csm", s + 1);
    const std::string path = std::string(argv[3]) + name, temp = path + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << table;
    out.close();
    if (!out || std::rename(temp.c_str(), path.c_str()) != 0) {
      std::remove(temp.c_str());
      std::fprintf(stderr, "zq_mkcsm: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
