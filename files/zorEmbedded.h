// Files that travel inside a document (sounds, named in the text by "music"
// codes followed by the file's number), kept while the document is open as
// copies in a private temporary folder of its own, with their section of the
// native file; and the small operations on a document's embedded objects.
#pragma once

#include <cstdint>
#include <cstdio>

class wxOutputStream;
class zorWindSpecs;
class zorWindSpecsBase;

// One embedded file of a document: the record's own (docdata/zorWindSpecs.h).
struct zorEmbeddedFileEntry;

enum {
  ZOR_EMBEDDED_GROWTH = 32,        // entries added to the array at a time
  ZOR_EMBEDDED_ENTRY_SIZE = 16,    // bytes of one entry of the files section
  ZOR_EMBEDDED_PIECE = 65536,      // bytes copied at a time
  ZOR_EMBEDDED_NAME_MIN = 30,      // smallest buffer zorGetEmbeddedFileName fills
};

// Copies the file at path into the document: its id, or -1 (nothing
// changed) when it cannot be examined, opened, stored or read whole.
int zorAddEmbeddedFile(zorWindSpecsBase *doc, const char *path);
// The same with the first id tried: startId, which is also kept as the next
// id to try; -1 starts from the document's next id.
int zorAddEmbeddedFile_aux(zorWindSpecsBase *doc, const char *path, int startId);
// Deletes the file's copy and entry: 1, or 0 when there is no such entry.
// The last one gone takes the folder with it.
int zorDeleteEmbeddedFile(zorWindSpecsBase *doc, int id);
// Adds the files of from to to, each under its own id when that is free in
// to: 0, or -1 at the first copy that fails (the earlier ones stay).
int zorCopyEmbeddedFiles(zorWindSpecsBase *to, zorWindSpecsBase *from);
// The path of the copy of file id into out[size]: out, or null (out empty)
// without such an entry, with size below 30, or when the copy is missing.
char *zorGetEmbeddedFileName(void *doc, int id, char *out, int size);
// 1 when no entry has id.
int zorEmbeddedFileIndexIsFree(zorWindSpecsBase *doc, int id);
// File id of doc takes the free id newId, its copy renamed with it: 1, or 0
// (nothing changed) without such an entry, when newId is taken or the copy
// cannot be renamed.
int zorRenumberEmbeddedFile(zorWindSpecsBase *doc, int id, int newId);

// The files section of the native file, at the descriptor's place in the
// document information. The reader extracts the section's files into a new
// folder (1), or keeps what it extracted before a damaged part (0); the file
// position is restored in every case. The writer writes the table and the
// files named by codes at *offset and moves *offset past them (1; 0 only
// without memory).
int zorReadEmbeddedFiles(FILE *file, zorWindSpecsBase *doc, const char *descriptor);
int zorWriteEmbeddedFiles(wxOutputStream &stream, zorWindSpecsBase *doc, char *descriptor, long *offset);

// ---- Embedded objects ----

// Opens the editor of the object whose code is at the selection's start or
// the caret; a change reformats from there.
void zorEmbeddedObjectEdit(zorWindSpecs *doc);
// Objects in the document's collection; 0 without one.
int zorEmbeddedObjectCount(zorWindSpecs *doc);
// Formats the whole document and drops the objects no code refers to.
void zorEmbeddedObjectGarbageCollect(zorWindSpecs *doc);
// Before a save of a document with objects: the warning that the user may
// choose not to see again.
void zorEmbeddedObjectSaveWarning(zorWindSpecs *doc);
