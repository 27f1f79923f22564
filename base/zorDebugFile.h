// Debug output: the folder that the command line's "debug" switch sets, the
// path prefixes of stream-series dumps, and text dump files.
#pragma once

#include <cstdio>

// The debug folder, at most 255 characters; empty: debug output is off.
extern char gDebugPath[256];
void zorSetDebugPath(const char *path);

// The caller's record for a series' dump prefix.
struct zorIOSDebuggingInfo {
  char path[256];   // the prefix, at most 255 characters
};

// name inside the debug folder, in the C library's encoding, into info; null
// while debugging is off.
const char *zorIOSDebugPathAndPrefix(zorIOSDebuggingInfo *info, const char *name);
// Opens name in the debug folder for writing, replacing it; null while
// debugging is off or when it cannot be opened.
FILE *zorOpenDebugFile(const char *name);
void zorCloseDebugFile(FILE *file);

// One text dump file; every call does nothing when it could not be opened.
class zorDebugFile {
 public:
  explicit zorDebugFile(const char *name) : m_file(zorOpenDebugFile(name)) {}
  ~zorDebugFile() { zorCloseDebugFile(m_file); }
  zorDebugFile(const zorDebugFile &) = delete;
  zorDebugFile &operator=(const zorDebugFile &) = delete;

  bool IsOpened() const { return m_file != nullptr; }
  // Formats the wide text printf-style (a "%s" takes a narrow text) and
  // writes it in the C library's encoding, no line end added; text that
  // cannot be converted is written as nothing.
  void printf(const wchar_t *format, ...);

 private:
  FILE *m_file;   // none when opening failed or debugging is off
};
