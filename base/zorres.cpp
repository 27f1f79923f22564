// Registration of the program's resource identifiers.
#include "base/zorres.h"

#include "framework/zqwxXVTMaps.h"

void zorRegisterResources() {
  // Dialogs with their controls, in list order: a name shared by several
  // dialogs (wxID_OK, wxID_CANCEL) keeps the last reverse entry, whose low
  // 16 bits are the same control number everywhere.
  for (size_t i = 0; i < zorResDialogTableSize; i++) {
    const zorResDialogEntry &e = zorResDialogTable[i];
    if (e.control < 0) zqwxXVTRegisterDialog(e.dialog, e.name);
    else zqwxXVTRegisterControl(e.dialog, e.control, e.name);
  }
  for (size_t i = 0; i < zorResStringTableSize; i++)
    zqwxXVTRegisterString(zorResStringTable[i].number, zorResStringTable[i].name);
  for (size_t i = 0; i < zorResMenuBarTableSize; i++)
    zqwxXVTRegisterMenuBar(zorResMenuBarTable[i].number, zorResMenuBarTable[i].name);
  for (size_t i = 0; i < zorResMenuTableSize; i++)
    zqwxXVTRegisterMenuItem(zorResMenuTable[i].number, zorResMenuTable[i].name);
}
