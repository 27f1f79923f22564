// Fixtures of the configuration and driver tests: a definitions folder of
// the test's own, both settings stores in scratch folders, and a job that
// drives a driver record's slots as the job engine does.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_model.h"
#include "embosser/zqemb_settings.h"
#include "tests/support/zqtest.h"

namespace zqembtest {

// Definitions from the given "emb.elt" text (and the shipped code pages),
// with both stores in the folder: nothing of the machine's settings takes part.
class Definitions {
 public:
  explicit Definitions(const std::string &elt) {
    zqtest::WriteFile(dir_.file("emb.elt"), elt);
    for (const char *cpt : {"display.cpt", "pumavi.cpt"})
      zqtest::WriteFile(dir_.file(cpt), zqtest::ReadFile(zqtest::ResourcesDir() + cpt));
    const char *home = getenv("HOME");
    old_home_ = home ? home : "";
    setenv("HOME", dir_.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    all_users_ = dir_.file("etc/");
    mkdir(all_users_.c_str(), 0755);  // made by the administrator, not by the library
    zqembConfig::SetFolders(nullptr, all_users_.c_str());
    Emb_Initialization_Params p{EMB_VERSION_MAJOR, EMB_VERSION_MINOR, dir_.path().c_str(),
                                "test", 0};
    rc = Emb_Initialize(&p, &set);
    line = p.line;
  }
  ~Definitions() {
    Emb_Finalize(&set);
    zqembConfig::SetFolders(nullptr, nullptr);
    setenv("HOME", old_home_.c_str(), 1);
  }
  Definitions(const Definitions &) = delete;
  Definitions &operator=(const Definitions &) = delete;

  // The model of that name.
  int Index(const char *name) const {
    for (int i = 0; i < set.count; i++)
      if (std::string(set.models[i].name) == name) return i;
    return -1;
  }
  std::string path() const { return dir_.path(); }

  Emb_Model_Set set{};
  int rc = -1, line = 0;
  std::string all_users_;

 private:
  zqtest::TempDir dir_;
  std::string old_home_;
};

// A configuration that frees itself.
struct Config {
  Config(Emb_Model_Set *set, int index, unsigned extra = 0) {
    EXPECT_EQ(0, Emb_Configuration_Create_Specific_Model(set, &c, index, extra));
  }
  ~Config() { Emb_Configuration_Destroy(reinterpret_cast<void **>(&c)); }
  Config(const Config &) = delete;
  Config &operator=(const Config &) = delete;
  Emb_Configuration__struct *operator->() const { return c; }
  Emb_Configuration__struct *c = nullptr;
};

}  // namespace zqembtest
