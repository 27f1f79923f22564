// What a document's windows make of the edits of its record: the menus,
// the selection with its menu items, the key mode, the window update and
// the accessible objects. Document creation gives it to every document whose
// window it makes.
#pragma once

#include "docdata/zorDocObserver.h"

extern const zorDocObserver zorWindowObserver;
