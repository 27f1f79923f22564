// Fuzz target of the settings reading: any settings file is read into the
// record with its repairs, and the record's invariants hold afterwards.
#include "base/zorSettings.h"

#include "core/zqslistr.h"
#include "tests/support/zqfuzz.h"

#include <wx/log.h>

#include <filesystem>

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string home = zqfuzz::ExitFolder("/tmp/zqsettings-fuzz-");
  static bool ready = false;
  if (!ready) {
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::filesystem::create_directories(home + "zindle");
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::EnableLogging(false);
    ready = true;
  }
  {
    FILE *f = fopen((home + "zindle/fuzz.conf").c_str(), "wb");
    if (!f) abort();
    fwrite(data, 1, size, f);
    fclose(f);
  }
  gAppSettings.SetPackage("fuzz");
  read_configuration_settings();
  const zorAllSettings &s = globalSettings;
  if (s.display.dfbraille < 1201 || s.display.dfbraille > 1203) abort();
  if (s.display.dftrans < 1201 || s.display.dftrans > 1203) abort();
  if (s.fonts.PrintDisplaySize <= 4 || s.fonts.BrailleDisplaySize <= 4 || s.KeyRepeatRight < 1) abort();
  if (config_version != ZOR_CONFIG_VERSION && config_version <= 100501) abort();
  if (wcsnlen(s.autoSave.path, 256) > 255 || wcsnlen(s.CodePage, 25) > 24) abort();
  if (s.word.PrintPages > 3) abort();
  if (globalSettings.HiddenTemplates) {
    zq_xvtr_swlist_destroy(globalSettings.HiddenTemplates);
    globalSettings.HiddenTemplates = nullptr;
  }
  gAppSettings.SetPackage(wxEmptyString);
  return 0;
}
