// The open and recent document lists: the chain of open documents with the
// titles the View menu shows, and the recent files of the File menu.
#pragma once

#include "framework/zqwxXVTFile.h"

#include <wx/string.h>

struct s_zq_slistr_sl_def;
class zorWindSpecs;

// The titles of the open documents in window order (wide, data: the record).
extern s_zq_slistr_sl_def *open_doc_list;
// The names of the recent files, the most recent first (narrow, data: the
// file's entry), refilled from the entries when the File menu is rebuilt.
extern s_zq_slistr_sl_def *rec_doc_list;

// The recent files: a fixed pool of five entries.
enum { ZOR_RECENT_DOCS = 5 };
struct zorRecentDoc {
  zorRecentDoc *next;   // the next older entry, or the next free one
  FILE_SPEC file;
};
extern zorRecentDoc rec_doc_structs[ZOR_RECENT_DOCS];
extern zorRecentDoc *rec_docs_first;        // the most recent, or null
extern zorRecentDoc *rec_docs_first_free;   // the first free entry, or null
extern int rec_doc_count;                   // 0 to 5

// Start-up stage 10: both lists new and empty, no recent file. False
// without memory.
bool zorInitializeDocumentLists();
// Shutdown: both lists destroyed.
void zorDestroyDocumentLists();

// Appends the record to the open-document chain; the titles follow.
void add_doc_to_doclist(zorWindSpecs *document);
// Takes the record out of the chain; the titles follow.
void rem_doc_from_doclist(zorWindSpecs *document);
// Rebuilds the titles from the chain (after a title changed).
void update_list_opendocs();
// 1 when a document of the chain other than except, backed by its own native
// file, has the same file; else 0.
int check_open_docs(const FILE_SPEC *file, const zorWindSpecs *except);

// Puts the document's file at the front of the recent files: only a
// document backed by its own native file that exists; the oldest of five
// makes room.
void add_recent_doc(zorWindSpecs *document);
// Removes every entry of the same file.
void rem_recent_doc(const FILE_SPEC *file);
// 1 when an entry names the same file.
int check_recent_docs(const FILE_SPEC *file);
// Links the pool's entries from rec_doc_count on into the free chain.
void set_rest_rd_array();
// Refills list with one element per recent file, newest first: the file's
// name, with its entry as data.
void add_fs_to_swlist(s_zq_slistr_sl_def *list);

// The full path of a file record ("" without a name).
wxString zorDocListPath(const FILE_SPEC *file);
