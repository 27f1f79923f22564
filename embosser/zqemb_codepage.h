// Code-page files (".cpt"): named tables giving the byte an embosser is sent
// for each of the 64 six-dot cells.
#pragma once

#include "embosser/zqemb_api.h"

struct Emb_Model__struct;

// Data lines of one table: one per six-dot cell.
enum { EMB_CODEPAGE_CELLS = 64 };

// Loads the table of that name (ignoring case) from file, found in folder or,
// without one, on the search path, and appends it to the model's code pages.
// -1, with nothing added, when the file is missing, a table has other than 64
// data lines, the table is absent, or memory runs out.
int load_new_encoding_file(Emb_Model__struct *model, const char *folder, const char *file,
                           const char *table);

extern "C" {
// "table (file)" in out[size], cut to the size and always terminated.
ZQEMB_EXPORT void ZQEMB_get_encoding_description(char *out, const char *file, const char *table,
                                                 unsigned size, ...);
}
