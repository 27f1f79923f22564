#include "base/zorres_ids.h"
// Edit > Insert File: another file opened or imported as a hidden document
// of the target's kind, whose text, missing styles and embedded files are
// copied in at the caret.
#pragma once

class zorWindSpecs;

// Messages of the insertion.
using zorres::ERRSTR_INSERT_BRAILLE_INTO_PRINT;
using zorres::ERRSTR_INSERT_PRINT_INTO_BRAILLE;

// 1 when a file was chosen (inserted or not: a refusal has been shown), 0
// when the panel was cancelled or the chosen file cannot be opened.
int zorSelectAndInsertFile(zorWindSpecs *document);

// Gives the embedded files of inserted the numbers target does not use
// (the first free in both above the clashing one) and rewrites inserted's
// "music" references to them.
void zorEmbeddedFileResolveConflicts(zorWindSpecs *inserted, zorWindSpecs *target);
