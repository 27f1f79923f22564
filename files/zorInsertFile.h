
#include "base/zorres_ids.h"
// What Edit > Insert File does to the hidden document it copies from, and
// the two text-copying helpers that the insertion and the table of contents
// share.
#pragma once

#include <cstdint>

struct ebwh;
struct zqios__s_stream;
class zorWindSpecs;

// Pieces of the two copies.
enum { ZOR_EBWCPY_PIECE = 127, ZOR_INSERT_STREAM_BLOCK = 512 };

// The whole text of source into destination at its cursor, in pieces of at
// most 127 bytes; both cursors end where they were, the destination's at
// the start of the copied text.
void ebwcpy(ebwh *destination, ebwh *source);

// The stream from its start into the document's text at offset, read in
// blocks of 512 bytes and recorded as one undoable insertion; the cursor
// ends after it. The number of bytes inserted.
int64_t insert_stream_into_document(zqios__s_stream *stream, int64_t offset, zorWindSpecs *document);
