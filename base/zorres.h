// The program's resource identifiers: the tables generated from
// app/zorres.lst, their registration in the window layer's maps, and the
// help page of each menu number.
#pragma once

#include <cstddef>

// One dialog (control -1) or one control of a dialog.
struct zorResDialogEntry {
  int dialog;            // dialog number, 1000 upward
  int control;           // control number within the dialog; -1 for the dialog itself
  const wchar_t *name;   // the resource name the XRC files use
};

// One string, menu bar, menu or menu item.
struct zorResNamedEntry {
  int number;            // string number, menu bar number or menu number
  const wchar_t *name;   // message key or resource name
};

// Generated, in registration order.
extern const zorResDialogEntry zorResDialogTable[];
extern const size_t zorResDialogTableSize;
extern const zorResNamedEntry zorResStringTable[];
extern const size_t zorResStringTableSize;
extern const zorResNamedEntry zorResMenuBarTable[];
extern const size_t zorResMenuBarTableSize;
extern const zorResNamedEntry zorResMenuTable[];
extern const size_t zorResMenuTableSize;

// Fills the window layer's maps from the tables: dialogs with their
// controls, strings, the menu bar, then menus. Cannot fail short of memory.
// Runs before the first window exists; calling it again changes nothing.
void zorRegisterResources();

