// zq_mkdolcn: compiles the code-name source data/dolcn.txt into the binary
// code-name table "dolcn.phb" that the page formatter loads at start-up.
//
// usage: zq_mkdolcn SOURCE OUTPUT
//
// Source lines: blank, "//" comments, or "NAME TYPE note...". Each name goes
// into the first empty slot of its probe sequence, in source order, which is
// what the loader's lookup expects. Any fault in the source stops the build:
// a table that silently dropped a name would format that code as unknown.
#include "editor/pgict.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string name;
  int type;
};

int fail(const std::string &where, const std::string &why) {
  std::cerr << where << ": " << why << "\n";
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: zq_mkdolcn SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) return fail(argv[1], "cannot open");

  std::vector<Entry> entries;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string where = std::string(argv[1]) + ":" + std::to_string(number);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string name, type;
    if (!(fields >> name) || name.compare(0, 2, "//") == 0) continue;
    if (!(fields >> type)) return fail(where, "a name without a type");
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(type.c_str(), &end, 10);
    if (*end || errno || value < 0 || value > 255) return fail(where, "type must be 0 to 255");
    if (name.size() > PGICT_NAME_MAX) return fail(where, "name longer than 6 bytes: " + name);
    for (unsigned char c : name)
      if (c <= 32 || c >= 127 || (c >= 'A' && c <= 'Z'))
        return fail(where, "names are printable lower-case ASCII: " + name);
    // Past the first character these begin a code's parameters or text, so
    // the gatherer could never look up a name holding one.
    if (name.find_first_of("0123456789:;~=", 1) != std::string::npos)
      return fail(where, "a digit, ':', ';', '~' or '=' after the first character: " + name);
    for (const Entry &e : entries)
      if (e.name == name) return fail(where, "duplicate name: " + name);
    if (entries.size() == PGICT_EMPTY) return fail(where, "more than 255 entries");
    entries.push_back({name, static_cast<int>(value)});
  }

  unsigned char index[PGICT_SLOTS];
  std::memset(index, PGICT_EMPTY, sizeof index);
  for (size_t i = 0; i < entries.size(); ++i) {
    unsigned h = pgict_hash(entries[i].name.c_str());
    while (index[h] != PGICT_EMPTY) h = (h + 1) & (PGICT_SLOTS - 1);
    index[h] = static_cast<unsigned char>(i);
  }

  std::vector<unsigned char> out = {0xFF, 0x51, 0x52, 0x4E, 0, 1, 0, 1, 0, 1};
  out.push_back(static_cast<unsigned char>(entries.size()));
  out.insert(out.end(), index, index + PGICT_SLOTS);
  for (const Entry &e : entries) {
    unsigned char rec[PGICT_ENTRY_SIZE] = {};
    rec[0] = static_cast<unsigned char>(e.type);
    std::memcpy(rec + 1, e.name.data(), e.name.size());
    out.insert(out.end(), rec, rec + PGICT_ENTRY_SIZE);
  }

  // Written beside the target and renamed, so a failed run never leaves a
  // half-written table where the program looks for it.
  std::string temp = std::string(argv[2]) + ".tmp";
  FILE *f = std::fopen(temp.c_str(), "wb");
  if (!f) return fail(temp, "cannot create");
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), argv[2]) != 0) {
    std::remove(temp.c_str());
    return fail(argv[2], "cannot write");
  }
  return 0;
}
