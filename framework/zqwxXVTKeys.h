// Key code names, and accelerators as the text after the tab of a menu label.
#pragma once

#include <wx/string.h>

class wxAcceleratorEntry;

// The translated name of a named key; a printable ASCII character as itself;
// any other code as "?{U+XXXX}?" (at least four upper-case hex digits),
// untranslated.
wxString zqwxGetKeyCodeName(int keyCode);

// "Ctrl-" (the Command flag), "Shift-", "Alt-" as the flags say, in that
// order, then the key's name.
wxString zqwxGetStringFromAccel(const wxAcceleratorEntry &accel);
