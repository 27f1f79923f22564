// The embosser library's own settings file: stored configurations, whether
// an embosser was ever set up, and a few support switches. Every use opens
// the store, reads or writes, and closes it again.
#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

#include <cstdio>

#include "embosser/zqemb_api.h"

// Which store: the user's own or the one shared by all users.
typedef int ZQEMB_WHERE;
enum { ZQEMB_USER = 0, ZQEMB_ALL_USERS = 1 };

// Open modes of zqembConfig.
enum { ZQEMB_READ = 0, ZQEMB_WRITE = 1, ZQEMB_PLAIN = 2 };

// The store: "Embosser[ tag].conf" in the user's settings folder or in the
// all-users one. Opened for one configuration, its current path is
// "Configurations/<name>"; a writer holds the group's lock ("WriteLock/PID",
// the writer's process id) until it is destroyed.
class zqembConfig : public wxFileConfig {
 public:
  zqembConfig(ZQEMB_WHERE where, const char *tag, int mode);
  zqembConfig(ZQEMB_WHERE where, const char *tag, const char *name, int mode);
  ~zqembConfig() override;
  zqembConfig(const zqembConfig &) = delete;
  zqembConfig &operator=(const zqembConfig &) = delete;

  // Whether the store may be used: false for a configuration locked by a
  // living writer, a lock that could not be written, or an unknown mode.
  bool IsUsable() const { return m_usable; }
  int GetMode() const { return m_mode; }

  // The settings file of a store.
  static wxString FileName(ZQEMB_WHERE where, const char *tag);
  // Replaces the two settings folders (null: the platform's); for tests.
  static void SetFolders(const char *user, const char *all_users);

 private:
  bool HeldByLivingWriter();

  int m_mode;             // ZQEMB_READ, ZQEMB_WRITE or ZQEMB_PLAIN
  bool m_usable = false;  // set by the constructor
  wxString m_file;        // the settings file
  wxString m_group;       // "/Configurations/<name>", or empty without a name
};

// "Embosser", or "Embosser", a blank and the tag.
wxString get_product_name(const char *tag);

extern "C" {
// 1 when an embosser was set up before (the store has "Configurations"),
// else 0; either way "Configurations/Installed" = 1 is written.
ZQEMB_EXPORT int Emb_Is_Installed(ZQEMB_WHERE where, const char *tag);
// "SuppressFeedPrompts" of the user's store; 0 when absent.
ZQEMB_EXPORT int Emb_SuppressFeedPrompts(const char *tag);
}

// "DebugCapturePath" of the all-users store in out[size]; false (and nothing
// read) without a buffer, for a size of 0, or when the setting is absent.
bool Emb_DebugCapturePath(const char *tag, char *out, unsigned long size);
// The file named by "DebugLog" of the all-users store, opened with mode;
// null when the setting is absent or the file does not open.
FILE *Emb_Debug_LogFile(const char *tag, const char *mode);
// 0 and the value when key holds a number in the store's current group; -1
// for a null store or a missing or non-numeric key.
int Emb_Load_Int(wxFileConfig *store, const char *key, int *out);
// 0 and the text (local 8-bit encoding, cut to size, terminated) when key
// exists; -1 for a null store or a missing key.
int Emb_Load_String(wxFileConfig *store, const char *key, char *out, unsigned long size);
