// The TactileView tactile-graphics editor: finding and starting it, and the
// mapping of its Windows locale identifiers to interface languages. Linux
// has no such editor, so it is never found and never started.
#pragma once

#include <wx/intl.h>
#include <wx/string.h>

#include <cstdint>
#include <map>

class zorWindSpecs;

// The editor's launcher. It keeps no state of its own.
class tv {
 public:
  tv() = default;
  // The editor's program path; always empty here.
  static wxString GetPath();
  // Starts nothing: 0, no process.
  long Execute();
  // Calls Execute when id is 0 and launch is set; 0, no window.
  unsigned long FindWindow(unsigned long id, bool launch);
  // Calls Execute; 0.
  long Insert(zorWindSpecs *doc, const wxString &path);

 private:
  void *m_process = nullptr;  // the running editor; never set here
  void *m_window = nullptr;   // its window; never set here
};

// True exactly when the editor's path is known.
bool zorTactileViewIsInstalled();

// Windows locale identifiers (LCID) as wxLanguage values. No identifier is
// listed, so every one maps to wxLANGUAGE_DEFAULT and is remembered so.
class lcidHelper {
 public:
  static wxLanguage lcidToLanguage(uint16_t lcid);
  // Fills the table once; it lists nothing.
  static void Init();

 private:
  std::map<uint16_t, wxLanguage> m_map;  // identifier to language
  bool m_ready = false;                  // Init has run
};
extern lcidHelper globalLcidHelper;
