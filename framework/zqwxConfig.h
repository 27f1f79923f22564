// The settings store: plain variables of the procedural layer (integers,
// narrow and wide strings, enumerations, arrays of them) kept per package in
// wx file configurations, one value or a whole table per call.
#pragma once

#include <wx/arrstr.h>
#include <wx/debug.h>
#include <wx/string.h>

#include <cstddef>
#include <string>

class wxConfigBase;
class wxFileConfig;
struct s_zq_slistr_sl_def;

// Location code of the callers (user or machine-wide); accepted everywhere and
// never used: every value of a package goes to the same file.
typedef int ZQCNF_WHERE;
enum { ZQCNF_USER = 0, ZQCNF_MACHINE = 1 };

// One row of a settings table. Reading ends at the first row whose group and
// key are both null, writing at the first row whose key is null.
struct ZQCNF_ENTRY {
  const wchar_t *group;        // group path; null is the package's root
  const wchar_t *key;          // value name
  void *variable;              // the caller's storage
  ZQCNF_WHERE where;           // accepted and ignored
  const wchar_t *type;         // "n", "s", "u", "t:a:b...", "b", optionally "[N]"
  const wchar_t *defaultText;  // used when the value is absent; null is empty
  int size;                    // bytes of one element of the variable
};

// Result of writing an enumeration index that names no value.
enum { ZQCNF_BAD_INDEX = -4, ZQCNF_NO_MEMORY = -3, ZQCNF_REFUSED = -1 };

// The ":"-separated names of an enumeration type ("no:yes" gives no, yes; empty
// pieces stay; an empty text gives one empty name).
class zqwxConfig_ValueList : public wxArrayString {
 public:
  explicit zqwxConfig_ValueList(const wxString &names);
};

class zqwxConfig {
 public:
  explicit zqwxConfig(wxString package);
  ~zqwxConfig();
  zqwxConfig(const zqwxConfig &) = delete;
  zqwxConfig &operator=(const zqwxConfig &) = delete;

  // Writes and closes the current package file, then opens the one of package
  // (none for an empty name).
  void SetPackage(wxString package);
  const wxString &GetPackage() const { return m_package; }
  // Puts the store's values in its file (the shared local store's when one
  // is selected) when they differ from what the file holds: a new file is
  // written beside it and renamed over it once complete, so the old file
  // stays whole until then. False, with errno set, when it could not be
  // written.
  bool Commit();

  // The store with its current path set to group; null without any store.
  wxConfigBase *Locate(const wchar_t *group, const wchar_t *key, ZQCNF_WHERE where, bool create);
  wxConfigBase *Locate(const char *group, const char *key, ZQCNF_WHERE where, bool create);
  wxConfigBase *Locate(wxFileConfig *sharedFile, const wxString &pathBase, const wxString &package,
                       const wxString &group, const wxString &key, bool create);

  // Size of a stored block: always 0 when a store exists (blocks are not kept).
  int QuerySizeW(const wchar_t *group, const wchar_t *key, ZQCNF_WHERE where, int *size);

  int ReadAllW(const ZQCNF_ENTRY *table);
  // 0, or the first failing row's code with its index and the system error.
  int WriteAllW(const ZQCNF_ENTRY *table, size_t *failedRow, unsigned long *systemError);

  int ReadOneW(const wchar_t *group, const wchar_t *key, void *variable, ZQCNF_WHERE where, const wchar_t *type,
               const wchar_t *defaultText, int size);
  int ReadOneA(const char *group, const char *key, void *variable, ZQCNF_WHERE where, const char *type,
               const char *defaultText, int size);
  int ReadBoolA(const char *group, const char *key, int *variable, ZQCNF_WHERE where, int defaultValue);
  int ReadIntA(const char *group, const char *key, int *variable, ZQCNF_WHERE where, int defaultValue);
  // 0, or ZQCNF_BAD_INDEX for an enumeration index out of range.
  int WriteOneW(const wchar_t *group, const wchar_t *key, const void *variable, ZQCNF_WHERE where,
                const wchar_t *type, int size);
  int WriteOneA(const char *group, const char *key, const void *variable, ZQCNF_WHERE where, const char *type,
                int size);

  // The entry names of group as a new wide list that owns its record (8-byte
  // data words, all 0); ZQCNF_NO_MEMORY when the record cannot be allocated.
  int ReadListW(const wchar_t *group, ZQCNF_WHERE where, s_zq_slistr_sl_def **list);
  // Stores each element as an entry name; append 0 first empties the group.
  int WriteListW(const wchar_t *group, ZQCNF_WHERE where, int append, s_zq_slistr_sl_def *list);
  // Deletes group; ZQCNF_REFUSED when the store refuses.
  int DeleteW(const wchar_t *group, ZQCNF_WHERE where);

  static void ReadOne(wxConfigBase &store, const wxString &key, const wxString &defaultText, unsigned char *variable,
                      wxString type, int size);
  static int WriteOne(wxConfigBase &store, wxString key, const unsigned char *variable, wxString type, int size);
  static wxString DoctoredValueName(const wxString &key, size_t index, bool several);
  static void ParseTypeAndCount(wxString &type, long &count);
  static long long FetchInt(const unsigned char *variable, size_t size);
  static void StoreInt(unsigned char *variable, long long value, size_t size);

 private:
  bool HasStore() const;

  wxString m_package;              // package name; empty while unbound
  wxFileConfig *m_store = nullptr; // the package's own file, owned; none while unbound
  std::string m_saved;             // its text when read or last written
};

// Selects (or, with an empty folder, closes) the shared file "UserSettings" of
// a local store, which then takes every package's values. Returns 0.
int zqwxConfig_SetLocalStore(const wchar_t *folder, const wchar_t *pathBase);
// Writes and closes the shared file of the local store.
void zqwxConfig_ReleaseConfigs();
// Every '\' becomes '/'; a non-empty path not starting with '/' gets one.
wxString &zqwxConfig_RegularizePathFromRoot(wxString &path);
// The executable's folder (and its "Templates" subfolder), cut to out[size].
void zqwxConfig_GetConfigDir(wchar_t *out, unsigned size);
void zqwxConfig_GetTemplateDir(wchar_t *out, unsigned size);

// Mends the settings file at path before wx reads it: a line whose name is
// empty (its first character but blanks an '=') names no value and trips a
// check inside wx, so such lines are dropped and the file written again.
// Returns path.
wxString zqwxConfig_MendFile(const wxString &path);

// While one lives, wx's own consistency checks are off: a damaged settings
// file (a group header that repeats) trips them, though wx reads it well
// without them. Main thread only, like every settings access.
class zqwxConfig_QuietChecks {
 public:
  zqwxConfig_QuietChecks();
  ~zqwxConfig_QuietChecks();
  zqwxConfig_QuietChecks(const zqwxConfig_QuietChecks &) = delete;
  zqwxConfig_QuietChecks &operator=(const zqwxConfig_QuietChecks &) = delete;

 private:
  wxAssertHandler_t m_old;
};

// The full path of a package's settings file (Linux: the XDG settings folder).
wxString zqwxConfig_PackageFile(const wxString &package);
