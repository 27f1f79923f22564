// The run log of an import or export: a numbered folder under the folder of
// the setting "<Importer|Exporter>LogBase" of "DebuggingExtras", its
// "log.txt", and, as the settings ask, a dump of the document after each
// step and a note of whether the step changed it.
#pragma once

#include <wx/buffer.h>
#include <wx/string.h>

#include <cstdio>

class zqxmlDoc;

class zorRunLog {
 public:
  // role is "Importer" or "Exporter", folderPattern "Import%05d" or
  // "Export%05d". Without the setting, or when no folder or file can be
  // made, the run is not logged.
  zorRunLog(const wchar_t *role, const char *folderPattern);
  ~zorRunLog();
  zorRunLog(const zorRunLog &) = delete;
  zorRunLog &operator=(const zorRunLog &) = delete;

  bool IsOpen() const { return file != nullptr; }
  const wxString &GetFolder() const { return folder; }
  // One line of the log.
  void WriteLine(const wxString &line);
  // The message of a step that has a document: tracked and dumped.
  void Log(const wxString &message, const wxString &stepName, zqxmlDoc &doc);

 private:
  // The new numbered folder, or "" (no setting, or none could be made).
  wxString GetInitLogDirValue(const char *folderPattern) const;
  void OpenLogFile();
  bool GetInitDumpContentValue() const;
  bool GetInitTrackContentValue() const;

  wxString role;          // "Importer" or "Exporter": the settings' prefix
  wxString folder;        // "" when the run is not logged
  FILE *file;             // "log.txt" of the folder, or null
  bool dump, track;       // "...LogDumpContent", "...LogTrackContent"
  wxCharBuffer previous;  // the document after the last logged step
  int counter;            // messages logged with a document
};
