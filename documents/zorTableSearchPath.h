// The table search path of the program: where every data file is found.
#pragma once

// The core runtime's search list becomes the resources folder and its
// "UniMap" subfolder, followed by the folders QUORSPEC names.
void zorInitializeTableSearchPath();
