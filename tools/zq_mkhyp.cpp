// zq_mkhyp: compiles published word-division patterns (Liang's patterns in
// the layout libhyphen reads: a charset line, optional LEFTHYPHENMIN and
// RIGHTHYPHENMIN lines, then one pattern a line) into "english.hyp", the
// syllable table the English input reader loads to find the parts of
// compound words.
//
// usage: zq_mkhyp PATTERNS OUTPUT
//
// Output: the line "zqhyp 1", then one pattern a line, lower-case letters
// a..z with the digits between them. Patterns with letters outside a..z
// (ligatures) are left out: coded English text holds none. A source that
// yields no pattern stops the build, and a failed write leaves no table.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: zq_mkhyp PATTERNS OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot open\n";
    return 1;
  }
  std::string out = "zqhyp 1\n", line;
  int kept = 0, n = 0;
  while (std::getline(in, line)) {
    ++n;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (n == 1 || line.empty() || line[0] == '%' || line.compare(0, 9, "LEFTHYPHE") == 0 ||
        line.compare(0, 9, "RIGHTHYPH") == 0 || line.compare(0, 9, "COMPOUNDL") == 0 ||
        line.compare(0, 9, "COMPOUNDR") == 0 || line == "NEXTLEVEL")
      continue;
    bool ok = true, letter = false;
    for (char c : line) {
      if (c >= 'a' && c <= 'z') letter = true;
      else if (!(c >= '0' && c <= '9') && c != '.') ok = false;
    }
    if (!ok || !letter) continue;
    out += line;
    out += '\n';
    ++kept;
  }
  if (kept == 0) {
    std::cerr << argv[1] << ": no patterns\n";
    return 1;
  }
  std::string tmp = std::string(argv[2]) + ".tmp";
  FILE *f = fopen(tmp.c_str(), "wb");
  if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
    std::cerr << argv[2] << ": cannot write\n";
    remove(tmp.c_str());
    return 1;
  }
  if (rename(tmp.c_str(), argv[2]) != 0) {
    std::cerr << argv[2] << ": cannot write\n";
    remove(tmp.c_str());
    return 1;
  }
  return 0;
}
