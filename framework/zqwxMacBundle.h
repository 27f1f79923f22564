// The resources folder in place of the application bundle: resource paths,
// the information dictionary "Info.plist", and temporary bundle folders.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

// This user's own temporary folder (0700, the one of the per-process
// temporary files), made when missing, with a trailing '/'; empty when it
// cannot be made or is not safely ours.
wxString zqwxUserTempDir();

class zqwxMacBundle {
 public:
  // 0 and 2: the resources folder. 1: a new folder "TempBundle.<pid>.<n>"
  // in this user's temporary folder, private to the user and removed with
  // the object (n counts the kind-1 bundles of the process from 0). Any
  // other kind, or a folder that cannot be made: no path.
  explicit zqwxMacBundle(int kind);
  ~zqwxMacBundle();
  zqwxMacBundle(const zqwxMacBundle &) = delete;
  zqwxMacBundle &operator=(const zqwxMacBundle &) = delete;

  // Paths of resources, whether or not the files exist; empty without a path.
  wxString GetResourceFullPath(const wxString &name) const;
  wxString GetResourceFullPath(const wxString &subfolder, const wxString &name) const;
  // The text of key in the bundle's "Info.plist" into value. False, value
  // unchanged, when the file, the key or a text value is missing.
  bool GetValueForInfoDictionaryKey(const wxString &key, wxString &value) const;
  // Always false; does nothing.
  bool AddFile(wxString name, wxString *path) const;
  // The user's downloads folder.
  static wxString GetDownloadsDirectory();

  const wxFileName &GetPath() const { return m_path; }
  int GetKind() const { return m_kind; }

 private:
  wxFileName m_path;   // the folder; empty when there is none
  int m_kind;          // as given to the constructor
};
