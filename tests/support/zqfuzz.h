// Shared pieces of the fuzz targets that write their input to files.
#pragma once

#include <cstdlib>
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

}  // namespace zqfuzz
