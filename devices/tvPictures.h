// Tactile pictures through the TactileView editor: recognising and adding
// its native ".bpx" files, and the table information that names the
// language of a document's picture labels.
#pragma once

#include <wx/string.h>

class zorWindSpecs;
struct FILE_SPEC;
struct zqbte__s_engine;

// Adds an editor file to doc as a picture: above 0 on success. The editor
// is never reached here, so the file is refused with a message: 0.
int zorTactileViewAdd(zorWindSpecs *doc, const FILE_SPEC *fileSpec);
// The active engine's answer to an information key (such as "bqtbi~lnn"),
// spaces and 0x18 removed; empty on any failure.
wxString zorGetTableInfo(zqbte__s_engine *engine, const wxString &key);
// Fills gTactileView: adding editor files always, editing and rendering
// only when the editor is installed (else the pictures say there is none).
void zorTactileViewInstall();
