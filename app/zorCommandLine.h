// The program's arguments: switches that set options or an action, and the
// files that are opened and put through that action (print, emboss, export,
// rewrite, dump) and closed again.
#pragma once

#include <wx/string.h>

#include <cstdio>
#include <vector>

// One switch: "--" and its name, and how a value may follow.
class argSwitch {
 public:
  enum {
    ABBREVIATE = 1,      // any leading part of the switch text matches
    VALUE_COLON = 2,     // a value may follow after ":"
    VALUE_EQUALS = 4,    // a value may follow after "="
    VALUE_REQUIRED = 8,  // a match with an empty value is no match
  };
  // The help string's id is not kept: no help lists the switches.
  argSwitch(const wchar_t *name, int helpId, int flags);
  wxString m_Text;   // "--" + name
  int m_Flags;
};

// One argument of the command line.
class argString {
 public:
  explicit argString(const wchar_t *text) : m_Text(text ? text : L"") {}
  // Whether the argument is the switch; the value (in its own case, after
  // the compared part and one separator) into *value when given.
  bool MatchesSwitch(const argSwitch &s, wxString *value = nullptr) const;
  // False only for an argument that names nothing (the empty one).
  bool IsValidFileNameArg() const;
  wxString FullPath() const;
  const wxString &Text() const { return m_Text; }

 private:
  wxString m_Text;
};

// Actions of the command line.
enum {
  ZOR_ACTION_NONE = 0,
  ZOR_ACTION_PRINT = 2,
  ZOR_ACTION_EMBOSS = 3,
  ZOR_ACTION_SIMULATED = 4,
  ZOR_ACTION_REMOVE_EMBOSSER = 5,
  ZOR_ACTION_REMOVE_PRINTER = 6,
  ZOR_ACTION_REMOVE_PAGE = 7,
  ZOR_ACTION_PRF = 8,
  ZOR_ACTION_BRF = 9,
  ZOR_ACTION_DUMPSTYLES = 10,
  ZOR_ACTION_DUMPSTYLES_XML = 11,
  ZOR_ACTION_DUMPTEMPLATE = 12,
};

// What the last call left in force, for the caller and the tests.
struct zorStartupOptions {
  int action;              // ZOR_ACTION_
  int copies;              // 1 unless "copies" read a number
  int cellsPerLine;        // "pagesize": 0 keeps the document's
  int linesPerPage;
  wxString configuration;  // "braille": the embosser configuration's name
  wxString styleMap;       // "wordstylemap"
  wxString output;         // the output file of actions 8 to 12
  int files;               // file arguments met
  int failures;            // files that could not be opened or whose action failed
};
extern zorStartupOptions gStartupOptions;

// Reads every argument after the program's name (a null one counts as
// empty). The pre-scan (prescan non-zero) applies the switches and counts
// the files; the second pass opens and processes them. True when at least
// one file was met and an action is in force at the end. A failure of a
// file is written to the active log target and counted in
// gStartupOptions.failures.
int zorProcessStartupFiles(const wchar_t *const *argv, int argc, int prescan);

// What the arguments ask before anything starts. "--help" (or "-h") prints
// the switches, one line each, and "--version" the version, on out; a switch
// the program does not know, a switch's value that does not read, or a file
// of an unattended run that does not exist is refused on err. -1 when the
// program is to start; otherwise the exit status (0 answered, 2 refused).
int zorCommandLineAnswer(const wchar_t *const *argv, int argc, FILE *out, FILE *err);

// The arguments with a value-taking switch written apart from its value
// ("--copies 2", as the help shows it) joined into one ("--copies=2").
std::vector<wxString> zorCommandLineJoined(const wchar_t *const *argv, int argc);

// Whether the arguments put at least one file through an action with no
// question asked in a box, so that the run shows no window; read without
// applying anything, before the toolkit starts.
bool zorCommandLineRunsUnattended(const wchar_t *const *argv, int argc);
// Whether such a run only writes files: no action of it prints, embosses or
// simulates embossing, so no text is drawn anywhere, on screen or on paper.
bool zorCommandLineOnlyWritesFiles(const wchar_t *const *argv, int argc);
