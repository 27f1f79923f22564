// Open method 7: a braille-ready file read back as contracted English into
// a print document.
#pragma once

#include <cstdint>

class zorWindSpecs;
struct FILE_SPEC;

// Open method 7: the file becomes a braille document through open method 3,
// with the tables of its braille code, and that document is translated into
// the print document *out. 0 on success; -1 when the file cannot be read or
// is refused (the message shown), or the error of document creation. The
// arguments after file are those of document creation.
int zorImportBRFforUEB(zorWindSpecs **out, const FILE_SPEC *file, int untitled, int32_t kind,
                       const wchar_t *templateName, zorWindSpecs *source, int detail,
                       const wchar_t *styleMap, char *errText, unsigned long errTextSize,
                       wchar_t *description, unsigned long descriptionSize, int *line);
