// Dynamic libraries of the installation: a library looked up by name in a
// named folder of the installation's library folder, and a library that is
// a typed and versioned extension.
//
// A library is code run inside the program, so it is loaded only from an
// absolute path inside the installation (<prefix>/lib/zindle/<folder>/ for
// a program in <prefix>/bin), never by a bare name that the dynamic loader
// would look up on its search path, and only when neither the file nor its
// folder can be changed by anyone but their owner (root or this user).
#pragma once

#include <wx/dynlib.h>
#include <wx/string.h>

#include <cstdint>

class zqwxPackageLibrary : public wxDynamicLibrary {
 public:
  // folder: the name of the folder ("exporters"); a separator is appended
  // when it is not empty.
  explicit zqwxPackageLibrary(const wxString &folder);
  ~zqwxPackageLibrary();
  zqwxPackageLibrary(const zqwxPackageLibrary &) = delete;
  zqwxPackageLibrary &operator=(const zqwxPackageLibrary &) = delete;

  // Loads "lib" + name + ".so" of the folder with every symbol resolved at
  // load time; false (nothing loaded) for a name that is not a bare file
  // name, a missing or unsafe file, or a library that does not load.
  bool Load(const wxString &name);
  // The folder's full path with a trailing separator: beside the program's
  // executable in exeDir, <exeDir>/../lib/zindle/<folder>/.
  static wxString FolderPath(const wxString &exeDir, const wxString &folder);
  // Whether path is a regular file in a folder that only their owners (root
  // or this user) can change.
  static bool IsSafeToLoad(const wxString &path);
  // The symbol, or null (quietly) when the library lacks it.
  void *Symbol(const char *name) const;

  const wxString &GetFolder() const { return m_folder; }

 private:
  wxString m_folder;  // "exporters/", or ""
};

class zqwxPackageExtension : public zqwxPackageLibrary {
 public:
  explicit zqwxPackageExtension(const wxString &folder) : zqwxPackageLibrary(folder) {}

  // The library's GetExtensionInterfaceType names expected, byte for byte.
  virtual bool CheckType(const char *expected);
  // GetExtensionInterfaceVersion reports a version from lowest to highest.
  virtual bool CheckVersion(uint32_t lowest, uint32_t highest);
  // Binds the entry points of the extension's kind.
  virtual bool LoadPointers() = 0;
};
