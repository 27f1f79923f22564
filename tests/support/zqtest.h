// Shared helpers of the unit tests: where data lives, scratch folders, whole-file reads.
#pragma once

#include <string>

namespace zqtest {

// The build tree's resources folder, with a trailing '/'.
std::string ResourcesDir();
// A file below tests/data/ of the source tree.
std::string DataPath(const std::string &relative);
// The whole content of a file, or "" when it cannot be read.
std::string ReadFile(const std::string &path);
// Writes a file whole; false when it cannot be written.
bool WriteFile(const std::string &path, const std::string &content);
// Marks the embosser stores below the settings folder configHome (what
// XDG_CONFIG_HOME names) as set up, so that a program started there does not
// stop at its first-run embosser setup. False when it cannot be written.
bool MarkEmbossersInstalled(const std::string &configHome);

// A fresh folder that is removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }  // with a trailing '/'
  std::string file(const std::string &name) const { return path_ + name; }

 private:
  std::string path_;
};

}  // namespace zqtest
