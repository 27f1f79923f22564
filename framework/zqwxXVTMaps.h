// Resource identifier maps: the application's numbers for dialogs, controls,
// strings, the menu bar and menu items, and the toolkit's names and ids for
// them. The application fills them before it creates the task window.
#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

// Lookups with operator[] insert: a key without an entry gets an empty value
// (empty string, 0), which later lookups then find.
WX_DECLARE_HASH_MAP(int, wxString, wxIntegerHash, wxIntegerEqual, zqwxIntStringHash);
WX_DECLARE_HASH_MAP(int, int, wxIntegerHash, wxIntegerEqual, zqwxIntHash);

// dialog id (or dialog id * 0x10000 + control number) -> resource or object name
extern zqwxIntStringHash gZQWXXVTDialogMap;
// toolkit id of a name -> the key it was registered under in gZQWXXVTDialogMap
extern zqwxIntHash gZQWXXVTReverseDialogMap;
// string number -> message key
extern zqwxIntStringHash gZQWXXVTStrings;
// menu bar id -> resource name
extern zqwxIntStringHash gZQWXXVTMenuBars;
// XVT menu number -> toolkit id of its resource name (filled, never read)
extern zqwxIntHash gZQWXXVTMenuItemIDMap;
// toolkit id of a menu bar, menu or item name -> its XVT number
extern zqwxIntHash gZQWXXVTReverseMenuItemIDMap;

// The key of control number control of dialog dialog.
inline int zqwxXVTControlKey(int dialog, int control) { return dialog * 0x10000 + control; }

// Registration, one call per resource (the toolkit id of a name is its XRC id).
void zqwxXVTRegisterDialog(int dialog, const wxString &name);
void zqwxXVTRegisterControl(int dialog, int control, const wxString &name);
void zqwxXVTRegisterString(int number, const wxString &key);
void zqwxXVTRegisterMenuBar(int menuBar, const wxString &name);
void zqwxXVTRegisterMenuItem(int number, const wxString &name);

// The control number of a toolkit id: the low 16 bits of its reverse entry.
int zqwxXVTControlNumber(int toolkitId);
