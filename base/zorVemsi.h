// The one converter between vemsi bytes and Unicode that the application
// shares.
#pragma once

#include <wx/buffer.h>
#include <wx/string.h>

class zqwxVemsi;

// Made on first use (no passthrough range, no quotation mapping, no handler
// for unmapped characters) and kept to the end of the program.
zqwxVemsi *zorGetVemsi();

// text becomes the Unicode form of all the buffer's bytes; the result is its
// UTF-8 form, valid until the next call on this thread. For dumps of
// edit-buffer text.
const char *VemsiToUTF8(const wxMemoryBuffer &vemsiBytes, wxString &text);
