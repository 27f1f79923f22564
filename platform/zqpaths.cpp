// Linux folders of zindle.
#include "platform/zqpaths.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdlib>

static wxString WithSlash(wxString dir) {
  if (!dir.EndsWith("/")) dir += "/";
  return dir;
}

static wxString XdgDir(const char *var, const char *fallback) {
  const char *v = std::getenv(var);
  if (v && v[0] == '/') return WithSlash(wxString::FromUTF8(v)) + "zindle/";
  return WithSlash(wxGetHomeDir()) + fallback + "zindle/";
}

wxString zqpf_user_config_dir() { return XdgDir("XDG_CONFIG_HOME", ".config/"); }
wxString zqpf_user_data_dir() { return XdgDir("XDG_DATA_HOME", ".local/share/"); }
wxString zqpf_system_config_dir() { return "/etc/xdg/zindle/"; }

wxString zqpf_settings_file_name(const wxString &store) {
  wxString name = store;
  name.Replace("\\", "-");
  name.Replace("/", "-");
  return name + ".conf";
}

bool zqpf_make_dirs(const wxString &dir) {
  if (wxFileName::DirExists(dir)) return true;
  return wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
}

wxString zqpf_resources_dir(const wxString &exeDir) {
  if (const char *v = std::getenv("ZINDLE_RESOURCES"); v && *v) return WithSlash(wxString::FromUTF8(v));
  wxFileName exe = wxFileName::DirName(exeDir);
  wxString installed;
  if (exe.GetDirCount() > 0 && exe.GetDirs().Last() == "bin") {
    exe.RemoveLastDir();
    installed = WithSlash(exe.GetPath()) + "share/zindle/";
    if (wxFileName::DirExists(installed)) return installed;
  }
#ifdef ZINDLE_BUILD_RESOURCES
  if (wxFileName::DirExists(ZINDLE_BUILD_RESOURCES)) return WithSlash(ZINDLE_BUILD_RESOURCES);
#endif
  if (!installed.empty()) return installed;
  return WithSlash(exeDir) + "../share/zindle/";
}
