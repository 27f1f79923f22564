// The table search path of the program: where every data file is found.
#pragma once

#include <string>

// Start-up, after the core has started and before any table is opened: the
// core's search list becomes the folders QUORSPEC names (when it is set),
// then the resources folder and its "UniMap" folder.
void zorInitializeTableSearchPath();

// The program's part of that list for a resources folder given in the file
// system's encoding: "<root>/;<root>/UniMap/", or root alone when it is
// empty or already ends with "/". Each piece is appended within 1,024 bytes.
std::string zorTableSearchList(const char *root);
