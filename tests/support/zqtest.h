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

// A home of its own for a test program that starts the real application:
// HOME, XDG_CONFIG_HOME and XDG_DATA_HOME point into a fresh folder
// (prefix names it in /tmp) for the program's life; with embossersInstalled
// the first-run embosser setup is passed over.
struct ProgramHome {
  ProgramHome(const char *prefix, bool embossersInstalled);
  ~ProgramHome();
  ProgramHome(const ProgramHome &) = delete;
  ProgramHome &operator=(const ProgramHome &) = delete;
  std::string dir;
};

}  // namespace zqtest
