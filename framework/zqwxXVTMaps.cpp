// Resource identifier maps and their registration.
#include "framework/zqwxXVTMaps.h"

#include "framework/zqwxXVT.h"

#include <wx/xrc/xmlres.h>

zqwxIntStringHash gZQWXXVTDialogMap;
zqwxIntHash gZQWXXVTReverseDialogMap;
zqwxIntStringHash gZQWXXVTStrings;
zqwxIntStringHash gZQWXXVTMenuBars;
zqwxIntHash gZQWXXVTMenuItemIDMap;
zqwxIntHash gZQWXXVTReverseMenuItemIDMap;

void zqwxXVTRegisterDialog(int dialog, const wxString &name) {
  gZQWXXVTDialogMap[dialog] = name;
  gZQWXXVTReverseDialogMap[wxXmlResource::GetXRCID(name)] = dialog;
}

void zqwxXVTRegisterControl(int dialog, int control, const wxString &name) {
  int key = zqwxXVTControlKey(dialog, control);
  gZQWXXVTDialogMap[key] = name;
  gZQWXXVTReverseDialogMap[wxXmlResource::GetXRCID(name)] = key;
}

void zqwxXVTRegisterString(int number, const wxString &key) { gZQWXXVTStrings[number] = key; }

void zqwxXVTRegisterMenuBar(int menuBar, const wxString &name) {
  gZQWXXVTMenuBars[menuBar] = name;
  gZQWXXVTReverseMenuItemIDMap[wxXmlResource::GetXRCID(name)] = menuBar;
}

void zqwxXVTRegisterMenuItem(int number, const wxString &name) {
  int id = wxXmlResource::GetXRCID(name);
  gZQWXXVTMenuItemIDMap[number] = id;
  gZQWXXVTReverseMenuItemIDMap[id] = number;
}

int zqwxXVTControlNumber(int toolkitId) { return gZQWXXVTReverseDialogMap[toolkitId] & 0xFFFF; }

int xvt_ctl_from_wx(int id) { return zqwxXVTControlNumber(id); }
