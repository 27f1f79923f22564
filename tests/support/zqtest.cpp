// Shared helpers of the unit tests.
#include "tests/support/zqtest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zqtest {

static std::string EnvDir(const char *name) {
  const char *v = std::getenv(name);
  std::string s = v ? v : "";
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

std::string ResourcesDir() { return EnvDir("ZINDLE_RESOURCES"); }

std::string DataPath(const std::string &relative) { return EnvDir("ZINDLE_TEST_DATA") + relative; }

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WriteFile(const std::string &path, const std::string &content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

bool MarkEmbossersInstalled(const std::string &configHome) {
  std::error_code ec;
  std::filesystem::create_directories(configHome + "/zindle", ec);
  // The store's name carries the package name's tag, "(B1)" in
  // framework/version.xml.in.
  const std::string store = configHome + "/zindle/Embosser (B1).conf";
  // A store the test has already filled keeps its configurations.
  std::string content = ReadFile(store);
  if (content.find("[Configurations") != std::string::npos) return true;
  return WriteFile(store, content + "\n[Configurations]\nInstalled=1\n");
}

ProgramHome::ProgramHome(const char *prefix, bool embossersInstalled) {
  std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
  if (!mkdtemp(&tmpl[0])) throw std::runtime_error("no scratch home could be made");
  dir = tmpl;
  setenv("HOME", dir.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
  if (embossersInstalled) MarkEmbossersInstalled(dir + "/config");
}

ProgramHome::~ProgramHome() {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zqtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace zqtest
