// Ending and starting the lines of the page being formatted.
#pragma once

#include <cstdint>

// Ends the current line; true when the page is full.
bool pginlu();
// Ends the line only when it holds text; true when the page is full.
bool pginli();
// Ends a line of a picture whose data starts at offset (0 none); true when
// the page is full or, on a back page of a double-sided document, refused.
bool pginlg(int64_t offset);
// Starts a line in the current mode.
void pgislw();
// Drops the pending inter-word space, writing it first when write is true and
// the handle asks for it.
void pgi_cancel_pending_space(int write);
// Writes the pending space at the current column.
void pgi_write_pending_space();

