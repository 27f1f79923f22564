// The open and recent document lists: the names the View and File menus
// show.
#pragma once

struct s_zq_slistr_sl_def;

// The titles of the open documents in window order (wide, data: the record).
extern s_zq_slistr_sl_def *open_doc_list;
// The names of the recent files, the most recent first (narrow, data: the
// file's entry).
extern s_zq_slistr_sl_def *rec_doc_list;

// Start-up stage 10: both lists new and empty. False without memory.
bool zorInitializeDocumentLists();
// Shutdown: both lists destroyed.
void zorDestroyDocumentLists();
