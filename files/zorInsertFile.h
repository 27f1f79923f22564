
#include "base/zorres_ids.h"
// Edit > Insert File: another file opened or imported as a hidden document
// of the target's kind, whose text, missing styles and embedded files are
// copied in at the caret; and the two text-copying helpers that the
// insertion and the table of contents share.
#pragma once

#include <cstdint>

struct ebwh;
struct zqios__s_stream;
class zorWindSpecs;

// Messages of the insertion.
using zorres::ERRSTR_INSERT_BRAILLE_INTO_PRINT;
using zorres::ERRSTR_INSERT_PRINT_INTO_BRAILLE;

// Pieces of the two copies.
enum { ZOR_EBWCPY_PIECE = 127, ZOR_INSERT_STREAM_BLOCK = 512 };

// 1 when a file was chosen (inserted or not: a refusal has been shown), 0
// when the panel was cancelled or the chosen file cannot be opened.
int zorSelectAndInsertFile(zorWindSpecs *document);

// Gives the embedded files of inserted the numbers target does not use
// (the first free in both above the clashing one) and rewrites inserted's
// "music" references to them.
void zorEmbeddedFileResolveConflicts(zorWindSpecs *inserted, zorWindSpecs *target);

// The whole text of source into destination at its cursor, in pieces of at
// most 127 bytes; both cursors end where they were, the destination's at
// the start of the copied text.
void ebwcpy(ebwh *destination, ebwh *source);

// The stream from its start into the document's text at offset, read in
// blocks of 512 bytes and recorded as one undoable insertion; the cursor
// ends after it. The number of bytes inserted.
int64_t insert_stream_into_document(zqios__s_stream *stream, int64_t offset, zorWindSpecs *document);
