// Writing a document's styles out: a text template, the plain style map and
// the XML style dump. Files are written through the safe-save helper, so a
// failed write leaves an older file as it was.
#pragma once

#include <cstdio>

class zorWindSpecs;

// 0, or 2 when the file cannot be written whole.
int zorExportTemplateFile(zorWindSpecs *doc, const wchar_t *path, bool withNotice);
// The plain style map (xml 0) or the XML dump: 0, or 2.
int zorExportStyleMapFile(zorWindSpecs *doc, const wchar_t *path, int xml);
// The dump into an open file, left open: true when all was written.
bool zorExportStyles(zorWindSpecs *doc, FILE *file, bool xml, bool escapeBrackets);
// One name or code text with the escapes asked for (null writes nothing):
// true when all was written.
bool write_style_map_file_string(FILE *file, bool xml, bool escapeBrackets, const char *text);
