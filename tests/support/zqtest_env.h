// Pointing the program's resources folder somewhere else for one test.
#pragma once

#include <cstdlib>
#include <string>

namespace zqtest {

// While it lives, ZINDLE_RESOURCES names dir; the old value comes back after.
class ResourcesAt {
 public:
  explicit ResourcesAt(const std::string &dir) {
    const char *old = std::getenv("ZINDLE_RESOURCES");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("ZINDLE_RESOURCES", dir.c_str(), 1);
  }
  ~ResourcesAt() {
    if (had_) setenv("ZINDLE_RESOURCES", old_.c_str(), 1);
    else unsetenv("ZINDLE_RESOURCES");
  }
  ResourcesAt(const ResourcesAt &) = delete;
  ResourcesAt &operator=(const ResourcesAt &) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace zqtest
