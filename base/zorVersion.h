// The program's version, the kind of build, the name its executable runs
// under, and the Help commands that open web pages.
#pragma once

#include <wx/string.h>

#include "core/zqpid.h"

int zorVersionMajor();       // 12
int zorVersionMinor();       // 7
// "12.7"; a static buffer.
const char *zorVersion();
// The service release of "version.xml"; 0 when it has none.
int zorServicePackLevel();

// Whether the package status of "version.xml" is "alpha", "beta" or
// "autobuild", letter case ignored; the last is any of the three.
bool zorIsAlpha();
bool zorIsBeta();
bool zorIsAutobuild();
bool zorIsPreRelease();

// Whether name occurs, letter case ignored, in the executable's file name
// (without folder and extension). The name is examined on the first call for
// a pair of cache variables only; later calls answer what it found.
bool zorMainBinaryContainsName(const char *name, bool *tested, bool *answer);
// The same over a given executable path.
bool zorMainBinaryContainsNameOf(const wxString &exePath, const char *name, bool *tested, bool *answer);
// Importer mode: the executable's name contains "importer".
bool zorIsImporter();
int zorUserIsHelpAuthor();   // 0

struct FILE_SPEC;
// Looks for the file's name with ".csc" on the search path and, when
// found, puts the found folder and name into fs; answers what the window
// layer's help opener answers (nothing on this platform). topic is not read.
void *zorHelpOpenHelpFile(FILE_SPEC *fs, const char *topic);

// The web addresses of the Help commands, built here so that what they open
// can be checked; the menu's Help rows hand them to the browser.
wxString zorHelpSamplesURL();
wxString zorHelpTranslateURL(int screenReader);
wxString zorHelpUpdatesURL();

// The package identity that start-up reads from "version.xml" into these
// texts, and the process's temporary-file namer (prefix "ZOR") that it
// makes; every layer reads them.
enum { ZOR_PACKAGE_TEXT = 200 };
extern char gProductName[ZOR_PACKAGE_TEXT];
extern char gPackageName[ZOR_PACKAGE_TEXT];
extern char gPackageGUID[ZOR_PACKAGE_TEXT];
extern char gPackageDate[ZOR_PACKAGE_TEXT];
extern char gPackageStatus[ZOR_PACKAGE_TEXT];
extern wchar_t gPackageNameW[ZOR_PACKAGE_TEXT];
extern int gServiceRelease;
extern pidh zor_pid;
