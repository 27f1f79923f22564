// Shared pieces of the fuzz targets that write their input to files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace zqfuzz {

// A fatal-error handler that lets the target go on.
inline void KeepGoing(const char *, int, int) {}

// A scratch folder for the input files, removed when the program ends.
struct Scratch {
  std::string path;  // with a trailing '/', or "" when none could be made
  Scratch() {
    char tmpl[] = "/tmp/zqfuzz-XXXXXX";
    path = mkdtemp(tmpl) ? std::string(tmpl) + "/" : std::string();
  }
  ~Scratch() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// A private folder made on the first call and named from that call's prefix,
// with a trailing '/'; removed when the program exits. Aborts when none can
// be made.
inline const char *ExitFolder(const char *prefix) {
  static char dir[64];  // plain storage: the exit handler runs after static objects are gone
  if (!dir[0]) {
    snprintf(dir, sizeof dir, "%sXXXXXX", prefix);
    if (!mkdtemp(dir)) abort();
    strcat(dir, "/");
    atexit([] { std::filesystem::remove_all(dir); });
  }
  return dir;
}

}  // namespace zqfuzz
