// zq_mkwsc SOURCE OUTPUT: compiles the readable style-set source.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/zq_wsc.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zq_mkwsc SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zq_mkwsc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string out, error;
  if (!zq_wsc_compile(text.str(), &out, &error)) {
    std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
    return 1;
  }
  // Written beside the target and renamed, so a failed build leaves no half file.
  std::string temp = std::string(argv[2]) + ".tmp";
  std::ofstream file(temp, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();
  if (!file || std::rename(temp.c_str(), argv[2]) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "zq_mkwsc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
