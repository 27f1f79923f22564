// The framework's own settings files: the user settings store's class and
// the property-list preference file of a name.
#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

#include <memory>

class zqwxMacNSDictionaryConfig;

// The user settings store "QuorSettings" (local and all-users files), as
// zqwxApp::UserSettings opens it; adds nothing else.
class zqwxAppUserSettingsConfig : public wxFileConfig {
 public:
  zqwxAppUserSettingsConfig();
};

// A property-list preference file "org.zindle.<name>.prefs.plist" in the
// user's settings folder, seeded from the resources folder's "prefs.plist"
// when it is missing. There are no groups: the group arguments are not used.
class zqwxUserPrefs {
 public:
  // An empty name leaves the path empty (Flush then writes nothing).
  explicit zqwxUserPrefs(wxString name);
  ~zqwxUserPrefs();
  zqwxUserPrefs(const zqwxUserPrefs &) = delete;
  zqwxUserPrefs &operator=(const zqwxUserPrefs &) = delete;

  wxString GetUserPrefsPath(wxString name) const;
  // True when the key has a value of that kind.
  bool ReadUserPrefLong(wxString &group, wxString &key, long *value);
  bool ReadUserPrefString(wxString &group, wxString &key, wxString *value);
  bool WriteUserPrefLong(wxString &group, wxString &key, long value);
  bool WriteUserPrefString(wxString &group, wxString &key, wxString &value);
  // Writes the store to the file; false when that fails.
  bool Flush();

 private:
  wxString m_path;                                     // the preference file; empty without a name
  wxString m_name;                                     // as given
  std::unique_ptr<zqwxMacNSDictionaryConfig> m_store;  // owned
};
