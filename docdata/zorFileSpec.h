// File records of documents: between file records and full paths,
// opening the file of a record, the record of a per-process
// temporary file, and the names of new documents kept unique.
#pragma once

#include <cstdio>

#include "base/zorres_ids.h"
#include "framework/zqwxXVTFile.h"

class zorWindSpecs;

// String ids of the messages shown here.
using zorres::ERRSTR_FILE_OPEN_FAILED;
using zorres::ERRSTR_FILE_OPEN_FAILED_PATH;

// Room callers give a full path (characters, the terminator included).
enum { ZOR_FULLNAME_SIZE = 1020 };

// Clears fs and fills it from path: the folder (its volume included), the
// type (the extension) and the whole name, each cut to its field. Returns
// fs; a null fs is left alone.
FILE_SPEC *fs_from_fullname(FILE_SPEC *fs, const wchar_t *path);
// The full path into out[size characters]: the folder, cut so that one
// separator, the name and the terminator still fit, a separator unless the
// folder is empty or ends with one, then the name. An empty string when not
// even the name fits. Returns out.
wchar_t *fullname_from_fs(wchar_t *out, const FILE_SPEC *fs, unsigned long size);
// The fs's file opened with the C library's mode, or null after showing
// ERRSTR_FILE_OPEN_FAILED (no path) or ERRSTR_FILE_OPEN_FAILED_PATH with
// the path.
FILE *open_from_fs(const FILE_SPEC *fs, const char *mode);
// Points fs at the program's temporary file of that number: its folder
// and name; the type stays. Nothing changes without the program's namer.
void zorSetFileSpecFromPIDNumber(FILE_SPEC *fs, int number);
// Renames the document until no file of its name exists in its folder and
// no other open document has its name (letter case aside): "Report.zqp"
// becomes "Report.zqp (2)", "Notes(4)" becomes "Notes (5)".
void zorEnsureUniqueFileName(zorWindSpecs *document);

// Called after a file has been written, to set its type for the system's
// file browser. Linux knows files by their names and contents, so there is
// nothing to set.
void zorSetDocumentFileType(zorWindSpecs *document);
void zorSetFileType(FILE_SPEC *fs, const char *type);
void zorSetBRFFileType(FILE_SPEC *fs);
void zorSetTextFileType(FILE_SPEC *fs);
